/*
 * Plays a parsed script against a World, one step at a time, between the world's frames. load
 * resets all progress, then run, or a loop of the caller's own, calls beforeFrame ahead of each
 * frame; that goes through steps until one has to wait, fails, or the script ends. Each step is a
 * handler called again every frame until it stops returning Waiting, and it keeps what it must
 * remember in active_, which is made afresh for each step. Handlers act on the game through
 * InputState, the UI input and transforms, and the player and camera paths set by one step serve
 * the later ones. Errors from a step go through fail, which records the reason, while beforeFrame
 * changes the state.
 */
#include "engine/driver/ScriptDriver.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <map>

#include "DriveQueries.h"
#include "DriveScript.h"
#include "engine/core/FileText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/player/FirstPersonController.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/JsonText.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Waits end on the frame whose clock is within this of the target, seconds: the clocks sum
// float frame times, so 75 frames of 0.02 s fall a hair short of 1.5 s.
constexpr double kTimeSlack = 1e-3;
// Aim is done when the view is this close to the target direction, degrees.
constexpr float kAimTolerance = 0.05f;
// Frames an aim may take through the look input before it settles for what it reached
// (a target beyond the pitch limits, a camera far off the turning axis).
constexpr int kAimFrames = 8;

// The members are the argument names handed out by namedQueryMembers; query() itself calls only
// fn.
struct NamedQuery {
  ScriptDriver::QueryFn fn;
  std::vector<std::string> members;
};

// One registry for the whole process, shared by every driver. Being a function-local static it is
// built on first use, so registering from another file's static initialiser works. std::less<>
// lets find take a string_view without building a string.
std::map<std::string, NamedQuery, std::less<>>& namedQueries() {
  static std::map<std::string, NamedQuery, std::less<>> q;
  return q;
}

// Checks nothing: j must already be known to hold three numbers, which is why it is used only on
// data from a parsed script.
Vector3 pointOf(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// Height is left out, so a walk point counts as reached whatever its y.
float horizontalDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Heading of a direction about the up axis, degrees: 0 along +Z, 90 along +X.
float yawOf(Vector3 d) { return std::atan2(d.x, d.z) * mathf::kRad2Deg; }
// Elevation of a direction above the horizontal, degrees.
float elevationOf(Vector3 d) {
  float l = d.length();
  // A zero vector gives 0 instead of dividing by zero. The clamp is for rounding: a ratio of
  // 1.0000001 would make asin return NaN.
  return l > 0 ? std::asin(std::clamp(d.y / l, -1.0f, 1.0f)) * mathf::kRad2Deg : 0;
}

// The centre of the object's active colliders (its own and its children's), else its position.
Vector3 boundsCentreOf(const GameObject& o) {
  // lo and hi are read only when the union reports success. Bounds from (0, 0, 0) to (2, 4, 2)
  // give (1, 2, 1).
  Vector3 lo, hi;
  if (unionOfColliderBounds(o, [](const Collider& c) { return !c.id().isNull(); }, lo, hi)) return (lo + hi) * 0.5f;
  return o.transform().position();
}

std::string pointText(Vector3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.2f, %.2f, %.2f]", p.x, p.y, p.z);
  return buf;
}

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    default: return "info";
  }
}

}  // namespace

// What the running step remembers between frames.
struct ScriptDriver::Active {
  // Both are set by beforeFrame just before the step's first call, so limits count from there and
  // not from load.
  double startGame = 0, startReal = 0;
  double target = 0;    // wait: the clock reading that ends it; walk: the game-time limit
  double lastGame = 0;  // stall guard: game time when it last moved...
  double lastMoved = 0; // ...and the real time then
  int frames = 0;       // calls so far; 0 on the first
  // Index into points of the one being walked to; equal to points.size() once the walk is over.
  std::size_t point = 0;
  std::vector<Vector3> points;
  bool panelAtStart = false;  // a panel covered play as the walk began
  // Held as Ref because they outlive a frame: walk and aim call get() each time and take null to
  // mean the object was destroyed.
  Ref<GameObject> player, aimObject;
  // Set once for a target given as coordinates, recomputed on every call for a target given as an
  // object.
  Vector3 aimPoint;
};

// The result of one lookup by rig(), meant for use within a single call, since the pointers are
// raw. On success player and view are set, while fpc and cc may be null and must be tested.
struct ScriptDriver::Rig {
  GameObject* player = nullptr;
  FirstPersonController* fpc = nullptr;
  CharacterController* cc = nullptr;
  GameObject* view = nullptr;   // whose forward is the camera's view
};

// Lines pile up here from construction until a "log" query takes them; load does not empty it.
struct ScriptDriver::LogTap {
  int sink = 0;
  std::vector<LogLine> lines;
};

ScriptDriver::ScriptDriver(World& world, DriverSettings settings)
    : world_(world), settings_(std::move(settings)), log_(std::make_unique<LogTap>()) {
  // The sink captures the heap-allocated tap and not the driver, so the pointer it holds stays
  // good for as long as log_ owns the tap.
  LogTap* tap = log_.get();
  log_->sink = Log::addSink([tap](const LogLine& l) { tap->lines.push_back(l); });
}

// The sink has to go before log_ is destroyed, or the next log line would be pushed into freed
// memory. A destructor's body runs before its members are destroyed, which gives that order.
ScriptDriver::~ScriptDriver() { Log::removeSink(log_->sink); }

// Refuses an empty function and any name the driver answers itself. A name already registered is
// replaced.
bool ScriptDriver::addQuery(std::string name, QueryFn fn, std::vector<std::string> members) {
  if (isBuiltinQuery(name) || !fn) return false;
  namedQueries()[std::move(name)] = {std::move(fn), std::move(members)};
  return true;
}

// The pointer leads into a map node, so adding other queries leaves it valid; removing this name
// does not.
const std::vector<std::string>* namedQueryMembers(std::string_view name) {
  auto& q = namedQueries();
  auto it = q.find(name);
  return it == q.end() ? nullptr : &it->second.members;
}

// An unknown name is ignored. Erasing by the iterator from find avoids building a std::string for
// the key.
void ScriptDriver::removeQuery(std::string_view name) {
  auto& q = namedQueries();
  if (auto it = q.find(name); it != q.end()) q.erase(it);
}

Status ScriptDriver::load(std::string_view text, std::string_view file) {
  auto parsed = parseDriveScript(text, file);
  // Progress and the chosen player and camera are dropped whether or not the parse worked, so
  // nothing carries over from an earlier script.
  active_.reset();
  cursor_ = 0;
  playerPath_.clear();
  cameraPath_.clear();
  if (!parsed) {
    script_.reset();
    state_ = DriveState::Failed;
    // Step 0 means no step was reached. Status 2 sets a script that could not be loaded apart from
    // the 1 used for timeouts and stalls.
    failure_ = {0, parsed.error(), 2};
    return parsed.status();
  }
  script_ = std::make_unique<DriveScript>(std::move(parsed.value()));
  state_ = DriveState::Running;
  failure_ = {};
  return {};
}

Status ScriptDriver::loadFile(const std::string& path) {
  auto text = fileExists(path) ? readFileText(path) : Result<std::string>::fail(path + ": cannot open the script");
  if (!text) {
    // script_ may be null from here on; beforeFrame returns on any state but Running before it
    // would touch it.
    script_.reset();
    state_ = DriveState::Failed;
    failure_ = {0, text.error(), 2};
    return Status::fail(failure_.message);
  }
  return load(text.value(), path);
}

// Calls beforeFrame ahead of each world frame, so input set by a step is in place when that frame
// runs. No frame is run after the last step finishes.
DriveState ScriptDriver::run() {
  assert(world_.manualClock() && "run() needs the world's own ManualClock; call beforeFrame() from your loop");
  // Zero or a negative setting falls back to the world's fixed step.
  const double dt = settings_.frameSeconds > 0 ? settings_.frameSeconds : world_.time().fixedDeltaTime;
  while (beforeFrame() == DriveState::Running) world_.runFrames(1, dt);
  return state_;
}

// Steps that finish at once share a call: a move followed by a tap both happen before the next
// frame. An empty script finishes on the first call. Once finished or failed, further calls only
// return the state.
DriveState ScriptDriver::beforeFrame() {
  if (state_ != DriveState::Running) return state_;
  while (cursor_ < script_->steps.size()) {
    // No active_ means the step at cursor_ has not been started yet.
    if (!active_) {
      active_ = std::make_unique<Active>();
      active_->startGame = active_->lastGame = world_.time().time;
      active_->startReal = active_->lastMoved = world_.time().realtimeSinceStartup;
    }
    Progress p = advance();
    if (p == Progress::Waiting) return state_;
    if (p == Progress::Failed) {
      // Lets go of the stick so that the player does not walk on if the caller keeps running
      // frames. cursor_ stays on the failed step.
      finishInput();
      return state_ = DriveState::Failed;
    }
    // Must be cleared before the next step, which would otherwise inherit this one's frame count
    // and start times.
    active_.reset();
    ++cursor_;
  }
  finishInput();
  return state_ = DriveState::Finished;
}

// Calls the handler for the current step, counts the call, then applies the limit that holds for
// every kind of step.
ScriptDriver::Progress ScriptDriver::advance() {
  Progress p = Progress::Done;
  switch (script_->steps[cursor_].kind) {
    case StepKind::Setup: p = setup(); break;
    case StepKind::Wait: p = waitGame(); break;
    case StepKind::WaitReal: p = waitReal(); break;
    case StepKind::Frames:
      // frames counts earlier calls. For 3 the calls see 0, 1 and 2 and wait, and the fourth sees
      // 3 and is done, so exactly three world frames run. Zero is done at once.
      p = active_->frames >= script_->steps[cursor_].data["frames"].get<int>() ? Progress::Done : Progress::Waiting;
      break;
    case StepKind::TimeScale:
      // The scale stays in force after the step and after the script.
      world_.time().timeScale = script_->steps[cursor_].data["timeScale"].get<float>();
      break;
    case StepKind::Move: p = teleport(); break;
    case StepKind::Walk: p = walk(); break;
    case StepKind::Aim: p = aim(); break;
    case StepKind::Tap: p = tap(); break;
    case StepKind::Key: p = key(); break;
    case StepKind::Type: p = type(); break;
    case StepKind::Query: p = query(); break;
  }
  // Counted after the handler ran, so that a handler sees 0 on its first call and can do its
  // one-time work then.
  if (active_) ++active_->frames;
  // Only a step still waiting can run out of time; one that finishes late still passes. This also
  // cuts short a longer "timeout" or "waitReal" in the script.
  if (p == Progress::Waiting && world_.time().realtimeSinceStartup - active_->startReal > settings_.maxStepSeconds) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "still running after %g real seconds, the longest a step may take (time scale %g)",
                  settings_.maxStepSeconds, static_cast<double>(world_.time().timeScale));
    return fail(buf, 1);
  }
  return p;
}

// Only records the failure. The caller must return the result, since it is the Failed value that
// makes beforeFrame stop.
ScriptDriver::Progress ScriptDriver::fail(std::string message, int exitStatus) {
  failure_ = {currentStep(), script_->where(script_->steps[cursor_]) + ": " + message, exitStatus};
  return Progress::Failed;
}

// Not a pure test: it also notes when game time last moved, so it has to be called on each waiting
// frame. With a limit of 5 and the last movement at real time 10, it turns true once real time
// passes 15.
bool ScriptDriver::stalled(double limit) {
  auto& a = *active_;
  const double now = world_.time().realtimeSinceStartup;
  if (world_.time().time != a.lastGame) {
    a.lastGame = world_.time().time;
    a.lastMoved = now;
    return false;
  }
  return now - a.lastMoved > limit;
}

std::string ScriptDriver::stallMessage() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "game time has not moved for %.0f real seconds (time scale %g)",
                settings_.stallSeconds, static_cast<double>(world_.time().timeScale));
  return buf;
}

// Releases movement only. A key held by a "down" step stays held.
void ScriptDriver::finishInput() {
  auto& in = InputState::of(world_);
  in.move = {};
  in.sprint = false;
}

// Finds the player and view anew from the stored paths or the scene. A path given by the script
// that finds nothing is an error, with no fallback to searching.
Result<ScriptDriver::Rig> ScriptDriver::rig() {
  Rig r;
  if (!playerPath_.empty()) {
    r.player = world_.findAny(playerPath_);
    if (!r.player) return Result<Rig>::fail("no object '" + playerPath_ + "' (the player)");
  } else if (auto* f = world_.findObjectOfType<FirstPersonController>()) {
    r.player = &f->gameObject();
  } else if (auto* c = world_.findObjectOfType<CharacterController>()) {
    r.player = &c->gameObject();
  } else {
    return Result<Rig>::fail(
        "no player: no active object has a FirstPersonController or a CharacterController "
        "(name one with {\"player\": \"path\"})");
  }
  r.fpc = r.player->getComponent<FirstPersonController>();
  r.cc = r.player->getComponent<CharacterController>();
  // The view is, in order of preference, the named camera, a camera under the pivot or the pivot
  // itself, a camera under the player, and last the player.
  GameObject* pivot = r.fpc ? r.fpc->cameraPivot.get() : nullptr;
  if (!cameraPath_.empty()) {
    r.view = world_.findAny(cameraPath_);
    if (!r.view) return Result<Rig>::fail("no object '" + cameraPath_ + "' (the camera)");
  } else if (pivot) {
    auto* cam = pivot->getComponentInChildren<Camera>(true);
    r.view = cam ? &cam->gameObject() : pivot;
  } else if (auto* cam = r.player->getComponentInChildren<Camera>(true)) {
    r.view = &cam->gameObject();
  } else {
    r.view = r.player;
  }
  return r;
}

ScriptDriver::Progress ScriptDriver::setup() {
  const json& d = script_->steps[cursor_].data;
  for (const char* k : {"player", "camera"}) {
    if (!d.contains(k)) continue;
    const std::string& path = d[k].get_ref<const std::string&>();
    // Looked up here so that a wrong path fails at this step and not at a later move. The path is
    // kept, not the object, so rig() finds whatever bears it at the time.
    if (!world_.findAny(path)) return fail("no object '" + path + "'");
    (std::string_view(k) == "player" ? playerPath_ : cameraPath_) = path;
  }
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::waitGame() {
  auto& a = *active_;
  const json& d = script_->steps[cursor_].data;
  const double seconds = d["wait"].get<double>();
  if (a.frames == 0) a.target = a.startGame + seconds;
  // Tested before the limits, so a wait that is over passes even if its real-time limit has run
  // out too.
  if (world_.time().time + kTimeSlack >= a.target) return Progress::Done;
  const double real = world_.time().realtimeSinceStartup;
  // A timeout replaces the stall guard: with one, game time may stand still until the limit is
  // reached.
  if (d.contains("timeout")) {
    const double limit = d["timeout"].get<double>();
    if (real - a.startReal > limit) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "not over after %.2f real seconds (%.2f of %.2f game seconds passed)", limit,
                    world_.time().time - a.startGame, seconds);
      return fail(buf, 1);
    }
  } else if (stalled(settings_.stallSeconds)) {
    return fail(stallMessage(), 1);
  }
  return Progress::Waiting;
}

// Runs on the real clock, so it ends even at time scale 0 and needs no stall guard.
ScriptDriver::Progress ScriptDriver::waitReal() {
  auto& a = *active_;
  if (a.frames == 0) a.target = a.startReal + script_->steps[cursor_].data["waitReal"].get<double>();
  return world_.time().realtimeSinceStartup + kTimeSlack >= a.target ? Progress::Done : Progress::Waiting;
}

ScriptDriver::Progress ScriptDriver::teleport() {
  auto r = rig();
  if (!r) return fail(r.error());
  const json& d = script_->steps[cursor_].data;
  Transform& t = r->player->transform();
  t.setPosition(pointOf(d["move"]));
  // Replaces the whole rotation, so any pitch or roll is lost; without "yaw" the rotation is left
  // alone.
  if (d.contains("yaw")) t.setRotation(Quaternion::euler(0, d["yaw"].get<float>(), 0));
  // Comes after both writes so that the controller is synced to the final pose.
  if (r->cc) r->cc->syncTransform();
  return Progress::Done;
}

// The first call fixes the player, points and time limit; every call then drops the points
// reached, checks the limits and sets look and stick input for the coming frame.
ScriptDriver::Progress ScriptDriver::walk() {
  auto& a = *active_;
  const json& d = script_->steps[cursor_].data;
  const bool sprint = d.value("sprint", false);
  auto& in = InputState::of(world_);
  if (a.frames == 0) {
    auto r = rig();
    if (!r) return fail(r.error());
    if (!r->fpc) return fail("walking needs a FirstPersonController on the player '" + r->player->path() + "'");
    a.player = r->player;
    const json& path = d["walk"];
    // A number in first place means a single point, [x, y, z]; otherwise it is a list of points.
    if (path[0].is_number()) a.points.push_back(pointOf(path));
    else
      for (auto& p : path) a.points.push_back(pointOf(p));
    double timeout = 0;
    if (d.contains("timeout")) {
      timeout = d["timeout"].get<double>();
    } else {
      // Twice the time the path takes at full speed, and a margin for turning and sliding.
      float length = 0;
      Vector3 from = r->player->transform().position();
      for (auto p : a.points) {
        length += horizontalDistance(from, p);
        from = p;
      }
      // For 12 m at a speed of 3 the limit is 2 * 12 / 3 + 5 = 13 game seconds. A speed of 0
      // leaves just the 5.
      const float speed = r->fpc->targetSpeed(sprint);
      timeout = (speed > 0 ? 2.0 * length / speed : 0) + 5.0;
    }
    a.target = a.startGame + timeout;
  }
  GameObject* player = a.player.get();
  if (!player) return fail("the player was destroyed during the walk", 1);
  auto* fpc = player->getComponent<FirstPersonController>();
  if (!fpc) return fail("the player lost its FirstPersonController during the walk", 1);

  // Several points can be passed in one call if all lie within arriveDistance.
  const Vector3 pos = player->transform().position();
  while (a.point < a.points.size() && horizontalDistance(pos, a.points[a.point]) <= settings_.arriveDistance) ++a.point;
  // A panel that covers play (the complete panel at the exit) came up on the way: the child
  // stands still under it, so the walk ends where it is.
  if (a.frames > 0 && in.panelUp() && !a.panelAtStart) a.point = a.points.size();
  // Recorded once, so a panel already up at the start does not end the walk.
  if (a.frames == 0) a.panelAtStart = in.panelUp();
  // Comes before the stall and time checks, so arriving on the last allowed frame counts as
  // success.
  if (a.point == a.points.size()) {
    finishInput();
    return Progress::Done;
  }
  const Vector3 goal = a.points[a.point];
  const float away = horizontalDistance(pos, goal);
  if (stalled(settings_.stallSeconds)) {
    finishInput();
    return fail(stallMessage(), 1);
  }
  if (world_.time().time > a.target) {
    finishInput();
    char buf[256];
    std::snprintf(buf, sizeof buf, "did not reach point %zu of %zu %s within %.1f game seconds: at %s, %.2f m away",
                  a.point + 1, a.points.size(), pointText(goal).c_str(), a.target - a.startGame,
                  pointText(pos).c_str(), static_cast<double>(away));
    return fail(buf, 1);
  }

  // Turn to face the point and push the stick forward, as a player would; near the point the
  // stick eases off so that one frame's step does not overshoot it.
  Vector3 to = goal - pos;
  Vector3 fwd = player->transform().forward();
  // Degrees to add to the heading: facing +Z with the goal towards +X gives 90.
  const float turn = mathf::deltaAngle(yawOf(fwd), yawOf(to));
  if (fpc->lookSensitivityX != 0) {
    // Dividing by the sensitivity turns degrees into look input: 30 degrees at a sensitivity of 2
    // adds 15.
    in.look.x += turn / fpc->lookSensitivityX;
  } else {
    // With zero sensitivity look input cannot turn the player, so the body is rotated directly.
    player->transform().setRotation(Quaternion::euler(0, turn, 0) * player->transform().rotation());
  }
  float dt = world_.time().deltaTime;
  // A frame time of 0, as before the first frame, would hide the coming step's length, so it is
  // estimated from the fixed step.
  if (dt <= 0) dt = world_.time().fixedDeltaTime * world_.time().timeScale;
  const float step = fpc->targetSpeed(sprint) * dt;
  // At speed 4 and 0.05 s a step is 0.2 m; with 0.15 m to go the stick is set to 0.75. The
  // division happens only when step exceeds away, so step is never 0 there.
  in.move = {0, step > away ? away / step : 1.0f};
  in.sprint = sprint;
  return Progress::Waiting;
}

ScriptDriver::Progress ScriptDriver::aim() {
  auto& a = *active_;
  const json& d = script_->steps[cursor_].data;
  // Looked up on every call, unlike in walk, so the raw pointers are never kept across a frame.
  auto r = rig();
  if (!r) return fail(r.error());
  if (a.frames == 0) {
    if (d["aim"].is_string()) {
      const std::string& path = d["aim"].get_ref<const std::string&>();
      GameObject* o = world_.findAny(path);
      if (!o) return fail("no object '" + path + "'");
      a.aimObject = o;
    } else {
      a.aimPoint = pointOf(d["aim"]);
    }
  }
  if (d["aim"].is_string()) {
    GameObject* o = a.aimObject.get();
    if (!o) return fail("the aim target was destroyed", 1);
    // Recomputed each frame, so a moving target is followed.
    a.aimPoint = boundsCentreOf(*o);
  }
  Transform& view = r->view->transform();
  const Vector3 want = a.aimPoint - view.position();
  // A target within 0.1 mm of the eye has no usable direction, so the aim counts as done.
  if (want.sqrLength() < 1e-8f) return Progress::Done;
  const Vector3 fwd = view.forward();
  const float yawErr = mathf::deltaAngle(yawOf(fwd), yawOf(want));
  const float pitchErr = elevationOf(want) - elevationOf(fwd);
  if (std::fabs(yawErr) < kAimTolerance && std::fabs(pitchErr) < kAimTolerance) return Progress::Done;

  auto* fpc = r->fpc;
  // Both sensitivities must be nonzero because both are divided by below.
  if (fpc && fpc->lookSensitivityX != 0 && fpc->lookSensitivityY != 0) {
    // Through the look input: yaw turns the body, pitch the camera pivot (up is positive).
    if (a.frames >= kAimFrames) return Progress::Done;
    auto& in = InputState::of(world_);
    in.look.x += yawErr / fpc->lookSensitivityX;
    // The sign flip makes up up under inverted look too: 10 degrees at a sensitivity of 2 gives 5,
    // or -5 when inverted.
    in.look.y += pitchErr / (fpc->lookSensitivityY * (fpc->invertY ? -1.0f : 1.0f));
    return Progress::Waiting;
  }
  // No look input to go through: turn the body about up, then point the view.
  Transform& body = r->player->transform();
  body.setRotation(Quaternion::euler(0, yawErr, 0) * body.rotation());
  // Done after the body turn, which carries a view parented to it along. When the view is the
  // player itself only the heading changes, so the body is not tilted.
  if (r->view != r->player) view.lookAt(a.aimPoint);
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::tap() {
  const std::string& path = script_->steps[cursor_].data["tap"].get_ref<const std::string&>();
  GameObject* o = world_.findAny(path);
  if (!o) return fail("no object '" + path + "'");
  if (!o->getComponent<ui::RectTransform>()) return fail("'" + path + "' is not on a canvas (no RectTransform)");
  // An inactive object cannot be hit; the tap lands on whatever is under its rect, as a finger would.
  ui::UiSystem::of(world_).input().tapObject(*o);
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::type() {
  const json& d = script_->steps[cursor_].data;
  const std::string& text = d["typeText"].get_ref<const std::string&>();
  ui::UiInput& input = ui::UiSystem::of(world_).input();
  if (d.contains("into")) {
    const std::string& path = d["into"].get_ref<const std::string&>();
    GameObject* o = world_.findAny(path);
    if (!o) return fail("no object '" + path + "'");
    if (!o->getComponent<ui::RectTransform>()) return fail("'" + path + "' is not on a canvas (no RectTransform)");
    // Tapped first, so that the focus read just below reflects this tap. Without "into" the text
    // goes to whatever an earlier step focused.
    input.tapObject(*o);
  }
  // As a keyboard types: into the field that has the focus, if any.
  ui::InputField* field = input.focused();
  if (!field) return fail("no text field has the focus to type \"" + text + "\" into", 1);
  if (d.value("clear", false)) {
    // What a player does: the caret to the end, then Backspace until the field is empty.
    input.editKey("End");
    // The length is read once, so the loop ends even if a Backspace removes nothing.
    for (int n = field->length(); n > 0; --n) input.editKey("Backspace");
  }
  input.typeText(text);
  if (d.value("enter", false)) input.editKey("Return");
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::key() {
  const json& d = script_->steps[cursor_].data;
  const std::string& name = d["key"].get_ref<const std::string&>();
  auto& in = InputState::of(world_);
  if (d.contains("down")) {
    // Held across steps until a later step with "down" false releases it.
    if (d["down"].get<bool>()) in.pressKey(name);
    else in.releaseKey(name);
    return Progress::Done;
  }
  // Without "down": pressed for one frame, released before the next.
  if (active_->frames == 0) {
    in.pressKey(name);
    return Progress::Waiting;
  }
  in.releaseKey(name);
  return Progress::Done;
}

// Builds an answer from a built-in or registered query, then writes it as one JSON line. It never
// waits, so it shows the world as the steps before it left it.
ScriptDriver::Progress ScriptDriver::query() {
  const json& d = script_->steps[cursor_].data;
  const std::string& name = d["query"].get_ref<const std::string&>();
  json answer = json::object();
  std::string path;
  if (name == "object" || name == "widget") {
    path = d["path"].get<std::string>();
    GameObject* o = world_.findAny(path);
    if (!o) return fail("no object '" + path + "'");
    if (name == "object") {
      answer = answerObject(*o);
    } else {
      auto w = answerWidget(*o);
      if (!w) return fail(w.error());
      answer = std::move(w.value());
      // Where a click would have to land, for tools that drive a real window.
      if (auto* rt = o->getComponent<ui::RectTransform>(); rt && d.value("rect", false)) {
        const ui::Rect r = rt->screenRect();
        answer["screenRect"] = json::array({r.x, r.y, r.width, r.height});
      }
    }
  } else if (name == "key") {
    const KeyValueStore& store = settings_.store ? *settings_.store : Prefs::store();
    answer = answerKey(store, d["name"].get<std::string>(), d.value("type", std::string("int")));
  } else if (name == "log") {
    json lines = json::array();
    for (auto& l : log_->lines) lines.push_back({{"level", levelName(l.level)}, {"message", l.message}});
    // Emptied after copying, so each log query gives only the lines since the one before.
    log_->lines.clear();
    answer["lines"] = std::move(lines);
  } else {
    auto& named = namedQueries();
    auto it = named.find(name);
    if (it == named.end()) {
      std::string known = "object, widget, key, log";
      for (auto& [n, fn] : named) known += ", " + n;
      return fail("unknown query \"" + name + "\" (known: " + known + ")");
    }
    // The function gets the whole step object and reads its own arguments from it.
    auto r = it->second.fn(d);
    if (!r) return fail(r.error());
    // A result that is not an object is wrapped: 5 becomes {"value": 5}.
    if (r->is_object()) answer = std::move(r.value());
    else answer["value"] = std::move(r.value());
  }

  // Ordered, so keys are written in the order they are added, with "q" and "t" first.
  nlohmann::ordered_json line;
  line["q"] = name;
  // Game seconds to the millisecond: the clock sums float frame times, so 0.6 s reads
  // 0.5999999866 after 30 frames.
  line["t"] = std::round(world_.time().time * 1000.0) / 1000.0;
  if (d.contains("label")) line["label"] = d["label"];
  if (!path.empty()) line["path"] = path;
  tidyNumbers(answer);
  // An answer cannot replace "q" or "t", but its own "label" or "path" would overwrite the one set
  // above.
  for (auto& [k, v] : answer.items())
    if (k != "q" && k != "t") line[k] = v;
  const std::string text = eng::dumpJson(line);
  if (settings_.output) {
    // The callback gets the text without a newline.
    settings_.output(text);
  } else {
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    // stdout is usually fully buffered when piped, so without the flush a tool reading the answers
    // could wait for them.
    std::fflush(stdout);
  }
  return Progress::Done;
}

}  // namespace eng
