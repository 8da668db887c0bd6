// At-least-once delivery through a kill: the game is killed (SIGKILL) while the collector
// holds a batch it has read but not answered; a second run sends everything again that was
// not acknowledged, and the sequence numbers let the collector drop the copies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/storage/ScopedTempDir.h"
#include "sdk/analytics/EventQueue.h"
#include "support/LoopbackServer.h"

namespace {

// Every record's (device, sequence), in arrival order; the request numbered `holdRequest`
// is read and recorded, then held until the gate opens.
class Collector {
 public:
  // The handler runs on the server's threads while the test polls from its own, so the counter and
  // both lists are touched only under the mutex.
  explicit Collector(testnet::LoopbackServer& server) : server_(server) {
    server.http().Post("/v1/logs", [this](const httplib::Request& req, httplib::Response& res) {
      int n = 0;
      {
        // The lock covers the recording only. Waiting at the gate with it held would block
        // requests(), and the test could not notice the second batch until the gate opened.
        std::lock_guard lock(mutex_);
        n = ++requests_;
        // With exceptions switched off, bad JSON gives a discarded value, which is answered with
        // 400. Such a request still counts towards holdRequest.
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded()) {
          res.status = 400;
          return;
        }
        for (const auto& rl : body["resourceLogs"]) {
          std::string device;
          for (const auto& a : rl["resource"]["attributes"])
            if (a["key"] == "device.id") device = a["value"]["stringValue"];
          for (const auto& sl : rl["scopeLogs"])
            for (const auto& r : sl["logRecords"])
              for (const auto& a : r["attributes"])
                if (a["key"] == "event.sequence") {
                  // The sequence number arrives as a string in the JSON, hence the conversion.
                  seen_.emplace_back(device, std::stoll(a["value"]["intValue"].get<std::string>()));
                  if (n == holdRequest) held_.push_back(seen_.back().second);
                }
        }
      }
      // Compares the local number, not requests_, which later requests may have raised. Requests
      // of the second run have higher numbers and are never held.
      if (n == holdRequest) server_.gate.wait(std::chrono::seconds(30));
      res.set_content("{}", "application/json");
    });
  }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<std::pair<std::string, std::int64_t>> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // The sequence numbers of the held request.
  std::vector<std::int64_t> held() {
    std::lock_guard lock(mutex_);
    return held_;
  }
  // Requests are numbered from 1, so 0 holds none. Set it before the server starts, as the handler
  // reads it.
  int holdRequest = 0;

 private:
  std::vector<std::int64_t> held_;
  testnet::LoopbackServer& server_;
  std::mutex mutex_;
  int requests_ = 0;
  std::vector<std::pair<std::string, std::int64_t>> seen_;
};

pid_t startGame(const std::string& scene, const std::string& settings, const std::string& data) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(TIPTOE_TIPTOE_EXE, TIPTOE_TIPTOE_EXE, "--headless", "--scene", scene.c_str(), "--seconds", "86400",
          "--settings", settings.c_str(), "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the exit handlers and
    // buffers it inherited from the test process.
    _exit(127);
  }
  return pid;
}

// SIGKILL cannot be caught, so the game gets no chance to flush or close anything. waitpid returns
// once the process is gone, so the test can then open the event file without a live writer.
void kill9(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// The condition is tried before the clock is looked at, so it runs at least once even with a limit
// of zero.
bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // another process does the work
  }
  return true;
}

TEST(UploadKill, EveryEventArrivesAtLeastOnceAndTheCopiesAreDetectable) {
  eng::test::ScopedTempDir dir;
  testnet::LoopbackServer server;
  Collector collector(server);
  collector.holdRequest = 2;
  server.start();

  const std::string scene = dir.file("ads.json"), settings = dir.file("endpoints.json"), data = dir.file("data");
  std::ofstream(scene) << R"({"objects": [{"name": "Ads", "components": [
      {"type": "AdController", "fields": {"adStatus": 1}},
      {"type": "QuarnAnalysisManager", "fields": {"adController": "Ads:AdController", "analyticsType": 0}}]}]})";
  // One event per batch and no interval make the second request come quickly. The upload timeout
  // of 60 s is longer than the 30 s limit of the gate, so the game does not give up on the held
  // batch and send it again during run 1.
  std::ofstream(settings) << nlohmann::json{{"collectorUrl", server.url("/")},
                                            {"uploadBatchSize", 1},
                                            {"uploadIntervalSeconds", 0},
                                            {"retryMinSeconds", 0.01},
                                            {"retryMaxSeconds", 0.05},
                                            {"uploadTimeoutMs", 60000}}
                                 .dump();

  // Run 1: killed while the collector holds the second batch.
  pid_t game = startGame(scene, settings, data);
  // The count rises and held_ is filled under one lock, so once requests() returns 2 the held
  // sequence numbers are recorded.
  const bool heldOne = waitFor([&] { return collector.requests() >= 2; });
  kill9(game);
  // Opened only after the kill: an answer sent earlier could be taken as an acknowledgement, and
  // the batch would then not need sending again.
  server.gate.open();
  ASSERT_TRUE(heldOne) << "the game never sent a second batch";

  // What the killed game left in its queue. The inner scope closes the queue before run 2 opens
  // the same file.
  std::set<std::int64_t> queued;
  {
    auto queue = sdk::analytics::openExistingEventQueue(data + "/events.db");
    ASSERT_TRUE(queue) << queue.error();
    const auto events = (*queue)->readAll();
    ASSERT_TRUE(events) << events.error();
    for (const auto& e : events.value()) queued.insert(e.id);
  }
  ASSERT_GE(queued.size(), 2u);

  // Run 2 sends what was not acknowledged.
  game = startGame(scene, settings, data);
  const auto held = collector.held();
  ASSERT_FALSE(held.empty());
  const bool resent = waitFor([&] {
    // Rebuilt on each poll. A held number counts 1 from run 1 and reaches 2 when run 2 sends it
    // again.
    std::map<std::int64_t, int> count;
    for (const auto& [device, seq] : collector.seen()) ++count[seq];
    for (std::int64_t id : held)
      if (count[id] < 2) return false;
    return true;
  });
  kill9(game);
  ASSERT_TRUE(resent) << "the batch unacknowledged at the kill never came again";
  std::set<std::int64_t> got;
  for (const auto& [device, seq] : collector.seen()) got.insert(seq);
  // std::includes needs both ranges sorted, which std::set provides.
  EXPECT_TRUE(std::includes(got.begin(), got.end(), queued.begin(), queued.end()))
      << "an event of the first run never reached the collector";

  const auto seen = collector.seen();
  std::map<std::pair<std::string, std::int64_t>, int> copies;
  // Arrivals (d, 1), (d, 2), (d, 2) make two keys out of three records, so fewer keys than records
  // means that copies came.
  for (const auto& key : seen) ++copies[key];
  EXPECT_LT(copies.size(), seen.size()) << "copies arrived, and the sequence numbers fold them";
  std::set<std::string> devices;
  for (const auto& [key, n] : copies) devices.insert(key.first);
  EXPECT_EQ(devices.size(), 1u) << "one device id on every batch";
  EXPECT_FALSE(devices.begin()->empty());
}

}  // namespace
