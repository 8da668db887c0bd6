// Animator: an ordered list of named bool parameters and the state clips they select.
// The clip of the most recently raised parameter that is still raised plays: its time
// advances by the frame's game time in the animator's Update, and its events call their
// methods on every component of the animator's object (disabled ones too) as the clip's
// time passes them. A non-looping clip fires each event once and then holds its end; a
// looping clip fires each event once per loop. Switching to another clip restarts it from
// 0; so does enabling the animator again. Gameplay drives it through setBool.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

struct AnimatorParameter {
  std::string name;
  bool value = false;
};

class Animator : public Component {
 public:
  const std::vector<AnimatorParameter>& parameters() const { return params_; }
  int parameterCount() const { return static_cast<int>(params_.size()); }
  // Adds a bool parameter (no-op when the name exists).
  void addParameter(std::string name, bool value = false);
  bool getBool(std::string_view name) const {
    auto* p = find(name);
    return p && p->value;
  }
  // The most recently raised parameter that is still raised; empty when none is.
  std::string_view raisedParameter() const;
  // Sets an existing parameter; unknown names are ignored with a warning.
  void setBool(std::string_view name, bool value);
  // How many times setBool changed a value (tests use it to see redundant writes).
  int writeCount() const { return writes_; }

  // Adds a clip; its parameter is added when missing (after the declared ones).
  void addClip(AnimationClip clip);
  const std::vector<AnimationClip>& clips() const { return clips_; }
  // The clip that played in the last Update; null when no clip's parameter was raised.
  const AnimationClip* currentClip() const {
    return current_ < 0 ? nullptr : &clips_[static_cast<std::size_t>(current_)];
  }
  // Seconds into the current clip, within its current loop.
  float clipTime() const { return static_cast<float>(time_); }
  // Loops the current clip has completed since it started.
  int clipLoops() const { return loops_; }

  static void Bind(TypeBuilder<Animator>& t) {
    t.field("parameters", &Animator::paramNames_, "bool parameter names, in order")
        .field("clips", &Animator::clips_, "state clips, each selected by a bool parameter");
  }
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  const AnimatorParameter* find(std::string_view name) const {
    for (auto& p : params_)
      if (p.name == name) return &p;
    return nullptr;
  }
  int indexOf(std::string_view name) const;
  // Sorts the clip's events and ties it to its parameter.
  void prepareClip(std::size_t clip);
  int chooseClip() const;
  void startClip(int clip);
  void advance(double dt);
  void fire(std::size_t event);

  std::vector<AnimatorParameter> params_;
  std::vector<std::uint64_t> raisedAt_;  // per parameter: when it was last raised
  std::uint64_t raiseCounter_ = 0;
  std::vector<std::string> paramNames_;
  int writes_ = 0;

  std::vector<AnimationClip> clips_;
  std::vector<int> clipParam_;  // per clip: index into params_
  bool prepared_ = false;       // Awake has run; later clips are prepared as they come

  int current_ = -1;
  double time_ = 0;
  int loops_ = 0;
  std::size_t nextEvent_ = 0;
  // Per event of the current clip: the components and methods it calls, bound at start.
  std::vector<std::vector<std::pair<Ref<Component>, const MethodDesc*>>> receivers_;
};

}  // namespace eng
