/*
 * Converts a Material to and from JSON. Reading takes an object in which either key may be absent,
 * keeping that field's default, and rejects keys it does not know.
 */
#include "engine/render/Material.h"

namespace eng {

Status FieldCodec<Material>::read(const nlohmann::json& j, Material& out, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("expected {\"color\": [...], \"mainTexture\": name}, got " + detail::describeJson(j));
  Material m;
  for (auto& [key, value] : j.items()) {
    if (key == "color") {
      if (auto s = FieldCodec<Color>::read(value, m.color, ctx); !s) return s;
    } else if (key == "mainTexture") {
      if (auto s = FieldCodec<std::string>::read(value, m.mainTexture, ctx); !s) return s;
    } else {
      return ctx.fail("unknown material key \"" + key + "\"");
    }
  }
  // Reached once each key has parsed, so a failed read leaves `out` untouched.
  out = std::move(m);
  return {};
}

nlohmann::json FieldCodec<Material>::write(const Material& m) {
  return {{"color", FieldCodec<Color>::write(m.color)}, {"mainTexture", m.mainTexture}};
}

}  // namespace eng
