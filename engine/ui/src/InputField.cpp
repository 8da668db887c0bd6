/*
 * Edits a UTF-8 text and shows the part that fits its box. text_ holds bytes while caret_ and
 * scroll_ count characters, so typing and deleting first turn the caret into a byte offset, then
 * change the string and report it to onValueChanged. LateUpdate brings the scroll to the caret and
 * writes the visible slice, with its caret mark, to the Text, so an edit shows from the next
 * LateUpdate on.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace eng::ui {

namespace {

// Byte length of the character at s[i], stepping over an invalid byte as one.
std::size_t step(std::string_view s, std::size_t i) {
  std::size_t n = utf8::sequenceLength(s, i);
  return n ? n : 1;
}

// A 4-byte sequence encodes a code point above U+FFFF, which UTF-16 writes as a surrogate pair.
int unitsOf(std::size_t sequenceBytes) { return sequenceBytes == 4 ? 2 : 1; }

// The longest prefix of `s` that fits in `limit` UTF-16 units, cut between characters.
std::string_view prefixWithin(std::string_view s, int limit) {
  int units = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = step(s, i);
    // With a limit of 3, "ab" followed by an emoji stops at "ab": the emoji would bring the count
    // to 4.
    if (units + unitsOf(n) > limit) break;
    units += unitsOf(n);
    i += n;
  }
  return s.substr(0, i);
}

}  // namespace

void InputField::Bind(TypeBuilder<InputField>& t) {
  t.field("text", &InputField::text_, "initial text")
      .field("characterLimit", &InputField::characterLimit, "maximum length in UTF-16 units, 0 for none")
      .field("onValueChanged", &InputField::onValueChanged, "listeners called on every edit")
      .field("onEndEdit", &InputField::onEndEdit, "listeners called when editing ends")
      .field("textComponent", &InputField::textComponent, "the text that shows the field, with its caret")
      .field("counter", &InputField::counter, "shows the length against the limit, \"7/24\"")
      .field("counterLimit", &InputField::counterLimit, "the limit the counter shows, 0 for characterLimit")
      .field("submitButton", &InputField::submitButton, "the button Return presses (the panel's save)")
      .field("caretBlink", &InputField::caretBlink, "real seconds the caret shows, then hides").range(0.05, 5)
      .method("SetText", &InputField::setTextNotify);
}

void InputField::setText(std::string text, bool notify) {
  if (characterLimit > 0) text.resize(prefixWithin(text, characterLimit).size());
  // -1 stands for the end of the text. It is set even when the text is unchanged, so the caret
  // moves there though no listener runs.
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

// Turns the caret from characters into bytes: in "é1" a caret at 1 gives byte 2.
std::size_t InputField::caretByte() const {
  std::size_t i = 0;
  for (int c = caret(); c > 0 && i < text_.size(); --c) i += step(text_, i);
  return i;
}

bool InputField::insertAtCaret(std::string_view utf8) {
  // Room is negative when the limit was lowered below the present length; the first valid
  // character then ends the loop and nothing is added.
  int room = characterLimit > 0 ? characterLimit - utf16Length() : std::numeric_limits<int>::max();
  std::string accepted;
  int characters = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = utf8::sequenceLength(utf8, i);
    if (n == 0) {  // invalid byte: dropped
      ++i;
      continue;
    }
    if (unitsOf(n) > room) break;
    room -= unitsOf(n);
    accepted.append(utf8.substr(i, n));
    ++characters;
    i += n;
  }
  if (accepted.empty()) return false;
  int at = caret();
  text_.insert(caretByte(), accepted);
  caret_ = at + characters;
  return true;
}

void InputField::typeText(std::string_view utf8) {
  if (!acceptsInput()) return;
  // Each character goes in and is reported on its own, so one that does not fit is passed over.
  // With 23 of 24 units used, an emoji and then "a" adds the "a" here, while insert() stops at the
  // emoji and adds nothing.
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = step(utf8, i);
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
  // Walks from the front with start one character behind: for "aé" with the caret at 2, end is 3
  // and start stops at 1, so both bytes of é go.
  for (std::size_t i = 0; i < end; i += step(text_, i)) start = i;
  text_.erase(start, end - start);
  caret_ = at - 1;
  onValueChanged.invoke(text_);
}

void InputField::deleteForward() {
  const int at = caret();
  if (!acceptsInput() || at == length()) return;
  const std::size_t start = caretByte();
  text_.erase(start, step(text_, start));
  caret_ = at;
  onValueChanged.invoke(text_);
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared before the listeners run, so one that calls endEdit again does not set off a second
  // onEndEdit.
  focused_ = false;
  onEndEdit.invoke(text_);
}

bool InputField::submit() {
  Button* b = submitButton.get();
  if (!b || !b->acceptsInput()) return false;
  // The edit ends first, so the onEndEdit listeners have run before the button's click.
  UiSystem::of(world()).input().clearFocus();
  b->click();
  return true;
}

namespace {

// The characters [from, to) of `s`, counted in code points.
std::string_view slice(std::string_view s, int from, int to) {
  std::size_t a = 0;
  for (int c = 0; c < from && a < s.size(); ++c) a += step(s, a);
  std::size_t b = a;
  for (int c = from; c < to && b < s.size(); ++c) b += step(s, b);
  return s.substr(a, b - a);
}

}  // namespace

// 0 without a text component or its rect; the callers then skip the fitting.
float InputField::boxWidth() const {
  const Text* t = textComponent.get();
  const auto* rt = t ? t->getComponent<RectTransform>() : nullptr;
  return rt ? rt->canvasRect().width : 0;
}

void InputField::scrollToCaret() {
  const Text* t = textComponent.get();
  const float box = boxWidth();
  const int at = caret();
  if (!t || box <= 0) {
    scroll_ = 0;
    return;
  }
  const UiSystem& ui = UiSystem::of(world());
  const auto fontSize = static_cast<float>(t->fontSize);
  // Scrolls no further than the caret demands. With characters 10 wide, room for 30 and the caret
  // after the fifth, scroll_ climbs from 0 to 2; a caret left of the window pulls scroll_ back to
  // it.
  scroll_ = std::clamp(scroll_, 0, at);
  // The caret mark needs room of its own at the right edge.
  const float room = box - ui.textWidth("|", fontSize);
  while (scroll_ < at && ui.textWidth(slice(text_, scroll_, at), fontSize) > room) ++scroll_;
  // Room freed on the left (a deletion) is filled again from the start.
  while (scroll_ > 0 && ui.textWidth(slice(text_, scroll_ - 1, length()), fontSize) <= room) --scroll_;
}

std::string InputField::shownText() const {
  const Text* t = textComponent.get();
  const float box = boxWidth();
  const int len = length();
  int end = len;
  if (t && box > 0) {
    const UiSystem& ui = UiSystem::of(const_cast<InputField*>(this)->world());
    const auto fontSize = static_cast<float>(t->fontSize);
    // The mark's width is set aside while the field is focused, even when the blink hides it, so
    // the cut on the right does not jump.
    const float room = box - (focused_ ? ui.textWidth("|", fontSize) : 0);
    end = scroll_;
    while (end < len && ui.textWidth(slice(text_, scroll_, end + 1), fontSize) <= room) ++end;
    end = std::max(end, std::min(caret(), len));
  }
  if (!caretOn_) return std::string(slice(text_, scroll_, end));
  return std::string(slice(text_, scroll_, caret())) + "|" + std::string(slice(text_, caret(), end));
}

void InputField::LateUpdate() {
  if (auto* c = counter.get()) {
    const std::string n = std::to_string(utf16Length());
    const int limit = counterLimit > 0 ? counterLimit : characterLimit;
    const std::string shown = limit > 0 ? n + "/" + std::to_string(limit) : n;
    if (c->text != shown) c->text = shown;
  }
  Text* t = textComponent.get();
  if (!t) return;
  if (focused_) {
    scrollToCaret();
    const double since = Time::unscaledTime() - focusedAt_;
    // The floor prevents a division by zero. With a period of 0.5, 1.2 seconds gives 2, which is
    // even, so the caret shows; 0.7 gives 1 and hides it.
    const double period = std::max(0.05f, caretBlink);
    caretOn_ = static_cast<long long>(since / period) % 2 == 0;
  } else {
    scroll_ = 0;
    caretOn_ = false;
  }
  // A name is shown as typed: markup in it is text, not style, and it is never translated.
  t->richText = false;
  t->localize = false;
  std::string shown = shownText();
  if (t->text != shown) t->text = std::move(shown);
}

void InputField::onPointerClick(const PointerEvent&) {
  focusedAt_ = Time::unscaledTime();
  if (acceptsInput()) UiSystem::of(world()).input().setFocus(this);
}

// Drops the state without calling onEndEdit; the text typed so far stays in text_.
void InputField::OnDisable() { focused_ = false; }

}  // namespace eng::ui
