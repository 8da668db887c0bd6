/*
 * Sends a message to stderr and to registered callbacks when its level reaches the filter. The
 * filter, the stderr switch and the sink list sit in one function-local static that the Log
 * methods share. LogCapture registers a sink for its own lifetime and stores the lines it gets, so
 * they can be counted or searched.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {

struct LogState {
  LogLevel filter = LogLevel::Info;
  bool toStderr = true;
  int nextId = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    default: return "";
  }
}

}  // namespace

void Log::info(std::string_view m) { write(LogLevel::Info, m); }
void Log::warning(std::string_view m) { write(LogLevel::Warning, m); }
void Log::error(std::string_view m) { write(LogLevel::Error, m); }

void Log::write(LogLevel level, std::string_view message) {
  auto& s = state();
  // A level equal to the filter passes, as the comparison is a strict less-than.
  if (level < s.filter) return;
  LogLine line{level, std::string(message)};
  if (s.toStderr) std::fprintf(stderr, "%s%s\n", prefix(level), line.message.c_str());
  // Copy the sink list: a sink may add or remove sinks while it runs.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(line);
}

void Log::setFilter(LogLevel level) { state().filter = level; }
LogLevel Log::filter() { return state().filter; }

// Ids count up from 1 and are not reused, so an old id cannot remove a later sink.
int Log::addSink(Sink sink) {
  auto& s = state();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void Log::removeSink(int id) {
  auto& v = state().sinks;
  v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void Log::setStderr(bool on) { state().toStderr = on; }

LogCapture::LogCapture() {
  // The sink holds this object's address, so the capture must stay where it was built until its
  // destructor removes the sink.
  sink_ = Log::addSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Log::removeSink(sink_); }

int LogCapture::count(std::string_view message) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.message == message; }));
}
int LogCapture::count(LogLevel level, std::string_view message) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](auto& l) { return l.level == level && l.message == message; }));
}
// Looks for a part of a message, where both count() overloads compare the whole text. An empty
// fragment matches any stored line.
bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](auto& l) { return l.message.find(fragment) != std::string::npos; });
}

}  // namespace eng
