// Slider: a value between minValue and maxValue; onValueChanged fires with each new value.
#pragma once
#include <algorithm>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to [minValue, maxValue]; fires onValueChanged when the value changes.
  void setValue(float v, bool notify = true) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.invoke(v);
  }
  float normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }

  static void Bind(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue, "lowest value")
        .field("maxValue", &Slider::maxValue, "highest value")
        .field("value", &Slider::value_, "initial value")
        .field("onValueChanged", &Slider::onValueChanged, "listeners called with the new value");
  }

 private:
  float value_ = 0;
};

}  // namespace eng::ui
