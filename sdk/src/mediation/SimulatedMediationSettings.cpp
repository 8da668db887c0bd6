/*
 * Reads the simulated mediation's settings from JSON and writes them back out. Every route in ends
 * in apply(), which treats its input as a patch: members left out keep their value, an unknown
 * name or a wrong type fails the whole patch, and a number out of range is only warned about. The
 * patch is worked into a copy that replaces the settings at the very end, so a failure changes
 * nothing. loadDefault() layers two files this way, the shipped one and then one named by the
 * environment.
 */
#include "sdk/mediation/SimulatedMediationSettings.h"

#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "engine/core/FileText.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace sdk::mediation {

using nlohmann::json;

namespace {

// The most a numeric member may hold; a value outside its range is refused with a warning
// and the member keeps what it had, so one typo does not take the whole file down with it.
struct Range {
  // Both ends are allowed values.
  double lo = 0, hi = 1e6;
};

std::string numberText(const json& v) { return eng::dumpJson(v); }

// Reads one member into `out` when present; a member of the wrong type fails with its path.
template <class T>
eng::Status readMember(const json& obj, const char* name, const std::string& where, T& out, Range range = {}) {
  // An absent member is a success that leaves `out` alone, which is what makes partial patches
  // work.
  auto it = obj.find(name);
  if (it == obj.end()) return {};
  const json& v = *it;
  // `where` carries its own trailing dot, so "faults." and "seed" give "faults.seed"; at the top
  // level it is empty.
  const std::string path = where + name;
  auto outOfRange = [&] {
    eng::Log::warning("Mediation settings: " + path + ": " + numberText(v) + " is out of range (" +
                      eng::dumpJson(json(range.lo)) + " to " + eng::dumpJson(json(range.hi)) + "); keeping " + eng::dumpJson(json(out)));
    // Success on purpose: the caller goes on with the next member, and `out` still holds the value
    // the warning says is kept.
    return eng::Status{};
  };
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return eng::Status::fail(path + ": expected true or false");
    out = v.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return eng::Status::fail(path + ": expected a string");
    out = v.get<std::string>();
  } else if constexpr (std::is_same_v<T, int>) {
    // This tests the type, not the range: 3.0 is stored as a float and fails the patch, while -1
    // is a whole number and goes on to the range check, which only warns.
    if (!v.is_number_integer()) return eng::Status::fail(path + ": expected a whole number >= 0");
    long long n = 0;
    if (!eng::jsonIntegerIn(v, static_cast<long long>(range.lo), static_cast<long long>(range.hi), n))
      return outOfRange();
    // The range is what keeps this cast from losing digits, so a range given for an int member
    // must itself fit in an int.
    out = static_cast<int>(n);
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    // The range is not applied here, so all 64 bits can be used. A negative number fails the patch
    // instead of being warned about, and so does a json value built in code from a signed integer,
    // even a positive one.
    if (!v.is_number_unsigned()) return eng::Status::fail(path + ": expected a whole number >= 0");
    out = v.get<std::uint64_t>();
  } else {
    if (!v.is_number()) return eng::Status::fail(path + ": expected a number >= 0");
    const double d = v.get<double>();
    // Written as a negated test so that a NaN, which compares false with everything, is refused as
    // well.
    if (!(d >= range.lo && d <= range.hi)) return outOfRange();
    out = static_cast<T>(d);
  }
  return {};
}

// Seconds, chances and counts: what a simulated network can be asked to do.
constexpr Range kSeconds{0, 3600};
constexpr Range kChance{0, 1};
constexpr Range kCount{0, 1000000};

eng::Status readError(const json& obj, const char* name, const std::string& where, ErrorCode& out) {
  std::string text;
  // Without this test an absent member would leave `text` empty and still be handed to the parser
  // as if it were a code.
  if (!obj.contains(name)) return {};
  if (auto st = readMember(obj, name, where, text); !st) return st;
  if (!parseErrorCode(text, out)) return eng::Status::fail(where + name + ": unknown error code '" + text + "'");
  return {};
}

// Runs before any member is read, so a misspelt name is an error and not a setting silently
// ignored. Each caller's list must agree with the reads that follow it: a name missing from the
// list is refused although it is read, and one listed but not read is accepted without effect.
eng::Status onlyKnown(const json& obj, const std::string& where, std::initializer_list<const char*> names) {
  if (!obj.is_object()) return eng::Status::fail((where.empty() ? std::string("settings") : where) + ": expected an object");
  for (auto& [k, v] : obj.items()) {
    bool known = false;
    for (const char* n : names) known = known || k == n;
    if (!known) return eng::Status::fail(where + k + ": unknown member");
  }
  return {};
}

// Writes into `b` member by member, so a failure halfway leaves the earlier ones changed. That is
// acceptable because apply() passes a format of its working copy, which it drops on failure.
eng::Status applyFormat(const json& j, const std::string& where, FormatBehaviour& b) {
  if (auto st = onlyKnown(j, where,
                          {"fill", "loadLatency", "loadError", "failNextLoads", "viewer", "adDuration", "closeAfter",
                           "displayError", "clicks", "revenue", "refreshSeconds"});
      !st)
    return st;
  if (auto st = readMember(j, "fill", where, b.fill); !st) return st;
  if (auto st = readMember(j, "loadLatency", where, b.loadLatency, kSeconds); !st) return st;
  if (auto st = readError(j, "loadError", where, b.loadError); !st) return st;
  if (auto st = readMember(j, "failNextLoads", where, b.failNextLoads, kCount); !st) return st;
  if (j.contains("viewer")) {
    std::string text;
    if (auto st = readMember(j, "viewer", where, text); !st) return st;
    if (!parseViewerAction(text, b.viewer)) return eng::Status::fail(where + "viewer: unknown viewer action '" + text + "'");
  }
  if (auto st = readMember(j, "adDuration", where, b.adDuration, kSeconds); !st) return st;
  if (auto st = readMember(j, "closeAfter", where, b.closeAfter, kSeconds); !st) return st;
  if (auto st = readError(j, "displayError", where, b.displayError); !st) return st;
  if (auto st = readMember(j, "clicks", where, b.clicks); !st) return st;
  if (auto st = readMember(j, "revenue", where, b.revenue, {0, 1000}); !st) return st;
  if (auto st = readMember(j, "refreshSeconds", where, b.refreshSeconds, kSeconds); !st) return st;
  return {};
}

// Uses the member names applyFormat() accepts, with the enums as text because that is how they are
// read; a new member belongs in both functions and in the list of known names.
json formatJson(const FormatBehaviour& b) {
  return {{"fill", b.fill},
          {"loadLatency", b.loadLatency},
          {"loadError", toString(b.loadError)},
          {"failNextLoads", b.failNextLoads},
          {"viewer", toString(b.viewer)},
          {"adDuration", b.adDuration},
          {"closeAfter", b.closeAfter},
          {"displayError", toString(b.displayError)},
          {"clicks", b.clicks},
          {"revenue", b.revenue},
          {"refreshSeconds", b.refreshSeconds}};
}

}  // namespace

const char* toString(ViewerAction action) {
  switch (action) {
    case ViewerAction::WatchToEnd: return "watch";
    case ViewerAction::CloseEarly: return "close_early";
    case ViewerAction::DisplayFails: return "display_fails";
  }
  return "?";
}

// Compares with toString()'s names so the spellings exist in one place; a new action must be added
// to this list too, or it can be written but not read. `out` is untouched when nothing matches.
bool parseViewerAction(std::string_view text, ViewerAction& out) {
  for (ViewerAction a : {ViewerAction::WatchToEnd, ViewerAction::CloseEarly, ViewerAction::DisplayFails})
    if (text == toString(a)) {
      out = a;
      return true;
    }
  return false;
}

eng::Status SimulatedMediationSettings::apply(const json& patch) {
  // All reads go into this copy. A patch with a valid sdkKey and a dropChance of "high" fails and
  // leaves the old key in force, whereas a dropChance of 1.5 is warned about, keeps its old value,
  // and lets the new key through.
  SimulatedMediationSettings next = *this;
  if (auto st = onlyKnown(patch, "",
                          {"sdkKey", "initSucceeds", "initLatency", "networkName", "density", "bannerHeight",
                           "deliverOnWorkerThread", "faults", "formats"});
      !st)
    return st;
  if (auto st = readMember(patch, "sdkKey", "", next.sdkKey); !st) return st;
  if (auto st = readMember(patch, "initSucceeds", "", next.initSucceeds); !st) return st;
  if (auto st = readMember(patch, "initLatency", "", next.initLatency, kSeconds); !st) return st;
  if (auto st = readMember(patch, "networkName", "", next.networkName); !st) return st;
  if (auto st = readMember(patch, "density", "", next.density, {0, 8}); !st) return st;
  if (auto st = readMember(patch, "bannerHeight", "", next.bannerHeight, {0, 1000}); !st) return st;
  if (auto st = readMember(patch, "deliverOnWorkerThread", "", next.deliverOnWorkerThread); !st) return st;
  if (auto it = patch.find("faults"); it != patch.end()) {
    const std::string where = "faults.";
    if (auto st = onlyKnown(*it, where, {"seed", "dropChance", "duplicateChance", "maxDelay"}); !st) return st;
    if (auto st = readMember(*it, "seed", where, next.faults.seed); !st) return st;
    if (auto st = readMember(*it, "dropChance", where, next.faults.dropChance, kChance); !st) return st;
    if (auto st = readMember(*it, "duplicateChance", where, next.faults.duplicateChance, kChance); !st) return st;
    if (auto st = readMember(*it, "maxDelay", where, next.faults.maxDelay, kSeconds); !st) return st;
  }
  if (auto it = patch.find("formats"); it != patch.end()) {
    // Needed before the loop, since iterating an array would yield its indexes as if they were
    // format names.
    if (!it->is_object()) return eng::Status::fail("formats: expected an object");
    for (auto& [name, value] : it->items()) {
      AdFormat f;
      if (!parseAdFormat(name, f)) return eng::Status::fail("formats." + name + ": unknown ad format");
      if (auto st = applyFormat(value, "formats." + name + ".", next.format(f)); !st) return st;
    }
  }
  *this = std::move(next);
  return {};
}

// Members the JSON leaves out have the defaults of a newly made settings object.
eng::Result<SimulatedMediationSettings> SimulatedMediationSettings::fromJson(const json& j) {
  SimulatedMediationSettings s;
  if (auto st = s.apply(j); !st) return st;
  return s;
}

eng::Result<SimulatedMediationSettings> SimulatedMediationSettings::loadFile(const std::string& path) {
  SimulatedMediationSettings s;
  if (auto st = s.mergeFile(path); !st) return st;
  return s;
}

eng::Status SimulatedMediationSettings::mergeFile(const std::string& path) {
  auto text = eng::readFileText(path);
  if (!text) return text.status();
  auto parsed = eng::parseJsonText(text.value(), path, {64});
  if (!parsed) return parsed.status();
  const json& j = parsed.value();
  if (!j.is_object()) return eng::Status::fail(path + ": expected an object");
  // The inner message names the member; the path is added here so that, with two files layered,
  // the log tells which one is wrong.
  if (auto st = apply(j); !st) return eng::Status::fail(path + ": " + st.error());
  return {};
}

std::string SimulatedMediationSettings::defaultFile() { return TIPTOE_SDK_DATA_DIR "/mediation.json"; }

// A shipped file that cannot be loaded is an error, not a reason to run on built-in defaults. An
// unset or empty variable means no second file, but a named one that fails to load fails the whole
// call. Where both files set a member, the second wins: fill true, then false, ends as false.
eng::Result<SimulatedMediationSettings> SimulatedMediationSettings::loadDefault() {
  auto shipped = loadFile(defaultFile());
  if (!shipped) return shipped;
  SimulatedMediationSettings s = std::move(shipped.value());
  if (const char* env = std::getenv("TIPTOE_MEDIATION_SETTINGS"); env && *env)
    if (auto st = s.mergeFile(env); !st) return st;
  return s;
}

// The sdkKey is left out, so applying the result to other settings keeps their key, and fromJson()
// on it yields the default one.
json SimulatedMediationSettings::toJson() const {
  json formatsJson = json::object();
  // Relies on the formats being numbered from 0 without gaps up to kAdFormatCount, as the same
  // number serves as enum value and array index.
  for (int i = 0; i < kAdFormatCount; ++i)
    formatsJson[toString(static_cast<AdFormat>(i))] = formatJson(formats[static_cast<std::size_t>(i)]);
  return {{"initSucceeds", initSucceeds},
          {"initLatency", initLatency},
          {"networkName", networkName},
          {"density", density},
          {"bannerHeight", bannerHeight},
          {"deliverOnWorkerThread", deliverOnWorkerThread},
          {"faults",
           {{"seed", faults.seed},
            {"dropChance", faults.dropChance},
            {"duplicateChance", faults.duplicateChance},
            {"maxDelay", faults.maxDelay}}},
          {"formats", formatsJson}};
}

}  // namespace sdk::mediation
