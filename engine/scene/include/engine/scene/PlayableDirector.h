// PlayableDirector: plays a timeline of `duration` seconds in game time. Gameplay calls
// play/stop (usually from scene-wired events); `played` and `stopped` tell listeners.
// At the end, the wrap mode decides: Hold keeps playing on the last frame, Loop starts over,
// None stops (time back to 0, `stopped` fires). A disabled director holds its time.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

enum class PlayState { Stopped, Playing, Paused };
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

class PlayableDirector final : public Component {
 public:
  float duration = 0;  // seconds of timeline
  DirectorWrapMode wrapMode = DirectorWrapMode::None;
  bool playOnAwake = false;  // plays when the object starts
  Event<> played;   // on play() from stopped or paused
  Event<> stopped;  // on stop() of a playing or paused director, and at the end with None

  // Plays from the current time (0 after a stop); no-op while playing.
  void play();
  // Back to time 0 and stopped.
  void stop();
  void pause();
  PlayState state() const { return state_; }
  bool isPlaying() const { return state_ == PlayState::Playing; }
  // Seconds into the timeline.
  double time() const { return time_; }
  void setTime(double seconds);

  static void Bind(TypeBuilder<PlayableDirector>& t) {
    t.field("duration", &PlayableDirector::duration, "seconds")
        .field("wrapMode", &PlayableDirector::wrapMode, "at the end: 0 hold, 1 loop, 2 none (stop)")
        .field("playOnAwake", &PlayableDirector::playOnAwake, "play when the object starts")
        .field("played", &PlayableDirector::played, "listeners called on play")
        .field("stopped", &PlayableDirector::stopped, "listeners called on stop")
        .method("Play", &PlayableDirector::play)
        .method("Stop", &PlayableDirector::stop)
        .method("Pause", &PlayableDirector::pause);
  }
  void Start() override;
  void Update() override;

 private:
  PlayState state_ = PlayState::Stopped;
  double time_ = 0;
};

}  // namespace eng

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::DirectorWrapMode> {
  static constexpr EnumName<eng::DirectorWrapMode> values[] = {
      {eng::DirectorWrapMode::Hold, "Hold"},
      {eng::DirectorWrapMode::Loop, "Loop"},
      {eng::DirectorWrapMode::None, "None"}};
};
