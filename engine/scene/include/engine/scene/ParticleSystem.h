// ParticleSystem: an effect (smoke, a zone's sparkle) that emits for `duration` seconds of
// game time, or over and over when looping. Gameplay plays and stops it; the renderer
// draws it while isPlaying().
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class ParticleSystem final : public Component {
 public:
  float duration = 5;       // seconds of one emission cycle, game time
  bool looping = true;      // starts a new cycle at the end of each
  bool playOnAwake = true;  // plays whenever the component is enabled

  // Starts from the cycle's beginning; no-op while playing.
  void play();
  // Stops at once; the next play() starts over.
  void stop();
  bool isPlaying() const { return playing_; }
  // Seconds into the current cycle.
  float time() const { return time_; }

  static void Bind(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration, "seconds per cycle")
        .field("looping", &ParticleSystem::looping, "repeat the cycle")
        .field("playOnAwake", &ParticleSystem::playOnAwake, "play when enabled")
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop);
  }
  void OnEnable() override;
  void OnDisable() override { stop(); }
  void Update() override;

 private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace eng
