// AudioMixer: sums the playing voices into interleaved stereo float frames. The main thread
// starts and steers voices; the device's audio thread (or a test) calls mix(). The two sides
// share no lock: commands travel through a single-producer, single-consumer ring, and each
// voice slot publishes its progress in one atomic word. Used by SdlAudioBackend.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioPcm.h"

namespace eng {

// The gains a pan (-1 left .. 1 right) puts on the two channels.
struct PanGains {
  float left = 1, right = 1;
};
PanGains panGains(float pan);

struct MixerSettings {
  int sampleRate = kMixRate;  // output frames per second; samples at other rates are resampled
  int maxVoices = 32;         // voices sounding at once; start() gives kNoVoice beyond that
  int commandCapacity = 256;  // commands in flight to the audio thread (rounded up to a power
                              // of two); more wait on the main thread until the next reap()
};

class AudioMixer {
 public:
  explicit AudioMixer(const MixerSettings& settings = {});
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // ---- Main thread ----
  // Starts `pcm` from its first frame. kNoVoice when every slot is taken or pcm is null.
  VoiceId start(std::shared_ptr<const AudioPcm> pcm, const VoiceSettings& settings);
  // A voice that sounds nothing for `seconds`, for a clip whose samples are missing, so the
  // game's timing is the same as with sound.
  VoiceId startSilent(double seconds, const VoiceSettings& settings);
  // The calls below ignore voices that finished or never existed.
  void stop(VoiceId voice);
  void setPaused(VoiceId voice, bool paused);
  void setVolume(VoiceId voice, float volume);  // ramps over one mix() call to avoid clicks
  void setLoop(VoiceId voice, bool loop);
  // -1 (left) .. 1 (right); ramps like the volume. The near channel keeps its gain and the far
  // one falls off with a constant-power curve, so a centred voice (0) sounds as it always did.
  void setPan(VoiceId voice, float pan);
  // True from start() until stop() or the audio thread plays a non-looping voice to its end.
  bool isActive(VoiceId voice) const;
  // Seconds into the clip (within the current loop) as of the last mix(); 0 when inactive.
  double position(VoiceId voice) const;
  int activeVoiceCount() const;
  // Frees the slots of finished voices, lets go of samples the audio thread no longer reads
  // and hands on commands that waited for room. Call once a frame.
  void reap();
  // Drops every voice and command at once. Only while nothing calls mix() (device closed).
  void reset();

  // ---- Audio thread (one caller at a time) ----
  // Applies the commands sent so far, then overwrites `out` (frames * 2 floats, left then
  // right) with the sum of the voices, clamped to -1..1.
  void mix(float* out, int frames);

  int sampleRate() const { return rate_; }
  int maxVoices() const { return static_cast<int>(slots_.size()); }

 private:
  struct Command {
    enum class Kind : std::uint8_t { Start, Stop, Pause, Volume, Loop, Pan };
    Kind kind = Kind::Stop;
    bool flag = false;  // Start: loop; Pause: paused; Loop: loop
    std::uint32_t slot = 0;
    VoiceId voice = kNoVoice;
    float volume = 0;                // Start, Volume
    float pan = 0;                   // Start, Pan
    const AudioPcm* pcm = nullptr;   // Start; null for a silent voice
    std::uint64_t frames = 0;        // Start: length in source frames
    std::uint64_t step = 0;          // Start: source frames per output frame, 32.32 fixed point
  };
  // What the main thread knows of a slot.
  struct Slot {
    VoiceId voice = kNoVoice;
    std::shared_ptr<const AudioPcm> pcm;  // keeps the samples alive while the slot plays them
    int rate = 0;                         // source frames per second, for position()
  };
  // What the audio thread plays in a slot.
  struct Voice {
    VoiceId voice = kNoVoice;
    const AudioPcm* pcm = nullptr;
    std::uint64_t frames = 0;
    std::uint64_t pos = 0;  // source frames, 32.32 fixed point
    std::uint64_t step = 0;
    float gain = 0, target = 0;
    float pan = 0, targetPan = 0;
    bool loop = false, paused = false, live = false;
  };
  struct Retired {
    std::uint64_t afterCommand;  // safe to free once the audio thread applied this many
    std::shared_ptr<const AudioPcm> pcm;
  };

  VoiceId startVoice(std::shared_ptr<const AudioPcm> pcm, int rate, std::uint64_t frames, const VoiceSettings& s);
  int slotOf(VoiceId voice) const;
  bool finished(int slot) const;
  void send(const Command& c);
  // Addresses `c` to the live slot of `voice` and sends it; does nothing for a stale voice.
  void sendToVoice(VoiceId voice, Command c);
  bool tryPush(const Command& c);
  void flush();
  void apply(const Command& c);
  void mixVoice(Voice& v, float* out, int frames);

  int rate_;
  VoiceId next_ = 1;

  // Main thread.
  std::vector<Slot> slots_;
  std::deque<Command> waiting_;  // sent but not yet in the ring
  std::uint64_t sent_ = 0;       // commands sent since reset()
  std::vector<Retired> retired_;

  // Shared. ring_ is written by the main thread at head_ and read by the audio thread at
  // tail_; tail_ moves only after the commands before it are applied.
  std::vector<Command> ring_;
  std::size_t mask_ = 0;
  std::atomic<std::uint64_t> head_{0};
  std::atomic<std::uint64_t> tail_{0};
  // Per slot: voice id << 32 | finished << 31 | position in source frames (31 bits).
  std::unique_ptr<std::atomic<std::uint64_t>[]> published_;

  // Audio thread.
  std::vector<Voice> voices_;
};

}  // namespace eng
