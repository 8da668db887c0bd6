// The ad ids file ($TIPTOE_ADS_IDS or the shipped one). A refused file leaves the ids in force
// unchanged and says why without quoting a value; an accepted one holds only well-formed ids.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "ads/controller/AdsIds.h"

namespace {

bool same(const AdsIds::Values& a, const AdsIds::Values& b) {
  return a.sdkKey == b.sdkKey && a.interstitial == b.interstitial && a.rewarded == b.rewarded &&
         a.banner == b.banner && a.mrec == b.mrec && a.appOpen == b.appOpen && a.tenjinKey == b.tenjinKey &&
         a.admobBanner == b.admobBanner;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  AdsIds::clear();
  AdsIds::Values before;
  before.sdkKey = std::string(86, 'k');
  AdsIds::set(before);
  const std::string& path = fuzz::scratchFile(fuzz::text(data, size), "ads_ids.json");
  auto st = AdsIds::loadFile(path);
  if (!st) {
    fuzz::expect(!st.error().empty(), "a refused file says why");
    fuzz::expect(same(AdsIds::values(), before), "a refused file changes nothing");
  } else {
    fuzz::expect(static_cast<bool>(AdsIds::validate(AdsIds::values())), "accepted ids are well formed");
  }
  AdsIds::clear();
  return 0;
}
