/*
 * Drives InputField first by direct calls, then through the input driver that handles focus, and
 * last with a label, a counter and a submit button wired to it. Listeners put each change and each
 * finished edit into two vectors, so a test checks the events as well as the resulting text.
 * Limits count UTF-16 units, while the caret and backspace work in whole characters.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using eng::ui::InputField;

class Editing : public test::UiFixture {
 protected:
  // The limit is set before the text, so it is in force for the starting text too. The listeners
  // come last, which keeps that text out of `edits`.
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

// `before` is set as starting text and `typed` goes in through typeText; a limit of 0 means none.
struct TypeCase {
  const char* what;
  int limit;
  const char* before;
  const char* typed;
  const char* after;
  int events;  // one per accepted keystroke
};
// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.what; }


class Typing : public Editing, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(Typing, KeystrokesRespectTheLimitInUtf16Units) {
  auto& c = GetParam();
  auto* f = field(c.limit, c.before);
  f->typeText(c.typed);
  EXPECT_EQ(f->text(), c.after) << c.what;
  EXPECT_EQ(static_cast<int>(edits.size()), c.events) << c.what;
  // back() on an empty vector is undefined, and refused input leaves `edits` empty.
  if (!edits.empty()) {
    EXPECT_EQ(edits.back(), c.after);
  }
}

// An emoji takes two units: "ab" plus one makes 4, refused at limit 3 but accepted at 4. Literals
// are split after an escape such as \x80 because a following "c" or "b" would be read as another
// hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypeCase{"no limit, accented letters count once", 0, "", "h\xC3\xA9llo", "h\xC3\xA9llo", 5},
                      TypeCase{"stops at the limit", 3, "", "abcd", "abc", 3},
                      TypeCase{"an emoji needs two units", 3, "ab", "\xF0\x9F\x98\x80", "ab", 0},
                      TypeCase{"an emoji that fits", 4, "ab", "\xF0\x9F\x98\x80" "c", "ab\xF0\x9F\x98\x80", 1},
                      TypeCase{"a one-unit key after a refused emoji", 3, "ab", "\xF0\x9F\x98\x80" "c", "abc", 1},
                      TypeCase{"invalid bytes are dropped", 0, "", "a\xFF" "b\xC3", "ab", 2},
                      TypeCase{"a full field takes nothing", 2, "ab", "c", "ab", 0}));

// "hi" leaves 3 of 5 units, so " th" goes in, reported once and not per character.
TEST_F(Editing, PasteIsOneEditAndCutToFit) {
  auto* f = field(5, "hi");
  f->insert(" there");
  EXPECT_EQ(f->text(), "hi th");
  EXPECT_EQ(edits, (std::vector<std::string>{"hi th"}));
}

// 2 + 2 units exceed the limit of 3, so the emoji is dropped whole and 2 units remain.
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
  // Position 2 counts characters, so it lies just after the emoji. Backspace moves the caret to 1,
  // which is why "b" lands between "a" and "c".
  f->setCaret(2);
  f->backspace();
  EXPECT_EQ(f->text(), "ac");
  f->typeText("b");
  EXPECT_EQ(f->text(), "abc");
  f->setCaret(0);
  f->backspace();
  EXPECT_EQ(edits, (std::vector<std::string>{"ac", "abc"})) << "nothing before the caret: no edit";
}

TEST_F(Editing, IgnoresEditsWhileNotTakingInput) {
  auto* f = field(0, "x");
  f->interactable = false;
  f->typeText("y");
  f->insert("z");
  f->backspace();
  // Made interactable again first, so that only the inactive object can refuse the next key.
  f->interactable = true;
  f->gameObject().setActive(false);
  f->typeText("y");
  EXPECT_EQ(f->text(), "x");
  EXPECT_TRUE(edits.empty());
}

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

// Unlike a tap elsewhere, this raises no onEndEdit.
TEST_F(Editing, DeactivatingTheFocusedFieldDropsTheFocusQuietly) {
  auto* f = field();
  input().setFocus(f);
  f->gameObject().setActive(false);
  EXPECT_EQ(input().focused(), nullptr);
  EXPECT_TRUE(ends.empty());
}

// A name field as the profile editor has it: its text in a box 200 units wide (headless, a
// character of a 20-unit font measures 11), a counter, and a save button beside it.
class NameField : public Editing {
 protected:
  // The field accepts 24 units while the counter shows a limit of 10, so the two are independent.
  // The save button lies at x 500, clear of the field that ends at 400.
  NameField() {
    f = field(24);
    auto* shown = box(&f->gameObject(), "Text", {0, 0, 200, 100})->addComponent<eng::ui::Text>();
    shown->fontSize = 20;
    shown->raycastTarget = false;
    f->textComponent = eng::Ref<eng::ui::Text>(shown);
    f->counter = eng::Ref<eng::ui::Text>(box(canvas("Hud"), "Counter", {0, 0, 50, 20})->addComponent<eng::ui::Text>());
    f->counterLimit = 10;
    auto* save = box(f->gameObject().transform().parent() ? &f->gameObject().transform().parent()->gameObject()
                                                           : &f->gameObject(),
                     "Save", {500, 0, 200, 100});
    save->addComponent<eng::ui::Image>();
    saveButton = save->addComponent<eng::ui::Button>();
    saveButton->onClick.addListener([this] { ++saves; });
    f->submitButton = eng::Ref<eng::ui::Button>(saveButton);
  }
  // Label and counter are checked after a frame has run; the field's own text() can be read at
  // once.
  void frame() { world.runFrames(1, 0.02); }
  std::string shown() { return f->textComponent->text; }

  InputField* f = nullptr;
  eng::ui::Button* saveButton = nullptr;
  int saves = 0;
};

// The box holds 18 characters (198 of 200 units), and the caret takes one of them. The last 17
// letters plus the caret fit, so the first 4 are scrolled off.
TEST_F(NameField, TheCaretBlinksWhereItIsAndLongTextScrollsToKeepItInTheBox) {
  input().tapObject(f->gameObject());
  input().typeText("Bartholomew-Alexander");  // 21 characters: 231 units, wider than the box
  frame();
  EXPECT_EQ(shown(), "holomew-Alexander|") << "the end is shown, with the caret after it";
  EXPECT_EQ(f->firstShown(), 4);
  world.runFrames(25, 0.02);
  EXPECT_EQ(shown(), "holomew-Alexander") << "half a second later the caret is off";
  for (const char* key : {"Home", "Right", "Right"}) {
    input().editKey(key);
    frame();
  }
  EXPECT_EQ(shown(), "Ba|rtholomew-Alexa") << "back at the start, the caret on again at once";
  // With the caret after "Ba", Delete takes the "r" behind it and Backspace the "a" before it. The
  // 19 characters left need 209 units, so the unfocused label loses its last letter.
  input().editKey("Delete");
  input().editKey("Backspace");
  EXPECT_EQ(f->text(), "Btholomew-Alexander");
  input().clearFocus();
  frame();
  EXPECT_EQ(shown(), "Btholomew-Alexande") << "without the focus: the start, no caret";
}

// With rich text off on the label, the typed "<b>" is displayed and not taken as a tag.
TEST_F(NameField, MarkupTypedIntoTheFieldIsShownAsText) {
  input().tapObject(f->gameObject());
  input().typeText("<b>Al");
  frame();
  EXPECT_FALSE(f->textComponent->richText);
  EXPECT_EQ(f->textComponent->displayText(), "<b>Al|");
}

TEST_F(NameField, ReturnPressesSaveAndARefusedSaveKeepsTheFocus) {
  input().tapObject(f->gameObject());
  input().typeText("Mia");
  frame();
  EXPECT_EQ(f->counter->text, "3/10");
  saveButton->interactable = false;  // the panel refuses the name for now
  // The key counts as handled even though the disabled button is not pressed.
  EXPECT_TRUE(input().editKey("Return"));
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(input().focused(), f) << "a refused save leaves the player typing";
  input().tapObject(saveButton->gameObject());
  EXPECT_EQ(input().focused(), f) << "so does a click on the refused save";
  saveButton->interactable = true;
  input().editKey("Return");
  // Exactly one save in total, so neither the refused Return nor the click on the disabled button
  // was counted. The accepted one also ends the edit and clears the focus.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(input().focused(), nullptr);
  EXPECT_EQ(ends, (std::vector<std::string>{"Mia"}));
}

}  // namespace
