// The country answer: whatever the endpoint sends with 200 ends the lookup as "answered", and
// only an answer that is exactly "RU" once trimmed of white space sets the Russia flag.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "ads/AdsTypes.h"
#include "ads/core/EndpointSettings.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

namespace {

// Works out the expected flag apart from CountryChecker: for " \tRU\n" first is 2 and last is 3,
// so substr(2, 2) gives "RU", while "ru" or "R U" stays false.
bool isRu(std::string_view s) {
  const auto space = std::string_view(" \t\r\n\v\f");
  const auto first = s.find_first_not_of(space);
  // An empty or all-blank body has nothing to trim to; without this return, substr would throw on
  // npos.
  if (first == std::string_view::npos) return false;
  const auto last = s.find_last_not_of(space);
  return s.substr(first, last - first + 1) == "RU";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  ads::EndpointSettings endpoints;
  endpoints.countryUrl = "http://country.invalid/";
  ads::EndpointSettings::set(endpoints);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietLog();
  // The flag is static and outlives the world, so one input's "RU" would otherwise carry into the
  // next.
  CountryChecker::resetStaticState();
  const std::string body = fuzz::text(data, size);
  {
    eng::World world;
    // Installed before the component, because the lookup's request must already be waiting here
    // when respond is called, before any frame has run.
    auto& http = static_cast<eng::FakeHttpClient&>(
        world.addService<eng::HttpClient>(std::make_unique<eng::FakeHttpClient>()));
    world.createObject("Country")->addComponent<CountryChecker>();
    fuzz::expect(http.respond(eng::FakeHttpClient::answer(200, body)), "the lookup asks once");
    world.runFrames(3, world.time().fixedDeltaTime);
    fuzz::expect(CountryLookup::of(world).state == "answered", "a 200 answers the lookup");
    fuzz::expect(CountryChecker::russiaCountry == isRu(body), "only a trimmed \"RU\" is Russia");
  }
  CountryChecker::resetStaticState();
  return 0;
}
