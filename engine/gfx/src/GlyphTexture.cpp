/*
 * Packs glyph coverage bitmaps into one square 8-bit texture and remembers each by key. A caller
 * tries find first and calls add on a miss; add loops over fit, growing or emptying the texture
 * until a place turns up. Entries keep whole pixel positions, and glyph divides them by the
 * current size, so coordinates taken earlier go stale whenever the epoch moves.
 */
#include "GlyphTexture.h"

#include <algorithm>
#include <cstring>

namespace eng::gfx {

namespace {

// Empty texels around each glyph, so the smaller mip levels do not blend neighbours.
constexpr int kPadding = 2;
// The white block sits in the top-left corner, where growing never moves it.
constexpr int kWhiteCell = 8;

}  // namespace

GlyphTexture::GlyphTexture(int size, int maxSize) : size_(std::max(size, 64)), maxSize_(std::max(maxSize, size_)) {
  empty();
  // empty() counts itself, so the initial setup is taken back out of the tally.
  emptied_ = 0;
}

void GlyphTexture::empty() {
  pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  // The outer ring stays 0, leaving a 6 x 6 lit square inside the 8 x 8 cell.
  for (int y = 1; y < kWhiteCell - 1; ++y)
    for (int x = 1; x < kWhiteCell - 1; ++x) pixels_[static_cast<std::size_t>(y * size_ + x)] = 255;
  shelves_.clear();
  // The first shelf starts beside the white block.
  shelves_.push_back({0, kWhiteCell, kWhiteCell});
  nextShelfY_ = kWhiteCell;
  entries_.clear();
  ++version_;
  ++epoch_;
  ++emptied_;
}

void GlyphTexture::grow() {
  const int next = std::min(size_ * 2, maxSize_);
  std::vector<std::uint8_t> bigger(static_cast<std::size_t>(next) * static_cast<std::size_t>(next), 0);
  // Rows are copied one by one because the stride changes; shelves and entries stay valid as their
  // pixel positions do not move.
  for (int y = 0; y < size_; ++y)
    std::memcpy(&bigger[static_cast<std::size_t>(y * next)], &pixels_[static_cast<std::size_t>(y * size_)],
                static_cast<std::size_t>(size_));
  pixels_.swap(bigger);
  size_ = next;
  ++version_;
  ++epoch_;
  ++grown_;
}

bool GlyphTexture::fit(int w, int h, int& x, int& y) {
  // The lowest shelf that takes it without wasting more than a third of its height.
  Shelf* best = nullptr;
  // For h = 20 a shelf from 20 to 28 high qualifies (20 + 6 + 2).
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height <= h + h / 3 + kPadding && s.x + w <= size_ && (!best || s.height < best->height))
      best = &s;
  if (!best && nextShelfY_ + h <= size_) {
    shelves_.push_back({nextShelfY_, h, 0});
    nextShelfY_ += h;
    best = &shelves_.back();
  }
  if (!best) return false;
  x = best->x;
  y = best->y;
  best->x += w;
  return true;
}

const GlyphTexture::Entry* GlyphTexture::find(std::uint64_t key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

const GlyphTexture::Entry& GlyphTexture::add(std::uint64_t key, Entry e, const std::uint8_t* bitmap, int pitch) {
  if (e.w > 0 && e.h > 0) {
    const int w = e.w + kPadding * 2, h = e.h + kPadding * 2;
    int x = 0, y = 0;
    if (w > maxSize_ || h > maxSize_ - kWhiteCell) {  // would not fit even an empty texture
      e.w = e.h = 0;
    } else {
      // This ends because the size check above guarantees room on a new shelf once the largest
      // texture has been emptied.
      while (!fit(w, h, x, y)) {
        if (size_ < maxSize_) grow();
        else empty();
      }
      e.x = x + kPadding;
      e.y = y + kPadding;
      for (int row = 0; row < e.h; ++row)
        std::memcpy(&pixels_[static_cast<std::size_t>((e.y + row) * size_ + e.x)], bitmap + static_cast<std::ptrdiff_t>(row) * pitch,
                    static_cast<std::size_t>(e.w));
      // Only the pixels changed, so the epoch stays and coordinates already handed out still hold.
      ++version_;
    }
  }
  // The reference lasts until a later add empties the texture.
  return entries_.insert_or_assign(key, e).first->second;
}

Glyph GlyphTexture::glyph(const Entry& e) const {
  Glyph g;
  g.advance = e.advance;
  if (e.w <= 0 || e.h <= 0) return g;
  const float inv = 1.0f / static_cast<float>(size_);
  g.x0 = e.left;
  g.x1 = e.left + static_cast<float>(e.w);
  g.y1 = e.top;
  g.y0 = e.top - static_cast<float>(e.h);
  g.u0 = static_cast<float>(e.x) * inv;
  g.u1 = static_cast<float>(e.x + e.w) * inv;
  g.v0 = static_cast<float>(e.y + e.h) * inv;  // the glyph's bottom row
  g.v1 = static_cast<float>(e.y) * inv;
  return g;
}

// The block's centre, 4 / 64 = 0.0625 at size 64, has lit texels on all sides, so filtering reads
// full coverage. It shifts when the texture grows.
Vector2 GlyphTexture::whiteUv() const {
  const float c = static_cast<float>(kWhiteCell) * 0.5f / static_cast<float>(size_);
  return {c, c};
}

// An estimate: two pointers per entry stand in for the map's own overhead.
std::size_t GlyphTexture::bytes() const {
  return pixels_.size() + entries_.size() * (sizeof(Entry) + sizeof(std::uint64_t) + 2 * sizeof(void*)) +
         shelves_.size() * sizeof(Shelf);
}

}  // namespace eng::gfx
