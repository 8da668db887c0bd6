// The memory backend of EventQueue, the process-wide slot, and the parameters' text form.
#include "sdk/analytics/EventQueue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <unordered_set>
#include <mutex>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace sdk::analytics {
namespace {

// One mutex guards the events, the id counter, the counts in stats_ and the capacity. Events are
// appended with rising ids, so the vector runs from oldest to newest. stats_.queued must match the
// number of unsent entries, while size() also counts the sent ones still kept.
class MemoryEventQueue final : public EventQueue {
 public:
  eng::Status append(const Event& given) override {
    // The argument is const, so the repair works on a copy. It runs, with its log line, before the
    // lock is taken, so other threads do not wait for it.
    Event event = given;
    if (repairEventText(event))
      eng::Log::warning("EventQueue: event " + event.name + " held text that is not UTF-8; the bad bytes were replaced");
    std::lock_guard lock(mutex_);
    events_.push_back({++lastId_, std::move(event), session_, false});
    ++stats_.queued;
    // Only unsent events count against the capacity, and zero or less means no limit. With a
    // capacity of 3 and a fourth unsent event just added, excess is 1 and the oldest unsent event
    // goes. Sent entries are stepped over because they are not part of queued.
    if (capacity_ > 0 && stats_.queued > capacity_) {
      std::int64_t excess = stats_.queued - capacity_;
      for (auto it = events_.begin(); it != events_.end() && excess > 0;) {
        if (it->sent) {
          ++it;
          continue;
        }
        it = events_.erase(it);
        --excess;
        --stats_.queued;
        ++stats_.dropped;
      }
    }
    return {};
  }
  eng::Result<std::vector<QueuedEvent>> readAll() const override {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::int64_t size() const override {
    std::lock_guard lock(mutex_);
    return static_cast<std::int64_t>(events_.size());
  }
  eng::Result<std::vector<QueuedEvent>> readUnsent(std::int64_t limit) const override {
    std::lock_guard lock(mutex_);
    std::vector<QueuedEvent> out;
    for (const auto& e : events_) {
      // The test comes before the push, so a limit of 0 gives an empty list.
      if (static_cast<std::int64_t>(out.size()) >= limit) break;
      if (!e.sent) out.push_back(e);
    }
    return out;
  }
  eng::Status markSent(const std::vector<std::int64_t>& ids) override {
    std::lock_guard lock(mutex_);
    // Ids that are unknown or already marked change nothing, so repeating a call does not count an
    // event twice.
    const std::unordered_set<std::int64_t> marked(ids.begin(), ids.end());
    for (auto& e : events_)
      if (!e.sent && marked.count(e.id) != 0) {
        e.sent = true;
        --stats_.queued;
        ++stats_.sent;
      }
    std::int64_t sentKept = 0;
    for (const auto& e : events_) sentKept += e.sent;
    // Sent events stay as a bounded history. When it is 2 over kKeptSent, the two oldest sent
    // entries are erased, and stats_.sent still includes them.
    if (sentKept > kKeptSent) {
      std::int64_t excess = sentKept - kKeptSent;
      std::erase_if(events_, [&](const QueuedEvent& e) { return e.sent && excess-- > 0; });
    }
    return {};
  }
  eng::Status markRejected(const std::vector<std::int64_t>& ids) override {
    std::lock_guard lock(mutex_);
    const std::unordered_set<std::int64_t> refused(ids.begin(), ids.end());
    // An event already marked sent is left alone, since it no longer counts in queued.
    const auto removed = std::erase_if(events_, [&](const QueuedEvent& e) { return !e.sent && refused.count(e.id) != 0; });
    stats_.queued -= static_cast<std::int64_t>(removed);
    stats_.rejected += static_cast<std::int64_t>(removed);
    return {};
  }
  QueueStats stats() const override {
    std::lock_guard lock(mutex_);
    return stats_;
  }
  void setCapacity(std::int64_t maxUnsent) override {
    std::lock_guard lock(mutex_);
    // Lowering the limit drops nothing here; the next append trims down to it.
    capacity_ = maxUnsent;
  }
  const std::string& session() const override { return session_; }
  const std::string& instanceId() const override { return instance_; }

 private:
  mutable std::mutex mutex_;
  std::vector<QueuedEvent> events_;
  std::int64_t lastId_ = 0;
  QueueStats stats_;
  std::int64_t capacity_ = 0;
  std::string session_ = newSessionId();
  std::string instance_ = instanceIdText(newInstanceId());
};

// Built on the first call, so install and process share one slot whichever runs first.
std::unique_ptr<EventQueue>& slot() {
  static std::unique_ptr<EventQueue> queue;
  return queue;
}

void appendQuoted(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string newSessionId() {
  std::random_device device;
  // Two 32-bit draws fill the high and low halves; the buffer holds 16 hex digits and the closing
  // zero.
  std::uint64_t v = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::int64_t newInstanceId() {
  std::random_device device;
  const std::uint64_t v = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return static_cast<std::int64_t>(v >> 1) | 1;  // positive, and never 0 (no id)
}

std::string instanceIdText(std::int64_t value) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
  return buf;
}

std::unique_ptr<EventQueue> makeMemoryEventQueue() { return std::make_unique<MemoryEventQueue>(); }

// A null queue puts a fresh memory queue in place, so the slot is filled afterwards. The caller
// receives the old queue, or null if there was none; once that is destroyed, references taken
// earlier from process() are dead.
std::unique_ptr<EventQueue> EventQueue::install(std::unique_ptr<EventQueue> queue) {
  auto previous = std::move(slot());
  slot() = queue ? std::move(queue) : makeMemoryEventQueue();
  return previous;
}

EventQueue& EventQueue::process() {
  if (!slot()) slot() = makeMemoryEventQueue();
  return *slot();
}

bool repairEventText(Event& event) {
  bool repaired = false;
  auto repair = [&repaired](std::string& text) {
    if (eng::isValidUtf8(text)) return;
    text = eng::toValidUtf8(text);
    repaired = true;
  };
  repair(event.channel);
  repair(event.name);
  for (auto& p : event.parameters) {
    repair(p.name);
    if (auto* s = std::get_if<std::string>(&p.value)) repair(*s);
  }
  return repaired;
}

// A number 3 named level and a text a"b named tag give [level=3, tag="a\"b"].
std::string formatParameters(const std::vector<Parameter>& parameters) {
  std::string out = "[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) out += ", ";
    out += parameters[i].name;
    out += '=';
    if (const auto* s = std::get_if<std::string>(&parameters[i].value)) {
      appendQuoted(out, *s);
    } else {
      char buf[32];
      // Without a precision, to_chars writes the shortest text that reads back to the same double,
      // so 0.1 stays 0.1.
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(parameters[i].value));
      out.append(buf, ec == std::errc() ? end : buf);
    }
  }
  out += ']';
  return out;
}

}  // namespace sdk::analytics
