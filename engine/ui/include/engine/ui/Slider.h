// Slider: a value between minValue and maxValue; onValueChanged fires with each new value.
// A press or drag on it sets the value from the pointer's place along its rect, left (min)
// to right (max).
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  // Rounds every value to an integer (a quality level, a sensitivity step).
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  // Clamps to [minValue, maxValue] (after rounding, with wholeNumbers); fires onValueChanged
  // when the value changes.
  void setValue(float v, bool notify = true) {
    if (wholeNumbers) v = std::round(v);
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.invoke(v);
  }
  float normalizedValue() const { return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue); }
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

  void onPointerDown(const PointerEvent& e) override { seek(e); }
  void onDrag(const PointerEvent& e) override { seek(e); }

  static void Bind(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue, "lowest value")
        .field("maxValue", &Slider::maxValue, "highest value")
        .field("wholeNumbers", &Slider::wholeNumbers, "round values to integers")
        .field("value", &Slider::value_, "initial value")
        .field("onValueChanged", &Slider::onValueChanged, "listeners called with the new value")
        .method("SetValue", &Slider::setValueNotify);
  }

 private:
  void setValueNotify(float v) { setValue(v); }
  // Moves the value to the pointer's place along this slider's screen rect.
  void seek(const PointerEvent& e);
  float value_ = 0;
};

}  // namespace eng::ui
