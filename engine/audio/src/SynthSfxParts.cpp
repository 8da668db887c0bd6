/*
 * Adds decaying tones and filtered noise bursts into a shared Mono buffer, where overlapping parts
 * sum. A knock is one of each, started together. finishMono comes last, because it scales the
 * whole mix, fades its end and moves the samples out.
 */
#include "SynthSfxParts.h"

#include <cmath>

namespace eng::synth {
namespace {
// Envelopes below this are inaudible; a part stops rendering there.
constexpr float kSilent = 1e-4f;
}  // namespace

void addTone(Mono& m, const Tone& t) {
  Phase p1, p2, p3;
  const double ratio = t.toHz > 0 ? t.toHz / t.hz : 1.0;
  for (std::size_t i = m.at(t.start); i < m.size(); ++i) {
    const double dt = m.time(i) - t.start;
    const float env = attackDecay(dt, t.attack, t.tau);
    // The envelope is also near zero as the attack begins, so the cutoff waits until the attack is
    // over; it then falls about 9.2 tau later.
    if (dt > t.attack && env < kSilent) break;
    // The glide is even in pitch, not in hertz: 100 to 60 Hz passes 77.5 Hz halfway. With no glide
    // time, a set toHz applies from the first sample.
    const double hz = t.hz * std::pow(ratio, std::min(1.0, t.glide > 0 ? dt / t.glide : 1.0));
    p1.setHz(hz, m.rate);
    p2.setHz(2 * hz, m.rate);
    p3.setHz(3 * hz, m.rate);
    float x = sine(p1.tick());
    if (t.second != 0) x += t.second * sine(p2.tick());
    if (t.third != 0) x += t.third * sine(p3.tick());
    m.s[i] += t.gain * env * x;
  }
}

void addBurst(Mono& m, const Burst& b) {
  Noise noise(b.seed);
  Svf f(b.hz, b.q, m.rate);
  for (std::size_t i = m.at(b.start); i < m.size(); ++i) {
    const double dt = m.time(i) - b.start;
    const float env = attackDecay(dt, b.attack, b.tau);
    // Same cutoff as in addTone, so a short burst costs little in a long clip.
    if (dt > b.attack && env < kSilent) break;
    f.tick(noise.next());
    const float x = b.band == Band::Low ? f.low : (b.band == Band::Band ? f.band : f.high);
    m.s[i] += b.gain * env * x;
  }
}

void addKnock(Mono& m, double start, double hz, float gain, std::uint64_t seed) {
  addTone(m, {.start = start, .hz = hz, .toHz = hz * 0.6, .glide = 0.06, .attack = 0.001, .tau = 0.035,
              .gain = gain, .second = 0.3f});
  addBurst(m, {.start = start, .attack = 0.0005, .tau = 0.012, .band = Band::Low, .hz = 1400, .q = 0.8,
               .gain = gain * 0.8f, .seed = seed});
}

AudioPcm finishMono(Mono& m, float peak) {
  normalize(m.s, peak);
  fadeOut(m, 0.004);
  return AudioPcm{m.rate, 1, std::move(m.s)};
}

}  // namespace eng::synth
