// InputField: editable text; onValueChanged fires on every edit with the new text.
// The renderer's keyboard and the scripted driver edit it through typeText / insert /
// backspace (usually via UiInput, which sends them to the focused field). characterLimit
// counts UTF-16 units, so a character outside the Basic Multilingual Plane (most emoji)
// takes two. Invalid UTF-8 in typed or inserted text is dropped.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class InputField : public Selectable {
 public:
  int characterLimit = 0;  // 0: no limit (counted in UTF-16 units)
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text, cut to the character limit, and puts the caret at its end; fires
  // onValueChanged when it changes (unless `notify` is false).
  void setText(std::string text, bool notify = true);

  // Keystrokes: each character is one edit (one onValueChanged); characters past the limit
  // are refused. Ignored while the field does not take input.
  void typeText(std::string_view utf8);
  // A paste: as much of the text as fits, inserted at the caret as one edit.
  void insert(std::string_view utf8);
  // Deletes the character before the caret, as one edit.
  void backspace();

  // Caret in characters (code points) from the start, 0..length.
  int caret() const;
  void setCaret(int characters);
  int length() const;         // in characters (code points)
  int utf16Length() const;    // in UTF-16 units, as characterLimit counts

  bool isFocused() const { return focused_; }
  // Ends editing: fires onEndEdit with the text if the field was focused.
  void endEdit();

  void onPointerClick(const PointerEvent&) override;
  void OnDisable() override;

  static void Bind(TypeBuilder<InputField>& t) {
    t.field("text", &InputField::text_, "initial text")
        .field("characterLimit", &InputField::characterLimit, "maximum length in UTF-16 units, 0 for none")
        .field("onValueChanged", &InputField::onValueChanged, "listeners called on every edit")
        .field("onEndEdit", &InputField::onEndEdit, "listeners called when editing ends")
        .method("SetText", &InputField::setTextNotify);
  }

 private:
  friend class UiInput;
  void setTextNotify(std::string s) { setText(std::move(s)); }
  // Inserts what fits of `utf8` at the caret; true when anything was inserted.
  bool insertAtCaret(std::string_view utf8);
  std::size_t caretByte() const;

  std::string text_;
  int caret_ = -1;  // -1: at the end (scene data sets text_ without a caret)
  bool focused_ = false;
};

}  // namespace eng::ui
