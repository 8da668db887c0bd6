// The analytics upload: 10,000 queued events sent to a collector on loopback, in the default
// batches of 500, with the frames stepped as fast as the answers come (target: at most 1 s).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "sdk/analytics/EventUploader.h"

namespace {

namespace analytics = sdk::analytics;

// Runs an HTTP server on its own thread and, per iteration, drains a freshly filled queue into it
// through an uploader installed in a new World. Stepping the world's frames drives the sending,
// and an empty queue ends the run.
void BM_Upload10000Events(benchmark::State& state) {
  httplib::Server server;
  std::atomic<long> received{0};
  // Called on the server's threads, hence the atomic counter.
  server.Post("/v1/logs", [&](const httplib::Request& req, httplib::Response& res) {
    received += static_cast<long>(req.body.size());
    res.set_content("{}", "application/json");
  });
  // Binding before the thread starts makes the port known here.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  for (auto _ : state) {
    // Filling the queue and installing the uploader stay out of the measured time.
    state.PauseTiming();
    auto queue = analytics::makeMemoryEventQueue();
    for (int i = 0; i < 10000; ++i)
      (void)queue->append({"analytics", "ad_impression",
                           {{"ad_platform", std::string("AppLovin")}, {"ad_source", std::string("Net")},
                            {"value", 0.0012}, {"currency", std::string("USD")}},
                           1'700'000'000'000 + i});
    // Declared after the queue, so it is destroyed first; the settings hold only a raw pointer to
    // the queue.
    eng::World world;
    analytics::UploadSettings s;
    s.collectorUrl = "http://127.0.0.1:" + std::to_string(port);
    s.queue = queue.get();
    s.deviceId = "bench";
    analytics::EventUploader::install(world, s);
    state.ResumeTiming();
    while (queue->stats().queued > 0) {
      world.runFrames(1, 0.001);
      std::this_thread::yield();
    }
  }
  state.counters["bytes/run"] = static_cast<double>(received) / static_cast<double>(state.iterations());
  // listen_after_bind blocks until stop, so join must come second.
  server.stop();
  serving.join();
}
BENCHMARK(BM_Upload10000Events)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
