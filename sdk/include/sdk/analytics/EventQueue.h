// EventQueue: the local, durable queue of analytics events that the analytics suite and the
// engine analytics write every event into before anything leaves the device. An uploader
// drains it later; `tiptoe events` lists it.
//
// Backends: the SQLite queue (every append on disk when it returns, so a killed game loses
// nothing it reported as sent) and the memory queue (tests, and the fallback when no file
// can be opened). EventQueue::install / EventQueue::process() are the process-wide slot the
// suites write to, like eng::Prefs for the key/value store.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace sdk::analytics {

// A parameter's value keeps its type: the suite takes strings and doubles only.
using ParamValue = std::variant<std::string, double>;

struct Parameter {
  std::string name;
  ParamValue value;
  bool operator==(const Parameter&) const = default;
};

// Which service sent the event.
inline constexpr std::string_view kChannelAnalytics = "analytics";  // the analytics suite
inline constexpr std::string_view kChannelEngine = "engine";        // the engine's own analytics

struct Event {
  std::string channel;
  std::string name;
  std::vector<Parameter> parameters;  // in the order the sender gave them
  std::int64_t timeMs = 0;            // wall-clock milliseconds since the Unix epoch
  bool operator==(const Event&) const = default;
};

struct QueuedEvent {
  std::int64_t id = 0;  // grows with every append; never reused
  Event event;
};

class EventQueue {
 public:
  virtual ~EventQueue() = default;
  // Appends one event with all its parameters, or nothing of it on failure.
  virtual eng::Status append(const Event& event) = 0;
  // Every queued event, oldest first, with its parameters in order.
  virtual eng::Result<std::vector<QueuedEvent>> readAll() const = 0;
  virtual std::int64_t size() const = 0;

  // The process-wide queue. Until one is installed a memory queue is used. install() hands
  // back the previous one (null if none was ever used); installing null goes back to a
  // fresh memory queue. Main thread only.
  static std::unique_ptr<EventQueue> install(std::unique_ptr<EventQueue> queue);
  static EventQueue& process();
};

std::unique_ptr<EventQueue> makeMemoryEventQueue();

struct SqliteEventQueueOptions {
  // How long a write or read waits for another process (the game while `tiptoe events`
  // reads, or the reverse) to let go of the file, in milliseconds.
  int lockWaitMs = 2000;
};

// Opens (or creates, with missing parent directories) the SQLite queue at `path`. A file
// that is not a readable queue is renamed aside ("<path>.corrupt-<n>") with a warning and a
// fresh queue is created. Fails only when no queue can be kept at `path`.
eng::Result<std::unique_ptr<EventQueue>> openSqliteEventQueue(const std::string& path,
                                                              const SqliteEventQueueOptions& options = {});

// Opens an existing queue without creating anything; fails when there is no file at `path`.
eng::Result<std::unique_ptr<EventQueue>> openExistingEventQueue(const std::string& path,
                                                                const SqliteEventQueueOptions& options = {});

// Opens an existing queue for reading only (`tiptoe events`): nothing is created or written,
// so a queue the reader may not write (a read-only file or folder) still lists.
eng::Result<std::unique_ptr<EventQueue>> openEventQueueToRead(const std::string& path,
                                                              const SqliteEventQueueOptions& options = {});

// The text form of a parameter list, as the log and `tiptoe events` print it:
// [ad_platform="AppLovin", value=0.0012]. Doubles print in their shortest exact form.
std::string formatParameters(const std::vector<Parameter>& parameters);

}  // namespace sdk::analytics
