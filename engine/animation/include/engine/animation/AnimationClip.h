// AnimationClip: one state of an Animator, played while its bool parameter is the raised
// one. Its events call scene-callable methods on the components of the animator's object
// at set times (an attack clip calling "Attack_Func" at its hit frame).
#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace eng {

struct AnimationEvent {
  float time = 0;      // seconds from the clip's start, 0..length
  std::string method;  // scene-callable method of a component on the animator's object
};

struct AnimationClip {
  std::string name;
  std::string parameter;  // bool parameter that selects the clip; empty: the clip's name
  float length = 1;       // seconds, more than 0
  bool loop = false;      // starts over at its end; otherwise it holds its last frame
  std::vector<AnimationEvent> events;
};

// Scene data: {"name": "Attack", "parameter": "Attack", "length": 1.2, "loop": false,
//              "events": [{"time": 0.6, "method": "Attack_Func"}]}
// ("parameter", "loop" and "events" optional). An event whose method no component of the
// object has fails the load, as does an event outside 0..length.
template <>
struct FieldCodec<AnimationClip> {
  static std::string typeName() { return "clip"; }
  static Status read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx);
  static nlohmann::json write(const AnimationClip& clip);
};

}  // namespace eng
