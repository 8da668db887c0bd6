// DriveScript: a driver script parsed into steps and checked for shape (kinds, keys, value
// types) before anything runs. ScriptDriver::load builds it; names inside are checked later.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace eng {

enum class StepKind { Setup, Wait, WaitReal, Frames, TimeScale, Move, Walk, Aim, Tap, Key, Type, Query };

struct DriveStep {
  StepKind kind = StepKind::Setup;
  std::string kindName;  // the key that named the kind: "walk", "query"...
  int number = 0;        // 1-based position in the script
  int line = 0;          // source line for a JSON-lines script, else 0
  nlohmann::json data;   // the step object as written
};

struct DriveScript {
  std::string file;
  std::vector<DriveStep> steps;

  // "file: step 3 (walk)" or, for JSON lines, "file: step 3 (walk, line 5)".
  std::string where(const DriveStep& s) const;
};

// A JSON array of step objects, or one step object per line (blank lines and lines starting
// with '#' or '//' skipped). The error names the file and the step or line.
Result<DriveScript> parseDriveScript(std::string_view text, std::string_view file);

// The query names answered by the driver itself.
bool isBuiltinQuery(std::string_view name);

// The arguments a registered named query takes; null for a name not registered (a script
// that asks for it fails when the step runs, naming the queries there are).
const std::vector<std::string>* namedQueryMembers(std::string_view name);

}  // namespace eng
