// Toggle: an on/off widget; onValueChanged fires with the new state whenever it changes.
#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Sets the state; fires onValueChanged when it changes (unless `notify` is false).
  void setIsOn(bool on, bool notify = true) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged.invoke(on);
  }
  void click() {
    if (acceptsInput()) setIsOn(!isOn_);
  }

  static void Bind(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_, "initial state")
        .field("onValueChanged", &Toggle::onValueChanged, "listeners called with the new state")
        .method("Click", &Toggle::click);
  }

 private:
  bool isOn_ = false;
};

}  // namespace eng::ui
