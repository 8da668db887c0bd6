// InputField: editable text; onValueChanged fires on every edit with the new text.
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class InputField : public Selectable {
 public:
  int characterLimit = 0;  // 0: no limit (counted in UTF-16 units)
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text; fires onValueChanged when it changes (unless `notify` is false).
  void setText(std::string text, bool notify = true) {
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) onValueChanged.invoke(text_);
  }

  static void Bind(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text_, "initial text")
        .field("characterLimit", &InputField::characterLimit, "maximum length, 0 for none")
        .field("onValueChanged", &InputField::onValueChanged, "listeners called on every edit")
        .field("onEndEdit", &InputField::onEndEdit, "listeners called when editing ends");
  }

 private:
  std::string text_;
};

}  // namespace eng::ui
