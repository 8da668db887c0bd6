/*
 * Converts animation clips between JSON scene data and AnimationClip values. Reading checks each
 * part as it fills a local clip and hands it to the caller only at the end, so a failed load
 * leaves the caller's clip untouched. Messages after the name check carry the clip name, and event
 * messages the event's index. Writing emits the same five keys that reading accepts.
 */
#include "engine/animation/AnimationClip.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

// Stream formatting keeps messages short: 0.5 gives "0.5", where std::to_string would give
// "0.500000".
std::string seconds(float s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

bool objectHasMethod(const GameObject& g, std::string_view method) {
  for (auto& c : g.components())
    if (c->type().findMethod(method)) return true;
  return false;
}

}  // namespace

Status FieldCodec<AnimationClip>::read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx) {
  using nlohmann::json;
  if (!j.is_object()) return ctx.fail("expected a clip object, got " + detail::describeJson(j));
  for (auto& [key, value] : j.items())
    if (key != "name" && key != "parameter" && key != "length" && key != "loop" && key != "events")
      return ctx.fail("unknown clip key \"" + key + "\"");
  AnimationClip clip;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    return ctx.fail("a clip needs a non-empty \"name\" string");
  clip.name = j["name"].get<std::string>();
  if (j.contains("parameter")) {
    if (!j["parameter"].is_string()) return ctx.fail("clip \"" + clip.name + "\": \"parameter\" must be a string");
    clip.parameter = j["parameter"].get<std::string>();
  }
  // Covers both a missing and an empty parameter: a clip with only the name "Open" is driven by
  // the parameter "Open".
  if (clip.parameter.empty()) clip.parameter = clip.name;
  if (!j.contains("length") || !j["length"].is_number() || j["length"].get<double>() <= 0)
    return ctx.fail("clip \"" + clip.name + "\": needs a \"length\" in seconds, more than 0");
  clip.length = j["length"].get<float>();
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return ctx.fail("clip \"" + clip.name + "\": \"loop\" must be true or false");
    clip.loop = j["loop"].get<bool>();
  }
  if (j.contains("events")) {
    const json& evs = j["events"];
    if (!evs.is_array()) return ctx.fail("clip \"" + clip.name + "\": \"events\" must be a list");
    // Stays null when the context has no resolver or the object isn't found. The method check
    // below is then skipped, and a missing receiver shows up only as a warning from
    // Animator::startClip.
    GameObject* owner = ctx.resolveObject ? ctx.resolveObject(ctx.objectPath) : nullptr;
    for (std::size_t i = 0; i < evs.size(); ++i) {
      const json& e = evs[i];
      const std::string at = "clip \"" + clip.name + "\" event " + std::to_string(i) + ": ";
      if (!e.is_object()) return ctx.fail(at + "expected {\"time\": seconds, \"method\": name}");
      for (auto& [key, value] : e.items())
        if (key != "time" && key != "method") return ctx.fail(at + "unknown key \"" + key + "\"");
      if (!e.contains("time") || !e["time"].is_number()) return ctx.fail(at + "needs a \"time\" in seconds");
      if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty())
        return ctx.fail(at + "needs a non-empty \"method\" string");
      AnimationEvent ev{e["time"].get<float>(), e["method"].get<std::string>()};
      // Both ends are allowed: in a 2 second clip an event at 2 loads and one at 2.5 fails.
      if (ev.time < 0 || ev.time > clip.length)
        return ctx.fail(at + "time " + seconds(ev.time) + " is outside the clip's 0.." + seconds(clip.length));
      if (owner && !objectHasMethod(*owner, ev.method))
        return ctx.fail(at + "no component on the object has a scene-callable method \"" + ev.method + "\"");
      // Events keep the order of the data here; Animator::prepareClip sorts them by time.
      clip.events.push_back(std::move(ev));
    }
  }
  out = std::move(clip);
  return {};
}

nlohmann::json FieldCodec<AnimationClip>::write(const AnimationClip& clip) {
  nlohmann::json events = nlohmann::json::array();
  for (auto& e : clip.events) events.push_back({{"time", e.time}, {"method", e.method}});
  return {{"name", clip.name}, {"parameter", clip.parameter}, {"length", clip.length}, {"loop", clip.loop},
          {"events", events}};
}

}  // namespace eng
