// UTF-8 helpers for text fields and labels: counting characters and UTF-16 units, which is
// how character limits are given.
#pragma once
#include <cstddef>
#include <string_view>

namespace eng::ui::utf8 {

// Length in bytes of the valid UTF-8 sequence at s[i], or 0 when it is not one (bad lead
// byte, truncated, overlong, surrogate or beyond U+10FFFF).
std::size_t sequenceLength(std::string_view s, std::size_t i);
// Characters (code points) in valid UTF-8; each invalid byte counts as one.
int countCodePoints(std::string_view s);
// UTF-16 units: 2 for a 4-byte sequence, 1 for any other character or invalid byte.
int countUtf16(std::string_view s);

}  // namespace eng::ui::utf8
