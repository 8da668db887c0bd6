// AdPlacements: the catalogue of every ad placement name the game passes, by format, with the
// remote flag (or interval) that switches each interstitial placement. It is data
// (ads/data/placements.json), read by the controller to flag unknown placements and by the
// tests. A data file that breaks the format (unknown member, empty or repeated name, a flag
// that is not a remote bool, an interval that is not a remote int) is rejected at load.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "sdk/mediation/MediationTypes.h"

namespace ads {

struct Placement {
  std::string name;
  sdk::mediation::AdFormat format = sdk::mediation::AdFormat::Interstitial;
  std::string flag;      // QuarnRemoteConfig bool the caller tests first; empty: none
  std::string interval;  // QuarnRemoteConfig int (seconds) that paces it; empty: none
  std::string where;     // the screen or event that asks for it
  std::string reward;    // rewarded: what the reward does
};

class AdPlacements {
 public:
  static eng::Result<AdPlacements> fromJson(const nlohmann::json& j, const std::string& file = "placements");
  static eng::Result<AdPlacements> loadFile(const std::string& path);
  static std::string defaultFile();
  // The shipped catalogue, read once; empty (with a warning) when the file cannot be read.
  static const AdPlacements& shipped();

  const std::vector<Placement>& all() const { return placements_; }
  bool empty() const { return placements_.empty(); }
  const Placement* find(std::string_view name, sdk::mediation::AdFormat format) const;
  bool contains(std::string_view name, sdk::mediation::AdFormat format) const { return find(name, format); }
  std::vector<const Placement*> ofFormat(sdk::mediation::AdFormat format) const;

 private:
  std::vector<Placement> placements_;
};

}  // namespace ads
