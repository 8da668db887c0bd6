/*
 * Reads the catalogue of ad placements from JSON and answers lookups by name and format. loadFile
 * parses the text, and fromJson turns an object of format names, each with an array of entries,
 * into one flat list, refusing the whole file at the first mistake. Flags and intervals are names
 * of remote settings, checked against QuarnRemoteConfig while loading, so a wrong name shows up
 * then and not when the setting is needed. shipped() loads the default file once, on first use.
 */
#include "ads/core/AdPlacements.h"

#include <variant>

#include "ads/core/DataDirectory.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace ads {

using nlohmann::json;
using sdk::mediation::AdFormat;

namespace {

// An absent member gives an empty string, which the caller treats as not given. A JSON null is
// present but not a string, so it fails.
eng::Result<std::string> stringMember(const json& e, const char* name, const std::string& where) {
  auto it = e.find(name);
  if (it == e.end()) return std::string();
  if (!it->is_string()) return eng::Result<std::string>::fail(where + "." + name + ": expected a string");
  return it->get<std::string>();
}

}  // namespace

eng::Result<AdPlacements> AdPlacements::fromJson(const json& j, const std::string& file) {
  using R = eng::Result<AdPlacements>;
  if (!j.is_object()) return R::fail(file + ": expected an object of formats");
  AdPlacements out;
  for (auto& [formatName, list] : j.items()) {
    AdFormat format;
    const std::string at = file + ": " + formatName;
    if (!sdk::mediation::parseAdFormat(formatName, format)) return R::fail(at + ": unknown ad format");
    if (!list.is_array()) return R::fail(at + ": expected an array of placements");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      // Entries are numbered from 0 in messages, so the third one of a format is shown as [2].
      const std::string where = at + "[" + std::to_string(i) + "]";
      if (!e.is_object()) return R::fail(where + ": expected an object");
      // Refused by name, because a misspelt optional member would otherwise look the same as an
      // absent one.
      for (auto& [k, v] : e.items())
        if (k != "name" && k != "flag" && k != "interval" && k != "where" && k != "reward")
          return R::fail(where + "." + k + ": unknown member");
      Placement p;
      p.format = format;
      for (auto [member, field] : {std::pair{"name", &p.name}, std::pair{"flag", &p.flag},
                                   std::pair{"interval", &p.interval}, std::pair{"where", &p.where},
                                   std::pair{"reward", &p.reward}}) {
        auto s = stringMember(e, member, where);
        if (!s) return s.status();
        *field = std::move(s.value());
      }
      if (p.name.empty()) return R::fail(where + ".name: a placement needs a name");
      // Looks only at entries added so far, which is enough because each is added after its own
      // check. The same name may appear under another format.
      if (out.find(p.name, format)) return R::fail(where + ".name: '" + p.name + "' is listed twice");
      if (!p.flag.empty()) {
        const auto* entry = QuarnRemoteConfig::find(p.flag);
        // The name must exist and also have the right type: an int setting given as a flag is
        // refused here.
        if (!entry || !std::holds_alternative<bool*>(entry->field))
          return R::fail(where + ".flag: '" + p.flag + "' is not a remote bool");
      }
      if (!p.interval.empty()) {
        const auto* entry = QuarnRemoteConfig::find(p.interval);
        if (!entry || !std::holds_alternative<int*>(entry->field))
          return R::fail(where + ".interval: '" + p.interval + "' is not a remote int");
      }
      out.placements_.push_back(std::move(p));
    }
  }
  return out;
}

eng::Result<AdPlacements> AdPlacements::loadFile(const std::string& path) {
  auto text = eng::readFileText(path);
  if (!text) return text.status();
  const nlohmann::json parsed = nlohmann::json::parse(text.value(), nullptr, false);
  if (parsed.is_discarded()) return eng::Result<AdPlacements>::fail(path + ": malformed JSON");
  return fromJson(parsed, path);
}

std::string AdPlacements::defaultFile() { return dataDirectory() + "/placements.json"; }

const AdPlacements& AdPlacements::shipped() {
  // Runs once. After a failure the empty catalogue stays for the rest of the run, and lookups then
  // find nothing.
  static const AdPlacements catalogue = [] {
    auto loaded = loadFile(defaultFile());
    if (loaded) return std::move(loaded.value());
    eng::Log::warning("Ad placement catalogue not loaded: " + loaded.error());
    return AdPlacements{};
  }();
  return catalogue;
}

// The pointer refers to an element of this catalogue and is valid only as long as the catalogue
// is; those from shipped() last until the program ends.
const Placement* AdPlacements::find(std::string_view name, AdFormat format) const {
  for (const Placement& p : placements_)
    if (p.format == format && p.name == name) return &p;
  return nullptr;
}

// Keeps the order of the entries in the file's array. The pointers have the same lifetime as those
// from find().
std::vector<const Placement*> AdPlacements::ofFormat(AdFormat format) const {
  std::vector<const Placement*> out;
  for (const Placement& p : placements_)
    if (p.format == format) out.push_back(&p);
  return out;
}

}  // namespace ads
