/*
 * Advances a timeline by the frame's game time while playing and applies the wrap mode once the
 * end is reached.
 */
#include "engine/scene/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

void PlayableDirector::Start() {
  if (playOnAwake) play();
}

void PlayableDirector::play() {
  if (state_ == PlayState::Playing) return;
  state_ = PlayState::Playing;
  played.invoke();
}

void PlayableDirector::stop() {
  if (state_ == PlayState::Stopped) return;
  // State and time change before the event, so a listener may call play() again from zero.
  state_ = PlayState::Stopped;
  time_ = 0;
  stopped.invoke();
}

void PlayableDirector::pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::setTime(double seconds) { time_ = std::clamp(seconds, 0.0, static_cast<double>(duration)); }

void PlayableDirector::Update() {
  if (state_ != PlayState::Playing) return;
  time_ += world().time().deltaTime;
  // Float frame times summed in double land a hair short of the end.
  if (time_ + 1e-6 < duration) return;
  switch (wrapMode) {
    case DirectorWrapMode::Hold: time_ = duration; break;
    case DirectorWrapMode::Loop:
      // With duration 2 and time 5.5 this gives 1.5; max() covers a time accepted just short of
      // the end.
      time_ = duration > 0 ? std::fmod(std::max(0.0, time_ - duration), static_cast<double>(duration)) : 0;
      break;
    case DirectorWrapMode::None: stop(); break;
  }
}

}  // namespace eng
