/*
 * Edits a UTF-8 string at a caret and reports changes through events. The caret counts code
 * points, edits need byte offsets, and characterLimit counts UTF-16 units, so the helpers convert
 * between the three. A click asks UiInput for focus; typeText, insert and backspace then change
 * the text only while the field accepts input.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <limits>

#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace eng::ui {

namespace {

// Byte length of the character at s[i], stepping over an invalid byte as one.
std::size_t step(std::string_view s, std::size_t i) {
  std::size_t n = utf8::sequenceLength(s, i);
  return n ? n : 1;
}

int unitsOf(std::size_t sequenceBytes) { return sequenceBytes == 4 ? 2 : 1; }

// The longest prefix of `s` that fits in `limit` UTF-16 units, cut between characters.
std::string_view prefixWithin(std::string_view s, int limit) {
  int units = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = step(s, i);
    if (units + unitsOf(n) > limit) break;
    units += unitsOf(n);
    i += n;
  }
  return s.substr(0, i);
}

}  // namespace

void InputField::setText(std::string text, bool notify) {
  if (characterLimit > 0) text.resize(prefixWithin(text, characterLimit).size());
  // -1 means the end of the text, and is set even when the text is unchanged.
  caret_ = -1;
  if (text == text_) return;
  text_ = std::move(text);
  if (notify) onValueChanged.invoke(text_);
}

int InputField::length() const { return utf8::countCodePoints(text_); }
int InputField::utf16Length() const { return utf8::countUtf16(text_); }

int InputField::caret() const {
  int len = length();
  return caret_ < 0 || caret_ > len ? len : caret_;
}

void InputField::setCaret(int characters) { caret_ = std::clamp(characters, 0, length()); }

std::size_t InputField::caretByte() const {
  std::size_t i = 0;
  for (int c = caret(); c > 0 && i < text_.size(); --c) i += step(text_, i);
  return i;
}

bool InputField::insertAtCaret(std::string_view utf8) {
  int room = characterLimit > 0 ? characterLimit - utf16Length() : std::numeric_limits<int>::max();
  std::string accepted;
  int characters = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = utf8::sequenceLength(utf8, i);
    if (n == 0) {  // invalid byte: dropped
      ++i;
      continue;
    }
    // Stops at the first character that does not fit: with room for 1, a 4-byte character ends the
    // insert even if a letter follows.
    if (unitsOf(n) > room) break;
    room -= unitsOf(n);
    accepted.append(utf8.substr(i, n));
    ++characters;
    i += n;
  }
  if (accepted.empty()) return false;
  // Read before the insert, because a caret of -1 would otherwise resolve to the longer text and
  // count the new characters twice.
  int at = caret();
  text_.insert(caretByte(), accepted);
  caret_ = at + characters;
  return true;
}

void InputField::typeText(std::string_view utf8) {
  if (!acceptsInput()) return;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = step(utf8, i);
    // Fires once per accepted character, whereas insert() fires once for the whole string.
    if (insertAtCaret(utf8.substr(i, n))) onValueChanged.invoke(text_);
    i += n;
  }
}

void InputField::insert(std::string_view utf8) {
  if (acceptsInput() && insertAtCaret(utf8)) onValueChanged.invoke(text_);
}

void InputField::backspace() {
  int at = caret();
  if (!acceptsInput() || at == 0) return;
  std::size_t end = caretByte(), start = 0;
  // Leaves start on the character just before the caret, so a multi-byte one is erased whole.
  for (std::size_t i = 0; i < end; i += step(text_, i)) start = i;
  text_.erase(start, end - start);
  caret_ = at - 1;
  onValueChanged.invoke(text_);
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared before the event, so a listener calling endEdit() again returns at once.
  focused_ = false;
  onEndEdit.invoke(text_);
}

void InputField::onPointerClick(const PointerEvent&) {
  if (acceptsInput()) UiSystem::of(world()).input().setFocus(this);
}

// Drops the flag without firing onEndEdit.
void InputField::OnDisable() { focused_ = false; }

}  // namespace eng::ui
