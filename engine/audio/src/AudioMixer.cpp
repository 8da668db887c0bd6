/*
 * Mixes voices into interleaved stereo on the audio thread while the main thread starts, changes
 * and stops them. Main-thread calls become commands in a ring with one writer and one reader,
 * which mix() empties before it renders; commands that do not fit wait in a queue that reap()
 * flushes. News comes back as one atomic word per slot. The main thread owns slots_ and the audio
 * thread owns voices_, and a voice's samples are held by its slot or by retired_ for as long as
 * mixing may read them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace eng {
namespace {

constexpr std::uint64_t kOne = std::uint64_t{1} << 32;  // 1.0 in 32.32 fixed point
constexpr std::uint64_t kFinishedBit = std::uint64_t{1} << 31;
constexpr std::uint64_t kPositionMask = kFinishedBit - 1;

// Puts the voice id in the high 32 bits, the finished flag in bit 31 and the frame below it, so
// one load gives a matching set. The frame saturates rather than spill into the flag. Voice 5,
// playing at frame 100, packs to 0x500000064.
std::uint64_t packState(VoiceId voice, bool finished, std::uint64_t frame) {
  return (std::uint64_t{voice} << 32) | (finished ? kFinishedBit : 0) | std::min(frame, kPositionMask);
}
VoiceId stateVoice(std::uint64_t state) { return static_cast<VoiceId>(state >> 32); }

}  // namespace

AudioMixer::AudioMixer(const MixerSettings& settings)
    : rate_(settings.sampleRate),
      slots_(static_cast<std::size_t>(std::max(1, settings.maxVoices))),
      voices_(slots_.size()) {
  assert(settings.sampleRate > 0 && "the mixer needs a positive sample rate");
  // A power of two lets mask_ wrap the ring index: a setting of 100 gives 128 entries and a mask
  // of 127.
  const std::size_t capacity = std::bit_ceil(static_cast<std::size_t>(std::max(2, settings.commandCapacity)));
  ring_.resize(capacity);
  mask_ = capacity - 1;
  published_ = std::make_unique<std::atomic<std::uint64_t>[]>(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) published_[i].store(0, std::memory_order_relaxed);
}

// ---- Main thread ----

VoiceId AudioMixer::start(std::shared_ptr<const AudioPcm> pcm, const VoiceSettings& settings) {
  if (!pcm || pcm->sampleRate <= 0 || (pcm->channels != 1 && pcm->channels != 2)) return kNoVoice;
  const int rate = pcm->sampleRate;
  const std::uint64_t frames = pcm->frames();
  return startVoice(std::move(pcm), rate, frames, settings);
}

VoiceId AudioMixer::startSilent(double seconds, const VoiceSettings& settings) {
  const auto frames = static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds) * rate_));
  return startVoice(nullptr, rate_, frames, settings);
}

VoiceId AudioMixer::startVoice(std::shared_ptr<const AudioPcm> pcm, int rate, std::uint64_t frames,
                               const VoiceSettings& s) {
  reap();
  int free = -1;
  for (std::size_t i = 0; i < slots_.size() && free < 0; ++i)
    if (slots_[i].voice == kNoVoice) free = static_cast<int>(i);
  // With all slots busy the new voice is refused; no playing voice is cut off for it.
  if (free < 0) return kNoVoice;

  const VoiceId id = next_++;
  Command c;
  c.kind = Command::Kind::Start;
  c.flag = s.loop;
  c.slot = static_cast<std::uint32_t>(free);
  c.voice = id;
  c.volume = s.volume;
  c.pan = std::clamp(s.pan, -1.0f, 1.0f);
  c.pcm = pcm.get();
  c.frames = frames;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into a 44100 Hz mix gives
  // 0x80000000, half a frame.
  c.step = (static_cast<std::uint64_t>(rate) << 32) / static_cast<std::uint64_t>(rate_);
  slots_[static_cast<std::size_t>(free)] = Slot{id, std::move(pcm), rate};
  send(c);
  return id;
}

int AudioMixer::slotOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].voice == voice) return static_cast<int>(i);
  return -1;
}

bool AudioMixer::finished(int slot) const {
  const std::uint64_t state = published_[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
  // Until the audio thread applies the Start, the word still describes the slot's previous voice.
  // Comparing ids keeps that voice's finished bit from ending the new one.
  return stateVoice(state) == slots_[static_cast<std::size_t>(slot)].voice && (state & kFinishedBit) != 0;
}

void AudioMixer::stop(VoiceId voice) {
  const int slot = slotOf(voice);
  if (slot < 0) return;
  Command c;
  c.kind = Command::Kind::Stop;
  c.slot = static_cast<std::uint32_t>(slot);
  c.voice = voice;
  send(c);
  // The audio thread may read the samples until it has applied the stop.
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  // sent_ already counts the Stop, so reap() keeps these samples until tail_ has reached that
  // command.
  if (s.pcm) retired_.push_back({sent_, std::move(s.pcm)});
  s = Slot{};
}

void AudioMixer::setPaused(VoiceId voice, bool paused) {
  Command c;
  c.kind = Command::Kind::Pause;
  c.flag = paused;
  sendToVoice(voice, c);
}

void AudioMixer::setVolume(VoiceId voice, float volume) {
  Command c;
  c.kind = Command::Kind::Volume;
  c.volume = volume;
  sendToVoice(voice, c);
}

void AudioMixer::setLoop(VoiceId voice, bool loop) {
  Command c;
  c.kind = Command::Kind::Loop;
  c.flag = loop;
  sendToVoice(voice, c);
}

void AudioMixer::setPan(VoiceId voice, float pan) {
  Command c;
  c.kind = Command::Kind::Pan;
  c.pan = std::clamp(pan, -1.0f, 1.0f);
  sendToVoice(voice, c);
}

void AudioMixer::sendToVoice(VoiceId voice, Command c) {
  const int slot = slotOf(voice);
  if (slot < 0) return;  // a voice that ended or never was: nothing to change
  c.slot = static_cast<std::uint32_t>(slot);
  c.voice = voice;
  send(c);
}

bool AudioMixer::isActive(VoiceId voice) const {
  const int slot = slotOf(voice);
  return slot >= 0 && !finished(slot);
}

double AudioMixer::position(VoiceId voice) const {
  const int slot = slotOf(voice);
  if (slot < 0) return 0;
  const std::uint64_t state = published_[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
  // A voice the audio thread has not started yet still shows its slot's previous voice.
  if (stateVoice(state) != voice || (state & kFinishedBit) != 0) return 0;
  return static_cast<double>(state & kPositionMask) / slots_[static_cast<std::size_t>(slot)].rate;
}

int AudioMixer::activeVoiceCount() const {
  int n = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].voice != kNoVoice && !finished(static_cast<int>(i))) ++n;
  return n;
}

void AudioMixer::reap() {
  // A published finish means the audio thread no longer reads the samples, so they can be released
  // with the slot.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].voice != kNoVoice && finished(static_cast<int>(i))) slots_[i] = Slot{};
  const std::uint64_t applied = tail_.load(std::memory_order_acquire);
  std::erase_if(retired_, [&](const Retired& r) { return r.afterCommand <= applied; });
  flush();
}

// Writes the state of both threads without synchronising, so mix() must not run at the same time.
// next_ keeps counting, so ids from before the reset do not match the voices started after it.
void AudioMixer::reset() {
  for (auto& s : slots_) s = Slot{};
  for (auto& v : voices_) v = Voice{};
  for (std::size_t i = 0; i < slots_.size(); ++i) published_[i].store(0, std::memory_order_relaxed);
  waiting_.clear();
  retired_.clear();
  sent_ = 0;
  head_.store(0, std::memory_order_relaxed);
  tail_.store(0, std::memory_order_relaxed);
}

void AudioMixer::send(const Command& c) {
  ++sent_;
  // Commands keep their order: once one waits, the later ones wait behind it.
  if (!waiting_.empty() || !tryPush(c)) waiting_.push_back(c);
}

bool AudioMixer::tryPush(const Command& c) {
  const std::uint64_t head = head_.load(std::memory_order_relaxed);
  // Both counters only count up and are masked on access, so their difference is the number of
  // pending commands. With a mask of 127, the ring is full at 128.
  if (head - tail_.load(std::memory_order_acquire) > mask_) return false;
  ring_[static_cast<std::size_t>(head) & mask_] = c;
  // The release store publishes the command's contents along with the new head.
  head_.store(head + 1, std::memory_order_release);
  return true;
}

void AudioMixer::flush() {
  while (!waiting_.empty() && tryPush(waiting_.front())) waiting_.pop_front();
}

// ---- Audio thread ----

void AudioMixer::apply(const Command& c) {
  Voice& v = voices_[c.slot];
  if (c.kind == Command::Kind::Start) {
    v = Voice{};
    v.voice = c.voice;
    v.pcm = c.pcm;
    v.frames = c.frames;
    v.step = c.step;
    // Value and target start out equal, so a new voice does not ramp up from silence.
    v.gain = v.target = c.volume;
    v.pan = v.targetPan = c.pan;
    v.loop = c.flag;
    v.live = true;
    return;
  }
  // A voice may end by itself while a command for it is still in the ring; such a command is
  // dropped.
  if (v.voice != c.voice || !v.live) return;
  switch (c.kind) {
    case Command::Kind::Stop: v.live = false; v.pcm = nullptr; break;
    case Command::Kind::Pause: v.paused = c.flag; break;
    case Command::Kind::Volume: v.target = c.volume; break;
    case Command::Kind::Loop: v.loop = c.flag; break;
    case Command::Kind::Pan: v.targetPan = c.pan; break;
    case Command::Kind::Start: break;
  }
}

void AudioMixer::mix(float* out, int frames) {
  assert(frames >= 0);
  std::uint64_t tail = tail_.load(std::memory_order_relaxed);
  const std::uint64_t head = head_.load(std::memory_order_acquire);
  for (; tail != head; ++tail) apply(ring_[static_cast<std::size_t>(tail) & mask_]);
  // Published only after the commands are applied, because the main thread frees retired samples
  // once it sees this count.
  tail_.store(tail, std::memory_order_release);

  const auto n = static_cast<std::size_t>(frames) * 2;
  std::fill(out, out + n, 0.0f);
  for (auto& v : voices_)
    if (v.live && !v.paused) mixVoice(v, out, frames);
  for (std::size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);

  for (std::size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    // An ended voice keeps its id here and goes on being published as finished until a Start
    // reuses the slot.
    if (v.voice == kNoVoice) continue;
    published_[i].store(packState(v.voice, !v.live, v.pos >> 32), std::memory_order_release);
  }
}

void AudioMixer::mixVoice(Voice& v, float* out, int frames) {
  const std::uint64_t end = v.frames << 32;
  // An empty clip ends at once, while a looped one stays active without sound. Returning here also
  // keeps a zero end out of the modulo below.
  if (end == 0) {
    if (!v.loop) v.live = false;
    return;
  }
  if (!v.pcm) {  // silent: only time passes
    v.pos += v.step * static_cast<std::uint64_t>(frames);
    if (v.pos >= end) {
      if (v.loop) v.pos %= end;
      else v.live = false;
    }
    v.gain = v.target;
    v.pan = v.targetPan;
    return;
  }

  const float* data = v.pcm->samples.data();
  const bool stereo = v.pcm->channels == 2;
  const std::uint64_t last = v.frames - 1;
  const float g0 = v.gain;
  // Gain and pan move in a straight line and reach their targets on the block's last frame, which
  // avoids clicks. From 0 to 1 over 4 frames the gains are 0.25, 0.5, 0.75 and 1.
  const float dg = (v.target - v.gain) / static_cast<float>(frames);
  const float p0 = v.pan;
  const float dp = (v.targetPan - v.pan) / static_cast<float>(frames);
  const bool panned = p0 != 0 || dp != 0;
  for (int i = 0; i < frames; ++i) {
    const float g = g0 + dg * static_cast<float>(i + 1);
    float gl = g, gr = g;
    if (panned) {
      const PanGains pg = panGains(p0 + dp * static_cast<float>(i + 1));
      gl *= pg.left;
      gr *= pg.right;
    }
    const std::uint64_t idx = v.pos >> 32;
    // A looped clip blends its last frame into its first, so the seam is smooth; otherwise the
    // last frame is held.
    const std::uint64_t nxt = idx < last ? idx + 1 : (v.loop ? 0 : idx);
    // Linear interpolation; exact when the clip's rate is the mixer's (frac is 0).
    const float frac = static_cast<float>(v.pos & (kOne - 1)) * (1.0f / 4294967296.0f);
    float l, r;
    if (stereo) {
      const float* a = data + idx * 2;
      const float* b = data + nxt * 2;
      l = a[0] + (b[0] - a[0]) * frac;
      r = a[1] + (b[1] - a[1]) * frac;
    } else {
      l = r = data[idx] + (data[nxt] - data[idx]) * frac;
    }
    out[2 * i] += l * gl;
    out[2 * i + 1] += r * gr;
    v.pos += v.step;
    if (v.pos >= end) {
      if (v.loop) {
        // Subtracting keeps the fraction past the end, so loops do not drift; the modulo handles a
        // step longer than the whole clip.
        v.pos -= end;
        if (v.pos >= end) v.pos %= end;
      } else {
        v.live = false;
        v.pcm = nullptr;
        break;
      }
    }
  }
  v.gain = v.target;
  v.pan = v.targetPan;
}

PanGains panGains(float pan) {
  const float p = std::clamp(pan, -1.0f, 1.0f);
  // The far channel: sqrt(2) cos((|p| + 1) pi / 4), 1 at the centre and 0 at the side.
  const float far = std::max(0.0f, std::sqrt(2.0f) * std::cos((std::fabs(p) + 1.0f) * 0.78539816f));
  return p < 0 ? PanGains{1.0f, far} : PanGains{far, 1.0f};
}

}  // namespace eng
