#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <cstdint>
#include <random>
#include <map>
#include <set>
#include <typeindex>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/driver/ScriptDriver.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/SceneManager.h"
#include "ads/rateus/RateUsPopup.h"
#include "game/ads/AdsFunctions.h"
#include "game/ads/InGameAd.h"
#include "game/adversaries/Dog.h"
#include "game/adversaries/DogBowl.h"
#include "game/adversaries/Parent.h"
#include "game/doors/CabinateDoor.h"
#include "game/doors/Door.h"
#include "game/doors/Drawer.h"
#include "game/fixtures/Bulb_Holder.h"
#include "game/fixtures/Oven.h"
#include "game/fixtures/PhotoFrame.h"
#include "game/hearing/Hearing.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"
#include "game/inventory/InventoryManager.h"
#include "game/lock/ElectricLock.h"
#include "game/lock/HandleMain_ElectricLock.h"
#include "game/night/Night.h"
#include "game/prompt/RandomTask.h"
#include "game/punishment/DustyArea.h"
#include "game/punishment/Mop_Trigger.h"
#include "game/tasks/TaskManager.h"
#include "game/zones/Studyroom_Bed.h"
#include "sdk/mediation/SimulatedMediationSdk.h"
#include "engine/core/JsonText.h"

namespace Tamsel {

namespace {

using eng::Json;
using eng::Vector3;
using Item = ::InventoryItem::ItemType;

constexpr float kReach = 1.7f;           // metres from the camera: close enough to act
constexpr float kSpotReach = 2.6f;       // metres from the camera to a dirty spot
constexpr float kLookAhead = 1.6f;       // metres of path checked against the view cones
constexpr float kSightMargin = 0.5f;     // metres kept clear of a cone
constexpr float kAimDegrees = 2.0f;      // the view is on the target within this
constexpr double kRetryAfter = 3.0;      // game seconds with every target done before trying again
constexpr double kAdPatience = 5.0;      // game seconds in the mop zone before stepping out and in
constexpr double kReplanParent = 0.75;   // game seconds between re-plans while walking to a parent

// The driver's answers (the rewarded query's) are for the bot, and the trace, only.
eng::DriverSettings quietDriver(const std::function<void(double, const std::string&)>& trace) {
  eng::DriverSettings ds;
  ds.output = [trace](const std::string& line) {
    if (trace) trace(-1, line);
  };
  return ds;
}

float flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

float yawOf(Vector3 d) { return std::atan2(d.x, d.z) * eng::mathf::kRad2Deg; }
float elevationOf(Vector3 d) {
  const float l = d.length();
  return l > 0 ? std::asin(std::clamp(d.y / l, -1.0f, 1.0f)) * eng::mathf::kRad2Deg : 0;
}

Json point(Vector3 p) { return Json::array({p.x, p.y, p.z}); }

// The union of the object's active colliders (its own and its children's), triggers only when
// `triggers`; false when there is none.
bool colliderBounds(const eng::GameObject& o, bool triggers, Vector3& lo, Vector3& hi) {
  return eng::unionOfColliderBounds(o, [triggers](const eng::Collider& c) { return c.isTrigger == triggers; }, lo, hi);
}

Vector3 centreOf(const eng::GameObject& o) {
  Vector3 lo, hi;
  if (colliderBounds(o, false, lo, hi) || colliderBounds(o, true, lo, hi)) return (lo + hi) * 0.5f;
  return o.transform().position();
}

bool insideFlat(Vector3 p, Vector3 lo, Vector3 hi) { return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z; }

// What the bot acts on for one outline: the interactable that takes the aim, or else the zone
// the marker stands in (or just the marker's place).
struct Target {
  eng::GameObject* object = nullptr;      // the outline's object
  eng::Component* interactable = nullptr; // implements CheckInteraction; on the collider's object
  eng::Component* zone = nullptr;         // implements ITrigger
  Vector3 place;                          // where to aim or walk
};

eng::Component* interactableNear(eng::GameObject& o) {
  if (auto* c = o.getComponent<CheckInteraction>()) return dynamic_cast<eng::Component*>(c);
  if (auto* c = o.getComponentInParent<CheckInteraction>()) return dynamic_cast<eng::Component*>(c);
  if (auto* c = o.getComponentInChildren<CheckInteraction>()) return dynamic_cast<eng::Component*>(c);
  return nullptr;
}

}  // namespace

bool parentWouldSee(const Parent& parent, Vector3 c, float margin) {
  const eng::Transform& eye = parent.eyePoint ? parent.eyePoint->transform() : parent.transform();
  const Vector3 e = eye.position();
  const float reach = eng::distance(e, c);
  // The perception's own radius: at night shorter, or longer toward a lit torch.
  const float radius = Night::SightRadius(parent.viewDistance);
  if (reach > radius + margin) return false;
  const Vector3 f = eye.forward();
  const Vector3 facing = Vector3{f.x, 0, f.z}.normalized();
  const Vector3 to = Vector3{c.x - e.x, 0, c.z - e.z};
  const float across = to.length();
  if (across > 1e-5f && facing.sqrLength() > 0) {
    const float cosAngle = std::clamp(eng::dot(to / across, facing), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle) * eng::mathf::kRad2Deg;
    // The margin widens the cone by the angle it makes at the rim of the sight sphere.
    const float widen = std::atan2(margin, std::max(radius, 0.1f)) * eng::mathf::kRad2Deg;
    if (angle >= parent.viewAngle * 0.5f + widen) return false;
  }
  if (reach > 0 &&
      eng::Physics::Raycast(e, (c - e) / reach, reach, static_cast<std::uint32_t>(parent.obstacleLayer)))
    return false;
  return true;
}

eng::Status loadLevel(eng::World& world, const std::string& level, const std::string& startScene) {
  if (auto r = world.scenes().loadNow(level); !r) return eng::Status::fail(r.error());
  if (AdsFunctions::instance || startScene.empty() || startScene == level) return {};
  if (auto r = world.scenes().loadNow(startScene); !r) return eng::Status::fail(r.error());
  world.runFrames(1, world.time().fixedDeltaTime);
  if (auto r = world.scenes().loadNow(level); !r) return eng::Status::fail(r.error());
  return {};
}

nlohmann::ordered_json AutoplayResult::summary(std::uint64_t seed) const {
  nlohmann::ordered_json j;
  j["escaped"] = escaped;
  if (!escaped) j["stuck"] = stuckTask;
  j["t"] = std::round(seconds * 1000.0) / 1000.0;
  j["frames"] = frames;
  j["catches"] = catches;
  j["spotsCleaned"] = spotsCleaned;
  if (heard >= 0) j["heard"] = heard;
  j["seed"] = seed;
  j["problems"] = problems;
  return j;
}

struct AutoPlayer::Impl {
  enum class Goal { None, Reach, Zone, Parent, Plain, Aside };

  eng::World& world;
  AutoplaySettings settings;
  AutoplayResult result;
  eng::ScriptDriver driver;
  // The engine fixes mt19937_64's sequence; the standard library's distributions and shuffle
  // it leaves to each library, so the bot maps the numbers itself (below, unit): a seed makes
  // the same choices with libstdc++ natively and libc++ in the browser.
  std::mt19937_64 rng;
  // Uniform in [0, n) (n > 0; the modulo's bias is below 2^-50 for the small n used here).
  std::uint64_t below(std::uint64_t n) { return rng() % n; }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }
  int logSink = 0;
  std::int64_t frameLimit = 0;
  std::int64_t firstFrame = -1;  // the world's frame count at the bot's first frame
  bool over = false;

  // What was seen last frame.
  int lastTask = -1;
  std::uint32_t lastPunishments = 0;
  bool wasCleaning = false;

  // The plan for the one catch.
  int catchTask = -1;
  bool byDog = false;
  bool caught = false;
  Vector3 catchSpot;           // where the bot stands to be seen
  double catchSpotSince = -1;  // game time it has stood there
  int catchTry = 0;            // the places tried so far

  // Per-task memory.
  int memoTask = -1;
  std::set<const eng::GameObject*> acted;
  double allDoneSince = -1;
  int standTry = 0;
  const eng::Component* standFor = nullptr;

  // The walk running now.
  bool walking = false;
  // Where the parents hear: the one noise the bot makes on purpose, run until a parent heard it.
  bool noiseMade = false;
  bool runningForNoise = false;
  int heardBeforeRun = 0;
  Goal goal = Goal::None;
  std::vector<Vector3> route;
  std::size_t routeNext = 0;
  bool avoid = true;
  const eng::Component* goalTarget = nullptr;
  Vector3 goalPlace;
  float goalReach = kReach;
  int walkTask = -1;
  bool walkCleaning = false;
  double walkStarted = 0;
  Vector3 progressAt;         // where the walk last made headway...
  double progressSince = 0;   // ...and when
  eng::Ref<Door> blockingDoor;  // a closed door the walk ran into: open it first

  // Waiting for a view cone to move on.
  double coneWaitSince = -1;
  double patience = 4;
  int detours = 0;

  // The punishment.
  eng::Ref<eng::GameObject> cleaningSpot;
  double inMopZoneSince = -1;
  int stepOutSide = 0;  // the side of the mop zone the next step out tries first
  bool wantReward = false;

  Impl(eng::World& w, AutoplaySettings s)
      : world(w), settings(std::move(s)), driver(w, quietDriver(settings.trace)), rng(settings.seed * 0x9E3779B97F4A7C15ull + 1) {
    logSink = eng::Log::addSink([this](const eng::LogLine& l) {
      if (l.level == eng::LogLevel::Warning || l.level == eng::LogLevel::Error)
        result.problems.push_back((l.level == eng::LogLevel::Error ? "error: " : "warning: ") + l.message);
    });
    const double step = world.time().fixedDeltaTime > 0 ? world.time().fixedDeltaTime : 0.02;
    frameLimit = static_cast<std::int64_t>(settings.gameSecondsLimit / step + 0.5);
    patience = 2.0 + 4.0 * unit();
  }
  ~Impl() { eng::Log::removeSink(logSink); }

  double now() const { return world.time().time; }

  // The scene's components of a kind, looked up again every kRescanFrames frames (2 s): a walk
  // checks the parents' cones every frame, and a scan of every object each time would cost
  // more than the rest of the bot.
  static constexpr std::int64_t kRescanFrames = 100;
  struct Found {
    std::int64_t frame = std::numeric_limits<std::int64_t>::min() / 2;
    std::vector<eng::Ref<eng::Component>> items;
  };
  mutable std::map<std::pair<std::type_index, bool>, Found> scans;

  template <class T>
  std::vector<T*> every(bool includeInactive = false) const {
    Found& f = scans[{std::type_index(typeid(T)), includeInactive}];
    const std::int64_t frame = world.time().frameCount;
    if (frame - f.frame >= kRescanFrames) {
      std::vector<T*> all;
      world.findObjectsOfType(all, includeInactive);
      f.items.clear();
      for (T* t : all)
        if (auto* c = dynamic_cast<eng::Component*>(t)) f.items.emplace_back(c);
      f.frame = frame;
    }
    std::vector<T*> out;
    for (auto& r : f.items)
      if (eng::Component* c = r.get(); c && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  template <class T>
  T* first() const {
    auto all = every<T>();
    return all.empty() ? nullptr : all.front();
  }

  GameManager* gm() const { return GameManager::instacne.get(); }
  TaskManager* tm() const { return TaskManager::instance.get(); }
  int currentTask() const {
    auto* t = tm();
    auto* task = t ? t->currentTask.get() : nullptr;
    return task ? task->taskNumber : -1;
  }
  PlayerManager* player() const {
    auto* g = gm();
    return g ? g->player.get() : nullptr;
  }
  eng::Camera* camera() const {
    auto* g = gm();
    return g ? g->playerCamera.get() : nullptr;
  }
  InventoryManager* inventory() const {
    auto* g = gm();
    return g ? g->inventoryManager.get() : nullptr;
  }
  bool complete() const {
    auto* g = gm();
    auto* ui = g ? g->UI.get() : nullptr;
    auto* panel = ui ? ui->completePanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
  }

  void emit(const std::string& line) {
    if (settings.output) {
      settings.output(line);
    } else {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
    }
  }

  void taskLine(int task) {
    nlohmann::ordered_json j;
    j["task"] = task;
    j["t"] = std::round(now() * 1000.0) / 1000.0;
    emit(eng::dumpJson(j));
  }

  // ---- the frame ----

  bool beforeFrame() {
    if (over) return false;
    observe();
    if (over) return false;
    if (driver.state() == eng::DriveState::Running && walking) watchWalk();
    if (driver.state() != eng::DriveState::Running) {
      walking = false;
      decide();
    }
    driver.beforeFrame();
    return true;
  }

  void observe() {
    if (firstFrame < 0) firstFrame = world.time().frameCount;
    result.frames = world.time().frameCount - firstFrame;
    result.seconds = now();
    if (const Hearing* h = ears()) result.heard = h->heardCount();
    const int task = currentTask();
    if (lastTask >= 0 && task > lastTask)
      for (int t = lastTask; t < task; ++t) taskLine(t);
    if (task >= 0) lastTask = task;
    if (GameManager* g = gm()) {
      if (g->punishmentCount() != lastPunishments) {
        result.catches += static_cast<int>(g->punishmentCount() - lastPunishments);
        lastPunishments = g->punishmentCount();
        caught = true;
      }
      wasCleaning = g->isCleaning;
    }
    if (eng::GameObject* spot = cleaningSpot.get(); spot && !spot->activeInHierarchy()) {
      ++result.spotsCleaned;
      cleaningSpot = nullptr;
    }
    if (complete()) {
      if (lastTask >= 0) taskLine(lastTask);
      result.escaped = true;
      result.stuckTask = -1;
      finish();
      return;
    }
    if (result.frames >= frameLimit) {
      result.stuckTask = task;
      finish();
    }
  }

  void finish() {
    over = true;
    auto& in = eng::InputState::of(world);
    in.move = {};
    in.sprint = false;
  }

  // ---- issuing steps ----

  void issue(Json steps) {
    steps.push_back({{"frames", 1}});
    // Named, so that the driver finds the player and its camera by path, not by a scan.
    if (PlayerManager* pm = player()) {
      Json rig = {{"player", pm->gameObject().path()}};
      if (eng::Camera* cam = camera()) rig["camera"] = cam->gameObject().path();
      steps.insert(steps.begin(), rig);
    }
    if (settings.trace) {
      const Vector3 f = feet();
      char at[64];
      std::snprintf(at, sizeof at, "at (%.2f, %.2f) task %d: ", static_cast<double>(f.x), static_cast<double>(f.z),
                    currentTask());
      settings.trace(now(), at + eng::dumpJson(steps));
    }
    walking = false;
    driver.load(eng::dumpJson(steps), "autoplay");
  }
  void wait(double seconds) { issue(Json::array({{{"wait", seconds}}})); }
  void tap(const eng::GameObject& o) {
    // A button under something else ignores the tap, as it would a finger's: say what covers it.
    if (settings.trace)
      if (auto* rt = o.getComponent<eng::ui::RectTransform>()) {
        const auto hit = eng::ui::UiSystem::of(world).input().raycast(rt->screenRect().center());
        const eng::GameObject* top = hit.object.get();
        if (top && top != &o && top->transform().parent() != &o.transform())
          settings.trace(now(), o.path() + " is covered by " + top->path());
      }
    issue(Json::array({{{"tap", o.path()}}}));
  }

  void stopWalk() {
    auto& in = eng::InputState::of(world);
    in.move = {};
    in.sprint = false;
    walking = false;
    driver.load("[]", "autoplay");
  }

  Vector3 feet() const {
    auto* p = player();
    return p ? p->transform().position() : Vector3{};
  }
  // Where the child's collider centre is when its feet (the controller's position) stand at `p`.
  Vector3 bodyAt(Vector3 p) const {
    auto* pm = player();
    if (!pm) return p;
    if (auto* cc = pm->gameObject().getComponent<eng::CharacterController>())
      return p + (cc->boundsCenter() - pm->transform().position());
    return p;
  }

  eng::NavMesh* mesh() const {
    auto* s = first<eng::NavMeshSurface>();
    if (!s) return nullptr;
    eng::NavMesh& m = s->mesh();
    return m.isValid() ? &m : nullptr;
  }

  // Turning points from the child to `to` over the mesh (straight there without one).
  std::vector<Vector3> pathTo(Vector3 to) const {
    const Vector3 from = feet();
    if (eng::NavMesh* m = mesh()) {
      auto p = m->findPath(from, {to.x, from.y, to.z});
      if (p && !p->corners.empty()) {
        std::vector<Vector3> out(p->corners.begin() + 1, p->corners.end());
        if (out.empty()) out.push_back(p->corners.front());
        return out;
      }
    }
    return {to};
  }

  std::optional<Vector3> onMesh(Vector3 p) const {
    if (eng::NavMesh* m = mesh()) return m->nearestPoint({p.x, feet().y, p.z});
    return p;
  }

  // Points every 0.25 m along `path` from the child's feet, up to `length` metres.
  std::vector<Vector3> samples(const std::vector<Vector3>& path, std::size_t from, float length) const {
    std::vector<Vector3> out;
    Vector3 a = feet();
    out.push_back(a);
    float left = length;
    for (std::size_t i = from; i < path.size() && left > 0; ++i) {
      const Vector3 b{path[i].x, a.y, path[i].z};
      const float d = flat(a, b);
      for (float s = 0.25f; s <= d && s <= left; s += 0.25f) out.push_back(a + (b - a) * (s / d));
      left -= d;
      a = b;
    }
    return out;
  }

  // A parent would see the child somewhere on the next stretch of `path`.
  bool coneCovers(const std::vector<Vector3>& path, std::size_t from, float length) const {
    auto parents = every<Parent>();
    if (parents.empty()) return false;
    const auto pts = samples(path, from, length);
    for (Parent* p : parents) {
      if (p->detectKid) continue;  // already seen: hiding no longer helps
      for (Vector3 s : pts)
        if (parentWouldSee(*p, bodyAt(s), kSightMargin)) return true;
    }
    return false;
  }

  void walk(std::vector<Vector3> path, Goal g, const eng::Component* target, Vector3 place, float reach,
            bool avoidCones) {
    if (path.empty()) {
      wait(0.1);
      return;
    }
    Json pts = Json::array();
    for (Vector3 p : path) pts.push_back(point(p));
    // A house with ears hears a running child: walk, but for the one run a parent is to hear.
    const Hearing* h = ears();
    const bool run = !h || wantNoise(*h);
    issue(Json::array({{{"walk", pts}, {"sprint", run}}}));
    runningForNoise = h && run;
    if (runningForNoise) heardBeforeRun = h->heardCount();
    walking = true;
    route = std::move(path);
    routeNext = 0;
    goal = g;
    goalTarget = target;
    goalPlace = place;
    goalReach = reach;
    avoid = avoidCones;
    walkTask = currentTask();
    walkCleaning = gm() && gm()->isCleaning;
    walkStarted = now();
    progressAt = feet();
    progressSince = now();
  }

  // Walks to `to`, waiting first while a cone covers the way, then trying a way round.
  void walkSafely(Vector3 to, Goal g, const eng::Component* target, Vector3 place, float reach) {
    auto path = pathTo(to);
    if (!coneCovers(path, 0, kLookAhead)) {
      coneWaitSince = -1;
      detours = 0;
      walk(std::move(path), g, target, place, reach, true);
      return;
    }
    if (coneWaitSince < 0) coneWaitSince = now();
    if (now() - coneWaitSince < patience) {
      wait(0.2);
      return;
    }
    if (detours < 3) {
      ++detours;
      if (auto around = wayRound(to)) {
        walk(std::move(*around), g, target, place, reach, false);
        return;
      }
    }
    // No way round: go anyway (a catch only sends the child back to the start).
    coneWaitSince = -1;
    detours = 0;
    walk(std::move(path), g, target, place, reach, false);
  }

  // A path to `to` through a point off to the side of every cone, none of it seen.
  std::optional<std::vector<Vector3>> wayRound(Vector3 to) {
    auto parents = every<Parent>();
    std::vector<Vector3> vias;
    for (Parent* p : parents) {
      const eng::Transform& eye = p->eyePoint ? p->eyePoint->transform() : p->transform();
      const float r = Night::SightRadius(p->viewDistance) + 1.2f;
      for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 30.0f * eng::mathf::kDeg2Rad;
        if (auto v = onMesh(eye.position() + Vector3{std::sin(a) * r, 0, std::cos(a) * r})) vias.push_back(*v);
      }
    }
    for (std::size_t i = vias.size(); i > 1; --i) std::swap(vias[i - 1], vias[below(i)]);  // Fisher-Yates
    eng::NavMesh* m = mesh();
    if (!m) return std::nullopt;
    for (Vector3 v : vias) {
      auto a = m->findPath(feet(), v);
      auto b = m->findPath(v, {to.x, v.y, to.z});
      if (!a || !b || a->partial || b->partial) continue;
      std::vector<Vector3> whole(a->corners.begin() + 1, a->corners.end());
      whole.insert(whole.end(), b->corners.begin() + 1, b->corners.end());
      if (whole.empty() || coneCovers(whole, 0, 1e9f)) continue;
      return whole;
    }
    return std::nullopt;
  }

  // Runs while a walk goes on: stops it once the goal is in reach, when the situation changed
  // (a task finished, a catch, the respawn), or before a cone.
  void watchWalk() {
    const Vector3 pos = feet();
    while (routeNext < route.size() && flat(pos, route[routeNext]) <= 0.25f) ++routeNext;
    GameManager* g = gm();
    const bool cleaning = g && g->isCleaning;
    if (currentTask() != walkTask || cleaning != walkCleaning) return stopWalk();
    if (runningForNoise)
      if (const Hearing* h = ears(); h && h->heardCount() > heardBeforeRun) {
        // Heard: a parent is on his way to look. Go on quietly.
        noiseMade = true;
        runningForNoise = false;
        return stopWalk();
      }
    switch (goal) {
      case Goal::Reach:
        if (inReach(goalTarget, goalPlace, goalReach)) return stopWalk();
        break;
      case Goal::Parent:
        if (now() - walkStarted > kReplanParent) return stopWalk();
        break;
      default: break;
    }
    if (flat(pos, progressAt) > 0.3f) {
      progressAt = pos;
      progressSince = now();
    } else if (now() - progressSince > 1.0) {
      if (settings.trace)
        for (eng::Collider* c : eng::Physics::OverlapSphere(bodyAt(pos), 0.5f))
          if (&c->gameObject() != &player()->gameObject())
            settings.trace(now(), "no headway, touching " + c->gameObject().path());
      // Pushing against something: a closed door on the way is opened as a player would;
      // against a wall's corner, a step aside.
      if (Door* door = closedDoorNear(pos)) {
        blockingDoor = door;
        return stopWalk();
      }
      if (goal != Goal::Aside) return stepAside();
    }
    if (avoid && !cleaning && coneCovers(route, routeNext, kLookAhead)) {
      if (coneWaitSince < 0) coneWaitSince = now();
      stopWalk();
    }
  }

  // Half a metre to one side of the way (or back), where nothing solid stands, then the walk
  // is planned again from there.
  void stepAside() {
    const Vector3 pos = feet();
    const std::size_t next = std::min(routeNext, route.size() - 1);
    const float ahead = yawOf(route[next] - pos);
    const float side = (rng() & 1) ? 1.0f : -1.0f;
    auto* pm = player();
    const auto solid = pm ? static_cast<std::uint32_t>(pm->layerMask) : eng::kAllLayers;
    for (float turn : {90.0f, -90.0f, 135.0f, -135.0f, 180.0f, 45.0f, -45.0f}) {
      const float a = (ahead + side * turn) * eng::mathf::kDeg2Rad;
      const Vector3 dir{std::sin(a), 0, std::cos(a)};
      if (eng::Physics::Raycast(bodyAt(pos), dir, 0.8f, solid)) continue;
      auto to = onMesh(pos + dir * 0.5f);
      if (!to || flat(*to, pos + dir * 0.5f) > 0.2f) continue;
      return walk({*to}, Goal::Aside, nullptr, *to, 0, false);
    }
    stopWalk();
  }

  Door* closedDoorNear(Vector3 pos) const {
    auto doors = every<Door>();
    Door* best = nullptr;
    for (Door* d : doors) {
      if (d->isDoorLocked || d->status() == Door::DoorStatus::DoorOpen) continue;
      const float away = flat(centreOf(d->gameObject()), pos);
      if (away < 2.5f && (!best || away < flat(centreOf(best->gameObject()), pos))) best = d;
    }
    return best;
  }

  // The camera is near enough and its ray to `place` lands on the target's own collider.
  bool inReach(const eng::Component* target, Vector3 place, float reach) const {
    eng::Camera* cam = camera();
    PlayerManager* pm = player();
    if (!cam || !pm) return false;
    const Vector3 from = cam->position();
    const float d = eng::distance(from, place);
    if (d > reach) return false;
    if (!target || d < 1e-4f) return true;
    auto hit = eng::Physics::Raycast(from, (place - from) / d, pm->range, static_cast<std::uint32_t>(pm->layerMask));
    return hit && hit->collider && &hit->collider->gameObject() == &target->gameObject();
  }

  bool aimedAt(Vector3 place) const {
    eng::Camera* cam = camera();
    if (!cam) return false;
    const Vector3 want = place - cam->position(), fwd = cam->forward();
    return std::fabs(eng::mathf::deltaAngle(yawOf(fwd), yawOf(want))) < kAimDegrees &&
           std::fabs(elevationOf(want) - elevationOf(fwd)) < kAimDegrees;
  }

  // ---- the house's ears and the dark ----

  const Hearing* ears() const {
    const Hearing* h = Hearing::instance.get();
    return h && h->listening() ? h : nullptr;
  }

  // Running from here now would bring a parent to look, and none is busy with the child.
  bool wantNoise(const Hearing& h) const {
    GameManager* g = gm();
    if (noiseMade || (g && g->isCleaning)) return false;
    bool someone = false;
    for (Parent* p : every<Parent>()) {
      if (!p->gameObject().activeInHierarchy()) continue;
      if (p->detectKid || p->comingToLook() || p->currentState == States::Chasing || p->currentState == States::Attack)
        return false;
      const auto left = h.carried(h.sprintLoudness, feet(), p->transform().position());
      someone = someone || (left && *left > p->hearingThreshold + 0.5f);
    }
    return someone;
  }

  // In the dark: the torch on while no parent is near, out when one comes within reach of its
  // light (with a little to spare either way, so it is not switched every step).
  bool handleTorch() {
    const Night* n = Night::instance.get();
    if (!n || !n->dark() || !n->torch) return false;
    float nearest = std::numeric_limits<float>::infinity();
    for (Parent* p : every<Parent>())
      if (p->gameObject().activeInHierarchy()) nearest = std::min(nearest, flat(p->transform().position(), feet()));
    const bool lit = n->torchLit();
    const bool want = lit ? nearest > n->torchViewDistance + 1.5f : nearest > n->torchViewDistance + 3.0f;
    if (want == lit) return false;
    issue(Json::array({{{"key", "T"}}}));
    return true;
  }

  // ---- deciding ----

  void decide() {
    GameManager* g = gm();
    TaskManager* t = tm();
    if (!g || !t || !t->currentTask || !player()) return wait(0.1);
    planCatch();
    if (handleAd()) return;
    if (handlePanels()) return;
    if (handleKeypad()) return;
    if (Door* door = blockingDoor.get()) {
      if (door->isDoorLocked || door->status() == Door::DoorStatus::DoorOpen) blockingDoor = nullptr;
      else return use(door, &door->gameObject());
    }
    if (handleTorch()) return;
    if (g->isCleaning) return clean();
    inMopZoneSince = -1;
    wantReward = false;
    if (!caught && catchTask >= 0 && currentTask() >= catchTask) return beCaught();
    if (g->isAlert) {
      if (auto* desk = first<Studyroom_Bed>()) return walkInto(*desk, desk->gameObject());
    }
    doTask();
  }

  void planCatch() {
    if (catchTask >= 0 || !settings.getCaught) return;
    const int count = static_cast<int>(tm()->tasks.size());
    const bool dog = first<Dog>() != nullptr;
    const bool parent = first<Parent>() != nullptr;
    if (!dog && !parent) {
      catchTask = std::numeric_limits<int>::max();
      return;
    }
    // Early enough that the dog is still hungry in a level that feeds it mid-way.
    const int last = std::clamp(std::min(count - 2, 4), 0, 4);
    catchTask = static_cast<int>(below(static_cast<std::uint64_t>(last) + 1));
    byDog = dog && (!parent || (rng() & 1) == 0);
    if (settings.catchAtTask >= 0) catchTask = settings.catchAtTask;
    if (settings.catcher == AutoplaySettings::Catcher::Dog) byDog = dog;
    if (settings.catcher == AutoplaySettings::Catcher::Parent) byDog = !parent;
    if (settings.trace)
      settings.trace(now(), "plan: caught at task " + std::to_string(catchTask) + (byDog ? " by the dog" : " by a parent"));
  }

  bool handleAd() {
    auto* sdk = sdk::mediation::SimulatedMediationSdk::find(world);
    if (!sdk || !sdk->fullscreenOnScreen()) return false;
    if (sdk->fullscreenFormat() == sdk::mediation::AdFormat::Rewarded) {
      issue(Json::array({{{"query", "rewarded"}, {"do", wantReward ? "complete" : "decline"}}}));
      return true;
    }
    // Interstitials and app-open ads close by themselves.
    issue(Json::array({{{"waitReal", 0.2}}}));
    return true;
  }

  // Panels that stop play and that the bot did not ask for: the timed ad break (OK), the
  // rating popup (two stars, then the thank-you panel's button), a prompt (its cross), the
  // pause and lose panels (resume, revive).
  bool handlePanels() {
    auto shown = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };
    auto press = [this](const eng::Ref<eng::ui::Button>& b) {
      if (!b || !b->gameObject().activeInHierarchy()) return false;
      tap(b->gameObject());
      return true;
    };
    auto breaks = every<InGameAd>();
    for (InGameAd* b : breaks)
      if (shown(b->adBreakPanel) && press(b->ok)) return true;
    for (RateUsPopup* r : every<RateUsPopup>()) {
      if (!shown(r->rateUsBG)) continue;
      eng::GameObject* lit = r->stars.size() > 1 ? r->stars[1].get() : nullptr;
      eng::Transform* star = lit ? lit->transform().parent() : nullptr;
      if (shown(r->rateUsPanel) && star && !lit->activeSelf()) {
        tap(star->gameObject());
        return true;
      }
      if (eng::GameObject* thanks = r->thankYouPanel.get(); shown(r->thankYouPanel))
        if (auto* close = thanks->getComponentInChildren<eng::ui::Button>()) {
          tap(close->gameObject());
          return true;
        }
    }
    if (RandomTask* prompt = RandomTask::instance.get(); prompt && shown(prompt->randomTask_Panel) && press(prompt->rt_cross_Btn))
      return true;
    if (UI_Manager* ui = gm()->UI.get()) {
      if (shown(ui->pausePanel) && press(ui->resume_Btn)) return true;
      if (shown(ui->losePanel) && press(ui->revive_Btn)) return true;
    }
    return false;
  }

  // The code on the photo frame, as the player reads it there.
  std::string frameCode() const {
    auto frames = every<PhotoFrame>(true);
    for (PhotoFrame* f : frames)
      if (auto* text = f->showPass.get()) {
        std::string digits;
        for (char c : eng::ui::stripRichText(text->text))
          if (c >= '0' && c <= '9') digits += c;
        if (!digits.empty()) return digits;
      }
    return {};
  }

  bool handleKeypad() {
    ElectricLock* lock = gm()->electricLock.get();
    eng::GameObject* panel = lock ? lock->LockPanel.get() : nullptr;
    if (!panel || !panel->activeInHierarchy()) return false;
    std::string code = frameCode();
    if (code.empty()) {
      if (auto* bar = lock->passBar.get(); bar && bar->activeInHierarchy() && lock->pass)
        for (char c : eng::ui::stripRichText(lock->pass->text))
          if (c >= '0' && c <= '9') code += c;
    }
    Json steps = Json::array();
    if (code.empty()) {
      if (auto* cross = lock->crossBtn.get()) steps.push_back({{"tap", cross->gameObject().path()}});
      issue(steps);
      return true;
    }
    if (auto* del = lock->removeLastDigit.get())
      for (std::size_t i = 0; i < lock->typed().size(); ++i) steps.push_back({{"tap", del->gameObject().path()}});
    for (char c : code) {
      const auto d = static_cast<std::size_t>(c - '0');
      if (d < lock->lockKeys.size() && lock->lockKeys[d])
        steps.push_back({{"tap", lock->lockKeys[d]->gameObject().path()}});
    }
    if (auto* done = lock->doneBtn.get()) steps.push_back({{"tap", done->gameObject().path()}});
    issue(steps);
    return true;
  }

  // ---- inventory ----

  InventoryItem* held(const std::function<bool(const InventoryItem&)>& want) const {
    InventoryManager* inv = inventory();
    if (!inv) return nullptr;
    for (auto& r : inv->inventoryItems)
      if (InventoryItem* i = r.get(); i && want(*i)) return i;
    return nullptr;
  }

  // Taps the slot of `item` unless it is already the one in the hand. True when it tapped.
  bool select(InventoryItem& item) {
    InventoryManager* inv = inventory();
    if (!inv || inv->currentInventoryItems.get() == &item) return false;
    for (std::size_t i = 0; i < inv->inventoryItems.size() && i < inv->inventoryBtns.size(); ++i)
      if (inv->inventoryItems[i].get() == &item && inv->inventoryBtns[i]) {
        tap(inv->inventoryBtns[i]->gameObject());
        return true;
      }
    return false;
  }

  // ---- the tasks ----

  std::vector<Target> targetsOf(Task& task) const {
    std::vector<Target> out;
    auto add = [&](eng::GameObject& o) {
      Target t;
      t.object = &o;
      t.interactable = interactableNear(o);
      if (!t.interactable) {
        if (auto* z = o.getComponentInParent<ITrigger>()) t.zone = dynamic_cast<eng::Component*>(z);
        if (!t.zone) t.zone = zoneAround(o.transform().position());
      }
      t.place = t.interactable ? centreOf(t.interactable->gameObject()) : o.transform().position();
      out.push_back(t);
    };
    for (auto& r : task.outlines)
      if (eng::Outline* o = r.get()) add(o->gameObject());
    if (out.empty()) {
      // A task without outlines: what its own object holds.
      std::vector<CheckInteraction*> uses;
      task.gameObject().getComponentsInChildren(uses);
      for (auto* u : uses) add(dynamic_cast<eng::Component*>(u)->gameObject());
      std::vector<ITrigger*> zones;
      task.gameObject().getComponentsInChildren(zones);
      for (auto* z : zones) add(dynamic_cast<eng::Component*>(z)->gameObject());
    }
    return out;
  }

  // The zone whose trigger volume holds `p`, if any.
  eng::Component* zoneAround(Vector3 p) const {
    auto zones = every<ITrigger>();
    for (auto* z : zones) {
      auto* c = dynamic_cast<eng::Component*>(z);
      Vector3 lo, hi;
      if (c && colliderBounds(c->gameObject(), true, lo, hi) && insideFlat(p, lo, hi) && p.y >= lo.y - 0.5f &&
          p.y <= hi.y + 0.5f)
        return c;
    }
    return nullptr;
  }

  bool satisfied(const Target& t) const {
    if (t.zone) return false;
    eng::Component* c = t.interactable;
    if (!c) return acted.count(t.object) > 0;
    if (auto* item = dynamic_cast<InventoryItem*>(c)) return held([item](const InventoryItem& i) { return &i == item; });
    if (auto* door = dynamic_cast<Door*>(c)) return !door->isDoorLocked && door->status() == Door::DoorStatus::DoorOpen;
    if (auto* d = dynamic_cast<Drawer*>(c)) return d->isDrawerLocked || d->status() == Drawer::DoorStatus::DoorOpen;
    if (auto* d = dynamic_cast<CabinateDoor*>(c))
      return d->isCabinateLocked || d->doorStatus == CabinateDoor::DoorStatus::DoorOpen;
    if (auto* o = dynamic_cast<Oven*>(c)) return o->isUsed();
    if (auto* b = dynamic_cast<Bulb_Holder*>(c)) return b->isUsed();
    if (auto* b = dynamic_cast<DogBowl*>(c)) {
      Dog* dog = b->dog.get();
      return (dog && dog->isEating) || acted.count(t.object) > 0;
    }
    if (auto* h = dynamic_cast<HandleMain_ElectricLock*>(c)) {
      Door* door = h->door.get();
      return door && !door->isDoorLocked;
    }
    return acted.count(t.object) > 0;
  }

  // What the interactable wants in the hand; null when nothing.
  std::function<bool(const InventoryItem&)> needs(eng::Component* c) const {
    auto is = [](Item type) { return [type](const InventoryItem& i) { return i.itemType == type; }; };
    if (dynamic_cast<Oven*>(c) || dynamic_cast<DogBowl*>(c)) return is(Item::Meat);
    if (dynamic_cast<Bulb_Holder*>(c)) return is(Item::bulb);
    if (dynamic_cast<DustyArea*>(c)) return is(Item::Mop);
    if (auto* door = dynamic_cast<Door*>(c); door && door->isDoorLocked)
      return [](const InventoryItem& i) {
        return i.itemType == Item::StoreKey || i.itemType == Item::BedroomKey || i.itemType == Item::MainDoor_Key;
      };
    return {};
  }

  void newTaskMemory() {
    if (memoTask == currentTask()) return;
    memoTask = currentTask();
    acted.clear();
    allDoneSince = -1;
    standTry = 0;
    standFor = nullptr;
  }

  void doTask() {
    newTaskMemory();
    Task* task = tm()->currentTask.get();
    const auto targets = targetsOf(*task);
    for (const Target& t : targets) {
      if (satisfied(t)) continue;
      allDoneSince = -1;
      if (t.interactable) return use(t.interactable, t.object);
      if (t.zone) return walkInto(*t.zone, *t.object);
      return walkOnto(*t.object);
    }
    if (targets.empty()) return wait(0.25);
    // Every target looks done and the task is still on: the game may still be busy (cooking,
    // a door swinging); after a while act on them all again.
    if (allDoneSince < 0) allDoneSince = now();
    if (now() - allDoneSince > kRetryAfter) {
      acted.clear();
      allDoneSince = -1;
    }
    wait(0.25);
  }

  void walkInto(eng::Component& zone, eng::GameObject& marker) {
    Vector3 lo, hi;
    const bool box = colliderBounds(zone.gameObject(), true, lo, hi);
    if (box && insideFlat(feet(), lo, hi)) {
      acted.insert(&marker);
      return wait(0.2);
    }
    Vector3 to = &marker == &zone.gameObject() && box ? (lo + hi) * 0.5f : marker.transform().position();
    if (auto m = onMesh(to)) to = *m;
    walkSafely(to, Goal::Zone, nullptr, to, 0);
  }

  // A marker in no zone: stood on once.
  void walkOnto(eng::GameObject& marker) {
    Vector3 to = marker.transform().position();
    if (auto m = onMesh(to)) to = *m;
    if (flat(feet(), to) < 0.4f) {
      acted.insert(&marker);
      return wait(0.1);
    }
    walkSafely(to, Goal::Zone, nullptr, to, 0);
  }

  // Walks near an interactable, aims at it and taps the action button once it shows.
  void use(eng::Component* c, eng::GameObject* marker) {
    if (auto* oven = dynamic_cast<Oven*>(c))
      if (CabinateDoor* door = oven->ovenDoor.get(); door && door->doorStatus != CabinateDoor::DoorStatus::DoorOpen)
        return use(door, &door->gameObject());
    if (auto want = needs(c)) {
      InventoryItem* item = held(want);
      if (!item) {
        // Not carried: pick one up where it lies.
        auto all = every<InventoryItem>();
        for (InventoryItem* i : all)
          if (!i->picked && want(*i) && i->itemType != Item::Mop) return use(i, &i->gameObject());
        return wait(0.25);
      }
      if (select(*item)) return;
    }
    const Vector3 place = centreOf(c->gameObject());
    if (!inReach(c, place, kReach)) return approach(c, place, kReach);
    if (!aimedAt(place)) return issue(Json::array({{{"aim", point(place)}}}));
    PlayerManager* pm = player();
    UI_Manager* ui = gm()->UI.get();
    eng::GameObject* button = ui && ui->actionBtn ? &ui->actionBtn->gameObject() : nullptr;
    if (dynamic_cast<eng::Component*>(pm->remembered()) != c) return issue(Json::array({{{"frames", 1}}}));
    if (!button || !button->activeInHierarchy()) return wait(0.2);  // not usable yet
    acted.insert(marker);
    tap(*button);
  }

  // Walks to a place from which the camera's ray reaches the target, trying other places
  // round it when the nearest one does not.
  void approach(const eng::Component* c, Vector3 place, float reach) {
    if (standFor != c) {
      standFor = c;
      standTry = 0;
    }
    Vector3 to = place;
    if (standTry > 0) {
      const float r = standTry % 2 ? 0.9f : 1.3f;
      const float a = static_cast<float>(standTry) * 2.4f;
      to = place + Vector3{std::sin(a) * r, 0, std::cos(a) * r};
    }
    auto stand = onMesh(to);
    if (!stand) stand = onMesh(place);
    if (!stand) return wait(0.25);
    // Already where this try leads and still out of reach: the next try.
    if (flat(feet(), *stand) < 0.35f) {
      ++standTry;
      if (!aimedAt(place)) return issue(Json::array({{{"aim", point(place)}}}));
      return wait(0.05);
    }
    walkSafely(*stand, Goal::Reach, c, place, reach);
  }

  // ---- the catch and the punishment ----

  void beCaught() {
    if (byDog) {
      Dog* dog = first<Dog>();
      if (dog && !dog->isEating) return waitInZone(*dog);
      byDog = false;
    }
    auto parents = every<Parent>();
    if (parents.empty()) {
      catchTask = std::numeric_limits<int>::max();
      return doTask();
    }
    Parent* p = parents.front();
    for (Parent* q : parents)
      if (flat(q->transform().position(), feet()) < flat(p->transform().position(), feet())) p = q;
    if (p->detectKid || p->currentState == States::Chasing || p->currentState == States::Attack) return wait(0.25);
    // A seated parent sees nobody come up to the seat: the dog, while it is hungry, instead.
    if (p->currentState == States::Sitting) {
      Dog* dog = first<Dog>();
      if (dog && !dog->isEating) {
        byDog = true;
        return waitInZone(*dog);
      }
    }
    // A walkable place in front of the eyes that the parent would see from where it is now;
    // when standing there a while is not enough (the parent may look elsewhere by the time
    // it looks), places all round it in turn; failing those, the parent itself.
    const eng::Transform& eye = p->eyePoint ? p->eyePoint->transform() : p->transform();
    Vector3 to = p->transform().position();
    if (flat(feet(), catchSpot) < 0.3f) {
      if (catchSpotSince < 0) catchSpotSince = now();
      if (now() - catchSpotSince > 1.5) {
        ++catchTry;
        catchSpotSince = -1;
      }
    } else {
      catchSpotSince = -1;
    }
    bool found = false;
    if (catchTry == 0) {
      const float facing = yawOf(eye.forward());
      for (float d : {0.5f, 0.4f, 0.65f, 0.3f})
        for (float turn : {0.0f, 12.0f, -12.0f}) {
          if (found) break;
          const float a = (facing + turn) * eng::mathf::kDeg2Rad;
          auto m = onMesh(eye.position() + Vector3{std::sin(a), 0, std::cos(a)} * (p->viewDistance * d));
          if (m && parentWouldSee(*p, bodyAt(*m), 0)) {
            to = *m;
            found = true;
          }
        }
    }
    for (int k = 0; !found && k < 12; ++k) {
      const float a = static_cast<float>((catchTry + k) % 12) * 30.0f * eng::mathf::kDeg2Rad;
      auto m = onMesh(p->transform().position() + Vector3{std::sin(a), 0, std::cos(a)} * (p->viewDistance * 0.45f));
      if (m && flat(*m, p->transform().position()) < p->viewDistance * 0.7f) {
        to = *m;
        found = true;
        catchTry += k;
      }
    }
    catchSpot = to;
    if (flat(feet(), to) < 0.3f) return wait(0.25);
    walk(pathTo(to), Goal::Parent, nullptr, to, 0, false);
  }

  void waitInZone(Dog& dog) {
    Vector3 lo, hi;
    if (!colliderBounds(dog.gameObject(), true, lo, hi)) return wait(0.25);
    if (insideFlat(feet(), lo, hi)) return wait(0.5);
    // A walkable point inside the zone, nearest its middle.
    const Vector3 mid = (lo + hi) * 0.5f;
    std::optional<Vector3> best;
    for (int i = 0; i <= 8 && !best; ++i)
      for (int j = 0; j <= 8; ++j) {
        const Vector3 p{lo.x + (hi.x - lo.x) * (0.1f + 0.1f * static_cast<float>(i)), mid.y,
                        lo.z + (hi.z - lo.z) * (0.1f + 0.1f * static_cast<float>(j))};
        auto m = onMesh(p);
        if (m && insideFlat(*m, lo, hi) && (!best || flat(*m, mid) < flat(*best, mid))) best = m;
      }
    if (!best) return wait(0.25);
    walk(pathTo(*best), Goal::Zone, nullptr, *best, 0, false);
  }

  void clean() {
    GameManager* g = gm();
    InventoryItem* mop = held([](const InventoryItem& i) { return i.itemType == Item::Mop; });
    if (!mop) return fetchMop();
    wantReward = false;
    if (select(*mop)) return;
    // The nearest dirty spot still showing.
    DustyArea* spot = nullptr;
    for (auto& r : g->spritsRenderer) {
      eng::SpriteRenderer* s = r.get();
      if (!s || !s->gameObject().activeInHierarchy()) continue;
      auto* d = s->gameObject().getComponentInParent<DustyArea>();
      if (!d || !d->gameObject().activeInHierarchy()) continue;
      if (!spot || flat(centreOf(d->gameObject()), feet()) < flat(centreOf(spot->gameObject()), feet())) spot = d;
    }
    if (!spot) return wait(0.2);
    const Vector3 place = centreOf(spot->gameObject());
    if (!inReach(spot, place, kSpotReach)) return approach(spot, place, kSpotReach);
    cleaningSpot = &spot->gameObject();
    if (!aimedAt(place)) return issue(Json::array({{{"aim", point(place)}}}));
    wait(0.3);
  }

  void fetchMop() {
    auto* zone = first<Mop_Trigger>();
    if (!zone) return wait(0.5);
    Vector3 lo, hi;
    if (!colliderBounds(zone->gameObject(), true, lo, hi)) return wait(0.5);
    const bool inside = insideFlat(feet(), lo, hi);
    if (inside) {
      wantReward = true;
      if (inMopZoneSince < 0) inMopZoneSince = now();
      if (now() - inMopZoneSince < kAdPatience) return wait(0.1);
      // No ad came: step out, so that coming back in offers it again. Each time another side,
      // the first whose nearest floor is outside the zone: a wall or a door may stand on one.
      inMopZoneSince = -1;
      const Vector3 mid = (lo + hi) * 0.5f;
      const Vector3 half = (hi - lo) * 0.5f;
      const Vector3 sides[] = {{half.x + 1.0f, 0, 0}, {0, 0, half.z + 1.0f}, {-half.x - 1.0f, 0, 0}, {0, 0, -half.z - 1.0f}};
      Vector3 out = mid + sides[0];
      for (int tried = 0; tried < 4; ++tried) {
        Vector3 candidate = mid + sides[(stepOutSide + tried) % 4];
        if (auto m = onMesh(candidate)) candidate = *m;
        if (!insideFlat(candidate, lo, hi)) {
          out = candidate;
          stepOutSide = (stepOutSide + tried + 1) % 4;
          break;
        }
      }
      return walk(pathTo(out), Goal::Plain, nullptr, out, 0, false);
    }
    Vector3 mid = (lo + hi) * 0.5f;
    if (auto m = onMesh(mid)) mid = *m;
    walk(pathTo(mid), Goal::Zone, nullptr, mid, 0, false);
  }
};

AutoPlayer::AutoPlayer(eng::World& world, AutoplaySettings settings)
    : impl_(std::make_unique<Impl>(world, std::move(settings))) {}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::beforeFrame() { return impl_->beforeFrame(); }

const AutoplayResult& AutoPlayer::run() {
  eng::World& w = impl_->world;
  const double dt = w.time().fixedDeltaTime;
  while (beforeFrame()) w.runFrames(1, dt);
  return impl_->result;
}

const AutoplayResult& AutoPlayer::result() const { return impl_->result; }

}  // namespace Tamsel
