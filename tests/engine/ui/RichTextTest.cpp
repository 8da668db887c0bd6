/*
 * Checks how markup in a string becomes a list of text runs with a colour, bold, italic and size.
 * Each table row is parsed and compared with the expected runs, and the same string is stripped to
 * check that both functions agree on what counts as a tag. The last test goes through the Text
 * component, which supplies the base style that markup then changes. sameRuns() decides a match
 * and describe() prints both lists when there is none.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/ui/Text.h"

namespace {

using eng::Color;
using eng::ui::TextRun;
using eng::ui::TextStyle;

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};

// The defaults are the style of text outside any tag when no base is given: white, upright and
// size 0, where 0 means that no size was set.
TextStyle style(Color c = kWhite, bool bold = false, bool italic = false, float size = 0) {
  return {c, bold, italic, size};
}

// Prints runs for a failure message. Bold, italic and size appear only when set, so plain runs
// stay short.
std::string describe(const std::vector<TextRun>& runs) {
  std::ostringstream os;
  for (auto& r : runs)
    os << "[\"" << r.text << "\" rgba(" << r.style.color.r << "," << r.style.color.g << "," << r.style.color.b << ","
       << r.style.color.a << ")" << (r.style.bold ? " b" : "") << (r.style.italic ? " i" : "")
       << (r.style.size > 0 ? " size=" + std::to_string(r.style.size) : "") << "] ";
  return os.str();
}

// Runs must match in number, order, text and flags. Colours alone get a tolerance, because hex
// values go through a division by 255.
bool sameRuns(const std::vector<TextRun>& a, const std::vector<TextRun>& b) {
  // Checked first, because the loop reads b at a's indexes.
  if (a.size() != b.size()) return false;
  // One step of a colour byte is 1 / 255, about 0.004, so a tolerance of 0.001 still catches a hex
  // value that is off by one.
  auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i].style, &y = b[i].style;
    if (a[i].text != b[i].text || x.bold != y.bold || x.italic != y.italic || x.size != y.size ||
        !near(x.color.r, y.color.r) || !near(x.color.g, y.color.g) || !near(x.color.b, y.color.b) ||
        !near(x.color.a, y.color.a))
      return false;
  }
  return true;
}

// An empty `expected` means that nothing is left to show, as with "" or an empty tag pair.
struct ParseCase {
  const char* what;
  const char* markup;
  std::vector<TextRun> expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.what; }


class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
  auto& c = GetParam();
  auto runs = eng::ui::parseRichText(c.markup);
  EXPECT_TRUE(sameRuns(runs, c.expected)) << c.what << "\n got:  " << describe(runs) << "\n want: " << describe(c.expected);
  // Joining the expected runs gives the visible text. For "a <color=red>b</color> c" that is "a b
  // c". Text from a rejected tag is in a run as well, so strip must keep it.
  std::string joined;
  for (auto& r : c.expected) joined += r.text;
  EXPECT_EQ(eng::ui::stripRichText(c.markup), joined) << c.what << ": strip shows exactly the runs' text";
}

// Unknown or malformed markup is shown as text, so a typo in a line is visible, not lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Hello", {{"Hello", style()}}},
        ParseCase{"empty", "", {}},
        ParseCase{"named colour", "a <color=red>b</color> c", {{"a ", style()}, {"b", style(kRed)}, {" c", style()}}},
        ParseCase{"names ignore case", "<COLOR=Red>x</Color>", {{"x", style(kRed)}}},
        ParseCase{"quoted value", "<color=\"red\">x</color>", {{"x", style(kRed)}}},
        ParseCase{"green is the web green", "<color=green>x</color>", {{"x", style({0, 128 / 255.0f, 0, 1})}}},
        ParseCase{"hex rgb", "<color=#336699>x</color>", {{"x", style({0.2f, 0.4f, 0.6f, 1})}}},
        ParseCase{"hex rgba", "<color=#00FF0080>x</color>", {{"x", style({0, 1, 0, 128 / 255.0f})}}},
        ParseCase{"bold with a colour inside", "<b>bold <color=yellow>both</color></b>",
                  {{"bold ", style(kWhite, true)}, {"both", style({1, 1, 0, 1}, true)}}},
        ParseCase{"nested colours restore the outer one", "<color=red>r<color=#0000ff>b</color>r</color>",
                  {{"r", style(kRed)}, {"b", style({0, 0, 1, 1})}, {"r", style(kRed)}}},
        ParseCase{"crossed tags close by name", "<b><i>x</b>y</i>", {{"x", style(kWhite, true, true)}, {"y", style(kWhite, false, true)}}},
        ParseCase{"unclosed runs to the end", "a<b>b", {{"a", style()}, {"b", style(kWhite, true)}}},
        ParseCase{"size", "<size=40>big</size>", {{"big", style(kWhite, false, false, 40)}}},
        ParseCase{"empty tag pair leaves nothing", "<b></b>", {}},
        ParseCase{"same style merges across tags", "<b>a</b><b>b</b>", {{"ab", style(kWhite, true)}}},
        ParseCase{"unknown tag is text", "<wave>hi</wave>", {{"<wave>hi</wave>", style()}}},
        ParseCase{"close with nothing open is text", "</b>x", {{"</b>x", style()}}},
        ParseCase{"unknown colour name is text", "<color=nope>x</color>", {{"<color=nope>x</color>", style()}}},
        ParseCase{"short hex is text", "<color=#f00>x", {{"<color=#f00>x", style()}}},
        ParseCase{"bad hex digit is text", "<color=#12345g>x", {{"<color=#12345g>x", style()}}},
        ParseCase{"colour without a value is text", "<color>x", {{"<color>x", style()}}},
        ParseCase{"bold with a value is text", "<b=1>x", {{"<b=1>x", style()}}},
        ParseCase{"zero size is text", "<size=0>x", {{"<size=0>x", style()}}},
        ParseCase{"spaces make it not a tag", "a < b > c", {{"a < b > c", style()}}},
        ParseCase{"lone '<' before a real tag", "1 < 2 <b>3</b>", {{"1 < 2 ", style()}, {"3", style(kWhite, true)}}},
        ParseCase{"'<' with no '>'", "x <b", {{"x <b", style()}}}));

// Unreadable colours give a result that tests false instead of a fallback colour, so a caller can
// tell them from a real one.
TEST(RichTextColor, ReadsNamesAndHexOnly) {
  EXPECT_EQ(eng::ui::parseRichTextColor("white"), Color(1, 1, 1, 1));
  // The last two digits are alpha: 00 gives a fully transparent red.
  EXPECT_EQ(eng::ui::parseRichTextColor("#FF000000"), Color(1, 0, 0, 0));
  EXPECT_FALSE(eng::ui::parseRichTextColor("#"));
  EXPECT_FALSE(eng::ui::parseRichTextColor("1,0,0"));
}

// Markup adds to the component's style and does not replace it. The base is italic at size 20, so
// the part in bold tags is bold and italic, and both runs keep the half transparent black.
TEST(TextRuns, BaseStyleComesFromTheComponentAndMarkupIsOffWithRichTextOff) {
  eng::ui::Text t;  // plain data use: no object needed
  t.text = "<b>Hi</b> there";
  t.color = {0, 0, 0, 0.5f};
  t.fontSize = 20;
  t.fontStyle = eng::ui::FontStyle::Italic;
  auto runs = t.runs();
  // ASSERT stops the test here if the count is wrong, before runs[1] is read out of range.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].style, (TextStyle{{0, 0, 0, 0.5f}, true, true, 20}));
  EXPECT_EQ(runs[1].style, (TextStyle{{0, 0, 0, 0.5f}, false, true, 20}));
  EXPECT_EQ(t.displayText(), "Hi there");
  // The same object is read again after the change, so runs() and displayText() must follow the
  // current flag.
  t.richText = false;
  ASSERT_EQ(t.runs().size(), 1u);
  EXPECT_EQ(t.runs()[0].text, "<b>Hi</b> there");
  EXPECT_EQ(t.displayText(), "<b>Hi</b> there");
}

}  // namespace
