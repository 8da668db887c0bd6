// Log: the engine log with levels, a filter and pluggable sinks.
// Messages pass through unchanged, rich-text colour tags included. The default sink
// writes to stderr; tests attach a LogCapture to read what was written.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void info(std::string_view message);
  static void warning(std::string_view message);
  static void error(std::string_view message);
  static void write(LogLevel level, std::string_view message);

  // Lines below `level` are dropped before they reach any sink.
  static void setFilter(LogLevel level);
  static LogLevel filter();

  // Adds a sink; the returned id removes it again.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Turns the stderr sink on or off (the headless runner and tests keep it quiet).
  static void setStderr(bool on);
};

// Records every line written while it lives. Not thread-safe: the log is main-thread only.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of lines whose message equals `message` exactly (any level when none is given).
  int count(std::string_view message) const;
  int count(LogLevel level, std::string_view message) const;
  // True when some line contains `fragment`.
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_ = 0;
};

}  // namespace eng
