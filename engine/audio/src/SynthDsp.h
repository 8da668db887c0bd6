// Building blocks for ClipSynth: oscillators, noise, filters, envelopes and a looping stereo
// bus. Private to the synthesiser. Everything is plain arithmetic on a fixed recipe, so the
// same build renders the same bytes every time.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace eng::synth {

inline constexpr double kTau = 6.283185307179586;
inline constexpr float kPiF = 3.14159265f;

// Frequency of a MIDI note (69 = A4 = 440 Hz).
inline double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Sine of a 32-bit phase (2^32 is one turn), from a table with linear interpolation.
inline constexpr int kSineBits = 12;
using SineTable = std::array<float, (1 << kSineBits) + 1>;
inline const SineTable& sineTable() {
  static const SineTable table = [] {
    SineTable t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<float>(std::sin(kTau * static_cast<double>(i) / (1 << kSineBits)));
    return t;
  }();
  return table;
}
inline float sine(std::uint32_t phase) {
  const SineTable& t = sineTable();
  const std::uint32_t i = phase >> (32 - kSineBits);
  const float frac = static_cast<float>(phase & ((1u << (32 - kSineBits)) - 1)) * (1.0f / (1u << (32 - kSineBits)));
  return t[i] + (t[i + 1] - t[i]) * frac;
}

// A phase accumulator; hz may change every sample for glides.
struct Phase {
  std::uint32_t value = 0;
  std::uint32_t step = 0;
  void setHz(double hz, int rate) { step = static_cast<std::uint32_t>(std::llround(std::max(0.0, hz) / rate * 4294967296.0)); }
  std::uint32_t tick() {
    const std::uint32_t v = value;
    value += step;
    return v;
  }
  float unit() const { return static_cast<float>(value) * (1.0f / 4294967296.0f); }  // 0..1
  float dt() const { return static_cast<float>(step) * (1.0f / 4294967296.0f); }      // turns per sample
};

// Band-limited edges (polyBLEP) keep saws and pulses from fizzing at high notes.
inline float polyBlep(float t, float dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
inline float saw(const Phase& p) { return 2 * p.unit() - 1 - polyBlep(p.unit(), p.dt()); }
inline float pulse(const Phase& p, float width = 0.5f) {
  float t = p.unit();
  float u = t + (1 - width);
  if (u >= 1) u -= 1;
  // Less its mean (2 width - 1), so narrow pulses carry no DC.
  return (t < width ? 1.0f : -1.0f) + polyBlep(t, p.dt()) - polyBlep(u, p.dt()) - (2 * width - 1);
}
inline float triangle(const Phase& p) {
  const float t = p.unit();
  return t < 0.5f ? 4 * t - 1 : 3 - 4 * t;
}

// White noise in -1..1 from the engine's seedable generator.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : rng_(seed) {}
  float next() { return static_cast<float>(rng_.next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

 private:
  RandomSource rng_;
};

// Noise that wanders smoothly: a new random target every `hz` cycle, eased between.
class SmoothNoise {
 public:
  SmoothNoise(std::uint64_t seed, double hz, int rate) : noise_(seed), per_(std::max(1.0, rate / hz)) {
    a_ = noise_.next();
    b_ = noise_.next();
  }
  float next() {
    if (++n_ >= per_) {
      n_ = 0;
      a_ = b_;
      b_ = noise_.next();
    }
    const float t = static_cast<float>(n_ / per_);
    const float s = t * t * (3 - 2 * t);
    return a_ + (b_ - a_) * s;
  }

 private:
  Noise noise_;
  double per_;
  double n_ = 0;
  float a_ = 0, b_ = 0;
};

// One-pole low-pass; highPass() gives the complement.
class OnePole {
 public:
  OnePole(double hz, int rate) { set(hz, rate); }
  void set(double hz, int rate) { a_ = static_cast<float>(1 - std::exp(-kTau * hz / rate)); }
  float lowPass(float x) { return y_ += a_ * (x - y_); }
  float highPass(float x) { return x - lowPass(x); }

 private:
  float a_ = 0, y_ = 0;
};

// State-variable filter (trapezoidal), stable under per-sample cutoff sweeps.
class Svf {
 public:
  Svf(double hz, double q, int rate) : rate_(rate) { set(hz, q); }
  void set(double hz, double q) {
    const double g = std::tan(3.141592653589793 * std::min(hz, 0.45 * rate_) / rate_);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Processes one sample; read low/band/high after.
  void tick(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = static_cast<float>(v2);
    band = static_cast<float>(v1);
    high = static_cast<float>(x - k_ * v1 - v2);
  }
  float lowPass(float x) { tick(x); return low; }
  float bandPass(float x) { tick(x); return band; }
  float highPass(float x) { tick(x); return high; }
  float low = 0, band = 0, high = 0;

 private:
  int rate_;
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Linear attack to 1, then exponential decay with time constant `tau` (seconds).
inline float attackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / tau));
}
// 0 at the edges, 1 in the middle: sin^2 over `length` seconds.
inline float hump(double t, double length) {
  if (t <= 0 || t >= length) return 0;
  const double s = std::sin(3.141592653589793 * t / length);
  return static_cast<float>(s * s);
}

// A mono sound of a fixed length; `at(t)` turns seconds into a sample index.
struct Mono {
  int rate;
  std::vector<float> s;
  Mono(int rate_, double seconds) : rate(rate_), s(static_cast<std::size_t>(std::llround(seconds * rate_)), 0.0f) {}
  std::size_t size() const { return s.size(); }
  std::size_t at(double t) const { return std::min(s.size(), static_cast<std::size_t>(std::max(0.0, t) * rate)); }
  double time(std::size_t i) const { return static_cast<double>(i) / rate; }
};

// Scales so the loudest sample is `peak`; then fades the last `fade` seconds out so a
// one-shot ends without a click.
void normalize(std::vector<float>& s, float peak);
void fadeOut(Mono& m, double fade);
// Raises a short effect until its loudest 50 ms reach `loudestDb` dBFS RMS, rounding its peaks
// off softly below `ceiling` (tanh) instead of letting them grow: a click or a creak then
// stands above music that sits about -20 dBFS without more headroom. Never lowers a sound.
void lift(std::vector<float>& s, int rate, float loudestDb, float ceiling);

// A looping stereo bus: writes past the end wrap to the start, so notes that ring over the
// loop point sound at its beginning and the loop is seamless.
class LoopBus {
 public:
  LoopBus(int rate, double seconds) : rate_(rate), frames_(static_cast<std::size_t>(std::llround(seconds * rate))),
                                      s_(frames_ * 2, 0.0f) {}
  int rate() const { return rate_; }
  std::size_t frames() const { return frames_; }
  // The frame a note starting at `seconds` writes first (already wrapped).
  std::size_t frameAt(double seconds) const { return static_cast<std::size_t>(std::llround(seconds * rate_)) % frames_; }
  // Adds a stereo pair at frame `f` and moves `f` on by one, wrapping at the end.
  void add(std::size_t& f, float x, float gl, float gr) {
    s_[2 * f] += x * gl;
    s_[2 * f + 1] += x * gr;
    if (++f == frames_) f = 0;
  }
  std::vector<float>& samples() { return s_; }

 private:
  int rate_;
  std::size_t frames_;
  std::vector<float> s_;
};

// Per-sample factor of an exponential decay with time constant `tau` seconds.
inline float decayStep(double tau, int rate) { return static_cast<float>(std::exp(-1.0 / (tau * rate))); }

// Constant-power gains for `pan` -1 (left) .. 1 (right).
inline void panGains(float pan, float& gl, float& gr) {
  const float a = (pan + 1) * (kPiF / 4);
  gl = std::cos(a);
  gr = std::sin(a);
}

}  // namespace eng::synth
