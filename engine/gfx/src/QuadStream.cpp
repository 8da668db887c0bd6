/*
 * Gathers coloured, textured quads into shared vertex and index lists, keeping the order in which
 * they are added.
 */
#include "engine/gfx/QuadStream.h"

#include <algorithm>

namespace eng::gfx {

void QuadStream::quad(const Vector3 (&c)[4], const Vector2 (&uv)[4], Color color, int texture) {
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i)
    vertices.push_back({c[i], uv[i].x, uv[i].y, {byte(color.r), byte(color.g), byte(color.b), byte(color.a)}});
  const auto first = static_cast<std::uint32_t>(indices.size());
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  // A new batch starts only when the texture differs from the last quad's: textures 1, 1, 2, 1
  // give three batches of 12, 6 and 6 indices.
  if (batches.empty() || batches.back().texture != texture) batches.push_back({texture, first, 0});
  batches.back().indexCount += 6;
}

}  // namespace eng::gfx
