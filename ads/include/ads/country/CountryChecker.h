// CountryChecker: asks the country endpoint (EndpointSettings::countryUrl) once, at creation,
// for the country of the device's public address, and sets russiaCountry when the answer is
// exactly "RU". The flag picks the banner path: set, banners go through the mediation
// controller and the direct ad SDK is not started; clear, the direct banner managers serve.
//
// The answer is trimmed of surrounding white space; "ru", "RUS" or anything else is not
// Russia. The lookup is bounded: the settings' country time-out, and an answer of at most
// kMaxAnswerBytes (a country code is two letters; anything much longer is not an answer).
// Any failure leaves the flag as it was, and there is no retry in that scene.
#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"

// What the last lookup of a world came to, for the driver and the tests: "none", "pending",
// "answered" or "failed", with the trimmed code or the error. A service of the world the
// lookups run in, so a new world starts at "none".
struct CountryLookup final : eng::WorldService {
  std::string state = "none";
  std::string result;
  static CountryLookup& of(eng::World& world);
};

class CountryChecker : public eng::Component {
 public:
  static constexpr std::size_t kMaxAnswerBytes = 64;

  // True once a lookup has answered "RU"; never reset during the run.
  static inline bool russiaCountry = false;

  void Awake() override;
  void OnDestroy() override;
  // The lookup; started at creation.
  eng::Routine GetCountryFromIP();

  // A new run's state (tests and the driver).
  static void resetStaticState();
  static void Bind(eng::TypeBuilder<CountryChecker>& t);

 private:
  bool done_ = false;
  eng::HttpResponse response_;
  eng::HttpRequestId request_ = 0;
};
