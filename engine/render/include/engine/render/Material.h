// Material: the surface a MeshRenderer draws with, a colour and a main texture by name.
#pragma once
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"

namespace eng {

struct Material {
  Color color = Color::white();  // multiplies the texture
  std::string mainTexture;       // texture name in the asset folder; empty: plain colour
  bool operator==(const Material&) const = default;
};

// Scene data: {"color": [r, g, b, a], "mainTexture": "btn_red"}, both optional.
template <>
struct FieldCodec<Material> {
  static std::string typeName() { return "material"; }
  static Status read(const nlohmann::json& j, Material& out, LoadContext& ctx);
  static nlohmann::json write(const Material& m);
};

}  // namespace eng
