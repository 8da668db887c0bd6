// The simulated mediation SDK's settings file, merged over the shipped settings as an
// override ($TIPTOE_MEDIATION_SETTINGS) is. A refused file changes nothing; an accepted one
// writes out to a document that reads back to the same settings.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "sdk/mediation/SimulatedMediationSettings.h"

using sdk::mediation::SimulatedMediationSettings;

namespace {

const SimulatedMediationSettings& shipped() {
  static const SimulatedMediationSettings s = [] {
    auto loaded = SimulatedMediationSettings::loadFile(SimulatedMediationSettings::defaultFile());
    fuzz::expect(static_cast<bool>(loaded), "the shipped settings load");
    return loaded.value();
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  const std::string& path = fuzz::scratchFile(fuzz::text(data, size), "mediation.json");
  SimulatedMediationSettings s = shipped();
  auto st = s.mergeFile(path);
  if (!st) {
    fuzz::expect(!st.error().empty(), "a refused file says why");
    fuzz::expect(s.toJson() == shipped().toJson() && s.sdkKey == shipped().sdkKey, "a refused file changes nothing");
    return 0;
  }
  auto back = SimulatedMediationSettings::fromJson(s.toJson());
  fuzz::expect(static_cast<bool>(back), "the settings read back");
  fuzz::expect(back.value().toJson() == s.toJson(), "the settings round-trip");
  return 0;
}
