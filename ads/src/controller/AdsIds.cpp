/*
 * Keeps one process-wide set of ad ids and keys, read from a JSON file and checked before it is
 * taken over. ensureLoaded starts the path: loadFile parses the text, fromJson fills a fresh set,
 * validate checks the forms and set() replaces the current values. A file that fails on the way
 * leaves the values in use untouched. The loaded flag stops ensureLoaded from reading again, after
 * a success as well as after a failure, until clear() resets it.
 */
#include "ads/controller/AdsIds.h"

#include <cctype>
#include <cstdlib>

#include "ads/core/DataDirectory.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace {

// A function-local static is built on first use, so the values can also be used while other files'
// globals are being initialized.
AdsIds::Values& current() {
  static AdsIds::Values v;
  return v;
}
bool& loaded() {
  static bool l = false;
  return l;
}

bool allOf(const std::string& s, int (*pred)(int)) {
  // Read as unsigned char because the cctype functions are undefined for negative values, which a
  // plain char can hold for non-ASCII bytes. An empty string passes, so callers check the length
  // themselves.
  for (unsigned char c : s)
    if (!pred(c)) return false;
  return true;
}
int keyChar(int c) { return std::isalnum(c) || c == '_'; }
int lowerHex(int c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); }
int upperOrDigit(int c) { return std::isdigit(c) || std::isupper(c); }
int digit(int c) { return std::isdigit(c); }

bool unitIdForm(const std::string& s) { return s.size() == 16 && allOf(s, lowerHex); }

// The length is 11 for the prefix, 16 digits, a slash and 10 digits, 38 in all, which puts the
// slash at index 27. The size test comes first and keeps s[27] and both substr calls in range.
bool admobForm(const std::string& s) {
  static const std::string prefix = "ca-app-pub-";
  if (s.size() != 38 || s.compare(0, prefix.size(), prefix) != 0 || s[27] != '/') return false;
  return allOf(s.substr(11, 16), digit) && allOf(s.substr(28), digit);
}

}  // namespace

// Empty values pass, since an empty id is a legal way to switch something off. The message names
// the member and the expected form but not the value, so a rejected key is not repeated in the
// log.
eng::Status AdsIds::validate(const Values& v) {
  auto check = [](const std::string& value, bool ok, const char* member, const char* form) {
    return value.empty() || ok ? eng::Status::ok()
                               : eng::Status::fail(std::string(member) + ": expected " + form);
  };
  // The checks all run while the list is built; the first failure in list order is the one
  // returned.
  for (eng::Status st : {
           check(v.sdkKey, v.sdkKey.size() == 86 && allOf(v.sdkKey, keyChar), "SDKKey",
                 "86 letters, digits and underscores"),
           check(v.interstitial, unitIdForm(v.interstitial), "InterstitialAdUnitId", "16 lower-case hex digits"),
           check(v.rewarded, unitIdForm(v.rewarded), "RewardedAdUnitId", "16 lower-case hex digits"),
           check(v.banner, unitIdForm(v.banner), "BannerAdUnitId", "16 lower-case hex digits"),
           check(v.mrec, unitIdForm(v.mrec), "MRECBannerAdUnitId", "16 lower-case hex digits"),
           check(v.appOpen, unitIdForm(v.appOpen), "AppOpenAdUnitId_MAX", "16 lower-case hex digits"),
           check(v.tenjinKey, v.tenjinKey.size() == 32 && allOf(v.tenjinKey, upperOrDigit), "TenjinKey",
                 "32 upper-case letters and digits"),
           check(v.admobBanner, admobForm(v.admobBanner), "AdmobBannerKey",
                 "ca-app-pub-<16 digits>/<10 digits>"),
       })
    if (!st) return st;
  return {};
}

// Replaces the whole set instead of merging: a member absent from the JSON ends up empty, even if
// it had a value before.
eng::Status AdsIds::fromJson(const nlohmann::json& j) {
  if (!j.is_object()) return eng::Status::fail("ad ids: expected an object");
  Values v;
  const std::pair<const char*, std::string*> members[] = {
      {"SDKKey", &v.sdkKey},
      {"InterstitialAdUnitId", &v.interstitial},
      {"RewardedAdUnitId", &v.rewarded},
      {"BannerAdUnitId", &v.banner},
      {"MRECBannerAdUnitId", &v.mrec},
      {"AppOpenAdUnitId_MAX", &v.appOpen},
      {"TenjinKey", &v.tenjinKey},
      {"AdmobBannerKey", &v.admobBanner},
  };
  for (auto& [k, value] : j.items()) {
    bool known = false;
    for (auto& [name, field] : members) {
      if (k != name) continue;
      if (!value.is_string()) return eng::Status::fail(std::string(name) + ": expected a string");
      *field = value.get<std::string>();
      known = true;
    }
    // Unknown names are refused, so a misspelt member gives an error and not an id that is
    // silently empty.
    if (!known) return eng::Status::fail(k + ": unknown member");
  }
  if (auto st = validate(v); !st) return st;
  set(v);
  return {};
}

eng::Status AdsIds::loadFile(const std::string& path) {
  auto text = eng::readFileText(path);
  if (!text) return text.status();
  // The last argument turns exceptions off; malformed text gives a discarded value instead.
  const nlohmann::json parsed = nlohmann::json::parse(text.value(), nullptr, false);
  if (parsed.is_discarded()) return eng::Status::fail(path + ": malformed JSON");
  if (auto st = fromJson(parsed); !st) return eng::Status::fail(path + ": " + st.error());
  // An empty id switches its format off, which a file may mean; say so, once each, so that a
  // file of blanks is not a silent end to every ad.
  const Values& v = current();
  const std::pair<const char*, const std::string*> ids[] = {
      {"SDKKey", &v.sdkKey},           {"InterstitialAdUnitId", &v.interstitial}, {"RewardedAdUnitId", &v.rewarded},
      {"BannerAdUnitId", &v.banner},   {"MRECBannerAdUnitId", &v.mrec},           {"AppOpenAdUnitId_MAX", &v.appOpen},
      {"TenjinKey", &v.tenjinKey},     {"AdmobBannerKey", &v.admobBanner}};
  for (auto& [name, value] : ids)
    if (value->empty()) eng::Log::warning("Ad ids: " + std::string(name) + " is empty in " + path + "; what it serves stays off");
  return {};
}

std::string AdsIds::defaultFile() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("TIPTOE_ADS_IDS"); env && *env) return env;
  return ads::dataDirectory() + "/ads_ids.json";
}

// Values given through set() beforehand also count as loaded, and then the file is not read.
void AdsIds::ensureLoaded() {
  if (loaded()) return;
  if (auto st = loadFile(defaultFile()); !st) {
    eng::Log::error("Ad ids not loaded (" + st.error() + "); every ad format stays off");
    loaded() = true;  // one attempt per run
  }
}

const AdsIds::Values& AdsIds::values() { return current(); }

void AdsIds::set(const Values& v) {
  current() = v;
  loaded() = true;
}

void AdsIds::clear() {
  current() = {};
  loaded() = false;
}
