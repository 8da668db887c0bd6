/*
 * Checks how a number is written before the C library converts it, because strtod and strtoull
 * also take leading spaces, and between them "nan", hex and minus signs on whole numbers. The
 * output is written only on success, so a refused value leaves the caller's own in place.
 */
#include "NumberFlags.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace tiptoe {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// [+-]digits[.digits][(e|E)[+-]digits], with at least one digit before the exponent.
bool decimalShape(std::string_view s) {
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    for (; i < s.size() && isDigit(s[i]); ++i) ++digits;
  }
  // Digits on either side of the point will do: "5." and ".5" pass, "." and "+" do not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == s.size();
}

}  // namespace

bool readDecimal(std::string_view text, double lo, double hi, double& out) {
  if (!decimalShape(text)) return false;
  const std::string s(text);
  errno = 0;
  const double v = std::strtod(s.c_str(), nullptr);
  // ERANGE alone is not refused, since it can also mark a value too close to zero; "1e999"
  // overflows to infinity and is.
  if (errno == ERANGE && std::isinf(v)) return false;
  if (!std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool readWhole(std::string_view text, std::uint64_t lo, std::uint64_t hi, std::uint64_t& out) {
  // The largest 64-bit value has 20 digits; a larger number of that length is caught by ERANGE
  // below.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (!isDigit(c)) return false;
  const std::string s(text);
  errno = 0;
  const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string badValue(std::string_view flag, std::string_view want, std::string_view got) {
  return std::string(flag) + " expects " + std::string(want) + ", got '" + std::string(got) + "'";
}

}  // namespace tiptoe
