/*
 * Answers script queries about ads by reading, and in two cases steering, the simulated SDKs of
 * the current world. Each handler looks its services up afresh and turns a bad argument into a
 * failed result with a message. viewerQuery sets a behaviour per ad format, while rewardedQuery
 * acts on the ad showing now. registerAdsQueries hands all three to the script driver by name,
 * along with the ads library's own queries.
 */
#include "game/ads/AdsQueries.h"

#include <string>
#include <vector>

#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/core/AdRecorder.h"
#include "ads/driver/AdViews.h"
#include "ads/driver/OutcomeQueries.h"
#include "ads/remote/RemoteQueries.h"
#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "game/ads/AdsFunctions.h"
#include "sdk/analytics/EngineAnalytics.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace {

using eng::Json;
namespace analytics = sdk::analytics;
namespace mediation = sdk::mediation;

constexpr std::size_t kDefaultLast = 50;

// The last `last` entries of `items` (all when 0) through `toJson`.
template <class T, class Fn>
Json tail(const std::vector<T>& items, std::size_t last, Fn&& toJson) {
  Json out = Json::array();
  // The sizes are compared before subtracting because both are unsigned and would wrap: 30 items
  // with last 50 start at 0, while 120 items start at 70.
  const std::size_t from = last == 0 || last >= items.size() ? 0 : items.size() - last;
  for (std::size_t i = from; i < items.size(); ++i) out.push_back(toJson(items[i]));
  return out;
}

Json eventJson(const analytics::Event& e) {
  Json params = Json::array();
  for (const auto& p : e.parameters) {
    Json v;
    // A value that is not a string is taken as a double, and std::get throws for anything else, so
    // a further value type needs its own branch here.
    if (const auto* s = std::get_if<std::string>(&p.value)) v = *s;
    else v = std::get<double>(p.value);
    params.push_back({{"name", p.name}, {"value", v}});
  }
  return {{"name", e.name}, {"parameters", params}};
}

eng::Result<Json> adsQuery(const Json& args) {
  eng::World* world = eng::World::current();
  if (!world) return eng::Result<Json>::fail("ads: no world");
  std::size_t last = kDefaultLast;
  if (auto it = args.find("last"); it != args.end()) {
    // Parsed JSON keeps 50 as unsigned, -1 as signed and 50.0 as floating point, so this test
    // turns away the last two.
    if (!it->is_number_unsigned()) return eng::Result<Json>::fail("ads: \"last\" must be a whole number >= 0");
    last = it->get<std::size_t>();
  }
  Json out;
  out["requests"] = tail(AdsFunctions::requests(), last, [](const AdsFunctions::Request& r) {
    return Json{{"kind", r.kind}, {"placement", r.placement}, {"forwarded", r.forwarded}};
  });
  auto* recorder = world->service<ads::AdRecorder>();
  out["controller"] = recorder ? recorder->toJson(last) : Json::array();
  auto* suite = analytics::SimulatedAnalyticsSuite::find(*world);
  auto* engine = analytics::SimulatedEngineAnalytics::find(*world);
  // Used when the suite or the engine analytics is absent, so that the reply still carries those
  // keys, with empty arrays.
  static const std::vector<analytics::Event> none;
  static const std::vector<std::string> noCalls;
  out["analytics"] = tail(suite ? suite->events() : none, last, eventJson);
  out["engine"] = tail(engine ? engine->events() : none, last, eventJson);
  out["analyticsCalls"] = tail(suite ? suite->calls() : noCalls, last, [](const std::string& s) { return Json(s); });
  auto* manager = QuarnAnalysisManager::Instance.get();
  out["sendAnalytics"] = manager && manager->sendAnalytics;
  auto* sdk = mediation::SimulatedMediationSdk::find(*world);
  // A default Json is null, so the key stays in the reply, and the format is asked for only while
  // an ad is up.
  out["fullscreen"] = sdk && sdk->fullscreenOnScreen() ? Json(mediation::toString(sdk->fullscreenFormat())) : Json();
  return out;
}

eng::Result<Json> viewerQuery(const Json& args) {
  eng::World* world = eng::World::current();
  auto* sdk = world ? mediation::SimulatedMediationSdk::find(*world) : nullptr;
  if (!sdk) return eng::Result<Json>::fail("viewer: the world has no simulated mediation SDK");
  auto what = args.find("do");
  if (what == args.end() || !what->is_string()) return eng::Result<Json>::fail("viewer: \"do\" is required");
  // Starts unset: each accepted verb assigns it and the last branch returns, so a new verb must
  // assign it too.
  mediation::ViewerAction action;
  const std::string verb = what->get<std::string>();
  if (verb == "finish") action = mediation::ViewerAction::WatchToEnd;
  else if (verb == "close_early") action = mediation::ViewerAction::CloseEarly;
  else if (verb == "fail") action = mediation::ViewerAction::DisplayFails;
  else return eng::Result<Json>::fail("viewer: \"do\" must be finish, close_early or fail, not '" + verb + "'");

  std::vector<mediation::AdFormat> formats;
  std::string which = "all";
  if (auto it = args.find("format"); it != args.end()) {
    if (!it->is_string()) return eng::Result<Json>::fail("viewer: \"format\" must be a string");
    which = it->get<std::string>();
  }
  if (which == "all") {
    formats = {mediation::AdFormat::Interstitial, mediation::AdFormat::Rewarded, mediation::AdFormat::AppOpen};
  } else {
    mediation::AdFormat f;
    // The order matters, since f holds a format only after parsing succeeds. Names that parse but
    // denote a view are refused with the same message as unknown ones.
    if (!mediation::parseAdFormat(which, f) || mediation::isView(f))
      return eng::Result<Json>::fail("viewer: \"format\" must be interstitial, rewarded, app_open or all, not '" +
                                     which + "'");
    formats = {f};
  }
  Json names = Json::array();
  for (auto f : formats) {
    // Stored under each format separately, so a query naming only "rewarded" leaves the other two
    // as they were.
    sdk->behaviour(f).viewer = action;
    names.push_back(mediation::toString(f));
  }
  return Json{{"viewer", mediation::toString(action)}, {"formats", names}};
}

// The person at the screen acts on the rewarded ad showing now.
eng::Result<Json> rewardedQuery(const Json& args) {
  eng::World* world = eng::World::current();
  auto* sdk = world ? mediation::SimulatedMediationSdk::find(*world) : nullptr;
  if (!sdk) return eng::Result<Json>::fail("rewarded: the world has no simulated mediation SDK");
  auto what = args.find("do");
  if (what == args.end() || !what->is_string()) return eng::Result<Json>::fail("rewarded: \"do\" is required");
  const std::string verb = what->get<std::string>();
  if (verb != "complete" && verb != "decline")
    return eng::Result<Json>::fail("rewarded: \"do\" must be complete or decline, not '" + verb + "'");
  // Checked before the format, which means something only while an ad is up.
  if (!sdk->fullscreenOnScreen()) return eng::Result<Json>::fail("rewarded: no ad on screen");
  if (sdk->fullscreenFormat() != mediation::AdFormat::Rewarded)
    return eng::Result<Json>::fail(std::string("rewarded: the ad on screen is ") +
                                   mediation::toString(sdk->fullscreenFormat()) + ", not rewarded");
  // Read before acting, because ending the ad may change what the SDK reports as its placement.
  const std::string placement = sdk->fullscreenPlacement();
  if (verb == "complete") sdk->viewerWatchesToEnd();
  else sdk->viewerClosesEarly();
  return Json{{"did", verb}, {"placement", placement}};
}

}  // namespace

void registerAdsQueries() {
  eng::ScriptDriver::addQuery("ads", adsQuery, {"last"});
  eng::ScriptDriver::addQuery("viewer", viewerQuery, {"do", "format"});
  eng::ScriptDriver::addQuery("rewarded", rewardedQuery, {"do"});
  ads::registerRemoteQueries();
  ads::registerOutcomeQueries();
  ads::registerAdViewQuery();
}
