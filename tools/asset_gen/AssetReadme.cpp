#include "AssetReadme.h"

namespace assetgen {

const char* assetReadme() {
  return R"(# Generated assets

Everything in this folder is made by `tiptoe_assets` (tools/asset_gen) from code, the same
bytes on every run. Do not edit these files: change the generator. The build writes them to
`<build>/assets`; `tiptoe_assets <folder>` writes them anywhere.

`manifest.json` lists every file with its size; it is written last.

## audio/

One WAV file per game sound: RIFF/WAVE, 16-bit signed little-endian PCM, 48000 frames per
second. Effects are mono, `music1` and `music2` stereo. `ovenHum`, `music1` and `music2` loop
seamlessly; every other clip starts and ends in silence.

`clips.json` is a clip catalogue in the format `AudioClipLibrary::loadFile` reads:
`{"clips": [{"name": "doorOpen", "length": 0.85, "file": "audio/doorOpen.wav"}]}`, lengths in
seconds, files relative to this folder (the SDL backend's `assetDir`). The game itself does
not need the files: the same sounds are synthesised in memory by `eng::addSynthClips`.

## meshes/

Wavefront OBJ, one mesh per file, low-poly and flat-shaded:

- Coordinates are the engine's: metres, +X right, +Y up, +Z forward. Each mesh stands on
  y = 0 and faces +Z. The door's origin is the bottom of its hinge line (it swings about Y);
  the drawer's is its bottom centre (it slides along Z); the bulb stands on its screw cap.
- Each primitive (box, frustum, sphere) is one `g` group with one `usemtl`.
- `f v/vt/vn` triangles only. `vn` is the outward face normal, one per face. Triangles are
  wound the engine's way: counter-clockwise on screen seen from outside in its left-handed
  world, which means (b - a) x (c - a) points into the mesh. Keep the index order when
  loading into the engine; flip it for a right-handed viewer.
- `vt` projects each face on the axis plane it faces most, one unit per metre, so a tiling
  texture (textures/) repeats once a metre.
- Materials are flat colours in `palette.mtl` (`Kd`; `Ke` on glowing parts such as bulbs).

Furniture: table, chair, bed, door, drawer, oven, lamp, bulb, keys. Figures, one mesh per pose:
parent_idle, parent_walking, parent_sitting (on a 0.45 m seat), parent_attack, dog_idle,
dog_attack, dog_eating.

`meshes.json` indexes them: name, kind (furniture or figure), file, triangle count and the
bounding box (`min`, `max`).

## textures/, avatars/, icons/

PNG, 8-bit RGBA, straight alpha, top row first.

- textures/: wood.png, tiles.png, wallpaper.png, 64x64, tiling seamlessly.
- avatars/: avatar_0.png .. avatar_5.png, 128x128 round faces, transparent outside the circle.
- icons/: key.png, meat.png, bulb.png, ad_badge.png, mop.png, dust.png (a dirty spot), 64x64 on a transparent background.
)";
}

}  // namespace assetgen
