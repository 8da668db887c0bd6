#include "engine/tween/TypedText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

struct Cut {
  const char* text;
  int units;
  const char* visible;
};

TEST(TypedText, VisiblePrefixes) {
  const Cut cases[] = {
      // Leading tags come with the first character; closing tags right after the last one.
      {"<b>Hi</b>", 0, "<b>"},
      {"<b>Hi</b>", 1, "<b>H"},
      {"<b>Hi</b>", 2, "<b>Hi</b>"},
      {"<b>Hi</b>", 9, "<b>Hi</b>"},
      {"<b>Hi</b>", -3, "<b>"},
      {"<color=#ff0000>a</color>b", 1, "<color=#ff0000>a</color>"},
      // Two-byte UTF-8 is one unit and is never split.
      {"h\xC3\xA9llo", 2, "h\xC3\xA9"},
      // Beyond the BMP: two UTF-16 units, shown only when both fit.
      {"a\xF0\x9F\x98\x80" "b", 1, "a"},
      {"a\xF0\x9F\x98\x80" "b", 2, "a"},
      {"a\xF0\x9F\x98\x80" "b", 3, "a\xF0\x9F\x98\x80"},
      // A '<' that opens no tag is text.
      {"1 < 2 <b>x</b>", 3, "1 <"},
      {"1 < 2 <b>x</b>", 6, "1 < 2 <b>"},
      {"<>", 1, "<"},
      {"a<open", 2, "a<"},
      // Malformed or cut-off UTF-8: each byte on its own.
      {"\xFF" "a", 1, "\xFF"},
      {"a\xE2\x82", 2, "a\xE2"},
      {"", 4, ""},
      {"<b></b>", 0, "<b></b>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(eng::TypedText(c.text).visible(c.units)), c.visible) << c.text << " @" << c.units;
}

TEST(TypedText, LengthCountsUtf16UnitsWithoutTags) {
  const std::pair<const char*, int> cases[] = {
      {"<color=red>Ad</color> now", 6}, {"h\xC3\xA9llo", 5}, {"a\xF0\x9F\x98\x80" "b", 4},
      {"\xE2\x82\xAC", 1},               {"1 < 2 <b>x</b>", 7}, {"<b></b>", 0},
      {"a\xE2\x82", 3},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(eng::TypedText(text).length(), length) << text;
}

}  // namespace
