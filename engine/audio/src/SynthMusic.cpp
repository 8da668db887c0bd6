// The two music loops: a light tune in C major and a tiptoeing walk in A minor. Notes are
// written into a LoopBus, so tails that ring past the end sound at the start and the loops
// join without a seam.
#include <cmath>
#include <vector>

#include "SynthDsp.h"
#include "SynthRecipes.h"

namespace eng::synth {
namespace {

struct Note {
  double beat;   // from the loop's start
  int midi;
  double beats;  // held for
};

// Plucked string (Karplus-Strong): a burst of soft noise circulating in a delay line one
// period long. `sustain` is the level kept per period; the note is damped after `hold` s.
void pluck(LoopBus& bus, double start, double hz, double hold, float gain, float pan, double sustain,
           double brightness, std::uint64_t seed) {
  const int rate = bus.rate();
  // The averaging filter delays by half a sample; the line is shortened to match.
  const auto period = static_cast<std::size_t>(std::max(2.0, std::round(rate / hz - 0.5)));
  std::vector<float> line(period);
  Noise noise(seed);
  OnePole tone(brightness, rate);
  for (float& x : line) x = tone.lowPass(noise.next());
  float gl, gr;
  panGains(pan, gl, gr);
  std::size_t f = bus.frameAt(start);
  const auto holdFrames = static_cast<std::size_t>(hold * rate);
  const auto total = holdFrames + static_cast<std::size_t>(0.12 * rate);
  const auto k = static_cast<float>(sustain) * 0.5f;
  const float dampStep = decayStep(0.025, rate);
  float damp = gain;
  for (std::size_t n = 0, i = 0; n < total; ++n) {
    const std::size_t j = i + 1 == period ? 0 : i + 1;
    const float y = line[i];
    line[i] = k * (y + line[j]);
    i = j;
    if (n >= holdFrames) damp *= dampStep;
    bus.add(f, damp * y, gl, gr);
  }
}

// Two-operator FM: an electric piano (ratio 1) or a vibraphone (ratio 4, with tremolo).
struct FmVoice {
  double ratio = 1;     // modulator frequency over the carrier's
  double index = 1.6;   // modulation depth at the attack, radians
  double indexTau = 0.4;
  double tau = 0.7;     // amplitude decay, seconds
  double tremoloHz = 0;
};

void fm(LoopBus& bus, const FmVoice& v, double start, double hz, double hold, float gain, float pan) {
  const int rate = bus.rate();
  Phase carrier, mod, trem;
  carrier.setHz(hz, rate);
  mod.setHz(hz * v.ratio, rate);
  trem.setHz(v.tremoloHz, rate);
  float gl, gr;
  panGains(pan, gl, gr);
  std::size_t f = bus.frameAt(start);
  const auto attack = static_cast<std::size_t>(0.003 * rate);
  const auto holdFrames = static_cast<std::size_t>(hold * rate);
  const auto total = holdFrames + static_cast<std::size_t>(0.6 * rate);
  const float ampStep = decayStep(v.tau, rate), releaseStep = decayStep(0.12, rate), indexStep = decayStep(v.indexTau, rate);
  // Modulation depth as a phase offset: radians / 2 pi turns, in 2^32 per turn.
  const float turns = static_cast<float>(4294967296.0 / kTau);
  float amp = gain, index = static_cast<float>(v.index);
  for (std::size_t n = 0; n < total; ++n) {
    const float depth = (index + 0.15f) * turns;
    const auto offset = static_cast<std::int64_t>(depth * sine(mod.tick()));
    float x = sine(carrier.tick() + static_cast<std::uint32_t>(offset));
    if (v.tremoloHz > 0) x *= 0.8f + 0.2f * sine(trem.tick());
    const float env = n < attack ? amp * static_cast<float>(n) / static_cast<float>(attack) : amp;
    if (n >= attack) amp *= ampStep;
    if (n >= holdFrames) amp *= releaseStep;
    index *= indexStep;
    bus.add(f, env * x, gl, gr);
  }
}

// A soft pad chord: each note a pair of sines 0.4 % apart (written as one sine at their mean
// times their slow beat) and a quiet triangle an octave up, swelling in and fading after
// `hold`. The chord is rendered once and laid down at every time in `starts`.
void pad(LoopBus& bus, const std::vector<double>& starts, double hold, const std::vector<int>& notes, float gain) {
  const int rate = bus.rate();
  const auto swell = static_cast<std::size_t>(0.35 * rate);
  const auto holdFrames = static_cast<std::size_t>(hold * rate);
  const auto total = holdFrames + static_cast<std::size_t>(0.8 * rate);
  const float releaseStep = decayStep(0.25, rate);
  std::vector<float> note(total);
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const double hz = midiHz(notes[k]);
    Phase tone, beat, octave;
    tone.setHz(hz, rate);
    beat.setHz(hz * 0.002, rate);
    octave.setHz(hz * 2, rate);
    beat.value = 1u << 30;  // a quarter turn: the beat starts at its loudest (cos 0)
    float level = gain;
    for (std::size_t n = 0; n < total; ++n) {
      const float env = n < swell ? level * static_cast<float>(n) / static_cast<float>(swell) : level;
      if (n >= holdFrames) level *= releaseStep;
      note[n] = env * (sine(tone.tick()) * sine(beat.tick()) + 0.12f * triangle(octave));
      octave.tick();
    }
    float gl, gr;
    panGains(-0.5f + static_cast<float>(k) / std::max<float>(1, static_cast<float>(notes.size() - 1)), gl, gr);
    for (double start : starts) {
      std::size_t f = bus.frameAt(start);
      for (float x : note) bus.add(f, x, gl, gr);
    }
  }
}

// Percussion hits: noise through a filter with a short decay, and a tuned kick.
void hit(LoopBus& bus, double start, double tau, double hz, double q, bool highPass, float gain, float pan,
         std::uint64_t seed) {
  const int rate = bus.rate();
  Noise noise(seed);
  Svf filter(hz, q, rate);
  float gl, gr;
  panGains(pan, gl, gr);
  std::size_t f = bus.frameAt(start);
  const auto attack = static_cast<std::size_t>(0.001 * rate);
  const auto total = static_cast<std::size_t>(tau * 8 * rate);
  const float step = decayStep(tau, rate);
  float level = gain;
  for (std::size_t n = 0; n < total; ++n) {
    filter.tick(noise.next());
    const float env = n < attack ? level * static_cast<float>(n) / static_cast<float>(attack) : level;
    if (n >= attack) level *= step;
    bus.add(f, env * (highPass ? filter.high : filter.band), gl, gr);
  }
}

void kick(LoopBus& bus, double start, float gain) {
  const int rate = bus.rate();
  Phase p;
  std::size_t f = bus.frameAt(start);
  const auto attack = static_cast<std::size_t>(0.002 * rate);
  const auto total = static_cast<std::size_t>(0.5 * rate);
  const float sweepStep = decayStep(0.03, rate), step = decayStep(0.12, rate);
  float sweep = 65, level = gain;
  for (std::size_t n = 0; n < total; ++n) {
    p.setHz(45 + sweep, rate);
    sweep *= sweepStep;
    const float env = n < attack ? level * static_cast<float>(n) / static_cast<float>(attack) : level;
    if (n >= attack) level *= step;
    bus.add(f, env * sine(p.tick()), 0.7071f, 0.7071f);
  }
}

// A ping-pong echo, run round the loop twice so the echoes of the end land at the start.
void echo(LoopBus& bus, double delay, float feedback, float mixLevel) {
  std::vector<float>& s = bus.samples();
  const std::size_t frames = bus.frames();
  const auto d = std::max<std::size_t>(1, static_cast<std::size_t>(delay * bus.rate()) % frames);
  std::vector<float> wet(s.size(), 0.0f);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0, j = frames - d; i < frames; ++i) {  // j: the frame `delay` before i
      wet[2 * i] = s[2 * j + 1] + feedback * wet[2 * j + 1];
      wet[2 * i + 1] = s[2 * j] + feedback * wet[2 * j];
      if (++j == frames) j = 0;
    }
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += mixLevel * wet[i];
}

AudioPcm finishStereo(LoopBus& bus, float peak) {
  normalize(bus.samples(), peak);
  return AudioPcm{bus.rate(), 2, std::move(bus.samples())};
}

}  // namespace

AudioPcm music1(int rate, double seconds) {
  // 120 bpm, eight bars of C, Am, F, G: pad chords, a plucked bass, an electric-piano tune
  // and light drums.
  LoopBus bus(rate, seconds);
  const double beat = 0.5;
  const std::vector<std::vector<int>> chords = {{55, 60, 64}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
  const int roots[] = {36, 45, 41, 43};
  const int fifths[] = {43, 52, 48, 50};
  for (int bar = 0; bar < 8; ++bar) {
    const double t0 = bar * 4 * beat;
    const int c = bar % 4;
    if (bar < 4) pad(bus, {t0, t0 + 16 * beat}, 4 * beat, chords[static_cast<std::size_t>(c)], 0.10f);
    const Note bass[] = {{0, roots[c], 0.9}, {1.5, roots[c], 0.4}, {2, fifths[c], 0.9}, {3, roots[c] + 12, 0.45},
                         {3.5, fifths[c], 0.45}};
    for (std::size_t k = 0; k < std::size(bass); ++k)
      pluck(bus, t0 + bass[k].beat * beat, midiHz(bass[k].midi), bass[k].beats * beat, 0.55f, -0.1f, 0.998, 1800,
            static_cast<std::uint64_t>(1000 + bar * 10 + static_cast<int>(k)));
    kick(bus, t0, 0.35f);
    kick(bus, t0 + 2 * beat, 0.3f);
    for (int b = 0; b < 4; ++b) {
      hit(bus, t0 + (b + 0.5) * beat, 0.02, 7500, 0.8, true, 0.10f, 0.35f, static_cast<std::uint64_t>(2000 + bar * 8 + b));
      if (b % 2 == 1) hit(bus, t0 + b * beat, 0.035, 1800, 1.2, false, 0.22f, -0.2f, static_cast<std::uint64_t>(3000 + bar * 4 + b));
    }
  }
  const Note tune[] = {
      {0, 76, 1},    {1, 79, 1},    {2, 81, .5},   {2.5, 79, .5}, {3, 76, 1},    {4, 72, .5},   {4.5, 74, .5},
      {5, 76, 1},    {6, 72, 1},    {7, 69, 1},    {8, 69, .5},   {8.5, 72, .5}, {9, 77, 1},    {10, 76, 1},
      {11, 72, 1},   {12, 74, 1},   {13, 71, 1},   {14, 67, 2},   {16, 76, .5},  {16.5, 79, .5}, {17, 84, 1},
      {18, 83, 1},   {19, 79, 1},   {20, 81, 1},   {21, 79, .5},  {21.5, 76, 1.5}, {23, 74, 1}, {24, 72, .5},
      {24.5, 74, .5}, {25, 77, 1},  {26, 81, 1},   {27, 79, .5},  {27.5, 77, .5}, {28, 76, 1},   {29, 74, 3},
  };
  const FmVoice piano{1, 1.6, 0.4, 0.7, 0};
  for (const Note& n : tune) fm(bus, piano, n.beat * beat, midiHz(n.midi), n.beats * beat * 0.9, 0.22f, 0.15f);
  echo(bus, 0.75 * beat, 0.3f, 0.25f);
  return finishStereo(bus, 0.5f);
}

AudioPcm music2(int rate, double seconds) {
  // 96 bpm, eight bars of Am, F, Dm, E: a walking pizzicato bass, vibraphone phrases with
  // rests between, brushes with a swing, finger snaps on two and four, a low quiet pad.
  LoopBus bus(rate, seconds);
  const double beat = 60.0 / 96.0;
  const std::vector<std::vector<int>> chords = {{57, 60, 64}, {57, 60, 65}, {57, 62, 65}, {56, 59, 64}};
  const int walk[8][4] = {{45, 48, 52, 48}, {41, 45, 48, 45}, {38, 41, 45, 41}, {40, 44, 47, 52},
                          {45, 48, 52, 55}, {41, 45, 48, 52}, {38, 41, 45, 50}, {40, 47, 44, 40}};
  for (int bar = 0; bar < 8; ++bar) {
    const double t0 = bar * 4 * beat;
    if (bar < 4) pad(bus, {t0, t0 + 16 * beat}, 4 * beat, chords[static_cast<std::size_t>(bar)], 0.05f);
    for (int b = 0; b < 4; ++b) {
      pluck(bus, t0 + b * beat, midiHz(walk[bar][b]), 0.35 * beat, 0.6f, -0.15f, 0.996, 1200,
            static_cast<std::uint64_t>(5000 + bar * 4 + b));
      const auto seed = static_cast<std::uint64_t>(6000 + bar * 8 + b * 2);
      hit(bus, t0 + b * beat, 0.06, 5000, 0.7, false, 0.10f, 0.3f, seed);
      hit(bus, t0 + (b + 2.0 / 3.0) * beat, 0.04, 5000, 0.7, false, 0.06f, 0.3f, seed + 1);
      if (b % 2 == 1) hit(bus, t0 + b * beat, 0.025, 2100, 2.0, false, 0.25f, -0.3f, static_cast<std::uint64_t>(7000 + bar * 4 + b));
    }
    kick(bus, t0, 0.2f);
  }
  const Note phrases[] = {
      {1, 76, 1},    {2.5, 72, .5},  {3, 71, 1},     {5, 69, 1.5},  {6.5, 72, .5},  {7, 76, 1},    {9, 77, 1},
      {10, 76, .5},  {10.5, 74, .5}, {11, 72, 1},    {12, 71, 1},   {13, 68, 2},    {17, 76, .5},  {17.5, 77, .5},
      {18, 76, 1},   {19, 72, 1},    {20.5, 69, .5}, {21, 72, 1},   {22, 77, 1.5},  {25, 74, 1},   {26, 77, .5},
      {26.5, 81, .5}, {27, 79, 1},   {28, 80, 1},    {29, 76, 1},   {30, 71, 2},
  };
  const FmVoice vibes{4, 1.2, 0.08, 0.9, 5.5};
  for (const Note& n : phrases) fm(bus, vibes, n.beat * beat, midiHz(n.midi), n.beats * beat, 0.2f, 0.25f);
  echo(bus, 0.75 * beat, 0.25f, 0.2f);
  return finishStereo(bus, 0.5f);
}

}  // namespace eng::synth
