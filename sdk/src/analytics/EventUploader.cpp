/*
 * Sends queued analytics events to an OTLP collector as JSON log records, one request at a time.
 * After a world update it reads a batch of unsent events, posts it, and turns the answer into a
 * verdict: delivered, split, refused or retry. The verdict decides whether the queue marks the
 * events sent, drops a single one, or keeps them for another try. It also sets state_.nextAttempt,
 * which together with state_.inFlight gates the next send. Events are marked only after an answer,
 * so a failed request leaves them queued.
 */
#include "sdk/analytics/EventUploader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "sdk/analytics/SimulatedAnalyticsSuite.h"

namespace sdk::analytics {
namespace {

using nlohmann::json;

// The value is itself an object that names its type: key x with the text y becomes
// {"key":"x","value":{"stringValue":"y"}}.
json attribute(const std::string& key, json value) { return {{"key", key}, {"value", std::move(value)}}; }
json stringValue(const std::string& s) { return {{"stringValue", s}}; }

constexpr double kMaxRetryAfter = 86400;  // seconds

}  // namespace

EventUploader::EventUploader(eng::World& world, UploadSettings settings)
    : world_(world), settings_(std::move(settings)), jitter_(settings_.jitterSeed) {
  // A limit of zero would read no events at all, so it starts at 1 or more whatever the settings
  // say.
  state_.batchLimit = std::max(1, settings_.batchSize);
  // url_ stays empty without a collector, and afterUpdate then returns at once.
  if (settings_.collectorUrl.empty()) return;
  auto url = eng::appendUrlPath(settings_.collectorUrl, "/v1/logs");
  if (!url) {
    // Nothing is sent, and the events wait for a run with a collector it can reach.
    state_.lastError = "collectorUrl " + url.error();
    eng::Log::warning("EventUploader: " + state_.lastError + "; events are kept and not sent");
    return;
  }
  url_ = std::move(url.value());
}

EventUploader& EventUploader::install(eng::World& world, UploadSettings settings) {
  return world.addService(std::make_unique<EventUploader>(world, std::move(settings)));
}

EventUploader* EventUploader::find(eng::World& world) { return world.service<EventUploader>(); }

// Attempts are scheduled on the world's time since startup. The wall clock serves only to read
// Retry-After in onAnswer, so the two must not be mixed.
double EventUploader::now() const { return world_.time().realtimeSinceStartup; }

// Doubles with each failure: with 5 and 60 seconds, failures 1 to 5 give 5, 10, 20, 40 and 60. The
// exponent stops at 40, which keeps the power finite however long the run of failures.
double EventUploader::backoff(int failures, double minSeconds, double maxSeconds) {
  if (failures <= 0) return 0;
  return std::min(maxSeconds, minSeconds * std::pow(2.0, std::min(failures - 1, 40)));
}

std::string EventUploader::otlpJson(const std::vector<QueuedEvent>& events, const UploadSettings& s,
                                    const std::string& instanceId) {
  json records = json::array();
  for (const QueuedEvent& q : events) {
    json attributes = json::array();
    attributes.push_back(attribute("event.name", stringValue(q.event.name)));
    attributes.push_back(attribute("event.channel", stringValue(q.event.channel)));
    attributes.push_back(attribute("session.id", stringValue(q.session)));
    // OTLP's JSON writes 64-bit integers as decimal strings.
    attributes.push_back(attribute("event.sequence", {{"intValue", std::to_string(q.id)}}));
    for (const Parameter& p : q.event.parameters) {
      if (const auto* text = std::get_if<std::string>(&p.value)) attributes.push_back(attribute(p.name, stringValue(*text)));
      else attributes.push_back(attribute(p.name, {{"doubleValue", std::get<double>(p.value)}}));
    }
    // Six zeros turn milliseconds into nanoseconds as text: 1700000000123 becomes
    // 1700000000123000000, with no multiplication that could overflow.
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
                     attribute("device.id", stringValue(s.deviceId)),
                     attribute("service.instance.id", stringValue(instanceId))}}};
  // The extra brace level makes resourceLogs and scopeLogs arrays of one object each, the shape
  // OTLP defines. With one level less the JSON library would build a plain object instead.
  json body = {{"resourceLogs",
                {{{"resource", std::move(resource)},
                  {"scopeLogs", {{{"scope", {{"name", "tiptoe.analytics"}}}, {"logRecords", std::move(records)}}}}}}}};
  return eng::dumpJson(body);
}

UploadVerdict readUploadAnswer(const eng::HttpResponse& r, double nowEpochSeconds) {
  UploadVerdict v;
  if (r.success()) {
    v.kind = UploadVerdict::Kind::Delivered;
    // OTLP's partial success: {"partialSuccess": {"rejectedLogRecords": "2", "errorMessage": "..."}}.
    // Read only when whole; a cut or foreign body is still a delivery.
    if (r.bodyCut || r.body.empty()) return v;
    // With exceptions off, bad JSON gives a discarded value, which fails the object test that
    // follows.
    const json body = json::parse(r.body, nullptr, false);
    if (!body.is_object()) return v;
    const auto partial = body.find("partialSuccess");
    if (partial == body.end() || !partial->is_object()) return v;
    if (const auto n = partial->find("rejectedLogRecords"); n != partial->end()) {
      long long count = 0;
      if (n->is_string()) {
        const std::string& text = n->get_ref<const std::string&>();
        // The whole string has to be a number: "2" counts as 2, while "2x" or a value too big for
        // the type counts as 0.
        if (auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
            ec != std::errc() || end != text.data() + text.size())
          count = 0;
      } else if (!eng::jsonIntegerIn(*n, 0, std::numeric_limits<long long>::max(), count)) {
        count = 0;
      }
      v.rejectedRecords = std::max(0LL, count);
    }
    // The cut at 200 bytes can fall inside a multi-byte character, so the UTF-8 repair has to come
    // after it.
    if (const auto m = partial->find("errorMessage"); m != partial->end() && m->is_string())
      v.message = eng::toValidUtf8(m->get_ref<const std::string&>().substr(0, 200));
    return v;
  }
  // 413 means the request is too large, which fewer events may cure. 400 means the content was not
  // accepted, so sending the same batch again would not help.
  if (r.answered() && r.status == 413) {
    v.kind = UploadVerdict::Kind::Split;
    return v;
  }
  if (r.answered() && r.status == 400) {
    v.kind = UploadVerdict::Kind::Refused;
    return v;
  }
  // Whatever is left, from no answer at all to a redirect or a server error, keeps the events for
  // another try.
  v.kind = UploadVerdict::Kind::Retry;
  if (const std::string* after = r.header("retry-after"); after && r.answered()) {
    // A header that asks for a week is held to one day. An unreadable one leaves retryAfterSeconds
    // at its default, and the backoff alone decides.
    if (auto seconds = eng::parseRetryAfter(*after, nowEpochSeconds)) v.retryAfterSeconds = std::min(*seconds, kMaxRetryAfter);
  }
  return v;
}

void EventUploader::afterUpdate(eng::World&) {
  if (url_.empty() || state_.inFlight || now() < state_.nextAttempt) return;
  auto batch = queue().readUnsent(state_.batchLimit);
  if (!batch) {
    state_.lastError = batch.error();
    // A failed read waits the normal interval, or it would be repeated on the very next update.
    state_.nextAttempt = now() + settings_.intervalSeconds;
    return;
  }
  if (batch->empty()) {
    state_.nextAttempt = now() + settings_.intervalSeconds;
    return;
  }
  Batch sent;
  sent.ids.reserve(batch->size());
  for (const auto& q : *batch) sent.ids.push_back(q.id);
  sent.firstName = batch->front().event.name;
  // A full batch suggests that more events are waiting, so onAnswer lets the next one go without
  // the interval.
  sent.full = static_cast<int>(batch->size()) >= state_.batchLimit;
  eng::HttpRequest request;
  request.method = eng::HttpMethod::Post;
  request.url = url_;
  request.headers = {{"Content-Type", "application/json"}};
  request.body = otlpJson(*batch, settings_, queue().instanceId());
  request.timeoutMs = settings_.timeoutMs;
  request.connectTimeoutMs = settings_.connectTimeoutMs;
  request.caFile = settings_.caFile;
  request.maxResponseBytes = kMaxAnswerBytes;
  request.cutLongBody = true;  // the status decides; a long body is no reason to send again
  request.maxRedirects = 0;  // a collector answers in place; a redirect is a failure
  // Set before the send because onAnswer clears it; set afterwards, it could overwrite an answer
  // that came at once and block further sends.
  state_.inFlight = true;
  // The ids travel with the callback because the queue can change before the answer arrives. The
  // callback also holds this, so the uploader has to exist until then.
  eng::HttpClient::of(world_).send(std::move(request), [this, sent = std::move(sent)](const eng::HttpResponse& r) {
    onAnswer(r, sent);
  });
}

void EventUploader::onAnswer(const eng::HttpResponse& r, const Batch& batch) {
  state_.inFlight = false;
  state_.lastStatus = r.status;
  const UploadVerdict verdict = readUploadAnswer(r, static_cast<double>(stampMs(settings_.clockMs)) / 1000.0);
  using Kind = UploadVerdict::Kind;
  if (verdict.kind == Kind::Delivered) {
    if (auto st = queue().markSent(batch.ids); !st) {
      // The collector has them; they come again later and it drops the copies.
      state_.lastError = st.error();
      eng::Log::warning("EventUploader: " + st.error());
    }
    if (verdict.rejectedRecords > 0)
      eng::Log::warning("EventUploader: the collector took the batch but dropped " +
                        std::to_string(verdict.rejectedRecords) + " of its " + std::to_string(batch.ids.size()) +
                        " records" + (verdict.message.empty() ? "" : ": " + verdict.message));
    ++state_.batches;
    state_.sentThisRun += static_cast<std::int64_t>(batch.ids.size());
    state_.failures = 0;
    state_.lastError.clear();
    // A limit lowered by a refusal returns to the full size after a delivery. One lowered only by
    // 413 stays, since full batches would probably be too large again.
    if (restoreLimit_) {
      state_.batchLimit = std::max(1, settings_.batchSize);
      restoreLimit_ = false;
    }
    state_.nextAttempt = batch.full ? now() : now() + settings_.intervalSeconds;
    return;
  }
  const std::string why = r.answered() ? "HTTP " + std::to_string(r.status) : r.errorText;
  if (verdict.kind == Kind::Split || verdict.kind == Kind::Refused) {
    state_.lastError = why;
    if (batch.ids.size() > 1) {
      // Halves, at once: the refused events are found in log2(batch) requests, and the rest go.
      state_.batchLimit = std::max(1, static_cast<int>(batch.ids.size() / 2));
      restoreLimit_ = restoreLimit_ || verdict.kind == Kind::Refused;
      state_.nextAttempt = now();
      return;
    }
    // A single event is left, so the refusal is about that one, and removing it lets those behind
    // it go. If the removal fails, an immediate attempt would meet the same refusal, so it waits
    // like any other failure.
    if (auto st = queue().markRejected(batch.ids); !st) {
      eng::Log::warning("EventUploader: " + st.error());
      retryLater(verdict, why);
      return;
    }
    ++state_.rejectedThisRun;
    eng::Log::warning("EventUploader: the collector refused event " + std::to_string(batch.ids.front()) + " (" +
                      batch.firstName + ") with " + why +
                      (verdict.kind == Kind::Split ? " (too large)" : " (malformed)") + "; it is dropped");
    state_.nextAttempt = now();
    return;
  }
  retryLater(verdict, why);
}

void EventUploader::retryLater(const UploadVerdict& verdict, const std::string& why) {
  ++state_.failures;
  ++state_.retries;
  state_.lastError = why;
  const double cap = backoff(state_.failures, settings_.retryMinSeconds, settings_.retryMaxSeconds);
  // The wait lies between half the cap and the whole cap, so a cap of 40 gives 20 to 40 seconds.
  // The spread keeps clients that failed together from returning together.
  double wait = cap * (0.5 + 0.5 * std::uniform_real_distribution<double>(0, 1)(jitter_));
  // The server can lengthen the wait, even past retryMaxSeconds, but not shorten it. A negative
  // value means it gave none.
  if (verdict.retryAfterSeconds >= 0) wait = std::max(wait, verdict.retryAfterSeconds);
  state_.nextAttempt = now() + wait;
}

}  // namespace sdk::analytics
