// The child's steps, the rooms' quiet loops and the alert sting.
#include <cmath>

#include "SynthRecipes.h"
#include "SynthSfxParts.h"

namespace eng::synth {
namespace {

// A frequency near `hz` that makes whole cycles over `seconds`, so a loop has no seam.
double wholeCycles(double hz, double seconds) { return std::max(1.0, std::round(hz * seconds)) / seconds; }

// Fills `out` with noise through `shape`, run twice over the clip so the filters' state at
// the start is the one they end with, and the loop joins without a click.
template <class Shape>
void loopedNoise(std::vector<float>& out, std::uint64_t seed, Shape shape) {
  std::vector<float> white(out.size());
  Noise noise(seed);
  for (float& x : white) x = noise.next();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < out.size(); ++i) {
      const float y = shape(white[i]);
      if (pass == 1) out[i] += y;
    }
}

}  // namespace

AudioPcm stepWood(int rate, double seconds) {
  // A child's soft sole on boards: a small thud with the floor's low answer, little scuff.
  Mono m(rate, seconds);
  addTone(m, {.hz = 140, .toHz = 85, .glide = 0.04, .attack = 0.003, .tau = 0.025, .gain = 1.0f, .second = 0.2f});
  addKnock(m, 0.003, 230, 0.3f, 171);
  addBurst(m, {.attack = 0.002, .tau = 0.015, .band = Band::Low, .hz = 900, .q = 0.7, .gain = 0.7f, .seed = 172});
  addBurst(m, {.start = 0.035, .attack = 0.01, .tau = 0.025, .band = Band::Band, .hz = 2600, .q = 1.0, .gain = 0.08f, .seed = 173});
  return finishMono(m, 0.55f);
}

AudioPcm stepTile(int rate, double seconds) {
  // The same foot on hard tiles: less thud, a bright tap and a short gritty scuff.
  Mono m(rate, seconds);
  addTone(m, {.hz = 210, .toHz = 150, .glide = 0.02, .attack = 0.001, .tau = 0.012, .gain = 0.5f});
  addBurst(m, {.attack = 0.0005, .tau = 0.006, .band = Band::Band, .hz = 3200, .q = 1.6, .gain = 1.0f, .seed = 174});
  addBurst(m, {.start = 0.002, .attack = 0.001, .tau = 0.02, .band = Band::High, .hz = 1800, .q = 0.7, .gain = 0.25f, .seed = 175});
  addBurst(m, {.start = 0.04, .attack = 0.008, .tau = 0.02, .band = Band::Band, .hz = 5000, .q = 1.2, .gain = 0.1f, .seed = 176});
  return finishMono(m, 0.5f);
}

AudioPcm fridgeHum(int rate, double seconds) {
  // A fridge's compressor: a low 50 Hz drone with its harmonics, a faint rattle that comes
  // and goes, and the cold air's hiss.
  Mono m(rate, seconds);
  const double partials[][2] = {{50, 0.6}, {100, 1.0}, {150, 0.35}, {250, 0.12}};
  for (const auto& p : partials) {
    Phase ph;
    ph.setHz(wholeCycles(p[0], seconds), rate);
    for (std::size_t i = 0; i < m.size(); ++i) m.s[i] += static_cast<float>(p[1]) * sine(ph.tick());
  }
  Phase swell;
  swell.setHz(wholeCycles(0.25, seconds), rate);
  for (std::size_t i = 0; i < m.size(); ++i) m.s[i] *= 0.85f + 0.15f * sine(swell.tick());
  Svf lp(1200, 0.6, rate);
  OnePole hp(300, rate);
  loopedNoise(m.s, 181, [&](float x) { return 0.35f * hp.highPass(lp.lowPass(x)); });
  normalize(m.s, 0.4f);
  return AudioPcm{rate, 1, std::move(m.s)};
}

AudioPcm clockTick(int rate, double seconds) {
  // A hall clock: a tick each second, the tock a little lower. The clip holds one tick per
  // second of its length, so looping keeps the beat.
  Mono m(rate, seconds);
  const int ticks = std::max(1, static_cast<int>(std::round(seconds)));
  for (int k = 0; k < ticks; ++k) {
    const double t = k * seconds / ticks + 0.01;
    const double hz = k % 2 == 0 ? 2400 : 2000;
    addBurst(m, {.start = t, .attack = 0.0003, .tau = 0.004, .band = Band::Band, .hz = hz, .q = 4, .gain = 1.0f,
                 .seed = static_cast<std::uint64_t>(191 + k)});
    addTone(m, {.start = t, .hz = hz * 0.5, .attack = 0.0005, .tau = 0.01, .gain = 0.3f});
  }
  normalize(m.s, 0.5f);
  return AudioPcm{rate, 1, std::move(m.s)};
}

AudioPcm tvMurmur(int rate, double seconds) {
  // A television in the next room: voices blurred by the wall (a band of noise in the speech
  // range, in syllables and pauses), under a soft bed of music.
  Mono m(rate, seconds);
  Svf band(700, 1.4, rate);
  OnePole hp(200, rate);
  loopedNoise(m.s, 201, [&](float x) { return hp.highPass(band.bandPass(x)); });
  Phase syllables, phrases;
  syllables.setHz(wholeCycles(4.0, seconds), rate);
  phrases.setHz(wholeCycles(0.5, seconds), rate);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const float syl = 0.5f + 0.5f * sine(syllables.tick());
    const float phrase = std::max(0.0f, sine(phrases.tick()) + 0.3f);
    m.s[i] *= syl * syl * phrase;
  }
  const int chord[] = {57, 60, 64};
  for (int note : chord) {
    Phase ph;
    ph.setHz(wholeCycles(midiHz(note), seconds), rate);
    for (std::size_t i = 0; i < m.size(); ++i) m.s[i] += 0.05f * sine(ph.tick());
  }
  normalize(m.s, 0.4f);
  return AudioPcm{rate, 1, std::move(m.s)};
}

AudioPcm alertSting(int rate, double seconds) {
  // A parent has spotted the child: a sharp low hit and a rising minor second on top.
  Mono m(rate, seconds);
  addTone(m, {.hz = 110, .toHz = 70, .glide = 0.15, .attack = 0.002, .tau = 0.18, .gain = 0.9f, .second = 0.4f, .third = 0.2f});
  addBurst(m, {.attack = 0.001, .tau = 0.05, .band = Band::Low, .hz = 1500, .q = 0.8, .gain = 0.6f, .seed = 211});
  addTone(m, {.start = 0.0, .hz = midiHz(76), .attack = 0.005, .tau = 0.12, .gain = 0.45f, .second = 0.3f, .third = 0.15f});
  addTone(m, {.start = 0.12, .hz = midiHz(77), .attack = 0.005, .tau = 0.2, .gain = 0.5f, .second = 0.3f, .third = 0.15f});
  return finishMono(m, 0.8f);
}

}  // namespace eng::synth
