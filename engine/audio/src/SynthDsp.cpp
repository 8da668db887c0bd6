/*
 * Finishing passes that rework a rendered buffer in place: peak scaling and a linear end fade.
 */
#include "SynthDsp.h"

namespace eng::synth {
void normalize(std::vector<float>& s, float peak) {
  float top = 0;
  for (float x : s) top = std::max(top, std::fabs(x));
  // An all-zero buffer stays untouched, since the division below needs a nonzero peak.
  if (top <= 0) return;
  const float k = peak / top;
  for (float& x : s) x *= k;
}

void fadeOut(Mono& m, double fade) {
  const std::size_t n = std::min(m.size(), static_cast<std::size_t>(fade * m.rate));
  for (std::size_t i = 0; i < n; ++i) m.s[m.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace eng::synth
