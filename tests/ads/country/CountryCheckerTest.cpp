// The country lookup against a loopback server: only an exact "RU", trimmed, sets the flag;
// every failure leaves it clear with one error line, and the answer's size is bounded.
#include <gtest/gtest.h>

#include <string>

#include "ads/PackageState.h"
#include "ads/AdsTypes.h"
#include "ads/core/EndpointSettings.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/LoopbackServer.h"

namespace {

// The fixture answers /country with whatever status and body a test has posed, and lookUp() runs
// the real checker against it in a world of its own. A test sets the two members, calls lookUp(),
// then reads the static flag, the returned state and the captured log. The class hides the global
// type of the same name, so the checker's own type is written ::CountryLookup throughout.
class CountryLookup : public testing::Test {
 protected:
  CountryLookup() {
    ads::registerAdsTypes(eng::TypeRegistry::instance());
    eng::Log::setStderr(false);
    eng::Log::setFilter(eng::LogLevel::Info);
    // The handler reads status and answer when the request arrives, so a test must set both before
    // it starts a lookup.
    server.http().Get("/country", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(answer, "text/plain");
    });
    // The body would count as Russia, but it waits behind the gate, so the client's short timeout
    // is what ends this lookup.
    server.http().Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      server.gate.wait();
      res.set_content("RU", "text/plain");
    });
    server.start();
  }
  ~CountryLookup() override { ads::resetPackageState(); }

  // One lookup in a fresh world, run until it has come to an end; what it came to.
  ::CountryLookup lookUp(const std::string& url) {
    ads::EndpointSettings endpoints;
    endpoints.countryUrl = url;
    endpoints.countryTimeoutMs = testnet::scaledMs(60);
    ads::EndpointSettings::set(endpoints);
    // The flag is static and outlives a world: without this reset, a "RU" case would leave it set
    // for the next one. Clearing the log likewise keeps the counts to a single lookup.
    CountryChecker::resetStaticState();
    log.clear();
    eng::World world;
    world.createObject("Country")->addComponent<CountryChecker>();
    ::CountryLookup& lookup = ::CountryLookup::of(world);
    // Adding the component is enough to start the lookup; no frame has run yet.
    EXPECT_EQ(lookup.state, "pending");
    EXPECT_TRUE(testnet::pump(world, [&] { return lookup.state != "pending"; }));
    // Returned by value, because the reference belongs to a world that ends with this function.
    return lookup;
  }

  testnet::LoopbackServer server;
  int status = 200;
  std::string answer;
  eng::LogCapture log;
};

TEST_F(CountryLookup, OnlyAnExactRuAfterTrimmingCounts) {
  struct Case {
    const char* body;
    bool russia;
    const char* code;
  };
  // An empty body is an answer, not a failure: it is logged with an empty code and counts as not
  // Russia.
  const Case cases[] = {
      {"RU\n", true, "RU"}, {"  RU \r\n", true, "RU"}, {"ru", false, "ru"},
      {"RUS", false, "RUS"}, {"", false, ""},          {"DE", false, "DE"},
  };
  for (const Case& c : cases) {
    // PrintToString escapes the line breaks, so a failing case shows its exact whitespace.
    SCOPED_TRACE(testing::PrintToString(std::string(c.body)));
    answer = c.body;
    lookUp(server.url("/country"));
    EXPECT_EQ(CountryChecker::russiaCountry, c.russia);
    EXPECT_EQ(log.count(eng::LogLevel::Info, std::string("Current country: ") + c.code), 1);
    EXPECT_EQ(log.count(c.russia ? "My country is Russia" : "My country is not Russia"), 1);
  }
}

TEST_F(CountryLookup, FailuresLeaveTheFlagClearWithOneError) {
  answer = "RU";
  struct Case {
    const char* what;
    std::string url;
    int status;
    std::string body;
  };
  // Each body here would trim to "RU", so the flag stays clear only if the failure itself is
  // noticed. The long one is 2 + 100 = 102 bytes, past the limit of 64.
  const Case cases[] = {
      {"offline (no endpoint)", "", 200, "RU"},
      {"an HTTP error", server.url("/country"), 500, "RU"},
      {"an answer past 64 bytes", server.url("/country"), 200, "RU" + std::string(100, ' ')},
      {"no answer in time", server.url("/hold"), 200, "RU"},
      {"a refused connection", "http://127.0.0.1:" + std::to_string(testnet::closedPort()) + "/", 200, "RU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status = c.status;
    answer = c.body;
    const ::CountryLookup done = lookUp(c.url);
    EXPECT_FALSE(CountryChecker::russiaCountry);
    EXPECT_EQ(done.state, "failed");
    int errors = 0;
    for (const auto& line : log.lines())
      if (line.level == eng::LogLevel::Error && line.message.starts_with("Error fetching country: ")) ++errors;
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(CountryLookup, TheFlagOnlyEverMovesToTrue) {
  answer = "RU";
  lookUp(server.url("/country"));
  ASSERT_TRUE(CountryChecker::russiaCountry);
  // A later lookup that answers otherwise (a new scene load) does not clear it.
  ads::EndpointSettings endpoints;
  // Set up by hand, since lookUp() would reset the static state and clear the very flag this test
  // follows.
  endpoints.countryUrl = server.url("/country");
  ads::EndpointSettings::set(endpoints);
  answer = "DE";
  eng::World world;
  world.createObject("Country")->addComponent<CountryChecker>();
  const ::CountryLookup& lookup = ::CountryLookup::of(world);
  // Waiting for "answered" proves that "DE" really arrived; a failed lookup would leave the flag
  // alone too.
  EXPECT_TRUE(testnet::pump(world, [&] { return lookup.state == "answered"; }));
  EXPECT_EQ(lookup.result, "DE");
  EXPECT_TRUE(CountryChecker::russiaCountry);
}

}  // namespace
