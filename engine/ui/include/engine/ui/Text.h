// Text: a label drawn in its RectTransform. With richText on, the string's markup (see
// RichText.h) styles runs of it; otherwise it is shown verbatim in one style. Lines wrap at
// spaces; with bestFit on, a text that would still run out of its rect is drawn smaller, at
// the largest whole size from minSize up that fits (every run's size shrinks alike).
// The text is English; what is drawn is its translation into the world's language
// (Localisation), unless localize is off (a player's name, a code typed on a keypad).
#pragma once
#include "engine/core/FieldCodec.h"
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace eng::ui {

// Where the text sits in its rect.
enum class TextAlignment {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 32;  // canvas units
  TextAlignment alignment = TextAlignment::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  bool bestFit = false;
  int minSize = 10;  // canvas units: the smallest a best-fit text is drawn at
  bool localize = true;

  void setText(std::string s) { text = std::move(s); }
  // The styled runs to draw; the base style comes from color, fontSize and fontStyle.
  std::vector<TextRun> runs() const;
  // The characters shown, without markup.
  std::string displayText() const;
  // The string drawn: text in the world's language (text itself in English).
  const std::string& shownText() const;

  static void Bind(TypeBuilder<Text>& t) {
    t.field("text", &Text::text, "the string, with markup when richText is on")
        .field("fontSize", &Text::fontSize, "canvas units")
        .field("alignment", &Text::alignment, "0..8: upper/middle/lower x left/center/right")
        .field("fontStyle", &Text::fontStyle, "0 normal, 1 bold, 2 italic, 3 both")
        .field("richText", &Text::richText, "parse <b>, <i>, <size>, <color> markup")
        .field("bestFit", &Text::bestFit, "shrink a text that does not fit its rect, down to minSize")
        .field("minSize", &Text::minSize, "smallest font size best fit may use, canvas units").range(1, 1000)
        .field("localize", &Text::localize, "draw the text in the player's language (off for names and codes)")
        .method("SetText", &Text::setText);
  }

 private:
  // The last translation drawn, for the text and language generation it was made for.
  mutable std::string shownSource_;
  mutable std::string shown_;
  mutable std::uint32_t shownGeneration_ = 0;
};

}  // namespace eng::ui

// The names scene data and the dump use (the numbers are read too).
template <>
struct eng::EnumNames<eng::ui::TextAlignment> {
  static constexpr EnumName<eng::ui::TextAlignment> values[] = {
      {eng::ui::TextAlignment::UpperLeft, "UpperLeft"},
      {eng::ui::TextAlignment::UpperCenter, "UpperCenter"},
      {eng::ui::TextAlignment::UpperRight, "UpperRight"},
      {eng::ui::TextAlignment::MiddleLeft, "MiddleLeft"},
      {eng::ui::TextAlignment::MiddleCenter, "MiddleCenter"},
      {eng::ui::TextAlignment::MiddleRight, "MiddleRight"},
      {eng::ui::TextAlignment::LowerLeft, "LowerLeft"},
      {eng::ui::TextAlignment::LowerCenter, "LowerCenter"},
      {eng::ui::TextAlignment::LowerRight, "LowerRight"}};
};

template <>
struct eng::EnumNames<eng::ui::FontStyle> {
  static constexpr EnumName<eng::ui::FontStyle> values[] = {
      {eng::ui::FontStyle::Normal, "Normal"},
      {eng::ui::FontStyle::Bold, "Bold"},
      {eng::ui::FontStyle::Italic, "Italic"},
      {eng::ui::FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
