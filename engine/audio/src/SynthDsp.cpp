/*
 * Level tools that change a clip's samples in place: scaling to a peak, fading the tail and
 * raising quiet effects. Silent input passes through unchanged, which also avoids dividing by
 * zero.
 */
#include "SynthDsp.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {
void normalize(std::vector<float>& s, float peak) {
  float top = 0;
  for (float x : s) top = std::max(top, std::fabs(x));
  if (top <= 0) return;
  const float k = peak / top;
  for (float& x : s) x *= k;
}

void fadeOut(Mono& m, double fade) {
  const std::size_t n = std::min(m.size(), static_cast<std::size_t>(fade * m.rate));
  // Works back from the end: with n = 4 the last four samples are scaled by 0.75, 0.5, 0.25 and 0.
  for (std::size_t i = 0; i < n; ++i) m.s[m.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void lift(std::vector<float>& s, int rate, float loudestDb, float ceiling) {
  const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 20));
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    // Drops the sample leaving the window, so `sum` covers the latest 50 ms, 2400 samples at
    // 48000.
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    loudest = std::max(loudest, sum);
  }
  const double rms = std::sqrt(std::max(0.0, loudest) / static_cast<double>(std::min(window, std::max<std::size_t>(1, s.size()))));
  if (rms <= 0) return;
  const double gain = std::pow(10.0, loudestDb / 20.0) / rms;
  // Only ever raises: a clip already loud enough is left alone, without the curve below.
  if (gain <= 1) return;
  // Quiet samples get nearly the full gain, while peaks bend towards `ceiling` instead of
  // clipping.
  for (float& x : s) x = ceiling * std::tanh(static_cast<float>(gain) * x / ceiling);
}

}  // namespace eng::synth
