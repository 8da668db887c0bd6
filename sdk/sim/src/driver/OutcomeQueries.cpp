/*
 * Lets a driver script steer the simulated surroundings: how ads load, play and call back, whether
 * the app is paused and whether the network is reachable; it can also read the screen's size. Each
 * handler finds the current world, refuses unknown members, checks the values, and then acts on
 * the world or one of its services. The reply is a JSON object, or a failure that starts with the
 * query's name. Arguments are checked before anything is changed, so a refused request has no
 * effect.
 */
#include "ads/driver/OutcomeQueries.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiSystem.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace ads {
namespace {

using eng::Json;
using eng::Result;
namespace mediation = sdk::mediation;

Result<Json> fail(const std::string& query, const std::string& why) { return Result<Json>::fail(query + ": " + why); }

// Every member of `args` is "query" or one of `known`.
Result<Json> onlyKnown(const Json& args, const std::string& query, const std::vector<std::string>& known) {
  for (auto& [key, value] : args.items()) {
    // These three are accepted for every query and otherwise ignored.
    if (key == "query" || key == "label" || key == "comment") continue;
    bool ok = false;
    for (const auto& k : known) ok = ok || key == k;
    if (!ok) return fail(query, "unknown member \"" + key + "\"");
  }
  // The empty object only signals success; callers test the result and drop it.
  return Json::object();
}

// Reads an optional string member that must be one of `allowed`; empty when absent.
Result<Json> pick(const Json& args, const std::string& query, const char* key, const std::vector<std::string>& allowed) {
  auto it = args.find(key);
  // Absent is a success that holds a null Json, so callers can tell three cases apart: a failed
  // result, null, and a string from the list.
  if (it == args.end()) return Json();
  std::string all;
  // Joins the choices for the error text: "fail" and "succeed" become "fail, succeed".
  for (const auto& a : allowed) all += (all.empty() ? "" : ", ") + a;
  if (!it->is_string()) return fail(query, std::string("\"") + key + "\" must be one of " + all);
  const std::string v = it->get<std::string>();
  for (const auto& a : allowed)
    if (v == a) return Json(v);
  return fail(query, std::string("\"") + key + "\" must be one of " + all + ", not '" + v + "'");
}

Result<Json> outcomeQuery(const Json& args) {
  const std::string q = "outcome";
  eng::World* world = eng::World::current();
  auto* sim = world ? mediation::SimulatedMediationSdk::find(*world) : nullptr;
  if (!sim) return fail(q, "the world has no simulated mediation SDK");
  if (auto r = onlyKnown(args, q, {"format", "load", "viewer", "reward", "close", "seconds"}); !r) return r;
  auto format = pick(args, q, "format", {"all", "banner", "mrec", "interstitial", "rewarded", "app_open"});
  auto load = pick(args, q, "load", {"fail", "succeed"});
  auto viewer = pick(args, q, "viewer", {"watch", "close_early", "display_fails"});
  const std::vector<std::string> timings = {"on_time", "late", "twice", "lost"};
  auto reward = pick(args, q, "reward", timings);
  auto close = pick(args, q, "close", timings);
  // The first bad member in this order is the one reported, still before any behaviour is touched.
  for (const auto* r : {&format, &load, &viewer, &reward, &close})
    if (!*r) return *r;
  // Used by "late" and "twice" only; "on_time" and "lost" take no delay. Both ends of the range, 0
  // and 3600, are accepted.
  double seconds = 2;
  if (auto it = args.find("seconds"); it != args.end()) {
    if (!it->is_number() || it->get<double>() < 0 || it->get<double>() > 3600)
      return fail(q, "\"seconds\" must be a number from 0 to 3600");
    seconds = it->get<double>();
  }

  std::vector<mediation::AdFormat> formats;
  // Leaving out the format means all of them.
  const std::string which = format->is_string() ? format->get<std::string>() : "all";
  if (which == "all") {
    // Relies on the AdFormat values running from 0 to kAdFormatCount - 1 without gaps.
    for (int i = 0; i < mediation::kAdFormatCount; ++i) formats.push_back(static_cast<mediation::AdFormat>(i));
  } else {
    mediation::AdFormat f{};
    // The outcome is not checked because pick let only listed names through; a name added to that
    // list must also be one parseAdFormat accepts.
    mediation::parseAdFormat(which, f);
    formats.push_back(f);
  }
  auto timing = [&](mediation::AdFormat f, mediation::CallbackKind kind, const Json& how) {
    // A member that was not given leaves the twists set earlier in place.
    if (!how.is_string()) return;
    const std::string h = how.get<std::string>();
    // Clearing first makes a new choice replace the old one instead of adding to it. It is also
    // all that "on_time" needs, hence no branch for it: "late" followed by "on_time" ends with no
    // twist.
    sim->clearTwists(f, kind);
    if (h == "late") sim->twistAll(f, kind, mediation::CallbackTwist::Late, seconds);
    else if (h == "twice") sim->twistAll(f, kind, mediation::CallbackTwist::Twice, seconds);
    else if (h == "lost") sim->twistAll(f, kind, mediation::CallbackTwist::Lose);
  };
  Json names = Json::array();
  for (auto f : formats) {
    names.push_back(mediation::toString(f));
    // A reference into the SDK, so the assignments below take effect directly.
    auto& b = sim->behaviour(f);
    if (load->is_string()) {
      b.fill = *load == "succeed";
      // Reset together with fill, so a count left from earlier does not linger beside the new
      // choice.
      b.failNextLoads = 0;
    }
    if (viewer->is_string() && !mediation::isView(f)) mediation::parseViewerAction(viewer->get<std::string>(), b.viewer);
    // View formats have no viewer, reward or close. With "all" they are passed over silently,
    // though they still appear in "formats" and take the load setting.
    if (!mediation::isView(f)) {
      timing(f, mediation::CallbackKind::RewardReceived, *reward);
      timing(f, mediation::CallbackKind::Hidden, *close);
    }
  }
  Json out{{"formats", names}};
  // Echoes only the members that were given. Each value points to a Result, so the first star
  // reaches the Result and the second its Json.
  for (auto [key, value] : {std::pair{"load", &load}, {"viewer", &viewer}, {"reward", &reward}, {"close", &close}})
    if ((*value)->is_string()) out[key] = **value;
  if (args.contains("seconds")) out["seconds"] = seconds;
  return out;
}

Result<Json> appQuery(const Json& args) {
  const std::string q = "app";
  eng::World* world = eng::World::current();
  if (!world) return fail(q, "no world");
  if (auto r = onlyKnown(args, q, {"do"}); !r) return r;
  auto what = pick(args, q, "do", {"background", "foreground"});
  if (!what) return what;
  if (!what->is_string()) return fail(q, "\"do\" is required");
  const bool background = *what == "background";
  // Only a change is passed on, so asking for "background" twice pauses the app once.
  if (world->applicationPaused() != background) world->setApplicationPaused(background);
  return Json{{"paused", world->applicationPaused()}};
}

Result<Json> networkQuery(const Json& args) {
  const std::string q = "network";
  eng::World* world = eng::World::current();
  if (!world) return fail(q, "no world");
  if (auto r = onlyKnown(args, q, {"on"}); !r) return r;
  auto it = args.find("on");
  // Unlike the optional members read through pick, this one must be present.
  if (it == args.end() || !it->is_boolean()) return fail(q, "\"on\" must be true or false");
  // The switchable double takes the place of whatever reachability the world had.
  auto* fake = dynamic_cast<eng::FakeNetworkReachability*>(world->service<eng::NetworkReachability>());
  if (!fake)
    fake = static_cast<eng::FakeNetworkReachability*>(
        &world->addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()));
  // Later calls find the double already in the world and only change its value.
  fake->value = it->get<bool>() ? eng::Reachability::ViaLocalArea : eng::Reachability::NotReachable;
  return Json{{"reachable", fake->isReachable()}};
}

Result<Json> screenQuery(const Json& args) {
  eng::World* world = eng::World::current();
  if (!world) return fail("screen", "no world");
  if (auto r = onlyKnown(args, "screen", {}); !r) return r;
  const eng::ui::Screen& s = eng::ui::UiSystem::of(*world).screen();
  return Json{{"width", s.width}, {"height", s.height}, {"density", s.density}};
}

}  // namespace

void registerOutcomeQueries() {
  // The member lists here repeat the ones the handlers give to onlyKnown; change both together.
  eng::ScriptDriver::addQuery("screen", screenQuery);
  eng::ScriptDriver::addQuery("outcome", outcomeQuery, {"format", "load", "viewer", "reward", "close", "seconds"});
  eng::ScriptDriver::addQuery("app", appQuery, {"do"});
  eng::ScriptDriver::addQuery("network", networkQuery, {"on"});
}

}  // namespace ads
