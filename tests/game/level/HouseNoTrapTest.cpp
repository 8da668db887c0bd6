// No door of the house can shut the child in: with every door (room doors, the fridge, the
// oven, the cabinets) open, and again with every door closed, the house's navigation mesh is
// baked with the leaves as obstacles, and from every floor point the child can get to in
// either case the start point is reachable (from where the child is pushed to, when a leaf
// now stands on the point). A closed room door is a way through (the child
// opens it from either side), so with the doors closed a point only has to reach one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/Collider.h"
#include "game/doors/CabinateDoor.h"
#include "game/doors/Door.h"
#include "support/GameplayFixture.h"

namespace {

using eng::Vector3;

constexpr float kGrid = 0.25f;        // metres between sampled floor points
constexpr float kDoorReach = 1.3f;    // metres from a leaf's centre the child can open it from
constexpr float kPushed = 0.8f;       // metres a leaf swinging through the child can push it
constexpr float kEdge = 0.25f;        // metres two bakes' edges may differ by away from the leaves
constexpr Vector3 kRoomDoorOpen{0, -110, 0};

class HouseNoTrap : public test::Gameplay {
 protected:
  void SetUp() override { load("GamePlay"); }

  template <class T>
  std::vector<T*> all() {
    std::vector<T*> out;
    world.findObjectsOfType(out, /*includeInactive=*/true);
    return out;
  }

  const eng::NavMeshSurface* surface() const { return eng::NavMeshSurface::current(); }

  // Turns every leaf to its open or closed pose and bakes the house with the leaves in.
  eng::NavMesh bake(bool open) {
    eng::NavMeshInput input;
    std::vector<eng::BoxCollider*> boxes;
    world.findObjectsOfType(boxes);
    for (auto* b : boxes) {
      if (!b->isStatic || b->isTrigger) continue;
      const eng::Transform& t = b->transform();
      input.addBox({t.transformPoint(b->center), eng::scale(b->size, t.lossyScale()), t.rotation(), true});
    }
    auto addLeaf = [&](eng::GameObject& leaf, Vector3 euler) {
      leaf.transform().setLocalRotation(eng::Quaternion::euler(euler));
      if (auto* b = leaf.getComponent<eng::BoxCollider>()) {
        const eng::Transform& t = leaf.transform();
        const eng::NavBox box{t.transformPoint(b->center), eng::scale(b->size, t.lossyScale()), t.rotation(), false};
        input.addBox(box);
        leaves_.push_back(box);
      }
    };
    roomDoors_.clear();
    leaves_.clear();
    for (auto* d : all<Door>()) {
      addLeaf(d->gameObject(), open ? kRoomDoorOpen : Vector3{});
      const auto* b = d->gameObject().getComponent<eng::BoxCollider>();
      roomDoors_.push_back(d->transform().transformPoint(b ? b->center : Vector3{}));
    }
    for (auto* d : all<CabinateDoor>()) addLeaf(d->gameObject(), open ? d->expectedRotation : Vector3{});
    eng::NavMeshSettings s;
    s.agentRadius = surface()->agentRadius;
    s.agentHeight = surface()->agentHeight;
    s.cellSize = surface()->cellSize;
    eng::NavMesh mesh;
    EXPECT_TRUE(mesh.build(input, s));
    return mesh;
  }

  // The floor point of `mesh` under (x, z), if the mesh covers it.
  static std::optional<Vector3> floorAt(const eng::NavMesh& mesh, float x, float z) {
    auto p = mesh.nearestPoint({x, 0, z});
    if (!p || std::hypot(p->x - x, p->z - z) > 0.05f || p->y > 0.3f) return std::nullopt;
    return p;
  }
  static bool reaches(const eng::NavMesh& mesh, Vector3 from, Vector3 to) {
    auto path = mesh.findPath(from, to);
    return path && !path.value().partial;
  }

  // Whether a leaf of the last bake stands within the walker's radius of `p`, seen from above.
  bool underLeaf(Vector3 p, float radius) const {
    for (const eng::NavBox& b : leaves_) {
      const Vector3 local = b.rotation.normalized().inverse() * (p - b.center);
      const float dx = std::max(std::fabs(local.x) - std::fabs(b.size.x) * 0.5f, 0.0f);
      const float dz = std::max(std::fabs(local.z) - std::fabs(b.size.z) * 0.5f, 0.0f);
      if (std::hypot(dx, dz) < radius) return true;
    }
    return false;
  }

  std::vector<Vector3> roomDoors_;  // leaf centres of the last bake
  std::vector<eng::NavBox> leaves_;  // every leaf of the last bake
};

TEST_F(HouseNoTrap, FromEveryPointTheChildCanGetToTheStartWithTheDoorsOpenOrClosed) {
  const Vector3 spawn = obj("SpawnPoint")->transform().position();
  struct State {
    const char* name;
    bool open;
    eng::NavMesh mesh;
    std::vector<Vector3> doors;
    std::vector<eng::NavBox> leaves;
  };
  std::vector<State> states;
  for (bool open : {false, true}) {
    eng::NavMesh mesh = bake(open);
    states.push_back({open ? "every door open" : "every door closed", open, std::move(mesh), roomDoors_, leaves_});
  }
  // Every grid point the child can walk to from the start in one state or the other.
  std::map<std::pair<int, int>, bool> reachable;
  for (State& s : states) {
    auto start = s.mesh.nearestPoint(spawn);
    ASSERT_TRUE(start) << s.name << ": the start point is off the mesh";
    for (int i = 0; -8.0f + kGrid * static_cast<float>(i) <= 10.5f; ++i)
      for (int k = 0; -5.5f + kGrid * static_cast<float>(k) <= 5.5f; ++k) {
        auto p = floorAt(s.mesh, -8.0f + kGrid * static_cast<float>(i), -5.5f + kGrid * static_cast<float>(k));
        if (p && reaches(s.mesh, *start, *p)) reachable[{i, k}] = true;
      }
  }
  ASSERT_GT(reachable.size(), 500u) << "the house's floor is mostly walkable";
  for (State& s : states) {
    auto start = s.mesh.nearestPoint(spawn);
    // A closed room door's standing points, on this state's mesh.
    std::vector<Vector3> doorSides;
    if (!s.open)
      for (const Vector3& d : s.doors)
        for (int a = 0; a < 16; ++a) {
          const float t = static_cast<float>(a) * 6.2831853f / 16.0f;
          if (auto p = floorAt(s.mesh, d.x + 0.7f * std::cos(t), d.z + 0.7f * std::sin(t)))
            if (eng::distance(*p, {d.x, p->y, d.z}) <= kDoorReach) doorSides.push_back(*p);
        }
    int trapped = 0;
    std::string first;
    for (const auto& [cell, yes] : reachable) {
      const float x = -8.0f + kGrid * static_cast<float>(cell.first), z = -5.5f + kGrid * static_cast<float>(cell.second);
      auto p = floorAt(s.mesh, x, z);
      if (!p) {
        // Floor the child stood on that is gone with no leaf on it was cut off: too small a
        // pocket to keep. Where a leaf now stands, the child is pushed to the nearest floor.
        leaves_ = s.leaves;
        auto q = s.mesh.nearestPoint({x, 0, z});
        const bool pushed = underLeaf({x, 0, z}, surface()->agentRadius + 0.2f);
        if (pushed && (!q || std::hypot(q->x - x, q->z - z) > kPushed || q->y > 0.3f)) continue;  // into furniture
        // Off by a cell at the mesh's edge is the bake's rounding, not a lost pocket.
        if (pushed || (q && std::hypot(q->x - x, q->z - z) < kEdge && q->y < 0.3f)) p = q;
      }
      if (p && reaches(s.mesh, *p, *start)) continue;
      bool out = false;
      for (const Vector3& d : doorSides) out = out || (p && reaches(s.mesh, *p, d));
      if (out) continue;
      if (trapped++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
    }
    EXPECT_EQ(trapped, 0) << s.name << ": " << trapped << " floor points cannot get back to the start, first at "
                          << first;
  }
}

}  // namespace
