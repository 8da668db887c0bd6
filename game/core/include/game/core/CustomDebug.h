// CustomDebug: the game's logging facade. Debug lines are formatted by callers and dropped
// here in this build; only failed assertions reach the engine's error log.
#pragma once
#include <string_view>

#include "engine/math/Color.h"

namespace eng {
class Object;
}

namespace Tamsel {

struct CustomDebug {
  static void Log(std::string_view) {}
  static void Log(std::string_view, eng::Color) {}
  static void Log(std::string_view, std::string_view /*hexColor*/) {}
  static void LogWarning(std::string_view) {}
  static void LogError(std::string_view) {}
  static void LogObject(std::string_view, const eng::Object*) {}
  // Writes "[Assert Failed] <message>" to the error log when `condition` is false.
  static void Assert(bool condition, std::string_view message);
};

}  // namespace Tamsel
