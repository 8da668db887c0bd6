/*
 * Finds, fills and lists the analytics queue, an events.db file in the data folder. The game's
 * side opens that file and installs it as the process's queue; the subcommand opens the same path
 * for reading and prints what it holds. Both get the path from one function, so a listing with the
 * same data folder shows what the game recorded. Output is text or one JSON object a line, then
 * the totals.
 */
#include "EventsCommand.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/analytics/EventQueue.h"
#include "engine/core/JsonText.h"

namespace tiptoe {
namespace {

namespace analytics = sdk::analytics;

const char* kEventsUsage =
    "usage: tiptoe events [--data-dir DIR] [--json]\n"
    "\n"
    "  Lists the analytics events on this device, oldest first: id (the sequence number sent\n"
    "  to the collector), time (UTC), state (queued, or sent: the newest sent ones are kept),\n"
    "  channel, name and parameters; then the counts queued, sent, dropped (the queue was full)\n"
    "  and rejected (refused by the collector as malformed or too large).\n"
    "\n"
    "  --data-dir DIR   the data folder the game ran with (default: the user's data folder)\n"
    "  --json           one JSON object per event instead of text\n";

// Splits milliseconds since 1970 into whole seconds for the calendar and a remainder for the
// fraction: 1700000000123 gives 1700000000 and 123, printed as 2023-11-14T22:13:20.123Z.
std::string utcTime(std::int64_t ms) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buf[96];  // room for any int the format may see, as the compiler checks
  // tm counts years from 1900 and months from 0, hence the two additions.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

nlohmann::ordered_json toJson(const analytics::QueuedEvent& q) {
  // Parameters go out as an array of name and value pairs, which keeps their order and any
  // repeated name; an object would keep one value per name.
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (const auto& p : q.event.parameters) {
    nlohmann::ordered_json v;
    // Text stays a JSON string and everything else is read as a double, so another type added to
    // the variant would make std::get throw here.
    if (const auto* s = std::get_if<std::string>(&p.value)) v = *s;
    else v = std::get<double>(p.value);
    params.push_back({{"name", p.name}, {"value", v}});
  }
  return {{"id", q.id},
          {"time_ms", q.event.timeMs},
          {"channel", q.event.channel},
          {"name", q.event.name},
          {"parameters", params},
          {"session", q.session},
          {"state", q.sent ? "sent" : "queued"}};
}

}  // namespace

std::string eventQueuePath(const std::string& dataDir) {
  return (dataDir.empty() ? eng::defaultDataDir() : dataDir) + "/events.db";
}

void installEventQueue(const std::string& dataDir) {
  const std::string path = eventQueuePath(dataDir);
  auto queue = analytics::openSqliteEventQueue(path);
  if (!queue) {
    eng::Log::warning(queue.error() + "; analytics events are kept in memory for this run only");
    // Installing null selects the in-memory queue that the warning speaks of.
    analytics::EventQueue::install(nullptr);
    return;
  }
  analytics::EventQueue::install(std::move(queue.value()));
}

int runEventsCommand(int argc, char** argv) {
  std::string dataDir;
  bool json = false;
  // Arguments are read left to right: --help ends the run at once, and a repeated --data-dir keeps
  // the last value.
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kEventsUsage, stdout);
      return 0;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--data-dir") {
      // Checked before the index moves on, so argv is not read past its end. Whatever follows is
      // taken as the folder, even if it looks like an option.
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tiptoe events: --data-dir needs a value (see --help)\n");
        return 2;
      }
      dataDir = argv[++i];
    } else {
      std::fprintf(stderr, "tiptoe events: unknown argument '%s' (see --help)\n", argv[i]);
      return 2;
    }
  }
  const std::string path = eventQueuePath(dataDir);
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A device that never ran the game has no queue: nothing to list, and nothing is made.
    std::fprintf(stderr, "tiptoe events: no events recorded (%s)\n", path.c_str());
    return 0;
  }
  auto queue = analytics::openEventQueueToRead(path);
  if (!queue) {
    std::fprintf(stderr, "tiptoe events: %s\n", queue.error().c_str());
    return 1;
  }
  // All events are read before the first is printed, so a failed read leaves stdout empty.
  auto events = (*queue)->readAll();
  if (!events) {
    std::fprintf(stderr, "tiptoe events: %s\n", events.error().c_str());
    return 1;
  }
  for (const auto& q : *events) {
    if (json) {
      std::printf("%s\n", eng::dumpJson(toJson(q)).c_str());
    } else {
      std::printf("%lld  %s  %-6s  %-9s  %s  %s\n", static_cast<long long>(q.id), utcTime(q.event.timeMs).c_str(),
                  q.sent ? "sent" : "queued", q.event.channel.c_str(), q.event.name.c_str(),
                  analytics::formatParameters(q.event.parameters).c_str());
    }
  }
  const auto stats = (*queue)->stats();
  // With --json the totals go to stderr, so that stdout holds nothing but one object per line for
  // a script to parse.
  std::fprintf(json ? stderr : stdout, "queued %lld, sent %lld, dropped %lld, rejected %lld\n",
               static_cast<long long>(stats.queued), static_cast<long long>(stats.sent),
               static_cast<long long>(stats.dropped), static_cast<long long>(stats.rejected));
  return 0;
}

}  // namespace tiptoe
