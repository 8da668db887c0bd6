// Device-based ad settings on a posed device: the version pass and the Any fallback, each
// threshold, the verdicts and the all-devices decision, enumeration values by name or
// number, and documents that do not parse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsTypes.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/constants/AdConstants.h"
#include "ads/device/AdsSettings.h"
#include "ads/device/DeviceSettingsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"

namespace {

// Two entries: Android 10 with thresholds 2048 MB / 512 MB / 20 %, and Any with 1024 / 256 /
// 5 %. The four records differ in AdDelay so a test can tell which one is in force.
std::string document(const std::string& firstOs = "\"Android_10\"", const std::string& ramVerdict = "lowEnd") {
  // The chosen verdict goes into the first entry's low-memory settings and nowhere else; a
  // ramVerdict other than "lowEnd" gives the limit-ads verdict.
  const std::string verdict = ramVerdict == "lowEnd" ? R"({"lowEndDevice": true, "limitAds": false})"
                                                     : R"({"lowEndDevice": false, "limitAds": true})";
  // firstOs is pasted in as raw JSON, so the caller supplies the quotes: "\"9\"" becomes a string
  // and "9" a number. Several records leave members out on purpose, and the tests below expect a
  // missing switch to read as off.
  return R"({"platform": "Android", "androidSettings": [
      {"os": )" + firstOs + R"(, "threshold_BatteryLevel": 20, "deviceHardware": {
         "threshold_SystemMemory": 2048, "onLowMemorySettings": )" + verdict + R"(,
         "threshold_GraphicsMemory": 512, "onlowGraphicsMemorySettings": {"lowEndDevice": false, "limitAds": true},
         "onLowBatterySettings": {"lowEndDevice": false, "limitAds": true}}},
      {"os": "Any", "threshold_BatteryLevel": 5, "deviceHardware": {
         "threshold_SystemMemory": 1024, "onLowMemorySettings": {"lowEndDevice": true, "limitAds": false},
         "threshold_GraphicsMemory": 256, "onLowBatterySettings": {"lowEndDevice": false, "limitAds": true}}}],
    "allDevicesSettings": {"AdDelay": 1, "banner": true, "native": true, "interstitialAd": true, "RewardedAd": true},
    "lowEndDeviceSettings": {"AdDelay": 5, "banner": true, "adaptiveBanner": false, "RewardedAd": true},
    "limitadsettings": {"AdDelay": 10, "RewardedAd": true},
    "lowMemorySettings": {"AdDelay": 7}})";
}

// One world with a fake phone, whose readings a test sets before calling check(). The ad constants
// are static, so they are put back to their defaults both before and after a test.
class DeviceCheck : public testing::Test {
 protected:
  DeviceCheck() {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    AdConstants::resetToDefaults();
    eng::Log::setStderr(false);
    eng::Log::setFilter(eng::LogLevel::Info);
    auto service = std::make_unique<eng::FakeDeviceInfo>();
    // The plain pointer is taken before ownership moves to the world; it stays usable because the
    // world, which holds the service, lives as long as the fixture.
    phone = service.get();
    world.addService<eng::DeviceInfo>(std::move(service));
    auto* obj = world.createObject("Ads");
    // The object stays inactive until both components are on it, so that neither comes to life
    // before the other exists.
    obj->setActive(false);
    settings = obj->addComponent<AdsSettings>();
    manager = obj->addComponent<DeviceSettingsManager>();
    obj->setActive(true);
  }
  ~DeviceCheck() override { AdConstants::resetToDefaults(); }

  // The document is replaced and applied in one go. The ad constants and the log are not cleared
  // here, so a test that calls this more than once resets what it compares.
  void check(const std::string& doc) {
    manager->deviceSettingsJson = doc;
    manager->ApplyDeviceSettings();
  }

  eng::World world;
  eng::FakeDeviceInfo* phone = nullptr;
  AdsSettings* settings = nullptr;
  DeviceSettingsManager* manager = nullptr;
  eng::LogCapture log;
};

TEST_F(DeviceCheck, ARecognisedVersionWithLowRamTakesItsVerdictAndSkipsAny) {
  phone->os = "Android OS 10 / API-29";
  // 1536 MB is under the 2048 MB of the Android 10 entry but over the 1024 MB of the Any entry, so
  // a low-end result can come from the first entry alone.
  phone->systemMemory = 1536;
  check(document());
  EXPECT_EQ(log.count("========== Android OS 10 Detected ============="), 1);
  EXPECT_EQ(log.count("========== Android OS 10 Has low Ram than threshold ============="), 1);
  EXPECT_EQ(log.count("========== Applying Low End Settings ============="), 1);
  EXPECT_FALSE(log.contains("========== Any "));
  EXPECT_TRUE(AdConstants::isLowEndDevice);
  EXPECT_FALSE(AdConstants::limitAds);
  EXPECT_EQ(AdConstants::adDelay, 5) << "the low-end record, not the all-devices one";
  // The low-end record does not mention interstitials, and a missing member switches the format
  // off.
  EXPECT_FALSE(AdConstants::showInterstitialAd);
  EXPECT_FALSE(AdConstants::showAdaptiveBannerAd);
  EXPECT_FALSE(manager->appliedAllDevices);
  // An assertion and not an expectation, because the next line reads through the pointer.
  ASSERT_TRUE(manager->currentAndroidDevice);
  EXPECT_EQ(manager->currentAndroidDevice->os, AndroidOS::Android_10);
}

TEST_F(DeviceCheck, AnUnlistedVersionIsTestedOnlyAgainstTheAnyEntries) {
  phone->os = "Android OS 14 / API-34";
  phone->systemMemory = 1536;  // low for Android 10's entry, not for Any's
  check(document());
  EXPECT_FALSE(log.contains("Detected"));
  EXPECT_FALSE(AdConstants::isLowEndDevice);
  EXPECT_TRUE(manager->appliedAllDevices);
  EXPECT_EQ(log.count("applying all settings"), 1);
  EXPECT_EQ(AdConstants::adDelay, 1);
  EXPECT_TRUE(AdConstants::showInterstitialAd);
  EXPECT_FALSE(AdConstants::showStaticAd) << "the all-devices record switches it off";
  EXPECT_TRUE(AdConstants::showAdaptiveBannerAd) << "not copied from the all-devices record";

  // The flags from the first pass are cleared so that the low-end result below belongs to the
  // second one. With 900 MB the phone now falls under the Any entry's 1024 MB.
  AdConstants::resetToDefaults();
  phone->systemMemory = 900;
  check(document());
  EXPECT_EQ(log.count("========== Any Has low Ram than threshold ============="), 1);
  EXPECT_TRUE(AdConstants::isLowEndDevice);
}

// The phone reports its charge as a fraction and the document gives a percentage: 0.20 is 20 % and
// meets the threshold of 20, so an equal value counts as low, while 0.25 is 25 % and passes.
TEST_F(DeviceCheck, TheBatteryThresholdIsAPercentage) {
  phone->os = "Android OS 10";
  struct Case {
    float battery;
    bool low;
  };
  for (const Case c : {Case{0.15f, true}, Case{0.20f, true}, Case{0.25f, false}}) {
    SCOPED_TRACE(c.battery);
    AdConstants::resetToDefaults();
    // The line is counted per case, so lines left from the previous charge have to go first.
    log.clear();
    phone->battery = c.battery;
    check(document());
    EXPECT_EQ(log.count("========== Android OS 10 Has low Battery than threshold ============="), c.low ? 1 : 0);
    EXPECT_EQ(AdConstants::limitAds, c.low);
  }
}

// Zero memory and a charge of -1 stand for readings the device could not give. Taken as plain
// numbers they would fall below the thresholds and mark the phone as low, so they have to be left
// out of the tests.
TEST_F(DeviceCheck, UnknownReadingsAreNotLow) {
  phone->os = "Android OS 10";
  phone->systemMemory = 0;
  phone->graphicsMemory = 0;
  phone->battery = -1;
  check(document());
  EXPECT_FALSE(log.contains("than threshold"));
  EXPECT_TRUE(manager->appliedAllDevices);
}

// Two thresholds of the same entry are met: 1536 is under 2048 and 256 is under 512. Their
// verdicts add up, so the second does not clear the flag set by the first, and the delay of 10
// shows that the limit record was applied over the low-end one with its 5.
TEST_F(DeviceCheck, TwoVerdictsSetBothFlagsAndTheLimitRecordWins) {
  phone->os = "Android OS 10";
  phone->systemMemory = 1536;  // low RAM: low-end
  phone->graphicsMemory = 256;  // low graphics: limit ads
  check(document());
  EXPECT_TRUE(AdConstants::isLowEndDevice);
  EXPECT_TRUE(AdConstants::limitAds);
  EXPECT_EQ(AdConstants::adDelay, 10);
  // The limit record names just a delay and rewarded ads, so the banner goes off although the
  // low-end record would have allowed it.
  EXPECT_FALSE(AdConstants::showBannerAd);
  EXPECT_TRUE(AdConstants::showRewardedAd);
  EXPECT_TRUE(log.contains("Is Low End: True\nIs Limit Ads: True\nIs Low Memory Ads: False\nShow Banner Ads: False"));
}

// With no entries there is no threshold to test and no verdict, so the all-devices record is
// applied. It sets just the delay and the banner, which is why the other formats in the summary
// read False.
TEST_F(DeviceCheck, AnEmptyVersionListRunsOnlyTheDecisionAndTheSummary) {
  check(R"({"platform": "0", "androidSettings": [], "allDevicesSettings": {"AdDelay": 3, "banner": true}})");
  EXPECT_TRUE(manager->appliedAllDevices);
  EXPECT_EQ(AdConstants::adDelay, 3);
  EXPECT_EQ(log.count("<================ Current Ads Settings ================>\nIs Low End: False\nIs Limit Ads: False\n"
                      "Is Low Memory Ads: False\nShow Banner Ads: True\nshow Native Banner Ad: False\n"
                      "Show Static Ad: False\nShow Interstitial Ad: False\nShow Rewarded Ad: False\n"
                      "Show Rewarded Interstitial Ad: False\nShow App Open Ad: False\n"
                      "<================ End ================>"),
            1);
}

TEST_F(DeviceCheck, EnumerationsReadByNameOrNumber) {
  phone->os = "Android OS 10";
  phone->systemMemory = 1536;
  // The same version is given by name, as a number in quotes and as a bare number. At 1536 MB the
  // Any entry would not match, so a low-end result proves that the value 9 was read as Android 10.
  for (const char* os : {"\"Android_10\"", "\"9\"", "9"}) {
    SCOPED_TRACE(os);
    AdConstants::resetToDefaults();
    check(document(os));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
  }
}

TEST_F(DeviceCheck, ADocumentThatDoesNotParseChangesNothing) {
  phone->os = "Android OS 10";
  // 100 MB is under both entries' thresholds, so a document that was applied even in part would
  // show up as a low-end device.
  phone->systemMemory = 100;
  struct Case {
    const char* what;
    std::string doc;
    const char* line;
  };
  // The two bad versions are reported with the path to the member, its index included, and the
  // number 12 is quoted in the message just as a name is.
  const Case cases[] = {
      {"an unknown version", document("\"Android_99\""), "androidSettings[0].os: \"Android_99\" is not a value of AndroidOS"},
      {"a version out of range", document("12"), "androidSettings[0].os: \"12\" is not a value of AndroidOS"},
      {"not JSON", "{", "not in the format"},
      {"a member of the wrong type", R"({"androidSettings": {}})", "androidSettings: expected an array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdConstants::resetToDefaults();
    log.clear();
    check(c.doc);
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_EQ(AdConstants::adDelay, 1);
    // This is the telling check: the all-devices record has the same delay of 1 as the defaults,
    // but it would have switched static ads off.
    EXPECT_TRUE(AdConstants::showStaticAd);
  }
}

// Nothing assigns a document in this test, so what gets applied comes from the settings object
// that the fixture placed beside the manager.
TEST_F(DeviceCheck, TheShippedSettingsObjectIsTheDefaultDocument) {
  ASSERT_TRUE(settings->loaded());
  manager->ApplyDeviceSettings();
  EXPECT_FALSE(manager->deviceSettingsJson.empty());
  EXPECT_TRUE(manager->showProperity);
  EXPECT_TRUE(manager->appliedAllDevices) << "a mid-range phone passes every test";
}

// The listed name differs from the phone's in its capital letter, and the phone's name goes on
// with a bracketed part, so the match ignores case and accepts an entry found within the model
// name.
TEST_F(DeviceCheck, TheModelListMarksALowEndDevice) {
  manager->ApplyDeviceSettings();
  phone->model = "vivo 2007 (PD2027)";
  manager->ApplyDeviceModelSettings(R"({"Devices": ["Vivo 2007", "OPPO CPH1853"]})");
  EXPECT_EQ(log.count("========== vivo 2007 (PD2027) Falls in low End Devices ============="), 1);
  EXPECT_TRUE(AdConstants::isLowEndDevice);
}

TEST_F(DeviceCheck, TheAnalyticsManagerAddsTheTwoRecordsAndStoresAFetchedDocument) {
  // The analytics component goes on the manager's own object; the fetched document below must end
  // up in that same manager.
  auto* analysis = manager->gameObject().addComponent<QuarnAnalysisManager>();
  analysis->SetupPluginRemoteData();
  ASSERT_TRUE(analysis->remote_adsSettings);
  ASSERT_TRUE(analysis->remote_LowEndDevices);
  EXPECT_EQ(analysis->remote_Data.size(), 2u);
  // Just the start of the logged document is compared, so the rest of the shipped settings can
  // change without touching this test.
  EXPECT_TRUE(log.contains("Defaul Device Json Settings {\"platform\":0,"));
  EXPECT_EQ(log.count("Defaul Low End Json Settings {\"Devices\":[\"Vivo 2007\",\"OPPO CPH1853\"]}"), 1);
  analysis->remote_adsSettings->DefaultValue_Json = R"({"androidSettings": []})";
  // The callback is invoked by hand in place of a real fetch. It takes the record's current text,
  // so the text is replaced first; the check covers storing the document, not applying it.
  analysis->remote_adsSettings->onFetched->invoke(*analysis->remote_adsSettings);
  EXPECT_EQ(manager->deviceSettingsJson, R"({"androidSettings": []})");
}

}  // namespace
