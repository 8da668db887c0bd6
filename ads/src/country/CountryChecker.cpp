/*
 * Asks an HTTP endpoint for a country code and records whether the answer is RU. Awake starts the
 * GetCountryFromIP routine, which sends the request, sleeps until the callback sets done_, and
 * then reports through russiaCountry and the world's shared CountryLookup. OnDestroy cancels a
 * request that is still in flight.
 */
#include "ads/country/CountryChecker.h"

#include <memory>
#include <string_view>

#include "ads/core/EndpointSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

std::string trimmed(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

CountryLookup& CountryLookup::of(eng::World& world) {
  if (auto* l = world.service<CountryLookup>()) return *l;
  return world.addService(std::make_unique<CountryLookup>());
}

void CountryChecker::Bind(eng::TypeBuilder<CountryChecker>&) {}

void CountryChecker::resetStaticState() {
  russiaCountry = false;
}

void CountryChecker::Awake() { startRoutine(GetCountryFromIP()); }

void CountryChecker::OnDestroy() {
  // Zero means no request is in flight.
  if (request_ != 0)
    if (auto* http = world().service<eng::HttpClient>()) http->cancel(request_);
}

eng::Routine CountryChecker::GetCountryFromIP() {
  const auto& endpoints = ads::EndpointSettings::current();
  eng::HttpRequest request;
  request.url = endpoints.countryUrl;
  request.timeoutMs = endpoints.countryTimeoutMs;
  request.connectTimeoutMs = endpoints.connectTimeoutMs;
  request.caFile = endpoints.caFile;
  request.maxResponseBytes = kMaxAnswerBytes;
  request.maxRedirects = 3;
  request.headers = {{"Accept", "text/plain"}};
  // Must be cleared before sending, or the wait below could pass on a value left by an earlier
  // run.
  done_ = false;
  CountryLookup& lookup = CountryLookup::of(world());
  lookup.state = "pending";
  eng::Ref<CountryChecker> self(this);
  request_ = eng::HttpClient::of(world()).send(std::move(request), [self](const eng::HttpResponse& r) {
    // The reply is dropped if the component has gone by the time it arrives.
    if (CountryChecker* c = self.get()) {
      c->response_ = r;
      c->done_ = true;
    }
  });
  co_await eng::WaitUntil{[this] { return done_; }};
  request_ = 0;

  if (response_.success()) {
    // The comparison below is exact, so an answer of RU followed by a newline has to be trimmed
    // first.
    const std::string code = trimmed(response_.body);
    lookup.state = "answered";
    lookup.result = code;
    eng::Log::info("Current country: " + code);
    if (code == "RU") {
      // Other answers and failures leave the flag as it was; resetStaticState clears it.
      russiaCountry = true;
      eng::Log::info("My country is Russia");
    } else {
      eng::Log::info("My country is not Russia");
    }
  } else {
    const std::string why = response_.answered() ? "HTTP " + std::to_string(response_.status) : response_.errorText;
    lookup.state = "failed";
    lookup.result = why;
    eng::Log::error("Error fetching country: " + why);
  }
  response_ = {};
}
