// GlyphTexture: the font atlas's texture and its glyph cache. Glyph bitmaps are packed on
// shelves (rows of glyphs of about one height) as they are first asked for. When no shelf has
// room the texture doubles, keeping what it holds at the same pixels; at its largest it is
// emptied instead and every glyph is rasterised again when next drawn. Texture coordinates are handed out from pixel positions
// at the current size, so both changes bump the layout epoch.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/FontAtlas.h"

namespace eng::gfx {

class GlyphTexture {
 public:
  // A held glyph: its bitmap's place in the texture and its box from the pen, bake pixels.
  struct Entry {
    int x = 0, y = 0, w = 0, h = 0;  // texture pixels, y down; w or h 0 for a glyph with no ink
    float left = 0, top = 0;         // bitmap's top-left corner from the pen, y up
    float advance = 0;
  };

  GlyphTexture(int size, int maxSize);

  const Entry* find(std::uint64_t key) const;
  // Packs a w x h coverage bitmap (rows `pitch` bytes apart) and holds it under `key`. May grow
  // or empty the texture first. A bitmap larger than the largest texture is held without ink.
  const Entry& add(std::uint64_t key, Entry entry, const std::uint8_t* bitmap, int pitch);
  // The glyph with texture coordinates for the current size.
  Glyph glyph(const Entry& e) const;

  int size() const { return size_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Vector2 whiteUv() const;
  std::uint64_t version() const { return version_; }
  std::uint64_t layoutEpoch() const { return epoch_; }
  int glyphCount() const { return static_cast<int>(entries_.size()); }
  int grown() const { return grown_; }
  int emptied() const { return emptied_; }
  std::size_t bytes() const;

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;  // top, height and the first free column
  };
  bool fit(int w, int h, int& x, int& y);
  void grow();
  void empty();

  int size_, maxSize_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  int nextShelfY_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t version_ = 1, epoch_ = 1;
  int grown_ = 0, emptied_ = 0;
};

}  // namespace eng::gfx
