// Rich text: the markup of Text strings and log lines, parsed into styled runs for the
// renderer, or stripped for plain display and measuring.
//
// Known tags: <b>, <i>, <size=N> (canvas units), <color=V> where V is a name (red, green,
// blue, white, black, yellow, cyan, magenta, orange, grey, ... case-insensitive) or #RRGGBB /
// #RRGGBBAA, optionally in quotes; each closed by </b>, </i>, </size>, </color>.
// Anything else that looks like a tag is shown as text: unknown names, bad values, a closing
// tag with nothing open to close, a '<' with no '>'. A close ends the innermost open tag of its
// name even when tags are crossed; tags still open at the end run to the end of the string.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace eng::ui {

struct TextStyle {
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  float size = 0;  // canvas units; 0 means the Text's font size
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// Runs in order; neighbours with the same style are merged and empty runs dropped.
std::vector<TextRun> parseRichText(std::string_view markup, const TextStyle& base = {});
// The text without its markup (exactly the concatenated runs of parseRichText).
std::string stripRichText(std::string_view markup);
// A colour by rich-text name or #RRGGBB / #RRGGBBAA; nothing when the value is not one.
std::optional<Color> parseRichTextColor(std::string_view value);

}  // namespace eng::ui
