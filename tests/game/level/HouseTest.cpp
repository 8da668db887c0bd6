// The house (scenes/GamePlay.json) as a chain of eighteen tasks: every task has its text and
// the highlights of what the player acts on; every one of those objects can be walked to on
// the navigation mesh from the start point and from the cleaning point; and the objects whose
// rule would break the chain if used at another task either live under their own task's
// object, so they exist only while that task is current, or stay in the house behind a gate
// of their task.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/gfx/BakedLighting.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/adversaries/DogBowl.h"
#include "game/core/Data.h"
#include "game/fixtures/Exhaust_Btn.h"
#include "game/fixtures/PhotoFrame.h"
#include "game/hub/GameManager.h"
#include "game/inventory/InventoryItem.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskGate.h"
#include "game/zones/EndingTrigger.h"
#include "game/zones/WindowOut.h"
#include "support/GameplayFixture.h"

namespace {

using eng::Vector3;

class House : public test::Gameplay {
 protected:
  void SetUp() override { load("GamePlay"); }

  const eng::NavMesh& nav() { return eng::NavMeshSurface::current()->mesh(); }

  // A point of the mesh the player can stand on within `reach` metres (on the floor plane) of
  // `target`, walkable to from `from`; none when there is no such point.
  std::optional<Vector3> standingPointNear(Vector3 target, Vector3 from, float reach = 1.6f) {
    auto start = nav().nearestPoint(from);
    if (!start) return std::nullopt;
    for (float radius = 0.3f; radius <= reach; radius += 0.1f)
      for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 24.0f;
        const Vector3 probe{target.x + radius * std::cos(a), 0, target.z + radius * std::sin(a)};
        auto onMesh = nav().nearestPoint(probe);
        if (!onMesh || std::hypot(onMesh->x - probe.x, onMesh->z - probe.z) > 0.1f || onMesh->y > 0.3f) continue;
        auto path = nav().findPath(*start, *onMesh);
        if (path && !path.value().partial) return onMesh;
      }
    return std::nullopt;
  }

  // The task object an object sits under, else the task its gate opens at, or -1.
  int taskHolding(eng::GameObject& g) {
    for (eng::Transform* t = &g.transform(); t; t = t->parent())
      if (auto* task = t->gameObject().getComponent<Tamsel::Task>()) return task->taskNumber;
    if (auto* gate = g.getComponent<Tamsel::TaskGate>(); gate && gate->task) return gate->task->taskNumber;
    return -1;
  }

  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    world.findObjectsOfType(out, /*includeInactive=*/true);
    return out;
  }
};

TEST_F(House, EighteenTasksInOrderEachWithItsTextAndHighlights) {
  ASSERT_EQ(tasks()->tasks.size(), 18u);
  for (std::size_t n = 0; n < 18; ++n) {
    Tamsel::Task* t = tasks()->tasks[n].get();
    ASSERT_NE(t, nullptr) << "task " << n;
    SCOPED_TRACE("task " + std::to_string(n));
    EXPECT_EQ(t->taskNumber, static_cast<int>(n)) << "the next task is found by adding 1";
    EXPECT_FALSE(t->task.empty()) << "no objective text";
    ASSERT_FALSE(t->outlines.empty()) << "nothing to highlight for the hint";
    for (auto& o : t->outlines) EXPECT_NE(o.get(), nullptr) << "an outline that names nothing";
  }
  EXPECT_EQ(currentTask(), 0);
  EXPECT_TRUE(active("Tasks/Task0"));
  EXPECT_FALSE(active("Tasks/Task1"));
}

TEST_F(House, EveryObjectActedOnCanBeWalkedToFromTheStartAndTheCleaningPoint) {
  ASSERT_TRUE(nav().isValid());
  const Vector3 spawn = obj("SpawnPoint")->transform().position();
  eng::GameObject* cleaning = Tamsel::GameManager::instacne->cleaningPoint.get();
  ASSERT_NE(cleaning, nullptr);
  for (auto& task : tasks()->tasks)
    for (auto& o : task->outlines) {
      eng::GameObject& g = o->gameObject();
      const Vector3 at = g.transform().position();
      EXPECT_TRUE(standingPointNear(at, spawn)) << "task " << task->taskNumber << ": " << g.path()
                                                << " cannot be reached from the start";
      EXPECT_TRUE(standingPointNear(at, cleaning->transform().position()))
          << "task " << task->taskNumber << ": " << g.path() << " cannot be reached from the cleaning point";
    }
}

TEST_F(House, ObjectsThatWouldBreakTheChainBelongToTheirOwnTask) {
  struct Rule {
    std::string what;
    std::vector<eng::GameObject*> objects;
    int task;
  };
  auto objectsOf = [](auto list) {
    std::vector<eng::GameObject*> out;
    for (auto* c : list) out.push_back(&c->gameObject());
    return out;
  };
  auto items = [&](InventoryItem::ItemType type) {
    std::vector<eng::GameObject*> out;
    for (auto* i : all<InventoryItem>())
      if (i->itemType == type) out.push_back(&i->gameObject());
    return out;
  };
  const std::vector<Rule> rules = {
      {"the exhaust button advances any task", objectsOf(all<Exhaust_Btn>()), 0},
      {"the meat picked up early is never raw at task 2", items(InventoryItem::ItemType::Meat), 2},
      {"the window zone switches itself off at its first entry", objectsOf(all<Tamsel::WindowOut>()), 4},
      {"the bowl fed at another task uses the meat up", objectsOf(all<Tamsel::DogBowl>()), 5},
      {"the bulb picked up early cannot finish task 10", items(InventoryItem::ItemType::bulb), 10},
      {"the bedroom key picked up early cannot finish task 13", items(InventoryItem::ItemType::BedroomKey), 13},
      {"the photo frame's first flip advances any task", objectsOf(all<PhotoFrame>()), 15},
      {"the exit is used up at its first entry", objectsOf(all<Tamsel::EndingTrigger>()), 17},
  };
  for (const Rule& r : rules) {
    ASSERT_EQ(r.objects.size(), 1u) << r.what << ": one in the house";
    EXPECT_EQ(taskHolding(*r.objects[0]), r.task) << r.what << ": " << r.objects[0]->path();
  }
}

// The exhaust button (with its smoke) and the bowl (with the meat the dog eats) stay in the
// house after their tasks; only their gates close.
TEST_F(House, TheExhaustButtonAndTheBowlStayAfterTheirTasks) {
  for (int later : {1, 6, 17}) {
    SCOPED_TRACE("task " + std::to_string(later));
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, later);
    tasks()->Init_Task();
    for (eng::GameObject* g : {&all<Exhaust_Btn>().front()->gameObject(), &all<Tamsel::DogBowl>().front()->gameObject()}) {
      EXPECT_TRUE(g->activeInHierarchy()) << g->path();
      auto* gate = g->getComponent<Tamsel::TaskGate>();
      ASSERT_NE(gate, nullptr) << g->path();
      EXPECT_FALSE(gate->open()) << g->path();
    }
  }
}

// The mesh the game loads has the structure the level's geometry gives: built again from the
// static colliders, it has the polygon and vertex counts of the baked one within 2 %, and
// every point of a 0.5 m grid over the house and the porch is on or off both meshes alike and
// snapped within two cells (0.2 m) of the same place. The tolerance is what a few cells' worth
// of change may move, such as the dirty spots that are gone by now (the bake reads the level as
// it loads) or another compiler's last-bit rounding; whether the file is stale is decided
// exactly, from its input hash (tests/cli/house.sh, bake-navmesh --check).
TEST_F(House, TheBakedNavigationMeshIsTheLevels) {
  eng::NavMeshSurface* surface = eng::NavMeshSurface::current();
  ASSERT_FALSE(surface->bakedFile.empty());
  ASSERT_TRUE(nav().isValid()) << surface->bakedFile << " did not load";
  EXPECT_TRUE(nav().builtFrom().has_value()) << surface->bakedFile << " records no input hash: run scripts/bake-navmesh";
  const eng::NavMeshStats baked = nav().stats();
  std::vector<std::optional<Vector3>> bakedPoints;
  for (float x = -8.0f; x <= 10.5f; x += 0.5f)
    for (float z = -5.5f; z <= 5.5f; z += 0.5f) bakedPoints.push_back(nav().nearestPoint({x, 0, z}));

  ASSERT_TRUE(surface->build()) << "the level's geometry gives no mesh";
  const eng::NavMeshStats built = nav().stats();
  EXPECT_NEAR(built.polygons, baked.polygons, 0.02 * baked.polygons) << "run scripts/bake-navmesh";
  EXPECT_NEAR(built.vertices, baked.vertices, 0.02 * baked.vertices) << "run scripts/bake-navmesh";
  const float tolerance = 2 * surface->cellSize;
  std::size_t i = 0, differ = 0;
  for (float x = -8.0f; x <= 10.5f; x += 0.5f)
    for (float z = -5.5f; z <= 5.5f; z += 0.5f) {
      auto now = nav().nearestPoint({x, 0, z});
      const auto& then = bakedPoints[i++];
      if (now.has_value() != then.has_value() || (now && eng::distance(*now, *then) > tolerance)) ++differ;
    }
  EXPECT_EQ(differ, 0u) << "grid points snapped differently: run scripts/bake-navmesh";
}

// The ambient occlusion the game loads is the level's: baked again from the static boxes it
// matches the file renderer by renderer, and the level's renderers draw the baked meshes. A
// stale file fails here; scripts/bake-lighting writes it again.
TEST_F(House, TheBakedLightingIsTheLevels) {
  std::vector<eng::gfx::BakedLighting*> found;
  world.findObjectsOfType(found);
  ASSERT_EQ(found.size(), 1u);
  std::ifstream in(std::string(TIPTOE_SOURCE_DIR "/scenes/") + found[0]->bakedFile);
  ASSERT_TRUE(in) << found[0]->bakedFile << " is missing: run scripts/bake-lighting";
  const nlohmann::json baked = nlohmann::json::parse(in, nullptr, false);
  const nlohmann::json fresh = eng::gfx::bakeLighting(world);
  ASSERT_GE(fresh["objects"].size(), 7u) << "a floor for each room";
  EXPECT_EQ(eng::gfx::bakeDifference(baked, fresh), "") << "run scripts/bake-lighting";
  auto* floor = obj("Environment/Kitchen/Floor")->getComponent<eng::MeshRenderer>();
  EXPECT_EQ(floor->mesh, "baked cube Environment/Kitchen/Floor");
}

}  // namespace
