// PluralRules: which plural form of a catalogue entry a count takes in one language, from
// ICU's CLDR rules. Forms are numbered in CLDR's order (zero, one, two, few, many, other),
// keeping only the categories whole counts from 0 to 1000 reach, which is the order and the
// count gettext's own Plural-Forms use for the shipped languages (Russian: one, few, many).
// Where ICU is not built (the browser), a catalogue's Plural-Forms header stands in.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng::locale {

class PluralRules {
 public:
  // An unknown language gets the rules of the root locale (one form: "other").
  explicit PluralRules(const std::string& language);
  // The rules a gettext Plural-Forms header gives, such as
  // "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : ...);" (C's operators on a count n).
  // Fails with why when the header does not parse or nplurals is not 1 to 6.
  static bool fromHeader(std::string_view pluralForms, PluralRules& out, std::string& why);

  // How many msgstr[n] forms an entry of this language must have.
  int formCount() const { return static_cast<int>(categories_.size()); }
  // The form a count takes (counts past the sampled range that land in a category whole
  // numbers never reach below 1000, such as French "many" at a million, take "other").
  int formFor(long long count) const;

 private:
  PluralRules() = default;
  struct Rules;  // ICU's rules or a header's expression, shared by copies
  std::shared_ptr<const Rules> rules_;
  std::vector<std::string> categories_;
};

}  // namespace eng::locale
