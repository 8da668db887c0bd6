// AudioSource: plays clips from its object through the world's AudioService: one main clip
// (play/stop/pause, optionally looping) plus any number of one-shots on top.
// Sound runs on unscaled time, so it plays on while the game's time scale is 0.
// Disabling the source stops it; enabling it plays the clip again when playOnAwake is set.
//
// Positional sound: with spatialBlend above 0 the source is heard from where its object
// stands, through the world's AudioListener (AudioService.h: falloff between minDistance and
// maxDistance, panned to the side it lies on), followed every frame. At 0 (the default: music,
// clicks) it plays as plain stereo, as it always did.
#pragma once
#include <algorithm>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class AudioService;

class AudioSource final : public Component {
 public:
  AudioClipRef clip() const { return clip_; }
  // Changing the clip stops the main clip if it is playing; one-shots play on.
  void setClip(AudioClipRef clip);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to 0..1
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  SpatialSettings spatial() const { return {spatialBlend_, minDistance_, maxDistance_}; }
  void setSpatial(const SpatialSettings& s) {
    spatialBlend_ = s.blend;
    minDistance_ = s.minDistance;
    maxDistance_ = s.maxDistance;
  }

  // Plays the clip from its start (restarting it when playing); after pause() it resumes.
  // Needs the source active and enabled and a clip.
  void play();
  // Stops the clip and every one-shot.
  void stop();
  // Holds the clip and the one-shots where they are; unPause() or play() resumes them.
  void pause();
  void unPause();
  // Plays `clip` once at volume() * volumeScale, without touching the main clip.
  void playOneShot(AudioClipRef clip, float volumeScale = 1);
  // The same, heard from the world point `at` (fully positional, with this source's distances),
  // for a sound that belongs to a place: a door, a switch.
  void playOneShotAt(AudioClipRef clip, Vector3 at, float volumeScale = 1);

  // True while the clip or a one-shot is sounding (paused: false).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip; 0 when it is not playing.
  float time() const;

  static void Bind(TypeBuilder<AudioSource>& t);
  void OnEnable() override;
  void OnDisable() override;
  // Follows the listener and this object for positional voices.
  void LateUpdate() override;

 private:
  AudioService* service() const;
  // The gain a voice gets: the source's volume times a one-shot's scale, 0 when muted.
  float gain(float scale) const { return mute_ ? 0.0f : std::min(1.0f, volume_ * scale); }
  void pruneOneShots();

  AudioClipRef clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  bool playOnAwake_ = true;

  VoiceId voice_ = kNoVoice;
  struct OneShot {
    VoiceId voice = kNoVoice;
    float scale = 1;
    bool placed = false;  // heard from `at` rather than from the source
    Vector3 at;
    float sentGain = -1, sentPan = 0;  // its last positional mix
  };
  float spatialBlend_ = 0;
  float minDistance_ = 1;
  float maxDistance_ = 20;
  float sentGain_ = -1, sentPan_ = 0;  // the main voice's last positional mix

  // The voice settings of the main clip (null) or a one-shot, as heard from the listener now.
  VoiceSettings settingsFor(const OneShot* shot, bool loop) const;
  void startOneShot(AudioClipRef clip, float volumeScale, const Vector3* at);
  // Sends a positional voice its new mix when it has moved enough to hear.
  void follow(VoiceId voice, const VoiceSettings& now, float& sentGain, float& sentPan);
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
  mutable bool warnedNoService_ = false;
};

}  // namespace eng
