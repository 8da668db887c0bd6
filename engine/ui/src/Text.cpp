/*
 * Splits a label into styled runs, parsing markup over the style built from its own fields when
 * richText is on.
 */
#include "engine/ui/Text.h"

namespace eng::ui {

std::vector<TextRun> Text::runs() const {
  TextStyle base;
  base.color = color;
  base.size = static_cast<float>(fontSize);
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  if (richText) return parseRichText(text, base);
  // No runs for empty text, as parseRichText also gives.
  if (text.empty()) return {};
  return {TextRun{text, base}};
}

std::string Text::displayText() const { return richText ? stripRichText(text) : text; }

}  // namespace eng::ui
