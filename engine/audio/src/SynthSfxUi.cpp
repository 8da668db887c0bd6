// Interface clicks, pick-ups and the upgrade jingle: short, bright, soft-edged.
#include <cmath>

#include "SynthRecipes.h"
#include "SynthSfxParts.h"

namespace eng::synth {

AudioPcm button1(int rate, double seconds) {
  // A rounded tick: a sine that drops from 1.8 to 1.1 kHz over 20 ms, with a breath of noise.
  Mono m(rate, seconds);
  addTone(m, {.hz = 1800, .toHz = 1100, .glide = 0.02, .attack = 0.001, .tau = 0.018, .gain = 1, .second = 0.15f});
  addBurst(m, {.attack = 0.0003, .tau = 0.002, .band = Band::High, .hz = 3000, .gain = 0.3f, .seed = 11});
  return finishMono(m, 0.5f);
}

AudioPcm button2(int rate, double seconds) {
  // A two-step blip, low then a fifth up.
  Mono m(rate, seconds);
  addTone(m, {.hz = 880, .attack = 0.002, .tau = 0.025, .gain = 1, .third = 0.2f});
  addTone(m, {.start = 0.06, .hz = 1320, .attack = 0.002, .tau = 0.035, .gain = 0.9f, .third = 0.2f});
  return finishMono(m, 0.5f);
}

AudioPcm openPanel(int rate, double seconds) {
  // A rising "boop" over a short airy whoosh.
  Mono m(rate, seconds);
  addTone(m, {.hz = 420, .toHz = 880, .glide = 0.09, .attack = 0.01, .tau = 0.07, .gain = 1, .second = 0.25f});
  Noise noise(21);
  Svf f(600, 1.2, rate);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const double t = m.time(i);
    f.set(600 * std::pow(4.0, std::min(1.0, t / 0.15)), 1.2);
    m.s[i] += 0.35f * hump(t, 0.18) * f.bandPass(noise.next());
  }
  return finishMono(m, 0.5f);
}

AudioPcm pickObj(int rate, double seconds) {
  // Two quick rising plucks, E5 then B5.
  Mono m(rate, seconds);
  addTone(m, {.hz = 659.25, .attack = 0.002, .tau = 0.06, .gain = 1, .second = 0.3f, .third = 0.1f});
  addTone(m, {.start = 0.08, .hz = 987.77, .attack = 0.002, .tau = 0.08, .gain = 0.9f, .second = 0.3f, .third = 0.1f});
  return finishMono(m, 0.6f);
}

AudioPcm dropObj(int rate, double seconds) {
  // Something set down on a floor: a falling low tone and a dull hit.
  Mono m(rate, seconds);
  addTone(m, {.hz = 180, .toHz = 70, .glide = 0.08, .attack = 0.001, .tau = 0.04, .gain = 1, .second = 0.2f});
  addBurst(m, {.attack = 0.0005, .tau = 0.015, .band = Band::Low, .hz = 900, .q = 0.9, .gain = 0.7f, .seed = 31});
  return finishMono(m, 0.7f);
}

AudioPcm upgrade(int rate, double seconds) {
  // C major arpeggio up to C6 in soft pulse tones, the top note held with a little shimmer.
  Mono m(rate, seconds);
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  for (int n = 0; n < 4; ++n) {
    const double start = 0.12 * n;
    const double tau = n == 3 ? 0.3 : 0.13;
    Phase p, sub;
    OnePole lp(3000, rate);
    p.setHz(notes[n], rate);
    sub.setHz(notes[n] / 2, rate);
    for (std::size_t i = m.at(start); i < m.size(); ++i) {
      const double dt = m.time(i) - start;
      const float env = attackDecay(dt, 0.005, tau);
      const float x = lp.lowPass(0.5f * pulse(p, 0.3f)) + 0.4f * sine(sub.value);
      p.tick();
      sub.tick();
      m.s[i] += env * x;
    }
  }
  Phase vib, top;
  for (std::size_t i = m.at(0.36); i < m.size(); ++i) {
    const double dt = m.time(i) - 0.36;
    vib.setHz(6, rate);
    top.setHz(2093.0 * (1 + 0.004 * sine(vib.tick())), rate);
    m.s[i] += 0.2f * attackDecay(dt, 0.05, 0.25) * sine(top.tick());
  }
  return finishMono(m, 0.6f);
}

AudioPcm swipe(int rate, double seconds) {
  // Noise through a band-pass that sweeps up from 300 Hz to 5 kHz.
  Mono m(rate, seconds);
  Noise noise(41);
  Svf f(300, 1.5, rate);
  const double n = static_cast<double>(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const double u = static_cast<double>(i) / n;
    f.set(300 * std::pow(5000.0 / 300.0, u), 1.5);
    m.s[i] = hump(u, 1.0) * f.bandPass(noise.next());
  }
  return finishMono(m, 0.5f);
}

}  // namespace eng::synth
