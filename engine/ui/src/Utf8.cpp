/*
 * Counts code points and UTF-16 units in UTF-8 text, stepping one byte and counting one wherever
 * the sequence length is zero.
 */
#include "engine/ui/Utf8.h"

#include "engine/core/JsonText.h"

namespace eng::ui::utf8 {

std::size_t sequenceLength(std::string_view s, std::size_t i) { return utf8SequenceLength(s, i); }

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
    // Four-byte sequences need a surrogate pair in UTF-16.
    count += n == 4 ? 2 : 1;
    i += n ? n : 1;
  }
  return count;
}

}  // namespace eng::ui::utf8
