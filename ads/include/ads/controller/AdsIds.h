// AdsIds: the identifiers of the product's ad accounts: the mediation SDK key, one unit id
// per mediation format, the attribution key and the direct ad SDK's banner unit. They are
// settings, read from a JSON file whose members are named after the operations below:
// $TIPTOE_ADS_IDS (the product's own file, kept out of the source tree) or the shipped
// ads/data/ads_ids.json with test values. An empty id switches its format off; nothing is
// built in. Keys are never logged: load errors name the member, not the value.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

class AdsIds {
 public:
  struct Values {
    std::string sdkKey;          // 86 letters, digits and underscores
    std::string interstitial;    // 16 lower-case hexadecimal digits, like the four below
    std::string rewarded;
    std::string banner;
    std::string mrec;
    std::string appOpen;
    std::string tenjinKey;       // 32 upper-case letters and digits
    std::string admobBanner;     // "ca-app-pub-" + 16 digits + "/" + 10 digits
  };

  static std::string SDKKey() { return values().sdkKey; }
  static std::string InterstitialAdUnitId() { return values().interstitial; }
  static std::string RewardedAdUnitId() { return values().rewarded; }
  static std::string BannerAdUnitId() { return values().banner; }
  static std::string MRECBannerAdUnitId() { return values().mrec; }
  static std::string AppOpenAdUnitId_MAX() { return values().appOpen; }
  static std::string TenjinKey() { return values().tenjinKey; }
  static std::string AdmobBannerKey() { return values().admobBanner; }

  // Reads and checks a file or JSON document; on an error the ids in force stay unchanged.
  static eng::Status loadFile(const std::string& path);
  static eng::Status fromJson(const nlohmann::json& j);
  // $TIPTOE_ADS_IDS when set, else the shipped test file.
  static std::string defaultFile();
  // Loads defaultFile() unless ids were loaded or set already; logs an error on failure.
  static void ensureLoaded();
  // Every id present has its form; empty ones are allowed.
  static eng::Status validate(const Values& v);

  static const Values& values();
  static void set(const Values& v);
  // No ids at all (every format off); the next ensureLoaded() reads the file again.
  static void clear();
};
