/*
 * Checks text editing at two levels: calls made straight on an InputField, and typing sent through
 * the UI input to whichever field has the focus. The Editing fixture builds a field and records
 * its change and end-of-edit events in `edits` and `ends`, so a test can compare the text and the
 * events it caused. Limits count UTF-16 units, while the caret and backspace work on whole
 * characters, and many cases use an emoji because it is one character but two units.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"

namespace {

using eng::ui::InputField;

class Editing : public test::UiFixture {
 protected:
  // The limit is set before the text, so the starting text is held to it as well. The listeners
  // come last, so `edits` starts empty whatever setText reports.
  InputField* field(int limit = 0, std::string text = {}) {
    auto* f = box(canvas(), "Name", {0, 0, 400, 100})->addComponent<InputField>();
    f->characterLimit = limit;
    f->setText(std::move(text), false);
    f->onValueChanged.addListener([this](std::string s) { edits.push_back(std::move(s)); });
    f->onEndEdit.addListener([this](std::string s) { ends.push_back(std::move(s)); });
    return f;
  }
  std::vector<std::string> edits, ends;
};

// Typing `typed` at the end of `before` must leave `after`. A limit of 0 means no limit.
struct TypeCase {
  const char* what;
  int limit;
  const char* before;
  const char* typed;
  const char* after;
  int events;  // one per accepted keystroke
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }


class Typing : public Editing, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(Typing, KeystrokesRespectTheLimitInUtf16Units) {
  auto& c = GetParam();
  auto* f = field(c.limit, c.before);
  f->typeText(c.typed);
  EXPECT_EQ(f->text(), c.after) << c.what;
  EXPECT_EQ(static_cast<int>(edits.size()), c.events) << c.what;
  // When every keystroke was refused there is no last event, and back() on an empty vector is
  // undefined.
  if (!edits.empty()) {
    EXPECT_EQ(edits.back(), c.after);
  }
}

// With limit 3 and "ab" in the field one unit is left. The emoji needs two and is refused whole,
// yet typing goes on, so the "c" after it still fits and gives "abc" with one event.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypeCase{"no limit, accented letters count once", 0, "", "h\xC3\xA9llo", "h\xC3\xA9llo", 5},
                      TypeCase{"stops at the limit", 3, "", "abcd", "abc", 3},
                      TypeCase{"an emoji needs two units", 3, "ab", "\xF0\x9F\x98\x80", "ab", 0},
                      TypeCase{"an emoji that fits", 4, "ab", "\xF0\x9F\x98\x80" "c", "ab\xF0\x9F\x98\x80", 1},
                      TypeCase{"a one-unit key after a refused emoji", 3, "ab", "\xF0\x9F\x98\x80" "c", "abc", 1},
                      TypeCase{"invalid bytes are dropped", 0, "", "a\xFF" "b\xC3", "ab", 2},
                      TypeCase{"a full field takes nothing", 2, "ab", "c", "ab", 0}));

// "hi" uses 2 of the 5 units, so the first 3 characters of " there" go in, and they are reported
// in one event rather than three.
TEST_F(Editing, PasteIsOneEditAndCutToFit) {
  auto* f = field(5, "hi");
  f->insert(" there");
  EXPECT_EQ(f->text(), "hi th");
  EXPECT_EQ(edits, (std::vector<std::string>{"hi th"}));
}

// "ab" and the emoji make 4 units. Cutting at 3 would split the emoji's surrogate pair, so it is
// left out and 2 units remain.
TEST_F(Editing, SetTextCutsBetweenCharacters) {
  auto* f = field(3);
  f->setText("ab\xF0\x9F\x98\x80");
  EXPECT_EQ(f->text(), "ab");
  EXPECT_EQ(f->utf16Length(), 2);
}

TEST_F(Editing, CaretEditsInTheMiddleAndBackspaceRemovesWholeCharacters) {
  auto* f = field(0, "a\xF0\x9F\x98\x80" "c");
  EXPECT_EQ(f->length(), 3);
  EXPECT_EQ(f->utf16Length(), 4);
  EXPECT_EQ(f->caret(), 3) << "after setText the caret is at the end";
  // Caret positions count characters: 2 is just after the emoji, so one backspace removes its four
  // bytes together.
  f->setCaret(2);
  f->backspace();
  EXPECT_EQ(f->text(), "ac");
  f->typeText("b");
  EXPECT_EQ(f->text(), "abc");
  f->setCaret(0);
  f->backspace();
  EXPECT_EQ(edits, (std::vector<std::string>{"ac", "abc"})) << "nothing before the caret: no edit";
}

// An inactive object blocks edits just as `interactable` does. The flag is set back to true first,
// so the last typeText tests the inactive state alone.
TEST_F(Editing, IgnoresEditsWhileNotTakingInput) {
  auto* f = field(0, "x");
  f->interactable = false;
  f->typeText("y");
  f->insert("z");
  f->backspace();
  f->interactable = true;
  f->gameObject().setActive(false);
  f->typeText("y");
  EXPECT_EQ(f->text(), "x");
  EXPECT_TRUE(edits.empty());
}

// Follows one edit from start to finish. Each step relies on the focus left by the one before, so
// the order matters.
TEST_F(Editing, TapFocusesTheKeyboardGoesToItAndATapElsewhereEndsTheEdit) {
  auto* f = field();
  input().typeText("lost");
  EXPECT_TRUE(f->text().empty()) << "no focus: typing goes nowhere";

  input().tapObject(f->gameObject());
  EXPECT_EQ(input().focused(), f);
  input().typeText("Mo");
  input().backspace();
  input().typeText("ia");
  EXPECT_EQ(f->text(), "Mia");
  input().tapObject(f->gameObject());
  EXPECT_TRUE(ends.empty()) << "tapping the focused field keeps editing";

  input().tap({900, 900});  // empty screen
  EXPECT_EQ(ends, (std::vector<std::string>{"Mia"}));
  EXPECT_EQ(input().focused(), nullptr);
  input().typeText("x");
  EXPECT_EQ(f->text(), "Mia");
}

// Unlike a tap elsewhere, deactivation clears the focus without an onEndEdit event.
TEST_F(Editing, DeactivatingTheFocusedFieldDropsTheFocusQuietly) {
  auto* f = field();
  input().setFocus(f);
  f->gameObject().setActive(false);
  EXPECT_EQ(input().focused(), nullptr);
  EXPECT_TRUE(ends.empty());
}

}  // namespace
