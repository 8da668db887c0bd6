/*
 * Fetches configuration values over HTTP as one JSON object and serves them by key, converted to
 * bool or double on request. A fetch fills only fetched_; activate copies that into active_, the
 * set getValue reads, so new values stay out of sight until the caller activates them. A failed
 * fetch leaves both sets as they were. Callbacks for fetches that need no request are deferred
 * rather than run inside the call, and afterUpdate runs the deferred work.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "sdk/analytics/RemoteConfig.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace sdk::analytics {

const char* toString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "success";
    case LastFetchStatus::Failure: return "failure";
    case LastFetchStatus::Pending: return "pending";
  }
  // Reached only by a value outside the enumerators, which then reads as a failure.
  return "failure";
}

const char* toString(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::None: return "none";
    case FetchFailureReason::Throttled: return "throttled";
    case FetchFailureReason::Error: return "error";
  }
  return "error";
}

bool ConfigValue::asBool() const { return readBool().value_or(false); }

// Case is ignored but spaces are not trimmed: "ON" is true, while " on" and "2" give nullopt,
// which asBool turns into false.
std::optional<bool> ConfigValue::readBool() const {
  std::string t;
  for (char c : text_) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on") return true;
  if (t == "0" || t == "false" || t == "f" || t == "no" || t == "n" || t == "off") return false;
  return std::nullopt;
}

double ConfigValue::asDouble() const { return readDouble().value_or(0); }

std::optional<double> ConfigValue::readDouble() const {
  std::string_view t = text_;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  // from_chars takes neither leading spaces nor a plus sign, so both are removed first and " +1.5
  // " reads as 1.5.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end test refuses trailing text such as "12px", and isfinite refuses "inf" and "nan", which
  // from_chars accepts.
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

RemoteConfig& RemoteConfig::of(eng::World& world) {
  if (auto* r = world.service<RemoteConfig>()) return *r;
  // Registered under the interface type, because that is the type the lookup above asks for.
  return world.addService<RemoteConfig>(std::make_unique<HttpRemoteConfig>(world));
}

HttpRemoteConfig::HttpRemoteConfig(eng::World& world, HttpRemoteConfigSettings settings)
    : world_(world), settings_(std::move(settings)) {}

HttpRemoteConfig& HttpRemoteConfig::install(eng::World& world, HttpRemoteConfigSettings settings) {
  auto service = std::make_unique<HttpRemoteConfig>(world, std::move(settings));
  // The reference is taken before the pointer is moved away, and it keeps the concrete type for
  // the caller.
  auto& ref = *service;
  world.addService<RemoteConfig>(std::move(service));
  return ref;
}

double HttpRemoteConfig::nowSeconds() const { return static_cast<double>(stampMs(settings_.clockMs)) / 1000.0; }

eng::Result<ConfigValues> HttpRemoteConfig::parseValues(const std::string& body) {
  // A value that is not a string is kept as its JSON text, written out by a walk that recurses
  // once per level, so the nesting is bounded first: half a megabyte of '[' would overflow the
  // stack. Real values are flat (a list of device ids at most).
  if (auto bounded = eng::parseJsonText(body, "the answer", {kMaxValueDepth}); !bounded)
    return eng::Result<ConfigValues>::fail(bounded.error());
  // The ordered type keeps the keys in the order of the answer; activate compares by position and
  // depends on it.
  auto j = nlohmann::ordered_json::parse(body, nullptr, false);
  if (j.is_discarded()) return eng::Result<ConfigValues>::fail("the answer is not JSON");
  if (!j.is_object()) return eng::Result<ConfigValues>::fail("the answer is not a JSON object of key -> value");
  ConfigValues values;
  values.reserve(j.size());
  for (auto& [key, value] : j.items()) {
    // A string is kept without its quotes, while 5 becomes the text "5" and true becomes "true",
    // which the readers above understand. A null keeps its key with a default value, so getValue
    // still finds it.
    if (value.is_string()) values.emplace_back(key, ConfigValue(value.get<std::string>()));
    else if (value.is_null()) values.emplace_back(key, ConfigValue());
    else values.emplace_back(key, ConfigValue(eng::dumpJson(value)));
  }
  return values;
}

void HttpRemoteConfig::fetch(double cacheExpirySeconds, FetchDone done) {
  ++info_.fetches;
  // A second fetch during a request sends nothing, and its callback does not wait for that
  // request's answer.
  if (inFlight_) {
    info_.lastFetchStatus = LastFetchStatus::Pending;
    later([done] {
      if (done) done({});
    });
    return;
  }
  const double now = nowSeconds();
  // With a success at 1000 and an expiry of 60, a call at 1059 is served from the cache and one at
  // 1060 is not. An expiry of 0 or less skips the cache, and a negative lastSuccess_ means there
  // was no success yet.
  if (cacheExpirySeconds > 0 && lastSuccess_ >= 0 && now - lastSuccess_ < cacheExpirySeconds) {
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    later([done] {
      if (done) done({});
    });
    return;
  }
  // Checked after the cache, so values that are still fresh count as a success even while
  // throttled.
  if (now < info_.throttledEndTime) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    info_.lastError = "throttled";
    later([done] {
      if (done) done({false, true});
    });
    return;
  }
  inFlight_ = true;
  info_.lastFetchStatus = LastFetchStatus::Pending;
  eng::HttpRequest request;
  request.url = settings_.endpoint.url;
  request.timeoutMs = settings_.endpoint.timeoutMs;
  request.connectTimeoutMs = settings_.endpoint.connectTimeoutMs;
  request.caFile = settings_.endpoint.caFile;
  request.maxResponseBytes = settings_.endpoint.maxBytes;
  request.headers = {{"Accept", "application/json"}};
  eng::HttpClient::of(world_).send(std::move(request), [this, done](const eng::HttpResponse& r) { onAnswer(r, done); });
}

void HttpRemoteConfig::onAnswer(const eng::HttpResponse& r, const FetchDone& done) {
  inFlight_ = false;
  const double now = nowSeconds();
  // Leaves fetched_ and lastSuccess_ untouched, so earlier values stay available and keep their
  // age.
  auto fail = [&](FetchFailureReason reason, std::string why) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    info_.lastError = std::move(why);
    if (done) done({false, true});
  };
  if (!r.answered()) return fail(FetchFailureReason::Error, r.errorText);
  if (r.status == 429) {
    const std::string* header = r.header("retry-after");
    // Only a 429 with a readable Retry-After starts a throttle: 120 at time 1000 blocks requests
    // until 1120. Without one it falls through to the status check and is reported as a plain
    // error.
    if (auto wait = header ? eng::parseRetryAfter(*header, now) : std::nullopt) {
      info_.throttledEndTime = now + *wait;
      return fail(FetchFailureReason::Throttled, "HTTP 429");
    }
  }
  if (r.status != 200) return fail(FetchFailureReason::Error, "HTTP " + std::to_string(r.status));
  auto values = parseValues(r.body);
  if (!values) return fail(FetchFailureReason::Error, values.error());
  fetched_ = std::move(values.value());
  lastSuccess_ = now;
  info_.fetchTime = now;
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.lastFetchFailureReason = FetchFailureReason::None;
  info_.lastError.clear();
  if (done) done({});
}

void HttpRemoteConfig::activate(ActivateDone done) {
  // The comparison happens when the deferred work runs, so an answer that arrives before then is
  // included.
  later([this, done] {
    // Differing sizes settle the result at once, which also keeps the index within both lists. The
    // same pairs in another order count as a change.
    bool changed = fetched_.size() != active_.size();
    for (std::size_t i = 0; !changed && i < fetched_.size(); ++i)
      changed = fetched_[i].first != active_[i].first || fetched_[i].second.asString() != active_[i].second.asString();
    // A copy, so fetched_ stays in place and a second activate without a new fetch reports no
    // change.
    active_ = fetched_;
    if (done) done(changed);
  });
}

std::optional<ConfigValue> HttpRemoteConfig::getValue(std::string_view key) const {
  for (const auto& [k, v] : active_)
    if (k == key) return v;
  return std::nullopt;
}

void HttpRemoteConfig::afterUpdate(eng::World&) {
  // The list is moved out before it runs, so a callback that defers more work adds to a fresh
  // list, run on the next update, and does not disturb this loop.
  auto work = std::move(deferred_);
  deferred_.clear();
  for (auto& w : work) w();
}

}  // namespace sdk::analytics
