// TypedText: a rich-text string revealed a little at a time, for the typed-text tween and
// for UI code that wants the same cut. Lengths count UTF-16 units, as text widgets do.
//
// Tags (`<color=red>`, `</b>`, any `<...>` with no '<' inside) are never typed out: they take
// no length, and each visible prefix keeps every tag before its cut whole, so it is always a
// valid rich-text prefix. A character shows only once all of its units fit, so a UTF-8
// sequence (or a UTF-16 surrogate pair) is never split. Malformed UTF-8 bytes count as one
// unit each. A '<' that opens no tag is an ordinary character.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TypedText {
 public:
  explicit TypedText(std::string text = {});

  const std::string& text() const { return text_; }
  // Visible length in UTF-16 units (tags excluded).
  int length() const { return static_cast<int>(unitsBefore_.back()); }
  // Bytes of text() shown when `units` units are visible (clamped to [0, length()]).
  std::size_t cut(int units) const;
  // The shown prefix for `units` visible units.
  std::string_view visible(int units) const { return std::string_view(text_).substr(0, cut(units)); }

 private:
  std::string text_;
  // charStart_[i]: byte where visible character i begins (the tags before it included);
  // the entry past the last character is the whole text.
  std::vector<std::uint32_t> charStart_;
  // unitsBefore_[i]: UTF-16 units of characters 0..i-1.
  std::vector<std::uint32_t> unitsBefore_;
};

}  // namespace eng
