/*
 * Validates and measures UTF-8. sequenceLength returns the byte length of the character at i, or 0
 * at the end or on malformed bytes; the counters step over a malformed byte as one unit, so they
 * still finish on broken text.
 */
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace eng::ui::utf8 {

std::size_t sequenceLength(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t b0 = byte(i);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (b0 < 0x80) return 1;
  if ((b0 & 0xe0) == 0xc0) {
    n = 2;
    cp = b0 & 0x1fu;
  } else if ((b0 & 0xf0) == 0xe0) {
    n = 3;
    cp = b0 & 0x0fu;
  } else if ((b0 & 0xf8) == 0xf0) {
    n = 4;
    cp = b0 & 0x07u;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3fu);
  }
  // The smallest code point each length may encode. The bytes C0 80 decode to 0, below 0x80, so
  // that overlong form is refused, as are surrogates.
  static constexpr std::uint32_t kMinForLength[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinForLength[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return n;
}

int countCodePoints(std::string_view s) {
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    std::size_t n = sequenceLength(s, i);
    i += n ? n : 1;
  }
  return count;
}

int countUtf16(std::string_view s) {
  int count = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = sequenceLength(s, i);
    // Four-byte sequences lie above 0xffff and take a surrogate pair in UTF-16.
    count += n == 4 ? 2 : 1;
    i += n ? n : 1;
  }
  return count;
}

}  // namespace eng::ui::utf8
