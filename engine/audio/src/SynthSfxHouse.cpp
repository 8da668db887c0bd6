// The house's sounds: doors, drawers, the fridge, switches, the dog, the oven and a parent's step.
#include <cmath>

#include "SynthRecipes.h"
#include "SynthSfxParts.h"

namespace eng::synth {
namespace {

// Wood or a hinge under strain: slips at a wandering rate (loHz..hiHz) ringing three body
// resonances, swelling in and out over `length` seconds.
void addCreak(Mono& m, double start, double length, double loHz, double hiHz, float gain, std::uint64_t seed) {
  SmoothNoise wander(seed, 5, m.rate);
  SmoothNoise swell(seed + 1, 8, m.rate);
  Noise jitter(seed + 2);
  Svf r1(620, 9, m.rate), r2(1450, 11, m.rate), r3(2750, 12, m.rate);
  double phase = 0;
  for (std::size_t i = m.at(start); i < m.size(); ++i) {
    const double dt = m.time(i) - start;
    if (dt >= length) break;
    const double hz = loHz + (hiHz - loHz) * (0.5 + 0.5 * wander.next());
    phase += hz / m.rate;
    float impulse = 0;
    if (phase >= 1) {
      phase -= 1;
      impulse = 1 + 0.35f * jitter.next();
    }
    const float x = r1.bandPass(impulse) + 0.7f * r2.bandPass(impulse) + 0.35f * r3.bandPass(impulse);
    const float env = std::min(1.0f, static_cast<float>(dt / 0.04)) * std::min(1.0f, static_cast<float>((length - dt) / 0.08));
    m.s[i] += gain * env * (0.65f + 0.35f * swell.next()) * x;
  }
}

// Wood sliding on wood: noise through a band-pass, chattering at `chatterHz`.
void addSlide(Mono& m, double start, double length, double hz, double chatterHz, float gain, std::uint64_t seed) {
  Noise noise(seed);
  SmoothNoise grain(seed + 1, 60, m.rate);
  Svf f(hz, 2.0, m.rate);
  Phase chatter;
  chatter.setHz(chatterHz, m.rate);
  for (std::size_t i = m.at(start); i < m.size(); ++i) {
    const double dt = m.time(i) - start;
    if (dt >= length) break;
    const float rattle = 0.55f + 0.45f * std::fabs(sine(chatter.tick())) + 0.25f * grain.next();
    m.s[i] += gain * hump(dt, length) * rattle * f.bandPass(noise.next());
  }
}

// Glass or metal touched lightly: a high tone with an inharmonic partial.
void addClink(Mono& m, double start, double hz, float gain) {
  addTone(m, {.start = start, .hz = hz, .attack = 0.0005, .tau = 0.03, .gain = gain});
  addTone(m, {.start = start, .hz = hz * 2.76, .attack = 0.0005, .tau = 0.015, .gain = gain * 0.5f});
}

// One bark, `length` seconds: a rough voice whose pitch jumps up and falls back, shaped by
// three mouth resonances that open and close.
void addBark(Mono& m, double start, double length, double pitch, std::uint64_t seed) {
  Phase voice, rough;
  rough.setHz(47, m.rate);
  Noise breath(seed);
  SmoothNoise shake(seed + 1, 80, m.rate);
  Svf f1(700, 3.5, m.rate), f2(1300, 5, m.rate), f3(2600, 6, m.rate);
  for (std::size_t i = m.at(start); i < m.size(); ++i) {
    const double dt = m.time(i) - start;
    if (dt >= length) break;
    const double u = dt / length;
    const double contour = u < 0.2 ? u / 0.2 : std::max(0.0, 1 - (u - 0.2) / 0.8);
    voice.setHz(pitch * (1 + 0.7 * contour) * (1 + 0.03 * shake.next()), m.rate);
    const float src = saw(voice) * (1 + 0.35f * sine(rough.tick()));
    voice.tick();
    const float x = 0.8f * src + 0.4f * breath.next();
    const double open = hump(u, 1.0);
    f1.set(450 + 450 * open, 3.5);
    f2.set(1100 + 400 * open, 5);
    const float y = f1.bandPass(x) + 0.7f * f2.bandPass(x) + 0.3f * f3.bandPass(x);
    const float env = std::min(1.0f, static_cast<float>(dt / 0.008)) * static_cast<float>(std::pow(1 - u, 1.3));
    m.s[i] += env * y;
  }
}

}  // namespace

AudioPcm doorOpen(int rate, double seconds) {
  // The latch, then a long hinge creak that rises in pitch as the door swings.
  Mono m(rate, seconds);
  addBurst(m, {.attack = 0.0005, .tau = 0.006, .band = Band::Band, .hz = 3200, .q = 3, .gain = 0.3f, .seed = 51});
  addKnock(m, 0.0, 420, 0.12f, 52);
  addCreak(m, 0.06, seconds - 0.08, 70, 150, 1.0f, 53);
  return finishMono(m, 0.6f);
}

AudioPcm doorClose(int rate, double seconds) {
  // A short quick creak, the slab meeting the frame, and the latch catching.
  Mono m(rate, seconds);
  addCreak(m, 0.0, 0.25, 110, 190, 0.7f, 61);
  addKnock(m, 0.27, 90, 1.0f, 62);
  addBurst(m, {.start = 0.27, .attack = 0.002, .tau = 0.06, .band = Band::Low, .hz = 250, .q = 0.7, .gain = 1.2f, .seed = 63});
  addBurst(m, {.start = 0.29, .attack = 0.0005, .tau = 0.005, .band = Band::Band, .hz = 3500, .q = 3, .gain = 0.5f, .seed = 64});
  return finishMono(m, 0.75f);
}

AudioPcm drawerOpen(int rate, double seconds) {
  // Sliding out, ending on a small knock against the stop.
  Mono m(rate, seconds);
  addSlide(m, 0.0, seconds - 0.07, 1200, 38, 1.0f, 71);
  addKnock(m, seconds - 0.08, 240, 0.6f, 72);
  return finishMono(m, 0.55f);
}

AudioPcm drawerClose(int rate, double seconds) {
  // A shorter slide and a firmer knock as it shuts.
  Mono m(rate, seconds);
  addSlide(m, 0.0, 0.18, 1000, 45, 1.0f, 81);
  addKnock(m, 0.17, 170, 1.1f, 82);
  return finishMono(m, 0.65f);
}

AudioPcm fridgeDoorOpen(int rate, double seconds) {
  // The seal letting go (a soft low pop and a breath of cold air), bottles touching inside.
  Mono m(rate, seconds);
  addBurst(m, {.attack = 0.008, .tau = 0.05, .band = Band::Low, .hz = 380, .q = 0.9, .gain = 1.0f, .seed = 91});
  addTone(m, {.hz = 75, .toHz = 55, .glide = 0.1, .attack = 0.006, .tau = 0.07, .gain = 0.6f});
  addBurst(m, {.start = 0.02, .attack = 0.05, .tau = 0.2, .band = Band::High, .hz = 2500, .q = 0.7, .gain = 0.12f, .seed = 92});
  addClink(m, 0.16, 2400, 0.12f);
  addClink(m, 0.23, 3100, 0.08f);
  return finishMono(m, 0.6f);
}

AudioPcm fridgeDoorClose(int rate, double seconds) {
  // A muffled rubbery thump, the seal drawing in, and a bottle answering.
  Mono m(rate, seconds);
  addBurst(m, {.attack = 0.005, .tau = 0.05, .band = Band::Low, .hz = 300, .q = 0.8, .gain = 1.2f, .seed = 101});
  addTone(m, {.hz = 70, .toHz = 50, .glide = 0.12, .attack = 0.004, .tau = 0.09, .gain = 0.8f});
  addBurst(m, {.start = 0.01, .attack = 0.01, .tau = 0.03, .band = Band::Band, .hz = 800, .q = 1.5, .gain = 0.25f, .seed = 102});
  addClink(m, 0.06, 2800, 0.1f);
  return finishMono(m, 0.75f);
}

AudioPcm electricitySwitch(int rate, double seconds) {
  // A toggle's snap (two contacts a few milliseconds apart) and a brief mains buzz.
  Mono m(rate, seconds);
  addBurst(m, {.attack = 0.0002, .tau = 0.002, .band = Band::High, .hz = 2000, .gain = 1.0f, .seed = 111});
  addTone(m, {.hz = 4200, .attack = 0.0002, .tau = 0.004, .gain = 0.5f});
  addBurst(m, {.start = 0.012, .attack = 0.0002, .tau = 0.0015, .band = Band::High, .hz = 2500, .gain = 0.5f, .seed = 112});
  Phase buzz;
  buzz.setHz(100, rate);
  OnePole lp(900, rate);
  for (std::size_t i = m.at(0.015); i < m.size(); ++i) {
    const double dt = m.time(i) - 0.015;
    m.s[i] += 0.15f * attackDecay(dt, 0.003, 0.04) * lp.lowPass(pulse(buzz, 0.5f));
    buzz.tick();
  }
  return finishMono(m, 0.6f);
}

AudioPcm pressButton(int rate, double seconds) {
  // A plastic button going down and coming back up.
  Mono m(rate, seconds);
  addBurst(m, {.attack = 0.0003, .tau = 0.003, .band = Band::Band, .hz = 2500, .q = 2, .gain = 1.0f, .seed = 121});
  addTone(m, {.hz = 1600, .attack = 0.0005, .tau = 0.008, .gain = 0.4f});
  addBurst(m, {.start = 0.11, .attack = 0.0003, .tau = 0.0025, .band = Band::Band, .hz = 3200, .q = 2, .gain = 0.6f, .seed = 122});
  addTone(m, {.start = 0.11, .hz = 2200, .attack = 0.0005, .tau = 0.006, .gain = 0.25f});
  return finishMono(m, 0.55f);
}

AudioPcm barking(int rate, double seconds) {
  // Two barks, the second a little lower.
  Mono m(rate, seconds);
  addBark(m, 0.0, 0.22, 300, 131);
  addBark(m, 0.36, 0.24, 270, 132);
  return finishMono(m, 0.8f);
}

AudioPcm footstep(int rate, double seconds) {
  // An adult's shoe on a wooden floor: the heel's dull thud, the boards answering low, and
  // the sole's short scuff as the weight rolls forward.
  Mono m(rate, seconds);
  addTone(m, {.hz = 95, .toHz = 60, .glide = 0.05, .attack = 0.002, .tau = 0.03, .gain = 1.0f, .second = 0.25f});
  addBurst(m, {.attack = 0.001, .tau = 0.018, .band = Band::Low, .hz = 700, .q = 0.8, .gain = 1.1f, .seed = 151});
  addKnock(m, 0.004, 180, 0.35f, 152);
  addBurst(m, {.start = 0.05, .attack = 0.01, .tau = 0.03, .band = Band::Band, .hz = 2200, .q = 1.2, .gain = 0.12f, .seed = 153});
  return finishMono(m, 0.6f);
}

AudioPcm ovenHum(int rate, double seconds) {
  // Mains hum (100 Hz and overtones) over a fan's rush. Every tone and the slow wobble make
  // whole cycles over the clip, and the fan noise is filtered as a repeating signal, so the
  // clip loops without a seam.
  Mono m(rate, seconds);
  const auto whole = [&](double hz) { return std::max(1.0, std::round(hz * seconds)) / seconds; };
  const double partials[][2] = {{100, 1.0}, {200, 0.45}, {300, 0.25}, {400, 0.1}, {50, 0.2}};
  for (const auto& p : partials) {
    Phase ph;
    ph.setHz(whole(p[0]), rate);
    for (std::size_t i = 0; i < m.size(); ++i) m.s[i] += static_cast<float>(p[1]) * sine(ph.tick());
  }
  Phase wobble;
  wobble.setHz(whole(1.0), rate);
  for (std::size_t i = 0; i < m.size(); ++i) m.s[i] *= 0.9f + 0.1f * sine(wobble.tick());

  std::vector<float> white(m.size());
  Noise noise(141);
  for (float& x : white) x = noise.next();
  Svf lp(450, 0.7, rate);
  OnePole hp(60, rate);
  for (int pass = 0; pass < 2; ++pass)  // the first pass only settles the filters
    for (std::size_t i = 0; i < m.size(); ++i) {
      const float x = hp.highPass(lp.lowPass(white[i]));
      if (pass == 1) m.s[i] += 1.6f * x;
    }
  normalize(m.s, 0.4f);
  return AudioPcm{rate, 1, std::move(m.s)};
}

}  // namespace eng::synth
