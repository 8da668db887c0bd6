/*
 * Parses a drive script into numbered steps and rejects malformed ones before anything runs. Text
 * arrives either as one JSON array or as one object per line, and both routes hand each step to
 * checkStep. That function finds the step's kind in a static table, tests the main value with the
 * table's predicate and passes the remaining keys to checkOptions. Queries are matched against the
 * built-in shapes first, then against the registered named queries. The first error ends parsing,
 * with the file, step and line put in front.
 */
#include "DriveScript.h"

#include <algorithm>
#include <array>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/input/KeyNames.h"

namespace eng {

namespace {

using json = nlohmann::json;
using Pred = bool (*)(const json&);

// A step object and the values inside it, nested: a step's arguments are small, and a
// named query's are handed to game code that may walk them recursively.
constexpr int kMaxStepDepth = 65;

// Ranges: what a script can mean. A parsed JSON number is always finite; these keep it to
// what the game can honour (a time scale that does not hang the frame, a position that a
// float holds, a frame count that a run can reach).
constexpr double kMaxSeconds = 86400;      // a day, game or real
constexpr double kMaxTimeScale = 100;
constexpr long long kMaxFrames = 4320000;  // a day at the fixed step, 50 frames a second
constexpr double kMaxCoordinate = 1e6;     // metres from the origin
constexpr double kMaxYaw = 360;            // degrees either way

// Both ends are inclusive, and a value that is not a number is simply out of range, so the
// predicates built on this need no type test of their own.
bool inRange(const json& j, double lo, double hi) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  return v >= lo && v <= hi;
}
bool isYaw(const json& j) { return inRange(j, -kMaxYaw, kMaxYaw); }
bool isSeconds(const json& j) { return inRange(j, 0, kMaxSeconds); }
// Zero is a valid wait but not a valid timeout.
bool isTimeout(const json& j) { return isSeconds(j) && j.get<double>() > 0; }
bool isTimeScale(const json& j) { return inRange(j, 0, kMaxTimeScale); }
bool isCount(const json& j) {
  long long n = 0;
  return jsonIntegerIn(j, 0, kMaxFrames, n);
}
bool isBool(const json& j) { return j.is_boolean(); }
bool isText(const json& j) { return j.is_string() && !j.get_ref<const std::string&>().empty(); }
bool isString(const json& j) { return j.is_string(); }
// isText has to come first: get_ref throws on a value that is not a string.
bool isKey(const json& j) { return isText(j) && isKeyName(j.get_ref<const std::string&>()); }
bool isPoint(const json& j) {
  return j.is_array() && j.size() == 3 &&
         std::all_of(j.begin(), j.end(), [](const json& v) { return inRange(v, -kMaxCoordinate, kMaxCoordinate); });
}
// A single point is itself a list, so it is tried first. [1, 0, 2] passes as a point and [[1, 0,
// 2], [3, 0, 4]] as a list of points; [1, 0] fails both, and so does an empty list.
bool isPath(const json& j) {
  return isPoint(j) || (j.is_array() && !j.empty() && std::all_of(j.begin(), j.end(), isPoint));
}
bool isAimTarget(const json& j) { return isText(j) || isPoint(j); }
// Comparing JSON with a string literal is false for any other type, so no type check is needed.
bool isKeyType(const json& j) { return j == "int" || j == "float" || j == "string"; }

// One extra key a step may carry. `ok` tests the value, and `want` completes the error text after
// "expects", so the two must describe the same range.
struct Option {
  const char* name;
  Pred ok;
  const char* want;
  bool required = false;
};

// One row of the step table: the key that marks the kind, the test for its value, and the other
// keys allowed beside it.
struct Kind {
  const char* key;
  StepKind kind;
  Pred ok;
  const char* want;
  std::vector<Option> options;
};

// Adding a step kind means adding a row here; checkStep and the list of known kinds in error
// messages both read this table. "player" and "camera" share the Setup kind and list each other as
// options, so one step may set both. Another option must not bear the name of a different kind's
// key, or checkStep would see two kinds.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"wait", StepKind::Wait, isSeconds, "game seconds (a number from 0 to 86400)",
       {{"timeout", isTimeout, "real seconds (a number above 0, up to 86400)"}}},
      {"waitReal", StepKind::WaitReal, isSeconds, "real seconds (a number from 0 to 86400)", {}},
      {"frames", StepKind::Frames, isCount, "a frame count (an integer from 0 to 4320000, a day of frames)", {}},
      {"timeScale", StepKind::TimeScale, isTimeScale, "a number from 0 to 100", {}},
      {"move", StepKind::Move, isPoint, "a position [x, y, z] (metres, each from -1e6 to 1e6)",
       {{"yaw", isYaw, "degrees (a number from -360 to 360)"}}},
      {"walk", StepKind::Walk, isPath, "a point [x, y, z] or a list of points (metres, each from -1e6 to 1e6)",
       {{"sprint", isBool, "true or false"}, {"timeout", isTimeout, "game seconds (a number above 0, up to 86400)"}}},
      {"aim", StepKind::Aim, isAimTarget, "an object path or a point [x, y, z] (metres, each from -1e6 to 1e6)", {}},
      {"tap", StepKind::Tap, isText, "an object path", {}},
      {"key", StepKind::Key, isKey, "a key name (\"E\", \"Space\", \"Left Shift\", \"F11\", \"Action\"...)",
       {{"down", isBool, "true or false"}}},
      {"typeText", StepKind::Type, isString, "the text to type (a string)",
       {{"into", isText, "an object path (a field, tapped first)"},
        {"clear", isBool, "true or false"},
        {"enter", isBool, "true or false"}}},
      {"query", StepKind::Query, isText, "a query name", {}},
      {"player", StepKind::Setup, isText, "an object path", {{"camera", isText, "an object path"}}},
      {"camera", StepKind::Setup, isText, "an object path", {{"player", isText, "an object path"}}},
  };
  return k;
}

// The built-in queries and the keys each takes (besides "query", "label" and "comment").
struct QueryShape {
  const char* name;
  std::vector<Option> options;
};
// isBuiltinQuery reads the same table, so a name added here is also recognised as built in. The
// array size has to grow with it.
const std::array<QueryShape, 4>& queryShapes() {
  static const std::array<QueryShape, 4> q = {{
      {"object", {{"path", isText, "an object path", true}}},
      {"widget", {{"path", isText, "an object path", true}, {"rect", isBool, "true or false"}}},
      {"key", {{"name", isText, "a key name", true}, {"type", isKeyType, "\"int\", \"float\" or \"string\""}}},
      {"log", {}},
  }};
  return q;
}

std::string knownKinds() {
  std::string s;
  for (auto& k : kinds()) {
    if (!s.empty()) s += ", ";
    s += k.key;
  }
  return s;
}

const Option* findOption(const std::vector<Option>& options, std::string_view name) {
  for (auto& o : options)
    if (name == o.name) return &o;
  return nullptr;
}

// Checks every key of `step` against `options`; `kindKey` and the common keys are skipped.
Status checkOptions(const json& step, const char* kindKey, const std::vector<Option>& options, bool strict,
                    std::string_view what) {
  for (auto& [key, value] : step.items()) {
    // The views compare text; comparing the char pointers directly would compare addresses.
    // "label" is let through for queries only, so on other steps it counts as unknown.
    if (key == kindKey || key == "comment" || (std::string_view(kindKey) == "query" && key == "label")) continue;
    const Option* o = findOption(options, key);
    if (!o) {
      if (!strict) continue;
      return Status::fail("unknown key \"" + key + "\" for " + std::string(what));
    }
    if (!o->ok(value))
      return Status::fail("\"" + key + "\" expects " + o->want + ", got " + detail::describeJson(value));
  }
  // Runs after the loop over the keys, so a misspelt "pth" is reported as an unknown key rather
  // than as a missing "path".
  for (auto& o : options)
    if (o.required && !step.contains(o.name))
      return Status::fail(std::string(what) + " needs \"" + o.name + "\" (" + o.want + ")");
  // The loop above skipped "label", so its type is tested here.
  if (std::string_view(kindKey) == "query" && step.contains("label") && !step["label"].is_string())
    return Status::fail("\"label\" expects a string, got " + detail::describeJson(step["label"]));
  return {};
}

// Fills in kind and kindName as soon as they are known, before the values are checked, so that
// where() can name the kind in a later error.
Status checkStep(DriveStep& s) {
  const json& j = s.data;
  if (!j.is_object()) return Status::fail("a step is a JSON object, got " + detail::describeJson(j));
  const Kind* found = nullptr;
  for (auto& k : kinds()) {
    if (!j.contains(k.key)) continue;
    // Two keys of the same kind, such as "player" with "camera", pass, and the one earlier in the
    // table leads. This also covers query arguments: a query step with a "walk" key is refused as
    // two kinds, whatever the query accepts.
    if (found && found->kind != k.kind)
      return Status::fail(std::string("one step, two kinds: \"") + found->key + "\" and \"" + k.key + "\"");
    if (!found) found = &k;
  }
  // Names the first key that is not a comment, so {"wiat": 1} is reported as unknown kind "wiat".
  // A step holding nothing but a comment counts as empty.
  if (!found) {
    for (auto& [key, value] : j.items())
      if (key != "comment") return Status::fail("unknown step kind \"" + key + "\" (known: " + knownKinds() + ")");
    return Status::fail("empty step (known kinds: " + knownKinds() + ")");
  }
  s.kind = found->kind;
  s.kindName = found->key;
  const json& value = j[found->key];
  if (!found->ok(value))
    return Status::fail(std::string("\"") + found->key + "\" expects " + found->want + ", got " +
                        detail::describeJson(value));
  if (s.kind != StepKind::Query) return checkOptions(j, found->key, found->options, true, s.kindName);

  const std::string& name = value.get_ref<const std::string&>();
  s.kindName = "query " + name;
  for (auto& q : queryShapes())
    if (name == q.name) return checkOptions(j, "query", q.options, true, s.kindName);
  // A named query checks its arguments' values itself; their names are checked here.
  if (const auto* members = namedQueryMembers(name)) {
    // Each Option borrows the character pointer of a member name, so `options` must not outlive
    // `members`. The predicate accepts any value and nothing is required, which is why the empty
    // `want` never reaches a message.
    std::vector<Option> options;
    for (const auto& m : *members) options.push_back({m.c_str(), [](const json&) { return true; }, ""});
    return checkOptions(j, "query", options, true, s.kindName);
  }
  // A query name found in neither place still passes here, with its arguments unchecked.
  return {};
}

// Returns a view into the caller's text, so that text must outlive it. "\r" is included, which
// lets files with Windows line ends parse the same way.
std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string DriveScript::where(const DriveStep& s) const {
  std::string w = file + ": step " + std::to_string(s.number);
  std::string detail = s.kindName;
  if (s.line > 0) detail += (detail.empty() ? "line " : ", line ") + std::to_string(s.line);
  if (!detail.empty()) w += " (" + detail + ")";
  return w;
}

bool isBuiltinQuery(std::string_view name) {
  for (auto& q : queryShapes())
    if (name == q.name) return true;
  return false;
}

Result<DriveScript> parseDriveScript(std::string_view text, std::string_view file) {
  DriveScript script;
  script.file = std::string(file);
  auto add = [&](json data, int line) -> Status {
    DriveStep s;
    s.number = static_cast<int>(script.steps.size()) + 1;
    s.line = line;
    s.data = std::move(data);
    // checkStep must run before where(), which uses the kind name it fills in. The step is stored
    // only once it has passed.
    if (auto st = checkStep(s); !st) return Status::fail(script.where(s) + ": " + st.error());
    script.steps.push_back(std::move(s));
    return {};
  };

  std::string_view body = trim(text);
  // The first character that is not blank picks the format: "[" means one array for the whole
  // text, anything else means one step per line.
  if (!body.empty() && body.front() == '[') {
    // The enclosing array takes one level of nesting itself, so the limit is 66 here to leave each
    // step the same 65 as in the line form.
    auto all = parseJsonText(text, script.file, {kMaxStepDepth + 1});
    if (!all) return all.status();
    for (auto& step : all.value())
      if (auto st = add(step, 0); !st) return st;
    return script;
  }

  int lineNo = 0;
  std::size_t pos = 0;
  // With "<=", a text ending in a newline gets one more pass over an empty last line, which is
  // skipped; pos then becomes size + 1 and the loop ends. Empty text takes the same single pass
  // and gives a script without steps, not an error.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    ++lineNo;
    pos = end + 1;
    // Skipped lines have already been counted in lineNo, so reported lines match the file.
    if (line.empty() || line.front() == '#' || line.substr(0, 2) == "//") continue;
    auto step = parseJsonText(line, script.file, {kMaxStepDepth, lineNo});
    if (!step) return step.status();
    if (auto st = add(std::move(step.value()), lineNo); !st) return st;
  }
  return script;
}

}  // namespace eng
