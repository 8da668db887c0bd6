// RemoteConfig: the analytics suite's remote-configuration service. fetch() asks the
// service's endpoint for the current values; activate() puts the fetched values in force;
// allValues() and getValue() read the values in force. Fetch and activation complete on the
// main thread in a later frame, never inside the call.
//
// The endpoint answers a GET with a JSON object of key -> value. How an answer maps onto the
// fetch information:
//   200 with a JSON object       success; the values wait for activate()
//   429 with Retry-After         failure, throttled until then (later fetches fail at once
//                                until that time, without asking the network)
//   anything else                failure with reason error: another status, a time-out, a
//                                refused connection, no endpoint, a body that is no object
//   a fetch while one runs       pending
// A value that is a JSON string is kept as its text; any other value as its JSON text, so
// `"Rate_us_popup": 90`, `"Rate_us_popup": "90"` and `"deviceIds": ["a"]` all read naturally.
//
// A world service; RemoteConfig::of installs the HTTP backend (HttpRemoteConfig) with no
// endpoint, which fails every fetch as an offline device would.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

namespace sdk::analytics {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
const char* toString(LastFetchStatus status);
const char* toString(FetchFailureReason reason);

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  double throttledEndTime = 0;  // epoch seconds; 0 when never throttled
  double fetchTime = 0;         // epoch seconds of the last successful fetch; 0: none yet
  int fetches = 0;              // fetches asked for in this run
  std::string lastError;        // why the last fetch failed, for the log and the driver
};

// The end of one fetch, as its task reports it.
struct FetchResult {
  bool cancelled = false;
  bool faulted = false;  // the fetch failed (throttled or error)
};

class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::string text) : text_(std::move(text)) {}
  const std::string& asString() const { return text_; }
  // "1", "true", "t", "yes", "y" and "on" in any letter case; anything else is false.
  bool asBool() const;
  // The text as a decimal number; 0 when it is not one.
  double asDouble() const;
  // The same reads, empty when the text is neither form: true as asBool reads it, false for
  // "0", "false", "f", "no", "n" and "off"; a finite decimal number.
  std::optional<bool> readBool() const;
  std::optional<double> readDouble() const;

 private:
  std::string text_;
};

using ConfigValues = std::vector<std::pair<std::string, ConfigValue>>;  // in the service's order

struct RemoteEndpoint {
  std::string url;                       // empty: no endpoint, every fetch fails
  int timeoutMs = 10000;                 // the whole exchange
  int connectTimeoutMs = 5000;
  std::string caFile;                    // trusted roots in place of the system's; empty: system
  std::size_t maxBytes = 512 * 1024;     // a longer answer fails the fetch
};

class RemoteConfig : public eng::WorldService {
 public:
  using FetchDone = std::function<void(const FetchResult&)>;
  using ActivateDone = std::function<void(bool changed)>;

  static RemoteConfig& of(eng::World& world);

  virtual void setEndpoint(RemoteEndpoint endpoint) = 0;
  // Fetches unless values younger than `cacheExpirySeconds` were fetched already (0: always).
  virtual void fetch(double cacheExpirySeconds, FetchDone done) = 0;
  // Puts the last fetched values in force; `changed` says whether any differed.
  virtual void activate(ActivateDone done) = 0;
  virtual const FetchInfo& info() const = 0;
  virtual const ConfigValues& allValues() const = 0;
  virtual std::optional<ConfigValue> getValue(std::string_view key) const = 0;
};

struct HttpRemoteConfigSettings {
  RemoteEndpoint endpoint;
  // Wall-clock milliseconds since the Unix epoch; null reads the system clock.
  std::function<std::int64_t()> clockMs;
};

class HttpRemoteConfig final : public RemoteConfig {
 public:
  explicit HttpRemoteConfig(eng::World& world, HttpRemoteConfigSettings settings = {});
  static HttpRemoteConfig& install(eng::World& world, HttpRemoteConfigSettings settings = {});

  void setEndpoint(RemoteEndpoint endpoint) override { settings_.endpoint = std::move(endpoint); }
  const RemoteEndpoint& endpoint() const { return settings_.endpoint; }
  void fetch(double cacheExpirySeconds, FetchDone done) override;
  void activate(ActivateDone done) override;
  const FetchInfo& info() const override { return info_; }
  const ConfigValues& allValues() const override { return active_; }
  std::optional<ConfigValue> getValue(std::string_view key) const override;
  void afterUpdate(eng::World& world) override;

  // Values fetched and not activated yet.
  const ConfigValues& fetchedValues() const { return fetched_; }
  bool fetching() const { return inFlight_; }

  // Objects and arrays inside each other in an answer, the outermost object counting as 1.
  static constexpr int kMaxValueDepth = 64;
  // Reads an answer's body: a JSON object of key -> value, or why it is not one (nesting
  // deeper than kMaxValueDepth included).
  static eng::Result<ConfigValues> parseValues(const std::string& body);

 private:
  double nowSeconds() const;
  void later(std::function<void()> work) { deferred_.push_back(std::move(work)); }
  void onAnswer(const eng::HttpResponse& response, const FetchDone& done);

  eng::World& world_;
  HttpRemoteConfigSettings settings_;
  FetchInfo info_;
  ConfigValues fetched_;
  ConfigValues active_;
  bool inFlight_ = false;
  double lastSuccess_ = -1;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace sdk::analytics
