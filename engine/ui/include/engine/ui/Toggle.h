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
  void onPointerClick(const PointerEvent&) override { click(); }

  static void Bind(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn_, "initial state")
        .field("onValueChanged", &Toggle::onValueChanged, "listeners called with the new state")
        .method("Click", &Toggle::click)
        .method("SetIsOn", &Toggle::setIsOnNotify);
  }

 private:
  void setIsOnNotify(bool on) { setIsOn(on); }
  bool isOn_ = false;
};

}  // namespace eng::ui
