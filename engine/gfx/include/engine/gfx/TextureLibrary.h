// TextureLibrary: the named pictures that materials (Material.mainTexture), sprites
// (SpriteRenderer.sprite) and UI images (Image.sprite) refer to. A name resolves, in order,
// to a texture added in code, a built-in, or "<asset folder>/<name>.png". Names are
// case-insensitive.
//
// Built-in patterns (tiled: they repeat once per metre of the surface): "checker",
// "stripes", "grid", "tiles", "planks", "noise". Built-in shapes (stretched over the quad):
// "white", "circle" (soft-edged disc), "ring", "spot" (radial fade), "rounded" (a rounded
// square for UI panels, with a 16-pixel border for Sliced images). Pictures in the asset
// folder's "textures/" (e.g. "textures/wood") tile once a metre, as the asset tool makes
// them; pictures in "ui/" keep a quarter of their size as the border of Sliced images; every
// other file is stretched.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/NamedTable.h"

namespace eng::gfx {

struct TextureData {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first, 4 bytes a pixel
  // Metres of surface per repeat on a mesh; 0 stretches the picture over each face.
  float tileMetres = 0;
  // Pixels at each edge that a Sliced UI image keeps unstretched (rounded corners).
  int border = 0;
};

class TextureLibrary {
 public:
  static TextureLibrary& instance();

  // Folder searched for "<name>.png" after the added and built-in names; empty: none.
  void setAssetDirectory(std::string dir) { assetDir_ = std::move(dir); }
  const std::string& assetDirectory() const { return assetDir_; }

  // Adds or replaces a texture. Returns its id.
  int add(std::string_view name, TextureData texture);
  // The id for a name, building a built-in or loading the file on first use; -1 when the
  // name resolves to nothing (asked again each time, so a file added later is found).
  int resolve(std::string_view name);
  const TextureData& texture(int id) const { return textures_.at(id); }
  std::uint32_t version(int id) const { return textures_.version(id); }

  // A built-in by name, or an empty texture when the name is not one.
  static TextureData makeBuiltin(std::string_view name);

 private:
  TextureLibrary() = default;
  NamedTable<TextureData> textures_;
  std::string assetDir_;
};

}  // namespace eng::gfx
