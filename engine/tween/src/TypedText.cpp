#include "engine/tween/TypedText.h"

#include <algorithm>

namespace eng {
namespace {

// Bytes of the tag opening at `i` ('<' up to the first '>', at least one byte inside and no
// '<' in between), or 0 when no tag opens there.
std::size_t tagLength(const std::string& s, std::size_t i) {
  if (s[i] != '<') return 0;
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] == '<') return 0;
    if (s[j] == '>') return j > i + 1 ? j - i + 1 : 0;
  }
  return 0;
}

// Byte length and UTF-16 units of the UTF-8 character at `i`; a malformed byte is one of each.
void utf8Char(const std::string& s, std::size_t i, std::size_t& bytes, std::uint32_t& units) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4) n = 4;
  else if (lead >= 0xE0) n = lead <= 0xEF ? 3 : 1;
  else if (lead >= 0xC2) n = 2;
  if (n > 1) {
    if (i + n > s.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
  }
  bytes = n;
  units = n == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
}

}  // namespace

TypedText::TypedText(std::string text) : text_(std::move(text)) {
  unitsBefore_.push_back(0);
  std::size_t i = 0;
  while (i < text_.size()) {
    if (std::size_t tag = tagLength(text_, i)) {
      i += tag;
      continue;
    }
    std::size_t bytes = 1;
    std::uint32_t units = 1;
    utf8Char(text_, i, bytes, units);
    charStart_.push_back(static_cast<std::uint32_t>(i));
    unitsBefore_.push_back(unitsBefore_.back() + units);
    i += bytes;
  }
  charStart_.push_back(static_cast<std::uint32_t>(text_.size()));
}

std::size_t TypedText::cut(int units) const {
  if (units <= 0) return charStart_.front();
  // Characters whose every unit fits: the last i with unitsBefore_[i] <= units.
  auto it = std::upper_bound(unitsBefore_.begin(), unitsBefore_.end(), static_cast<std::uint32_t>(units));
  const auto shown = static_cast<std::size_t>(it - unitsBefore_.begin()) - 1;
  return charStart_[shown];
}

}  // namespace eng
