// EventUploader: sends the durable event queue to an OpenTelemetry collector, in batches, as
// OTLP logs over HTTP with JSON encoding (POST <collectorUrl>/v1/logs). Each event is one log
// record: its name as the body and the event.name attribute, its parameters as attributes,
// the channel, the session and its local sequence number (event.sequence, the queue id), with
// the device id on the resource, so a collector can drop the duplicates a retry makes.
//
// Delivery is at least once: events are marked sent only after a 2xx, so a crash, a kill or a
// week offline loses nothing; a batch the collector took but could not acknowledge comes again.
// A failed batch (any other status, no answer, an answer cut short) is retried with capped
// exponential backoff and jitter (retryMinSeconds x 2^(n-1), at most retryMaxSeconds, a
// random half of it taken off), and a Retry-After is honoured, up to a day.
//
// A world service run from afterUpdate on the world's real-time clock; the serialising and
// the queue reads are bounded by the batch size, and the exchange itself runs on the web
// client's thread. No collector URL: nothing is sent and the events wait.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "sdk/analytics/EventQueue.h"

namespace sdk::analytics {

struct UploadSettings {
  std::string collectorUrl;           // base URL; "/v1/logs" is added unless it is there
  int timeoutMs = 15000;
  int connectTimeoutMs = 5000;
  std::string caFile;
  int batchSize = 500;                // events per request
  double intervalSeconds = 30;        // real seconds between attempts once all is sent
  double retryMinSeconds = 2;
  double retryMaxSeconds = 600;
  std::string deviceId;
  std::string serviceName = "tiptoe";
  std::string serviceVersion;
  std::uint64_t jitterSeed = 1;       // the backoff's jitter is repeatable
  EventQueue* queue = nullptr;        // null: EventQueue::process()
  // Wall-clock milliseconds since the Unix epoch (a Retry-After date); null: the system clock.
  std::function<std::int64_t()> clockMs;
};

struct UploadState {
  std::int64_t batches = 0;           // acknowledged requests
  std::int64_t sentThisRun = 0;
  int failures = 0;                   // consecutive failed batches (0 after a success)
  std::int64_t retries = 0;           // failed batches in this run
  bool inFlight = false;
  double nextAttempt = 0;             // world real time
  int lastStatus = 0;                 // of the last answer; 0: none
  std::string lastError;
};

class EventUploader final : public eng::WorldService {
 public:
  EventUploader(eng::World& world, UploadSettings settings);
  static EventUploader& install(eng::World& world, UploadSettings settings);
  static EventUploader* find(eng::World& world);

  void afterUpdate(eng::World& world) override;
  // The next attempt is due now (the app going to the background, a test).
  void flushSoon() { state_.nextAttempt = 0; }

  const UploadState& state() const { return state_; }
  const UploadSettings& settings() const { return settings_; }
  EventQueue& queue() const { return settings_.queue ? *settings_.queue : EventQueue::process(); }
  // The request body for `events` (OTLP/HTTP JSON).
  static std::string otlpJson(const std::vector<QueuedEvent>& events, const UploadSettings& settings);
  // The seconds to wait after the n-th consecutive failure, before jitter.
  static double backoff(int failures, double minSeconds, double maxSeconds);

 private:
  void onAnswer(const eng::HttpResponse& response, const std::vector<std::int64_t>& ids, bool fullBatch);
  double now() const;

  eng::World& world_;
  UploadSettings settings_;
  std::string url_;
  UploadState state_;
  std::mt19937_64 jitter_;
};

}  // namespace sdk::analytics
