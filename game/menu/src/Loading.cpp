/*
 * Adds up frame time in a coroutine and draws it as a share of the loading time. Enabling the
 * panel starts the routine, which resets timer_, so each showing begins at zero.
 */
#include "game/menu/Loading.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/ads/AdsFunctions.h"
#include "game/core/Data.h"

namespace Tamsel {

void Loading::Bind(eng::TypeBuilder<Loading>& t) {
  t.field("slider", &Loading::slider, "the bar, 0..1").field("percentage", &Loading::percentage, "the \"NN%\" label");
}

long Loading::roundHalfToEven(double value) {
  // floor keeps the remainder positive for negatives too: -2.5 gives low -3, which is odd, so the
  // result is -2.
  const double low = std::floor(value);
  const double over = value - low;
  if (over > 0.5) return static_cast<long>(low) + 1;
  if (over < 0.5) return static_cast<long>(low);
  const long l = static_cast<long>(low);
  return l % 2 == 0 ? l : l + 1;
}

std::string Loading::percentLabel(float timer, float loadingTime) {
  // The quotient is formed in float, as the bar's value is, so the label and the bar agree.
  const float share = loadingTime > 0 ? timer / loadingTime : 1.0f;
  return std::to_string(roundHalfToEven(static_cast<double>(share * 100.0f))) + "%";
}

void Loading::OnEnable() {
  if (auto* s = slider.get()) s->setValue(0);
  startRoutine(LoadingRoutine());
  AdsFunctions::Native("Loading_mrec");
}

void Loading::OnDisable() { AdsFunctions::HideNative(); }

eng::Routine Loading::LoadingRoutine() {
  const auto total = static_cast<float>(Data::LoadingTime);
  timer_ = 0;
  // A total of zero or less skips the loop, so nothing is divided by it and the bar goes straight
  // to full.
  while (timer_ < total) {
    timer_ += eng::Time::deltaTime();
    if (auto* s = slider.get()) s->setValue(timer_ / total);
    if (auto* p = percentage.get()) p->setText(percentLabel(timer_, total));
    co_await eng::NextFrame{};
  }
  // The last frame can carry timer_ past total, so the end values are set exactly.
  if (auto* s = slider.get()) s->setValue(1);
  if (auto* p = percentage.get()) p->setText("100%");
}

}  // namespace Tamsel
