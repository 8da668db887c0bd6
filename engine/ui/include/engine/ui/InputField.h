// InputField: editable text; onValueChanged fires on every edit with the new text.
// The renderer's keyboard and the scripted driver edit it through typeText / insert /
// backspace (usually via UiInput, which sends them to the focused field). characterLimit
// counts UTF-16 units, so a character outside the Basic Multilingual Plane (most emoji)
// takes two. Invalid UTF-8 in typed or inserted text is dropped.
//
// What the player sees: `textComponent` shows the text, plain (markup typed into a name is
// shown, not obeyed), with a blinking caret while the field has the focus; text wider than
// the box scrolls so the caret stays inside it. `counter` shows the length against the limit
// ("7/24"). Return presses `submitButton` (the panel's save) when it takes input and ends the
// edit; a refused submit keeps the focus, so the player can go on typing.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Button;
class Text;

class InputField : public Selectable {
 public:
  int characterLimit = 0;  // 0: no limit (counted in UTF-16 units)
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Ref<Text> textComponent;   // shows the text and the caret; may be empty
  Ref<Text> counter;         // shows "length/limit"; may be empty
  int counterLimit = 0;      // the limit the counter shows (a name's, below the field's); 0: characterLimit
  Ref<Button> submitButton;  // pressed by Return; may be empty
  float caretBlink = 0.5f;   // real seconds the caret is shown, then hidden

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

  // Deletes the character after the caret, as one edit.
  void deleteForward();
  // Moves the caret by `characters` (negative: left), within the text.
  void moveCaret(int characters) { setCaret(caret() + characters); }

  bool isFocused() const { return focused_; }
  // Ends editing: fires onEndEdit with the text if the field was focused.
  void endEdit();
  // Return: presses submitButton if it takes input (true), else does nothing (false).
  bool submit();

  // The characters shown now, from the first one scrolled into the box, with the caret mark
  // ("|") where the caret is while it blinks on. What LateUpdate writes into textComponent.
  std::string shownText() const;
  // The first character shown: the scroll position inside the box.
  int firstShown() const { return scroll_; }

  void onPointerClick(const PointerEvent&) override;
  void OnDisable() override;
  void LateUpdate() override;

  static void Bind(TypeBuilder<InputField>& t);

 private:
  friend class UiInput;
  void setTextNotify(std::string s) { setText(std::move(s)); }
  // Inserts what fits of `utf8` at the caret; true when anything was inserted.
  bool insertAtCaret(std::string_view utf8);
  std::size_t caretByte() const;

  // Keeps the caret inside the box: moves the first character shown.
  void scrollToCaret();
  // The width the box gives the text, in canvas units; 0 when there is no text component.
  float boxWidth() const;

  std::string text_;
  int caret_ = -1;  // -1: at the end (scene data sets text_ without a caret)
  bool focused_ = false;
  int scroll_ = 0;            // first character shown
  double focusedAt_ = 0;      // real time the focus (or the last edit) came, for the blink
  bool caretOn_ = false;      // the caret mark is drawn this frame
};

}  // namespace eng::ui
