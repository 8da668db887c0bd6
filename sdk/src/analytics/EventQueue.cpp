// The memory backend of EventQueue, the process-wide slot, and the parameters' text form.
#include "sdk/analytics/EventQueue.h"

#include <charconv>
#include <mutex>
#include <system_error>

namespace sdk::analytics {
namespace {

class MemoryEventQueue final : public EventQueue {
 public:
  eng::Status append(const Event& event) override {
    std::lock_guard lock(mutex_);
    events_.push_back({++lastId_, event});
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

 private:
  mutable std::mutex mutex_;
  std::vector<QueuedEvent> events_;
  std::int64_t lastId_ = 0;
};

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

std::unique_ptr<EventQueue> makeMemoryEventQueue() { return std::make_unique<MemoryEventQueue>(); }

std::unique_ptr<EventQueue> EventQueue::install(std::unique_ptr<EventQueue> queue) {
  auto previous = std::move(slot());
  slot() = queue ? std::move(queue) : makeMemoryEventQueue();
  return previous;
}

EventQueue& EventQueue::process() {
  if (!slot()) slot() = makeMemoryEventQueue();
  return *slot();
}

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
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(parameters[i].value));
      out.append(buf, ec == std::errc() ? end : buf);
    }
  }
  out += ']';
  return out;
}

}  // namespace sdk::analytics
