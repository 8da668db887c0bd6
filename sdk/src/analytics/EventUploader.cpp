/*
 * Sends queued analytics events to a collector as OTLP log records in JSON over HTTP. Each frame
 * afterUpdate checks whether an attempt is due, reads a batch of unsent events and posts it;
 * onAnswer then marks the batch sent or sets a later retry. The two share state_, whose inFlight
 * flag keeps it to one request at a time and whose nextAttempt holds the next due time. Events
 * stay unsent in the queue until a success, so a failed batch is simply read again.
 */
#include "sdk/analytics/EventUploader.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace sdk::analytics {
namespace {

using nlohmann::json;

json attribute(const std::string& key, json value) { return {{"key", key}, {"value", std::move(value)}}; }
json stringValue(const std::string& s) { return {{"stringValue", s}}; }

// Upper limit on the wait a server can ask for, so one answer cannot hold uploads back for longer
// than a day.
constexpr double kMaxRetryAfter = 86400;  // seconds

}  // namespace

EventUploader::EventUploader(eng::World& world, UploadSettings settings)
    : world_(world), settings_(std::move(settings)), jitter_(settings_.jitterSeed) {
  // Accepts either a base address or the full logs endpoint: trailing slashes are cut, then the
  // path is added unless it is already there. An empty address stays empty, which turns uploading
  // off in afterUpdate.
  url_ = settings_.collectorUrl;
  if (!url_.empty()) {
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
    if (url_.size() < 8 || url_.compare(url_.size() - 8, 8, "/v1/logs") != 0) url_ += "/v1/logs";
  }
}

EventUploader& EventUploader::install(eng::World& world, UploadSettings settings) {
  return world.addService(std::make_unique<EventUploader>(world, std::move(settings)));
}

EventUploader* EventUploader::find(eng::World& world) { return world.service<EventUploader>(); }

double EventUploader::now() const { return world_.time().realtimeSinceStartup; }

// Doubles the wait with each failure in a row up to the maximum. With a minimum of 5 and a maximum
// of 300, the first failure gives 5, the fourth 40 and the seventh 300 instead of 320. The
// exponent stops at 40 to keep the power finite.
double EventUploader::backoff(int failures, double minSeconds, double maxSeconds) {
  if (failures <= 0) return 0;
  return std::min(maxSeconds, minSeconds * std::pow(2.0, std::min(failures - 1, 40)));
}

std::string EventUploader::otlpJson(const std::vector<QueuedEvent>& events, const UploadSettings& s) {
  json records = json::array();
  for (const QueuedEvent& q : events) {
    json attributes = json::array();
    attributes.push_back(attribute("event.name", stringValue(q.event.name)));
    attributes.push_back(attribute("event.channel", stringValue(q.event.channel)));
    // The sequence is the queue's own id, and a memory queue starts again from 1, so the session
    // is needed beside it to tell events of different runs apart.
    attributes.push_back(attribute("session.id", stringValue(q.session)));
    // OTLP's JSON writes 64-bit integers as decimal strings.
    attributes.push_back(attribute("event.sequence", {{"intValue", std::to_string(q.id)}}));
    for (const Parameter& p : q.event.parameters) {
      if (const auto* text = std::get_if<std::string>(&p.value)) attributes.push_back(attribute(p.name, stringValue(*text)));
      else attributes.push_back(attribute(p.name, {{"doubleValue", std::get<double>(p.value)}}));
    }
    // Milliseconds become nanoseconds by appending six zeros to the text: 1500 turns into
    // 1500000000. It stays a string, as 64-bit values do in this format.
    const std::string nanos = std::to_string(q.event.timeMs) + "000000";
    records.push_back({{"timeUnixNano", nanos},
                       {"observedTimeUnixNano", nanos},
                       {"severityNumber", 9},
                       {"severityText", "INFO"},
                       {"eventName", q.event.name},
                       {"body", stringValue(q.event.name)},
                       {"attributes", std::move(attributes)}});
  }
  json resource = {{"attributes",
                    {attribute("service.name", stringValue(s.serviceName)),
                     attribute("service.version", stringValue(s.serviceVersion)),
                     attribute("device.id", stringValue(s.deviceId))}}};
  // In these nested braces a list of name and value pairs becomes an object, and one more pair of
  // braces around it makes an array of one. The format wants arrays for resourceLogs and
  // scopeLogs, so the brace count matters.
  json body = {{"resourceLogs",
                {{{"resource", std::move(resource)},
                  {"scopeLogs", {{{"scope", {{"name", "tiptoe.analytics"}}}, {"logRecords", std::move(records)}}}}}}}};
  return body.dump();
}

void EventUploader::afterUpdate(eng::World&) {
  if (url_.empty() || state_.inFlight || now() < state_.nextAttempt) return;
  auto batch = queue().readUnsent(settings_.batchSize);
  if (!batch) {
    state_.lastError = batch.error();
    state_.nextAttempt = now() + settings_.intervalSeconds;
    return;
  }
  // An empty queue is looked at again only after the interval, not on every frame.
  if (batch->empty()) {
    state_.nextAttempt = now() + settings_.intervalSeconds;
    return;
  }
  std::vector<std::int64_t> ids;
  ids.reserve(batch->size());
  for (const auto& q : *batch) ids.push_back(q.id);
  eng::HttpRequest request;
  request.method = eng::HttpMethod::Post;
  request.url = url_;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = otlpJson(*batch, settings_);
  request.timeoutMs = settings_.timeoutMs;
  request.connectTimeoutMs = settings_.connectTimeoutMs;
  request.caFile = settings_.caFile;
  request.maxResponseBytes = 64 * 1024;
  request.maxRedirects = 0;  // a collector answers in place; a redirect is a failure
  // A full batch suggests that more events are waiting; onAnswer uses this to choose the next
  // attempt time.
  const bool full = static_cast<int>(batch->size()) >= settings_.batchSize;
  // Set before send, since onAnswer clears it; set afterwards, it could overwrite an answer that
  // had already come.
  state_.inFlight = true;
  eng::HttpClient::of(world_).send(std::move(request), [this, ids = std::move(ids), full](const eng::HttpResponse& r) {
    onAnswer(r, ids, full);
  });
}

void EventUploader::onAnswer(const eng::HttpResponse& r, const std::vector<std::int64_t>& ids, bool fullBatch) {
  state_.inFlight = false;
  state_.lastStatus = r.status;
  if (r.success()) {
    if (auto st = queue().markSent(ids); !st) {
      // The collector has them; they come again later and it drops the copies.
      state_.lastError = st.error();
      eng::Log::warning("EventUploader: " + st.error());
    }
    ++state_.batches;
    state_.sentThisRun += static_cast<std::int64_t>(ids.size());
    state_.failures = 0;
    state_.lastError.clear();
    // After a full batch the next one is due at once, so a backlog drains quickly. With a batch
    // size of 50 and 120 events waiting, 50 and 50 go without a pause, then 20, and then the
    // interval applies.
    state_.nextAttempt = fullBatch ? now() : now() + settings_.intervalSeconds;
    return;
  }
  ++state_.failures;
  ++state_.retries;
  state_.lastError = r.answered() ? "HTTP " + std::to_string(r.status) : r.errorText;
  const double cap = backoff(state_.failures, settings_.retryMinSeconds, settings_.retryMaxSeconds);
  // Picks a random point between half the backoff and all of it, 20 to 40 seconds for a backoff of
  // 40, so that many devices do not retry in step.
  double wait = cap * (0.5 + 0.5 * std::uniform_real_distribution<double>(0, 1)(jitter_));
  if (const std::string* after = r.header("retry-after"); after && r.answered()) {
    // The header may hold a date instead of seconds, so parsing needs wall-clock time, not now().
    // The server's wait can only lengthen the backoff, never shorten it.
    if (auto seconds = eng::parseRetryAfter(*after, static_cast<double>(stampMs(settings_.clockMs)) / 1000.0))
      wait = std::max(wait, std::min(*seconds, kMaxRetryAfter));
  }
  state_.nextAttempt = now() + wait;
}

}  // namespace sdk::analytics
