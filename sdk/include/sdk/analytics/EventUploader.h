// EventUploader: sends the durable event queue to an OpenTelemetry collector, in batches, as
// OTLP logs over HTTP with JSON encoding (POST <collectorUrl>/v1/logs). Each event is one log
// record: its name as the body and the event.name attribute, its parameters as attributes,
// the channel, the session and its local sequence number (event.sequence, the queue id), with
// the device id and the queue's instance id (service.instance.id) on the resource.
//
// Deduplication key: (service.instance.id, event.sequence). Sequence numbers count up within
// one queue file only; a new data folder, a queue file moved aside and a memory queue start
// again at 1 under a new random instance id, and every data folder of one device sends the
// same device.id, so neither device.id nor event.sequence alone names an event.
//
// Delivery is at least once: events are marked sent only after a 2xx, so a crash, a kill or a
// week offline loses nothing; a batch the collector took but could not acknowledge comes again.
// A 2xx is a success whatever its body; only a bounded prefix of the body is read.
// A batch refused as malformed (400) or too large (413), which OTLP/HTTP says not to send
// again as it is, is split in halves and the halves are sent at once; a single event refused
// so is dropped (one warning line names it) and counted as rejected in the queue, so one bad
// event never holds back the events behind it.
// Any other failure (429, 5xx, any other status, no answer, an answer cut short) is retried
// with capped exponential backoff and jitter (retryMinSeconds x 2^(n-1), at most
// retryMaxSeconds, a random half of it taken off), and a Retry-After is honoured, up to a day.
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
  std::string collectorUrl;           // base URL; "/v1/logs" is added to its path unless it is there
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
  std::int64_t rejectedThisRun = 0;   // events the collector refused for good
  int batchLimit = 0;                 // events in the next request (a refused batch is halved)
};

// What one answer means for the batch it answers.
struct UploadVerdict {
  enum class Kind {
    Delivered,  // a 2xx: the batch is taken
    Split,      // 413: too large; halve it, or drop a single event
    Refused,    // 400: malformed for the collector; halve it, or drop a single event
    Retry,      // anything else: the same events again after a backoff
  };
  Kind kind = Kind::Retry;
  // Retry: the wait the answer's Retry-After asks for, in seconds (at most a day); negative
  // when it asks for none.
  double retryAfterSeconds = -1;
  // Delivered: the records the collector says it dropped (OTLP partialSuccess), and its reason.
  std::int64_t rejectedRecords = 0;
  std::string message;
};

// Reads an answer from a collector; never throws, whatever the answer holds. `nowEpochSeconds`
// is the wall clock a Retry-After date is measured from.
UploadVerdict readUploadAnswer(const eng::HttpResponse& response, double nowEpochSeconds);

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
  // The request body for `events` (OTLP/HTTP JSON) from the queue of `instanceId`.
  static std::string otlpJson(const std::vector<QueuedEvent>& events, const UploadSettings& settings,
                              const std::string& instanceId);
  // The seconds to wait after the n-th consecutive failure, before jitter.
  static double backoff(int failures, double minSeconds, double maxSeconds);
  // The longest answer body read, in bytes: the rest of a longer one is skipped.
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

 private:
  struct Batch {
    std::vector<std::int64_t> ids;
    std::string firstName;  // the first event's name, for the line that drops it
    bool full = false;      // as many events as were asked for: more may wait
  };
  void onAnswer(const eng::HttpResponse& response, const Batch& batch);
  void retryLater(const UploadVerdict& verdict, const std::string& why);
  double now() const;

  eng::World& world_;
  UploadSettings settings_;
  std::string url_;
  UploadState state_;
  std::mt19937_64 jitter_;
  bool restoreLimit_ = false;  // the limit was halved to find a refused event, not for size
};

}  // namespace sdk::analytics
