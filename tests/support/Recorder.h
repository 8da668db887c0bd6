// Test components that record the hooks the World calls on them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace test {

// Every Recorder writes "<name>.<Hook>" into one shared journal.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public eng::Component {
 public:
  std::string label;
  int counter = 0;
  float speed = 0;
  eng::Ref<eng::GameObject> target;
  eng::Ref<Recorder> peer;
  std::vector<int> numbers;
  eng::Event<> onPoke;

  void log(const char* hook) { journal().push_back((label.empty() ? gameObject().name() : label) + "." + hook); }
  void Awake() override { log("Awake"); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override { log("Start"); }
  void FixedUpdate() override { log("FixedUpdate"); }
  void Update() override { log("Update"); }
  void LateUpdate() override { log("LateUpdate"); }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); }
  void OnApplicationPause(bool p) override { log(p ? "Pause" : "Resume"); }

  void Bump() { ++counter; }
  void Add(int n) { counter += n; }

  static void Bind(eng::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label)
        .field("counter", &Recorder::counter)
        .field("speed", &Recorder::speed, "m/s")
        .field("target", &Recorder::target)
        .field("peer", &Recorder::peer)
        .field("numbers", &Recorder::numbers)
        .field("onPoke", &Recorder::onPoke)
        .method("Bump", &Recorder::Bump)
        .method("Add", &Recorder::Add);
  }
};

// Counts only; no per-step hooks, so the World never walks it.
class Quiet : public eng::Component {
 public:
  int value = 0;
  static void Bind(eng::TypeBuilder<Quiet>& t) { t.field("value", &Quiet::value); }
};

inline void registerTestTypes() {
  auto& r = eng::TypeRegistry::instance();
  r.add<Recorder>("Recorder");
  r.add<Quiet>("Quiet");
}

// A world with the test types registered and an empty journal.
struct WorldFixture {
  WorldFixture() {
    registerTestTypes();
    journal().clear();
  }
  eng::World world;
};

}  // namespace test
