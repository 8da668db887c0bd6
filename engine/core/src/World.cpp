/*
 * Owns the game objects and drives their life cycle frame by frame. objects_ holds ownership,
 * roots_ lists the top objects of each scene, and lists_ holds the live components for each update
 * callback. tick advances time, starts new components, runs fixed steps, updates, routines and
 * delayed calls, and frees queued objects last. destroy only queues, so pointers stay usable until
 * the end of the frame. A new world becomes the current one and its destructor restores the one
 * before, so nested worlds must be destroyed in reverse order.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "RoutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
World* gCurrent = nullptr;
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;
// Indexed by the list constants above, so the two lines must keep the same order.
constexpr std::uint8_t kListBits[3] = {kCbFixedUpdate, kCbUpdate, kCbLateUpdate};
}  // namespace

struct World::InvokeEntry {
  Ref<Component> target;
  const MethodDesc* method;
  // Due time on the scaled game clock, so delayed calls slow down and stop with timeScale.
  double at;
  float repeat;  // < 0: once
  bool cancelled = false;
};

World* World::current() { return gCurrent; }

World::World(WorldSettings settings) : settings_(std::move(settings)) {
  if (settings_.clock) {
    clock_ = settings_.clock;
  } else {
    ownedClock_ = std::make_unique<ManualClock>();
    clock_ = ownedClock_.get();
  }
  // Both start at the clock's present reading, so the first tick measures only the time since
  // construction, whatever the clock's origin.
  lastClock_ = startClock_ = clock_->now();
  time_.fixedDeltaTime = settings_.fixedDeltaTime;
  routines_ = std::make_unique<RoutineScheduler>();
  scenes_ = std::make_unique<SceneManager>(*this, settings_.sceneDirectory);
  previous_ = gCurrent;
  gCurrent = this;
  detail::routineClock() = {};
}

World::~World() {
  // Tear down every object with its hooks, children first, while the world is still current.
  dispatching_ = true;
  // The ids are copied first because destroyRootsOf erases entries from roots_, which would break
  // a loop over the map itself.
  std::vector<int> scenes;
  for (auto& [id, list] : roots_) scenes.push_back(id);
  for (int id : scenes) destroyRootsOf(SceneId{id});
  // Anything a teardown hook made after its scene's roots were gone.
  while (!objects_.empty()) {
    GameObject* orphan = nullptr;
    for (auto& o : objects_)
      if (!o->transform().parent()) orphan = o.get();
    if (!orphan) break;
    destroyNow(*orphan, false);
  }
  objects_.clear();
  routines_.reset();
  services_.clear();
  gCurrent = previous_;
}

// The kept scene is live at all times; any other must be known to the scene manager and fully
// loaded.
bool World::sceneIsLive(SceneId scene) const {
  if (scene == scenes_->keptScene()) return true;
  const SceneInfo* s = scenes_->scene(scene);
  return s && s->isLoaded;
}

std::vector<GameObject*>& World::rootsOf(SceneId scene) { return roots_[scene.value]; }

void World::addRoot(GameObject& o) { rootsOf(o.scene()).push_back(&o); }

void World::removeRoot(GameObject& o) {
  // From the back: the objects made last are the ones most often destroyed first.
  auto& r = rootsOf(o.scene());
  auto it = std::find(r.rbegin(), r.rend(), &o);
  // base() of a reverse iterator points one past its element, so it is advanced once to erase the
  // element that was found.
  if (it != r.rend()) r.erase(std::next(it).base());
}

void World::destroyRootsOf(SceneId scene) {
  auto found = roots_.find(scene.value);
  if (found == roots_.end()) return;
  // Taken out first: hooks that run during the teardown no longer see the scene's roots, and
  // no root is searched for in the list one at a time (which made unloads quadratic).
  std::vector<GameObject*> roots = std::move(found->second);
  roots_.erase(found);
  for (auto* r : roots) destroyNow(*r, false);
}

GameObject* World::createObject(std::string name, GameObject* parent) {
  const SceneInfo* active = scenes_->activeScene();
  return createInScene(parent ? parent->scene() : (active ? active->id : scenes_->keptScene()), std::move(name), parent);
}

// With a parent, the parent's scene is used and the scene argument has no effect.
GameObject* World::createInScene(SceneId scene, std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  // Must equal the object's slot in objects_; destroyNow relies on it to free the object without a
  // search.
  raw->storageIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (parent) {
    raw->scene_ = parent->scene();
    raw->transform_.parent_ = &parent->transform();
    parent->transform().children_.push_back(&raw->transform_);
    raw->refreshActive(parent->activeInHierarchy());
  } else {
    raw->scene_ = scene;
    addRoot(*raw);
    raw->refreshActive(sceneIsLive(raw->scene_));
  }
  return raw;
}

void World::destroy(Object* object) {
  // The mark makes repeated calls harmless: an object enters the queue once.
  if (!object || object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  destroyQueue_.push_back(Ref<Object>(object));
}

void World::dontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, since a child cannot live in another scene than its root.
  GameObject* root = &object->transform().root().gameObject();
  if (root->scene() == scenes_->keptScene()) return;
  // Has to come before the scene changes, because removeRoot picks the list by the object's
  // current scene.
  removeRoot(*root);
  root->setSceneRecursive(scenes_->keptScene());
  root->dontDestroyOnLoad_ = true;
  addRoot(*root);
}

// Registration comes before OnEnable, so the hook already finds the component live and listed. One
// that has not started yet is queued for Start each time it becomes live, because runStarts drops
// entries that are not live; started_ keeps a double entry from starting twice.
void World::componentBecameLive(Component& c) {
  c.live_ = true;
  for (int l = 0; l < 3; ++l)
    if (c.callbacks_ & kListBits[l]) {
      c.listIndex_[l] = static_cast<int>(lists_[l].size());
      lists_[l].push_back(&c);
    }
  if (!c.started_) startQueue_.push_back(Ref<Component>(&c));
  c.OnEnable();
}

// Routines are stopped before OnDisable. An entry in the start queue may remain; runStarts skips
// it by the live flag.
void World::componentLeftLive(Component& c) {
  c.live_ = false;
  for (int l = 0; l < 3; ++l)
    if (c.listIndex_[l] >= 0) {
      // Leave a hole while a list is being walked; holes are compacted after the walk.
      lists_[l][static_cast<std::size_t>(c.listIndex_[l])] = nullptr;
      c.listIndex_[l] = -1;
    }
  stopRoutinesOf(&c);
  c.OnDisable();
}

void World::runStarts() {
  // Indexed and measured anew each round, since Start can enable further components that append to
  // the queue; those start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void World::dispatch(int list, void (Component::*hook)()) {
  auto& v = lists_[list];
  // Components added during the walk land beyond n and wait for the next dispatch of this list.
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    // A component that became live after the last runStarts is passed over, so no update hook runs
    // before Start.
    if (c && c->started_) (c->*hook)();
  }
  // Compact the holes left by components that stopped during (or before) this walk.
  std::size_t w = 0;
  for (std::size_t r = 0; r < v.size(); ++r) {
    if (!v[r]) continue;
    // The stored index has to follow the move, or componentLeftLive would clear another
    // component's slot. [A, null, C] becomes [A, C] and C's index goes from 2 to 1.
    v[r]->listIndex_[list] = static_cast<int>(w);
    v[w++] = v[r];
  }
  v.resize(w);
}

void World::tick() {
  // 1. Time.
  double now = clock_->now();
  // A clock that jumps backwards counts as no time passed.
  double real = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  // Caps the frame after a long stall, which also limits how many fixed steps follow. unscaledTime
  // adds up these capped values, whereas realtimeSinceStartup follows the clock itself.
  float unscaled = static_cast<float>(std::min<double>(real, time_.maximumDeltaTime));
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup = now - startClock_;
  ++time_.frameCount;
  auto& rc = detail::routineClock();
  rc.frame = time_.frameCount;
  rc.gameTime = time_.time;
  rc.realTime = time_.realtimeSinceStartup;

  // 2-4. Starts and fixed steps.
  runStarts();
  // Left-over time carries into the next frame. With a step of 0.02 and 0.05 gathered, two steps
  // run and about 0.01 remains.
  accumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  if (step > 0 && time_.timeScale > 0) {
    // The small tolerance keeps rounding in the sum from pushing a step that is due into the next
    // frame.
    while (accumulator_ + 1e-9 >= step) {
      accumulator_ -= step;
      time_.fixedTime += step;
      ++fixedSteps_;
      // While this is set, Time::deltaTime and Time::time answer with the fixed values.
      time_.inFixedStep = true;
      for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->beforeFixedStep(*this);
      dispatch(kFixedList, &Component::FixedUpdate);
      for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->fixedStep(*this);
      time_.inFixedStep = false;
    }
  }
  // Starts what the fixed steps created or enabled, so it can take part in this frame's Update.
  runStarts();

  // 5-8. Update, routines, delayed calls, services, LateUpdate.
  dispatch(kUpdateList, &Component::Update);
  routines_->tick();
  if (!invokes_.empty()) {
    // Calls scheduled by a called method wait for the next tick. Entries are reached by index
    // throughout, because such a call can reallocate invokes_.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (invokes_[i].cancelled || invokes_[i].at > time_.time) continue;
      Component* c = invokes_[i].target.get();
      if (!c) {
        invokes_[i].cancelled = true;
        continue;
      }
      const MethodDesc* m = invokes_[i].method;
      // The entry is updated before the call, so a method that cancels itself is not overruled.
      // The next time counts from the planned one, not from now: due at 1.0 with repeat 0.5 and
      // run at 1.2, it is next due at 1.5. An entry runs at most once per tick, and the minimum of
      // 1e-4 makes a repeat of 0 move forward.
      if (invokes_[i].repeat >= 0) invokes_[i].at += std::max(invokes_[i].repeat, 1e-4f);
      else invokes_[i].cancelled = true;
      m->call(*c, Value{});
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }),
                   invokes_.end());
  }
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->afterUpdate(*this);
  dispatch(kLateList, &Component::LateUpdate);

  // 9. End of frame.
  processDestroyQueue();
  scenes_->endOfFrame();
  // Ending the frame for the scenes can queue more objects, so the queue is emptied again.
  processDestroyQueue();
  // Scene work and destruction can trigger each other. Eight extra rounds at most run here, and
  // whatever is left waits for the next frame instead of hanging this one.
  for (int guard = 0; guard < 8 && (scenes_->hasPendingWork() || !destroyQueue_.empty()); ++guard) {
    scenes_->endOfFrame();
    processDestroyQueue();
  }
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->endOfFrame(*this);
}

// Works only if the settings gave no clock, because just then ownedClock_ exists.
void World::runFrames(int frames, double dt) {
  assert(ownedClock_ && "runFrames needs the world's own ManualClock");
  for (int i = 0; i < frames; ++i) {
    ownedClock_->advance(dt);
    tick();
  }
}

void World::runFor(double seconds, double dt) {
  if (dt <= 0) dt = time_.fixedDeltaTime;
  // Rounds to the nearest frame count: 0.5 s at 0.02 is 25 frames, even if the division comes out
  // slightly below. A dt of 0 or less uses the fixed step.
  int frames = static_cast<int>(seconds / dt + 0.5);
  runFrames(frames, dt);
}

void World::setApplicationPaused(bool paused) {
  paused_ = paused;
  // Collected before any hook runs, so a hook that changes the scene does not disturb the walk.
  // The references let the second loop skip components freed meanwhile.
  std::vector<Ref<Component>> live;
  forEachObject([&](GameObject& o) {
    for (auto& c : o.components())
      if (c->live_) live.push_back(Ref<Component>(c.get()));
  });
  for (auto& r : live)
    if (auto* c = r.get()) c->OnApplicationPause(paused);
}

// --- destruction -----------------------------------------------------------

void World::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (auto* c : o.transform().children()) collectSubtree(c->gameObject(), out);
}

// Routines are stopped again because a component that is not live skips componentLeftLive, and
// because OnDisable may have started one. OnDestroy runs only for components that were awoken.
void World::destroyComponentNow(Component& c) {
  if (c.live_) componentLeftLive(c);
  stopRoutinesOf(&c);
  cancelInvoke(c, {});
  if (c.awoken_) c.OnDestroy();
}

// Works in passes over the whole subtree, so that every OnDisable is done before the first
// OnDestroy and no object is freed while hooks still run. unlinkRoot is false when the caller has
// already dealt with the root list.
void World::destroyNow(GameObject& o, bool unlinkRoot) {
  std::vector<GameObject*> subtree;
  collectSubtree(o, subtree);
  // Disable first (deepest last, like deactivation), then OnDestroy, then free.
  for (auto* g : subtree) {
    // With the mark set, destroy() ignores these objects if a hook asks for them again.
    g->pendingDestroy_ = true;
    for (auto& c : g->components_) {
      c->pendingDestroy_ = true;
      if (c->live_) componentLeftLive(*c);
    }
    g->activeInHierarchy_ = false;
  }
  for (auto* g : subtree)
    for (auto& c : g->components_) destroyComponentNow(*c);
  if (o.transform().parent()) o.transform().detachFromParent();
  else if (unlinkRoot) removeRoot(o);
  // Backwards through the parent-first list, so children are freed before their parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    std::size_t idx = g->storageIndex_;
    assert(idx < objects_.size() && objects_[idx].get() == g);
    // Fills the gap with the last object instead of shifting the rest: freeing slot 2 of 5 moves
    // the object from slot 4 there. The dying object is taken out and the slot refilled first, so
    // objects_ is consistent when its destructor runs.
    auto last = std::move(objects_.back());
    objects_.pop_back();
    if (idx < objects_.size()) {
      last->storageIndex_ = idx;
      std::unique_ptr<GameObject> dying = std::move(objects_[idx]);
      objects_[idx] = std::move(last);
      dying.reset();
    } else {
      last.reset();
    }
  }
}

void World::processDestroyQueue() {
  while (!destroyQueue_.empty()) {
    // The batch is moved out because hooks may call destroy while it is processed. Their requests
    // form a new batch, and the outer loop goes on until none is left.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue) {
      Object* o = r.get();
      if (!o) continue;  // freed with an ancestor already
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        destroyNow(*g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject& owner = c->gameObject();
        destroyComponentNow(*c);
        // The hooks have run by now. The component is looked up only at this point, as they may
        // have changed the owner's list.
        auto& v = owner.components_;
        for (auto it = v.begin(); it != v.end(); ++it)
          if (it->get() == c) {
            v.erase(it);
            break;
          }
      }
    }
  }
}

// --- routines and delayed calls -------------------------------------------

RoutineHandle World::startRoutine(Routine routine, const Component* owner) {
  // This clock is shared between worlds, so it is set to this world's times before the routine is
  // started.
  auto& rc = detail::routineClock();
  rc.frame = time_.frameCount;
  rc.gameTime = time_.time;
  rc.realTime = time_.realtimeSinceStartup;
  return routines_->start(std::move(routine), owner);
}
void World::stopRoutine(RoutineHandle h) { routines_->stop(h); }
void World::stopRoutinesOf(const Component* owner) { routines_->stopOwnedBy(owner); }
bool World::isRoutineRunning(RoutineHandle h) const { return routines_->isRunning(h); }
std::size_t World::routineCount() const { return routines_->count(); }

void World::invoke(Component& target, const MethodDesc& method, float delay, float repeat) {
  // A negative delay counts as 0. The call still waits for the delayed-call stage of a tick.
  invokes_.push_back({Ref<Component>(&target), &method, time_.time + std::max(0.0f, delay), repeat});
}

// An empty method name cancels all calls of the target. Entries are only flagged, because tick may
// be stepping through invokes_ by index; it erases them after its pass.
void World::cancelInvoke(const Component& target, std::string_view method) {
  for (auto& e : invokes_)
    if (e.target.get() == &target && (method.empty() || e.method->name == method)) e.cancelled = true;
}

bool World::isInvoking(const Component& target, std::string_view method) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.target.get() == &target && (method.empty() || e.method->name == method)) return true;
  return false;
}

// --- lookups ---------------------------------------------------------------

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    fn(o);
    for (auto* c : o.transform().children()) walk(c->gameObject());
  };
  auto visit = [&](SceneId id) {
    auto it = roots_.find(id.value);
    if (it == roots_.end()) return;
    // A copy, so fn can add or remove roots without upsetting this loop.
    auto roots = it->second;
    for (auto* r : roots) walk(*r);
  };
  for (auto* s : scenes_->loadedScenes()) visit(s->id);
  visit(scenes_->keptScene());
}

GameObject* World::find(std::string_view path) const {
  GameObject* g = findAny(path);
  // An inactive first match gives null; the search does not go on to a later active object of the
  // same path.
  return g && g->activeInHierarchy() ? g : nullptr;
}

// "Level:/UI/Menu" splits into scene "Level", root "UI" and rest "Menu". Without a scene prefix
// the loaded scenes are searched in order and the kept scene last.
GameObject* World::findAny(std::string_view path) const {
  std::string_view sceneName;
  if (auto colon = path.find(':'); colon != std::string_view::npos) {
    sceneName = path.substr(0, colon);
    path = path.substr(colon + 1);
  }
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* found = nullptr;
  auto visit = [&](SceneId id) {
    if (found) return;
    auto it = roots_.find(id.value);
    if (it == roots_.end()) return;
    for (auto* r : it->second) {
      if (r->name() != rootName) continue;
      // If this root lacks the rest of the path, the loop tries the next root of the same name.
      Transform* t = rest.empty() ? &r->transform() : r->transform().find(rest);
      if (t) {
        found = &t->gameObject();
        return;
      }
    }
  };
  for (auto* s : scenes_->loadedScenes())
    if (sceneName.empty() || s->name == sceneName) visit(s->id);
  if (sceneName.empty() || sceneName == "DontDestroyOnLoad") visit(scenes_->keptScene());
  return found;
}

}  // namespace eng
