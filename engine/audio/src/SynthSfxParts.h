// Shared gestures of the sound effects: tones with glides, filtered noise bursts, knocks.
// Private to the synthesiser.
#pragma once
#include <cstdint>

#include "SynthDsp.h"
#include "engine/audio/AudioPcm.h"

namespace eng::synth {

enum class Band { Low, Band, High };

struct Tone {
  double start = 0;            // seconds into the clip
  double hz = 440;             // starting pitch
  double toHz = 0;             // pitch it glides to (0: no glide)
  double glide = 0.05;         // seconds the glide takes (exponential in pitch)
  double attack = 0.002;       // seconds to full level
  double tau = 0.05;           // decay time constant, seconds
  float gain = 1;
  float second = 0;            // level of the octave overtone
  float third = 0;             // level of the twelfth (3x) overtone
};
void addTone(Mono& m, const Tone& t);

struct Burst {
  double start = 0;       // seconds
  double attack = 0.001;  // seconds
  double tau = 0.01;      // decay time constant, seconds
  Band band = Band::Band;
  double hz = 2000;       // filter cutoff or centre
  double q = 1;
  float gain = 1;
  std::uint64_t seed = 1;
};
void addBurst(Mono& m, const Burst& b);

// A wooden knock: a low tone that drops in pitch plus a short low-passed noise hit.
void addKnock(Mono& m, double start, double hz, float gain, std::uint64_t seed);

// Mono samples normalised to `peak` and faded out over the last few milliseconds.
AudioPcm finishMono(Mono& m, float peak);

}  // namespace eng::synth
