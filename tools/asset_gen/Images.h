// The pictures the asset tool writes: tiling surface textures (64x64), the players' avatar
// faces (128x128) and item icons (64x64), each with the path it goes to under the asset folder.
#pragma once
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct Image {
  std::string path;  // relative to the asset folder
  Canvas canvas;
};

// textures/wood, tiles, wallpaper, paint, floral, wall_tiles, carpet, boards, checker, concrete
// (each a metre of surface), views/garden.png (a window's view, stretched over the glass) and
// effects/blob_shadow.png (the soft disc under characters and items).
std::vector<Image> surfaceTextures();
std::vector<Image> avatarImages();     // avatars/avatar_0.png .. avatar_5.png
std::vector<Image> iconImages();
// ui/button, panel (Sliced: a quarter of their size is border), icon_use, icon_pause, icon_hint,
// icon_skip, icon_fast, icon_close, star_on, star_off, switch_on, switch_off; fixtures/button_green
// and button_red (the exhaust's push button).
std::vector<Image> uiImages();       // icons/key.png, meat.png, bulb.png, ad_badge.png, mop.png, dust.png

}  // namespace assetgen
