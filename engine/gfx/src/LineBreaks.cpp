/*
 * Marks the byte offsets where a UTF-8 line may wrap, using only each pair of neighbouring code
 * points. Spaces and CJK text open a break, then the two punctuation lists can veto it.
 */
#include "engine/gfx/LineBreaks.h"

#include <hb.h>

#include <cstdint>
#include <string>

#include "engine/ui/Utf8.h"

namespace eng::gfx {

namespace {

bool cjk(std::uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool mark(std::uint32_t cp) {
  const hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
  return c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
         c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

constexpr std::u32string_view kNoBreakBefore =
    U"、。，．・：；？！ー）」』】〕〉》〙〗〟’”ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々〻‐゠–〜";
constexpr std::u32string_view kNoBreakAfter = U"（「『【〔〈《〘〖〝‘“";

}  // namespace

void simpleLineBreaks(std::string_view s, std::vector<bool>& out) {
  // out[i] means a break is allowed before byte i; offsets inside a sequence stay false.
  out.assign(s.size() + 1, false);
  std::uint32_t before = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = ui::utf8::sequenceLength(s, i);
    std::uint32_t cp = '?';
    if (n > 0) {
      auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
      // The lead byte's payload comes first, then six bits per continuation byte: E3 81 82 gives
      // 0x3042.
      cp = n == 1 ? byte(0) : n == 2 ? byte(0) & 0x1F : n == 3 ? byte(0) & 0x0F : byte(0) & 0x07;
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(k) & 0x3F);
    }
    if (i > 0) {
      // In a run of spaces only the end of the run allows a break.
      bool may = before == ' ' && cp != ' ';
      if ((cjk(before) || cjk(cp)) && cp != ' ' && !mark(cp)) may = true;
      if (kNoBreakBefore.find(static_cast<char32_t>(cp)) != std::u32string_view::npos) may = false;
      if (kNoBreakAfter.find(static_cast<char32_t>(before)) != std::u32string_view::npos) may = false;
      out[i] = may;
    }
    before = cp;
    // A zero length is read as '?' and skips one byte, so the loop always advances.
    i += n ? n : 1;
  }
  out[s.size()] = true;
}

}  // namespace eng::gfx
