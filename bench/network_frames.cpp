// Frame times while the package talks to slow endpoints: a run whose remote configuration,
// country and collector answer only after 2 s, against one with no endpoints. The fetches and
// the upload run off the main thread, so the slowest frame and the 99th percentile should
// match between the two (counters max_ms and p99_ms).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/PackageState.h"
#include "ads/AdsTypes.h"
#include "ads/analytics/QuarnAnalysisManager.h"
#include "ads/controller/AdController.h"
#include "ads/core/EndpointSettings.h"
#include "ads/country/CountryChecker.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/EventQueue.h"

namespace {

void BM_FramesWhileEndpointsAnswerLate(benchmark::State& state) {
  const bool slow = state.range(0) != 0;
  httplib::Server server;
  auto late = [](const httplib::Request&, httplib::Response& res, const char* body) {
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the endpoint is slow, not the game
    res.set_content(body, "text/plain");
  };
  server.Get("/config", [&](const httplib::Request& q, httplib::Response& r) { late(q, r, R"({"Rate_us_popup": 90})"); });
  server.Get("/country", [&](const httplib::Request& q, httplib::Response& r) { late(q, r, "DE"); });
  server.Post("/v1/logs", [&](const httplib::Request& q, httplib::Response& r) { late(q, r, "{}"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  eng::Log::setStderr(false);
  auto previous = eng::Prefs::install(eng::makeMemoryStore());
  ads::registerAdsTypes(eng::TypeRegistry::instance());
  std::vector<double> frameMs;
  for (auto _ : state) {
    ads::resetPackageState();
    ads::EndpointSettings endpoints;
    if (slow) {
      endpoints.remoteConfigUrl = base + "/config";
      endpoints.countryUrl = base + "/country";
      endpoints.collectorUrl = base;
    }
    ads::EndpointSettings::set(endpoints);
    sdk::analytics::EventQueue::install(nullptr);
    (void)sdk::analytics::EventQueue::process().append({"analytics", "warm", {}, 0});
    eng::World world;
    auto* obj = world.createObject("Ads");
    auto* controller = obj->addComponent<AdController>();
    auto* manager = obj->addComponent<QuarnAnalysisManager>();
    manager->adController = eng::Ref<AdController>(controller);
    obj->addComponent<CountryChecker>();
    // 2.5 s of frames at 60 per second of wall time, each timed.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500)) {
      const auto t0 = std::chrono::steady_clock::now();
      world.runFrames(1, 1.0 / 60);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    }
  }
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["max_ms"] = frameMs.empty() ? 0 : frameMs.back();
  state.counters["p99_ms"] = frameMs.empty() ? 0 : frameMs[frameMs.size() * 99 / 100];
  state.counters["frames"] = static_cast<double>(frameMs.size());
  ads::resetPackageState();
  eng::Prefs::install(std::move(previous));
  server.stop();
  serving.join();
}
BENCHMARK(BM_FramesWhileEndpointsAnswerLate)
    ->ArgName("slow_endpoints")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
