// Loading: the menus' timed loading panel. Each time it is enabled it fills its bar from 0
// over Data.LoadingTime game seconds and shows the "Loading_mrec" MREC; disabling it hides
// the MREC. It only shows progress: the menu code starts the scene load that follows.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Tamsel {

class Loading : public eng::Component {
 public:
  eng::Ref<eng::ui::Slider> slider;
  eng::Ref<eng::ui::Text> percentage;

  void OnEnable() override;
  void OnDisable() override;

  // `timer` / `loadingTime` x 100 rounded to the nearest integer, halves to even, then "%".
  static std::string percentLabel(float timer, float loadingTime);
  // Nearest integer; a value exactly halfway goes to the even neighbour (12.5 -> 12, 13.5 -> 14).
  static long roundHalfToEven(double value);

  static void Bind(eng::TypeBuilder<Loading>& t);

 private:
  eng::Routine LoadingRoutine();
  float timer_ = 0;
};

}  // namespace Tamsel
