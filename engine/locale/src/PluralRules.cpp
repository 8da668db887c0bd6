#include "engine/locale/PluralRules.h"

#include <algorithm>
#include <array>
#include <memory>

#ifndef __EMSCRIPTEN__
#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>
#endif

namespace eng::locale {

namespace {

constexpr std::array<const char*, 6> kOrder = {"zero", "one", "two", "few", "many", "other"};
// Whole counts up to this settle which categories an entry must spell out.
constexpr int kSampled = 1000;

#ifdef __EMSCRIPTEN__
// The browser build has no ICU: every language takes the one form "other".
struct NoRules {};
std::unique_ptr<NoRules> rulesFor(const std::string&) { return nullptr; }
std::string select(const NoRules*, long long) { return "other"; }
#else
std::unique_ptr<icu::PluralRules> rulesFor(const std::string& language) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::PluralRules> rules(
      icu::PluralRules::forLocale(icu::Locale::createCanonical(language.c_str()), status));
  if (U_FAILURE(status)) rules.reset();
  return rules;
}

std::string select(const icu::PluralRules* rules, long long count) {
  if (!rules) return "other";
  std::string out;
  rules->select(static_cast<double>(count)).toUTF8String(out);
  return out;
}
#endif

}  // namespace

struct PluralRules::Rules {
  decltype(rulesFor(std::string())) icu;
};

PluralRules::PluralRules(const std::string& language) {
  auto rules = std::make_shared<Rules>();
  rules->icu = rulesFor(language);
  rules_ = rules;
  std::vector<std::string> seen;
  for (int n = 0; n <= kSampled; ++n) {
    std::string c = select(rules_->icu.get(), n);
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(std::move(c));
  }
  for (const char* c : kOrder)
    if (std::find(seen.begin(), seen.end(), c) != seen.end()) categories_.emplace_back(c);
  if (categories_.empty()) categories_.emplace_back("other");
}

int PluralRules::formFor(long long count) const {
  const std::string c = select(rules_->icu.get(), count < 0 ? -count : count);
  auto it = std::find(categories_.begin(), categories_.end(), c);
  if (it == categories_.end()) it = std::find(categories_.begin(), categories_.end(), "other");
  if (it == categories_.end()) return formCount() - 1;
  return static_cast<int>(it - categories_.begin());
}

}  // namespace eng::locale
