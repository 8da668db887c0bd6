// The remote-configuration service against loopback servers: how each answer maps onto the
// fetch information, activation, the typed reads of a value, and throttling.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sdk/analytics/RemoteConfig.h"
#include "support/LoopbackServer.h"

namespace {

namespace analytics = sdk::analytics;
using analytics::FetchFailureReason;
using analytics::LastFetchStatus;
using testnet::LoopbackServer;

constexpr std::int64_t kNowMs = 1'700'000'000'000;

class RemoteFetch : public testing::Test {
 protected:
  // Sets up one route for each kind of answer before the server starts. The failing ones differ in
  // where they go wrong: the status, the format, the size, the time or the number of redirects.
  RemoteFetch() {
    server.http().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"Rate_us_popup": 90, "Inter_Pause": true, "name": "x", "deviceIds": ["a", "b"]})",
                      "application/json");
    });
    server.http().Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.http().Get("/429", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "30");
    });
    server.http().Get("/429-bare", [](const httplib::Request&, httplib::Response& res) { res.status = 429; });
    server.http().Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not json", "text/html");
    });
    // This is valid JSON, but not an object, so it has no names to read values from.
    server.http().Get("/array", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("[1, 2]", "application/json");
    });
    server.http().Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 10 MiB against the 64 KiB that fetch() allows.
      res.set_content("{\"k\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}", "application/json");
    });
    // Sends one byte about every 5 ms and never finishes the object. Since data keeps arriving, a
    // limit on the silence between reads would not end it; the fetch needs a limit on its total
    // time.
    server.http().Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t offset, httplib::DataSink& sink) {
        if (server.gate.wait(std::chrono::milliseconds(5))) return false;
        sink.write(offset == 0 ? "{" : " ", 1);
        return true;
      });
    });
    server.http().Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      // Sends nothing until a test opens the gate, so the request is certain to be still running.
      server.gate.wait();
      res.set_content("{}", "application/json");
    });
    server.http().Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.start();
    // The clock reads `nowMs` through the fixture at each call, so a test moves time forward just
    // by changing it.
    rc = &analytics::HttpRemoteConfig::install(world, {{}, [this] { return nowMs; }});
  }

  // Fetches from `path` with a short time-out and steps frames until the fetch ends.
  analytics::FetchResult fetch(const std::string& path) {
    rc->setEndpoint({path.empty() ? "" : server.url(path), testnet::scaledMs(80), testnet::scaledMs(80), "", 64 * 1024});
    std::optional<analytics::FetchResult> got;
    rc->fetch(0, [&](const analytics::FetchResult& r) { got = r; });
    EXPECT_TRUE(testnet::pump(world, [&] { return got.has_value(); }));
    // If no result came, the expectation above has already failed. The fallback is a faulted
    // result, so the caller can go on without reading an empty optional.
    return got.value_or(analytics::FetchResult{true, true});
  }

  LoopbackServer server;
  eng::World world;
  analytics::HttpRemoteConfig* rc = nullptr;
  std::int64_t nowMs = kNowMs;
};

TEST_F(RemoteFetch, EachAnswerMapsOntoTheFetchInformation) {
  struct Case {
    const char* path;
    bool faulted;
    LastFetchStatus status;
    FetchFailureReason reason;
  };
  // The order matters. The clock stands still here, so once /429 has set its 30 s the service
  // would not be asked again, and that case has to come last. A 429 without Retry-After counts as
  // a plain error, which is why it can stand in the middle.
  const Case cases[] = {
      {"/ok", false, LastFetchStatus::Success, FetchFailureReason::None},
      {"/500", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/429-bare", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/garbage", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/array", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/huge", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/trickle", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/hold", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"/loop", true, LastFetchStatus::Failure, FetchFailureReason::Error},
      {"", true, LastFetchStatus::Failure, FetchFailureReason::Error},  // no endpoint: offline
      {"/429", true, LastFetchStatus::Failure, FetchFailureReason::Throttled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.path ? c.path : "no endpoint");
    auto result = fetch(c.path);
    EXPECT_EQ(result.faulted, c.faulted);
    EXPECT_EQ(rc->info().lastFetchStatus, c.status) << rc->info().lastError;
    EXPECT_EQ(rc->info().lastFetchFailureReason, c.reason) << rc->info().lastError;
  }
  // The end time is in seconds: 1700000000 + 30.
  EXPECT_DOUBLE_EQ(rc->info().throttledEndTime, kNowMs / 1000.0 + 30);
}

TEST_F(RemoteFetch, ValuesComeIntoForceOnlyWhenActivated) {
  fetch("/ok");
  EXPECT_TRUE(rc->allValues().empty());
  bool changed = false;
  rc->activate([&](bool c) { changed = c; });
  EXPECT_TRUE(rc->allValues().empty()) << "activation completes in a later frame";
  // The callback writes to `changed` in this frame, so the flag must not be read before it.
  world.runFrames(1, 0.02);
  EXPECT_TRUE(changed);
  ASSERT_EQ(rc->allValues().size(), 4u);
  EXPECT_EQ(rc->allValues()[0].first, "Rate_us_popup") << "the service's order is kept";
  EXPECT_EQ(rc->getValue("Rate_us_popup")->asDouble(), 90);
  EXPECT_TRUE(rc->getValue("Inter_Pause")->asBool());
  EXPECT_EQ(rc->getValue("name")->asString(), "x");
  // A value that is not a string is kept as compact JSON text: the space in the served list is
  // gone.
  EXPECT_EQ(rc->getValue("deviceIds")->asString(), R"(["a","b"])");
  EXPECT_FALSE(rc->getValue("missing"));

  // A failed fetch later leaves the values in force alone.
  fetch("/500");
  EXPECT_EQ(rc->allValues().size(), 4u);
}

TEST_F(RemoteFetch, AFetchWhileOneRunsIsPending) {
  // The time-outs are far longer than in fetch(), so the held request does not expire while the
  // second one is checked.
  rc->setEndpoint({server.url("/hold"), 2000, 2000, "", 1024});
  std::optional<analytics::FetchResult> first, second;
  rc->fetch(0, [&](const analytics::FetchResult& r) { first = r; });
  rc->fetch(0, [&](const analytics::FetchResult& r) { second = r; });
  world.runFrames(1, 0.02);
  ASSERT_TRUE(second);
  // A fetch that finds one already running is answered within a frame. It is not a fault, and the
  // information reads Pending until the first fetch ends.
  EXPECT_FALSE(second->faulted);
  EXPECT_EQ(rc->info().lastFetchStatus, LastFetchStatus::Pending);
  EXPECT_FALSE(first);
  server.gate.open();
  ASSERT_TRUE(testnet::pump(world, [&] { return first.has_value(); }));
  EXPECT_EQ(rc->info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteFetch, AThrottledServiceIsNotAskedAgainUntilItsTime) {
  // Counts the requests that reach the server, which tells a refusal made locally from one made by
  // the service.
  int asked = 0;
  server.http().Get("/count429", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.status = 429;
    res.set_header("Retry-After", "60");
  });
  fetch("/count429");
  EXPECT_EQ(asked, 1);
  // 59 s into a throttle of 60 s the fetch fails without a request. Two more seconds make 61, and
  // the service is asked again.
  nowMs += 59'000;
  fetch("/count429");
  EXPECT_EQ(asked, 1) << "asked again while throttled";
  EXPECT_EQ(rc->info().lastFetchFailureReason, FetchFailureReason::Throttled);
  nowMs += 2'000;
  fetch("/count429");
  EXPECT_EQ(asked, 2);
}

// Values that are not strings are kept as their JSON text; nesting is bounded before that,
// since a deep answer once overflowed the stack while it was written out.
TEST(RemoteAnswer, NestingIsBoundedBeforeValuesAreKept) {
  using analytics::HttpRemoteConfig;
  const int limit = HttpRemoteConfig::kMaxValueDepth;
  // The outer object counts as one level, so `depth` leaves depth - 1 arrays. A depth of 3 gives
  // the value [[]], which is 2 x (3 - 1) = 4 characters, the size checked below.
  auto nested = [](int depth) { return "{\"deviceIds\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; };
  auto atLimit = HttpRemoteConfig::parseValues(nested(limit));
  ASSERT_TRUE(atLimit) << atLimit.error();
  EXPECT_EQ(atLimit.value().at(0).second.asString().size(), static_cast<std::size_t>(2 * (limit - 1)));
  // One level too many tests the exact boundary. The 200000 levels would exhaust the stack if they
  // were handled by unbounded recursion.
  for (int depth : {limit + 1, 200000}) {
    auto deep = HttpRemoteConfig::parseValues(nested(depth));
    ASSERT_FALSE(deep) << depth;
    EXPECT_NE(deep.error().find("the answer"), std::string::npos) << deep.error();
  }
}

TEST(ConfigValue, ReadsAsBoolAndNumber) {
  using analytics::ConfigValue;
  for (const char* yes : {"1", "true", "TRUE", "t", "yes", "Y", "on"}) EXPECT_TRUE(ConfigValue(yes).asBool()) << yes;
  // Just the listed words count, not any number other than zero or any word with the right first
  // letter: "2" and "truthy" are both false.
  for (const char* no : {"0", "false", "", "no", "2", "truthy"}) EXPECT_FALSE(ConfigValue(no).asBool()) << no;
  EXPECT_DOUBLE_EQ(ConfigValue("2.9").asDouble(), 2.9);
  EXPECT_DOUBLE_EQ(ConfigValue(" -4 ").asDouble(), -4);
  EXPECT_DOUBLE_EQ(ConfigValue("ten").asDouble(), 0);
  // 1e999 is too large for a double. It reads as 0, like text that is no number, and not as
  // infinity.
  EXPECT_DOUBLE_EQ(ConfigValue("1e999").asDouble(), 0);
}

}  // namespace
