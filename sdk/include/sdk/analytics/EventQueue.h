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
#include <functional>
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
  std::int64_t id = 0;  // grows with every append, never reused: the local sequence number
  Event event;
  std::string session;  // the run that queued it (one id per opening of the queue)
  bool sent = false;    // a collector took it (the most recent sent events are kept for listing)
};

// What the queue holds and has done, across runs.
struct QueueStats {
  std::int64_t queued = 0;   // waiting to be sent
  std::int64_t sent = 0;     // ever taken by a collector
  std::int64_t dropped = 0;  // ever dropped unsent because the queue was full
  std::int64_t rejected = 0; // ever refused by a collector as malformed, and dropped
};

class EventQueue {
 public:
  virtual ~EventQueue() = default;
  // Appends one event with all its parameters, or nothing of it on failure. Text that is not
  // valid UTF-8 (a collector reads every string as UTF-8) is kept with each bad byte replaced
  // by U+FFFD, and a warning names the event.
  virtual eng::Status append(const Event& event) = 0;
  // Every queued event, oldest first, with its parameters in order.
  virtual eng::Result<std::vector<QueuedEvent>> readAll() const = 0;
  virtual std::int64_t size() const = 0;

  // The oldest `limit` events not sent yet, oldest first.
  virtual eng::Result<std::vector<QueuedEvent>> readUnsent(std::int64_t limit) const = 0;
  // Marks events sent; only the newest kKeptSent sent events stay listed.
  virtual eng::Status markSent(const std::vector<std::int64_t>& ids) = 0;
  // Drops events a collector refused for good (the request was malformed for it), counted
  // in QueueStats::rejected.
  virtual eng::Status markRejected(const std::vector<std::int64_t>& ids) = 0;
  virtual QueueStats stats() const = 0;
  // At most `maxUnsent` events wait; an append past it drops the oldest unsent ones, counted
  // in QueueStats::dropped. 0: no cap (the default).
  virtual void setCapacity(std::int64_t maxUnsent) = 0;
  // This queue's session id (16 hexadecimal digits, new for every opening).
  virtual const std::string& session() const = 0;
  // The queue's instance id (16 hexadecimal digits): made at random with the queue's file
  // (or with a memory queue) and kept with it. Event ids count up within one instance only,
  // so (instance id, event id) names an event on every device: a fresh data folder, a queue
  // file moved aside and a memory queue each start their ids at 1 under a new instance id.
  virtual const std::string& instanceId() const = 0;
  static constexpr std::int64_t kKeptSent = 1000;

  // The process-wide queue. Until one is installed a memory queue is used. install() hands
  // back the previous one (null if none was ever used); installing null goes back to a
  // fresh memory queue. Main thread only.
  static std::unique_ptr<EventQueue> install(std::unique_ptr<EventQueue> queue);
  static EventQueue& process();
};

std::unique_ptr<EventQueue> makeMemoryEventQueue();
// A fresh session id: 16 hexadecimal digits.
std::string newSessionId();
// An instance id's text form: 16 hexadecimal digits of its 63 bits.
std::string instanceIdText(std::int64_t value);
// A fresh random instance id, positive (it is kept in a SQLite integer).
std::int64_t newInstanceId();

struct SqliteEventQueueOptions {
  // How long a write or read waits for another process (the game while `tiptoe events`
  // reads, or the reverse) to let go of the file, in milliseconds.
  int lockWaitMs = 2000;
  // Sleeps while waiting for the lock, in milliseconds; null: a real sleep. For tests.
  std::function<void(int ms)> sleep = nullptr;
};

// Opens (or creates, with missing parent directories) the SQLite queue at `path`. A file
// that is not a readable queue is renamed aside ("<path>.corrupt-<n>") with a warning and a
// fresh queue, with a new instance id, is created. A queue written by a newer version of
// the game is refused and left as it is. Fails only when no queue can be kept at `path`.
eng::Result<std::unique_ptr<EventQueue>> openSqliteEventQueue(const std::string& path,
                                                              const SqliteEventQueueOptions& options = {});

// Opens an existing queue without creating anything; fails when there is no file at `path`.
eng::Result<std::unique_ptr<EventQueue>> openExistingEventQueue(const std::string& path,
                                                                const SqliteEventQueueOptions& options = {});

// Opens an existing queue for reading only (`tiptoe events`): nothing is created or written,
// so a queue the reader may not write (a read-only file or folder) still lists.
eng::Result<std::unique_ptr<EventQueue>> openEventQueueToRead(const std::string& path,
                                                              const SqliteEventQueueOptions& options = {});

// Replaces every byte that is not valid UTF-8 in the event's channel, name, parameter names
// and string values by U+FFFD; true when anything was replaced.
bool repairEventText(Event& event);

// The text form of a parameter list, as the log and `tiptoe events` print it:
// [ad_platform="AppLovin", value=0.0012]. Doubles print in their shortest exact form.
std::string formatParameters(const std::vector<Parameter>& parameters);

}  // namespace sdk::analytics
