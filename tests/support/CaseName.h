// Readable names for parameterised test cases: GoogleTest names a case by its index, or by
// a dump of its bytes when it has no printer. A generator built from these names each case
// in words, as ctest lists it ("Shortcut/Cases/UnderAPanel").
#pragma once
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace test {

// "under a panel" -> "UnderAPanel": words joined in upper camel case, other characters
// dropped, cut at 60 characters; "Case" when nothing is left.
inline std::string caseName(std::string_view words) {
  std::string out;
  bool upper = true;
  for (char ch : words) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c)) {
      out += upper ? static_cast<char>(std::toupper(c)) : ch;
      upper = false;
    } else {
      upper = true;
    }
    if (out.size() >= 60) break;
  }
  return out.empty() ? "Case" : out;
}

// A name generator for cases that carry their description in a `what` member.
struct NameFromWhat {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& info) const {
    return caseName(info.param.what);
  }
};

}  // namespace test
