// World: owns every GameObject, runs the frame, and hosts the engine services.
//
// One frame, World::tick(), in this fixed order:
//   1. Time: real delta from the Clock (clamped to maximumDeltaTime), scaled by timeScale.
//   2. Start() for every component enabled since the last frame that has not started.
//   3. Fixed steps: while the accumulated game time holds a fixedDeltaTime (0.02 s by
//      default): each service's beforeFixedStep() (physics: moving colliders follow their
//      transforms), FixedUpdate() on every live component, then each service's fixedStep()
//      (physics: trigger enter/stay/exit). No steps while timeScale is 0.
//   4. Start() again for components enabled during the fixed steps.
//   5. Update() on every live component.
//   6. Routines resume (game-time waits, real-time waits, next frame, conditions), then
//      delayed calls by name.
//   7. Each service's afterUpdate() (tweens, audio).
//   8. LateUpdate() on every live component.
//   9. End of frame: destruction (OnDisable, OnDestroy, then the memory is freed and every
//      Ref to it reads empty), scene loads and unloads, then each service's endOfFrame().
// Creation runs Awake() and then OnEnable() at once for an active object (for a scene, in
// file order after every object of it exists and its fields are set). Disable or deactivate
// runs OnDisable() and stops the component's routines. setApplicationPaused() runs
// OnApplicationPause() on every live component.
//
// Only one World is current at a time (the one most recently constructed and still alive);
// Time, Random and the scene singletons of gameplay code read it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace eng {

class SceneManager;
class RoutineScheduler;
struct MethodDesc;

// An engine service that takes part in the frame (physics, tweens, audio...).
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void beforeFixedStep(World&) {}
  virtual void fixedStep(World&) {}
  virtual void afterUpdate(World&) {}
  virtual void endOfFrame(World&) {}
};

struct WorldSettings {
  // Real-time source. When null the world owns a ManualClock (tests, the headless runner).
  Clock* clock = nullptr;
  // Game seconds per fixed step.
  float fixedDeltaTime = 0.02f;
  // Folder that scene names resolve in: "<sceneDirectory>/<Name>.json".
  std::string sceneDirectory;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();

  // Objects. New objects belong to the active scene, or to the parent's scene.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // The same, into a given scene (the scene loader builds not-yet-active scenes with it).
  GameObject* createInScene(SceneId scene, std::string name, GameObject* parent);
  // Marks an object (with its children and components) or a component for destruction at
  // the end of the frame. Safe to call more than once and from any hook.
  void destroy(Object* object);
  // Moves a root object (or the root of the given one) out of its scene, so that scene loads
  // do not destroy it.
  void dontDestroyOnLoad(GameObject* object);

  // Frames.
  void tick();
  // With the owned ManualClock: advances it by `dt` and ticks, `frames` times.
  void runFrames(int frames, double dt);
  // Runs frames of `dt` until `seconds` of real time have passed (default dt: fixed step).
  void runFor(double seconds, double dt = 0);
  ManualClock* manualClock() { return ownedClock_.get(); }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  std::int64_t fixedStepCount() const { return fixedSteps_; }

  void setApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // Routines; components call these through Component::startRoutine.
  RoutineHandle startRoutine(Routine routine, const Component* owner);
  void stopRoutine(RoutineHandle handle);
  void stopRoutinesOf(const Component* owner);
  bool isRoutineRunning(RoutineHandle handle) const;
  std::size_t routineCount() const;

  // Delayed calls by name, in game time.
  void invoke(Component& target, const MethodDesc& method, float delay, float repeat);
  void cancelInvoke(const Component& target, std::string_view method);  // empty: all
  bool isInvoking(const Component& target, std::string_view method) const;

  SceneManager& scenes() { return *scenes_; }

  // Services, one per type, owned by the world. Adding one from inside a service hook is
  // safe: it takes part from the next phase on.
  template <class T>
  T& addService(std::unique_ptr<T> service) {
    T& ref = *service;
    services_.push_back(std::move(service));
    serviceByType_[typeid(T)] = &ref;
    return ref;
  }
  template <class T>
  T* service() const {
    auto it = serviceByType_.find(typeid(T));
    return it == serviceByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Lookups over the loaded scenes, in scene and hierarchy order.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (found || (!includeInactive && !o.activeInHierarchy())) return;
      found = o.getComponent<T>();
    });
    return found;
  }
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    forEachObject([&](GameObject& o) {
      if (includeInactive || o.activeInHierarchy()) o.getComponents(out);
    });
  }
  // An active object by path ("Root/Child") in any loaded scene.
  GameObject* find(std::string_view path) const;
  // Any object (active or not) by path; a leading "Scene:" picks the scene.
  GameObject* findAny(std::string_view path) const;
  // Depth-first walk over every object of every loaded scene.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  std::size_t objectCount() const { return objects_.size(); }
  // False for a scene still being prepared: its objects stay inactive until it activates.
  bool sceneIsLive(SceneId scene) const;

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;
  friend class Transform;

  void componentBecameLive(Component& c);
  void componentLeftLive(Component& c);
  void runStarts();
  void dispatch(int list, void (Component::*hook)());
  void processDestroyQueue();
  // Frees an object now: hooks, hierarchy and memory. Used by the destroy queue and unloads.
  // unlinkRoot false: a root whose scene's root list the caller drops itself.
  void destroyNow(GameObject& o, bool unlinkRoot = true);
  // Frees every root of a scene, in order, and drops the scene's root list.
  void destroyRootsOf(SceneId scene);
  void destroyComponentNow(Component& c);
  void collectSubtree(GameObject& o, std::vector<GameObject*>& out);
  void removeRoot(GameObject& o);
  void addRoot(GameObject& o);
  std::vector<GameObject*>& rootsOf(SceneId scene);

  WorldSettings settings_;
  std::unique_ptr<ManualClock> ownedClock_;
  Clock* clock_ = nullptr;
  double lastClock_ = 0;
  double startClock_ = 0;
  double accumulator_ = 0;
  std::int64_t fixedSteps_ = 0;
  TimeState time_;
  bool paused_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unordered_map<int, std::vector<GameObject*>> roots_;
  std::vector<Component*> lists_[3];
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  bool dispatching_ = false;

  std::unique_ptr<RoutineScheduler> routines_;
  struct InvokeEntry;
  std::vector<InvokeEntry> invokes_;
  std::unique_ptr<SceneManager> scenes_;

  std::vector<std::unique_ptr<WorldService>> services_;
  std::unordered_map<std::type_index, WorldService*> serviceByType_;
  World* previous_ = nullptr;
};

}  // namespace eng
