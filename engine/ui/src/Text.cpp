/*
 * Resolves a label's wording and style. shownText() picks the source or translated string, and
 * both runs() and displayText() start from it, so styled and plain output share one wording.
 */
#include "engine/ui/Text.h"

#include "engine/locale/Localisation.h"

namespace eng::ui {

std::vector<TextRun> Text::runs() const {
  TextStyle base;
  base.color = color;
  base.size = static_cast<float>(fontSize);
  base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  const std::string& s = shownText();
  if (richText) return parseRichText(s, base);
  if (s.empty()) return {};
  return {TextRun{s, base}};
}

std::string Text::displayText() const {
  const std::string& s = shownText();
  return richText ? stripRichText(s) : s;
}

const std::string& Text::shownText() const {
  if (!localize || text.empty() || !hasGameObject()) return text;
  const locale::Localisation* l = locale::Localisation::find(world());
  if (!l || l->isSource()) return text;
  // Translates again only when the source text or the localisation's generation changes; otherwise
  // the cached string is returned by reference.
  if (shownGeneration_ != l->generation() || shownSource_ != text) {
    shown_ = l->translate(text);
    shownSource_ = text;
    shownGeneration_ = l->generation();
  }
  return shown_;
}

}  // namespace eng::ui
