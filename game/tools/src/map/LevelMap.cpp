/*
 * Flattens a world into a plan seen from above and answers questions about it. Colliders become
 * convex outlines with a bottom and a top height, and those heights, the layer and the components
 * decide which list of the plan an outline joins. Tasks are gathered during the walk over the
 * objects but placed after it, since the zones and interactables they fall back on may come later
 * in the walk. The floor and room queries read the finished plan and need no world. The inside
 * test relies on outlines running counter-clockwise, which the hull and circle builders both
 * ensure.
 */
#include "game/map/LevelMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gfx/PixelCanvas.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "game/adversaries/Dog.h"
#include "game/adversaries/Parent.h"
#include "game/ai/Ai_System.h"
#include "game/hub/GameManager.h"
#include "game/punishment/DustyArea.h"
#include "game/punishment/Mop_Trigger.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskTriggers.h"
#include "game/triggers/ActivityManager.h"
#include "game/triggers/TriggerSystem.h"
#include "game/zones/EndingTrigger.h"
#include "game/zones/Hint.h"
#include "game/zones/SpeedUp.h"
#include "game/zones/Studyroom_Bed.h"
#include "game/zones/WindowOut.h"

namespace Tamsel {

namespace {

using eng::Vector2;
using eng::Vector3;
using eng::gfx::Rgba;

constexpr int kItemLayer = 8;       // interactables and spots
// A wall reaches (nearly) to the ceiling, or is a screen: tall, thin and long. A fridge or a
// wardrobe is furniture.
constexpr float kWallHeight = 2.2f;
// A shape lower than kWallHeight must meet all three limits to pass as a screen.
constexpr float kScreenHeight = 1.5f, kScreenThickness = 0.3f, kScreenLength = 1.0f;
// Compared with the underside's world height, so a ceiling or a hanging lamp that starts at 2 m or
// above is left out of the plan.
constexpr float kCeilingFrom = 2.0f;
// Serves twice: as the greatest thickness of a floor and as the greatest world height of its top.
constexpr float kFloorThickness = 0.3f;

// World z becomes the plan's y, so in plan coordinates a larger y is further north.
Vector2 plan(Vector3 v) { return {v.x, v.z}; }

// Positive when b lies left of the line from o to a. The value is b's distance from that line
// times the length of o-a, which is why insideConvex divides by the edge length to get metres.
float cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain, counter-clockwise; collinear points dropped.
std::vector<Vector2> convexHull(std::vector<Vector2> p) {
  // The chain needs points ordered by x, then y; the same order puts equal points side by side, as
  // unique requires.
  std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  // One or two distinct points enclose nothing and come back as they are; readLevelPlan drops such
  // collider outlines.
  if (p.size() < 3) return p;
  std::vector<Vector2> h(2 * p.size());
  std::size_t k = 0;
  // Lower chain, left to right. A point that makes no left turn is popped: for (0,0), (1,0), (2,0)
  // the cross product is 0, so (1,0) goes.
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Upper chain, right to left, starting at the last point but one because the last is already in
  // h. The bound t keeps the lower chain from being popped.
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain ends by adding the first point again, so the last entry is cut. Points all on
  // one line leave just two.
  h.resize(k - 1);
  return h;
}

// A box of `size` about local `centre`, turned and scaled with the object.
PlanShape boxShape(const eng::Transform& t, Vector3 centre, Vector3 size, const std::string& name) {
  // All eight corners are projected, not just four, so a tilted box still gets its true outline;
  // for an upright box the hull merges the doubled corners.
  std::vector<Vector2> corners;
  PlanShape s{name, {}, INFINITY, -INFINITY};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the side on x, y and z: i = 5 gives +x, -y, +z.
    const Vector3 local{centre.x + size.x * ((i & 1) ? 0.5f : -0.5f), centre.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                        centre.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
    const Vector3 w = t.transformPoint(local);
    corners.push_back(plan(w));
    s.bottom = std::min(s.bottom, w.y);
    s.top = std::max(s.top, w.y);
  }
  s.outline = convexHull(std::move(corners));
  return s;
}

// A circle of `radius` metres about `centre` (world), as a 16-gon.
PlanShape circleShape(Vector3 centre, float radius, float bottom, float top, const std::string& name) {
  PlanShape s{name, {}, bottom, top};
  // Steps of 22.5 degrees with a rising angle, which gives the same counter-clockwise order as the
  // hull.
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / 16;
    s.outline.push_back({centre.x + radius * std::cos(a), centre.z + radius * std::sin(a)});
  }
  return s;
}

// Gives nothing for a mesh without vertices or a collider type not handled here; the caller then
// skips that collider.
std::optional<PlanShape> colliderShape(const eng::Collider& c) {
  const eng::Transform& t = c.transform();
  const std::string& name = c.gameObject().path();
  if (auto* b = dynamic_cast<const eng::BoxCollider*>(&c)) return boxShape(t, c.center, b->size, name);
  const Vector3 scale = t.lossyScale();
  // A sphere or capsule stays round under uneven scale by taking the largest axis: radius 0.5
  // under scale (1, 2, 1) becomes 1 m.
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  const Vector3 at = t.transformPoint(c.center);
  if (auto* sp = dynamic_cast<const eng::SphereCollider*>(&c))
    return circleShape(at, sp->radius * s, at.y - sp->radius * s, at.y + sp->radius * s, name);
  // The capsule is taken as upright: its height runs along world y whatever the object's rotation.
  if (auto* cap = dynamic_cast<const eng::CapsuleCollider*>(&c))
    return circleShape(at, cap->radius * s, at.y - cap->height * s * 0.5f, at.y + cap->height * s * 0.5f, name);
  if (auto* m = dynamic_cast<const eng::MeshCollider*>(&c)) {
    // With no vertices the height range would stay at its infinite starting values.
    if (m->vertices.empty()) return std::nullopt;
    PlanShape shape{name, {}, INFINITY, -INFINITY};
    std::vector<Vector2> pts;
    for (const Vector3& v : m->vertices) {
      const Vector3 w = t.transformPoint(v + c.center);
      pts.push_back(plan(w));
      shape.bottom = std::min(shape.bottom, w.y);
      shape.top = std::max(shape.top, w.y);
    }
    shape.outline = convexHull(std::move(pts));
    return shape;
  }
  return std::nullopt;
}

// The first match wins, so an object with several of these components takes the earliest kind, and
// a bare TriggerSystem counts as Other only when nothing above it matched.
std::optional<ZoneKind> zoneKind(const eng::GameObject& o) {
  if (o.getComponent<Hint>()) return ZoneKind::Hint;
  if (o.getComponent<SpeedUp>()) return ZoneKind::SpeedUp;
  if (o.getComponent<Mop_Trigger>()) return ZoneKind::Mop;
  if (o.getComponent<Studyroom_Bed>()) return ZoneKind::StudyDesk;
  if (o.getComponent<WindowOut>()) return ZoneKind::Window;
  if (o.getComponent<EndingTrigger>()) return ZoneKind::Exit;
  if (o.getComponent<Dog>()) return ZoneKind::DogZone;
  if (o.getComponent<TaskZone>()) return ZoneKind::TaskZone;
  if (o.getComponent<TriggerSystem>()) return ZoneKind::Other;
  return std::nullopt;
}

// The walking characters and the player: their colliders move, so they are no part of the plan.
bool isWalker(const eng::GameObject& o) {
  return o.getComponent<eng::CharacterController>() || o.getComponent<Ai_System>() || o.getComponent<eng::NavMeshAgent>();
}

// A panel 1.8 m high, 0.1 m thick and 2 m long is a wall; a fridge 1.8 m high and 0.7 m square is
// not, as its shortest side exceeds 0.3 m.
bool isWall(const PlanShape& s) {
  const float height = s.top - s.bottom;
  if (height >= kWallHeight) return true;
  if (height < kScreenHeight) return false;
  // The box's sides on the plan: its outline's shortest and longest edge.
  float shortest = INFINITY, longest = 0;
  // j trails i and starts at the last point, so the closing edge is measured too.
  for (std::size_t i = 0, j = s.outline.size() - 1; i < s.outline.size(); j = i++) {
    const float len = (s.outline[i] - s.outline[j]).length();
    shortest = std::min(shortest, len);
    longest = std::max(longest, len);
  }
  return shortest <= kScreenThickness && longest >= kScreenLength;
}

// Spots of one task closer than 0.3 m count as one. Different tasks may share a place; the drawing
// merges their marks.
void addSpot(std::vector<PlanTaskSpot>& spots, int number, Vector2 at) {
  for (const auto& s : spots)
    if (s.number == number && (s.at - at).length() < 0.3f) return;
  spots.push_back({number, at});
}

void grow(LevelPlan& p, bool& any, Vector2 v) {
  // The first point sets both corners; otherwise the values already in p would count as part of
  // the bounds.
  if (!any) {
    p.min = p.max = v;
    any = true;
  }
  p.min = {std::min(p.min.x, v.x), std::min(p.min.y, v.y)};
  p.max = {std::max(p.max.x, v.x), std::max(p.max.y, v.y)};
}

}  // namespace

std::string roomLabel(const std::string& name) {
  std::string s = name;
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

LevelPlan readLevelPlan(const eng::World& world) {
  LevelPlan p;
  // These three lists collect across the whole walk, unlike the collider list, which starts empty
  // for each object.
  std::vector<Task*> tasks;
  std::vector<TaskZone*> taskZones;
  std::vector<TaskInteractable*> taskInteractables;
  world.forEachObject([&](eng::GameObject& o) {
    std::vector<eng::Collider*> colliders;
    o.getComponents(colliders);
    for (eng::Collider* c : colliders) {
      // Leaves just the collider loop: the walker's waypoints are still read further down.
      if (isWalker(o)) break;
      auto shape = colliderShape(*c);
      if (!shape || shape->outline.size() < 3) continue;
      // Triggers are handled before the active check, so a zone on an inactive object is kept as
      // well. One of no known kind is dropped.
      if (c->isTrigger) {
        if (auto kind = zoneKind(o)) p.zones.push_back({*kind, std::move(*shape)});
        continue;
      }
      // A door's or a drawer's collider is off while it moves: it is drawn all the same.
      if (!o.activeInHierarchy() || o.getComponent<DustyArea>()) continue;
      // The layer is tested first, so a full-height door on the item layer is an item and not a
      // wall.
      if (o.layer() == kItemLayer) p.items.push_back(std::move(*shape));
      else if (shape->top - shape->bottom < kFloorThickness && shape->top < kFloorThickness) p.floors.push_back(std::move(*shape));
      else if (shape->bottom >= kCeilingFrom) continue;
      else if (isWall(*shape)) p.walls.push_back(std::move(*shape));
      else p.furniture.push_back(std::move(*shape));
    }
    if (auto* room = o.getComponent<eng::Room>()) {
      PlanRoom r{o.name(), boxShape(o.transform(), {}, room->size, o.name()), o.transform().position(), room->size};
      p.rooms.push_back(std::move(r));
    }
    if (auto* ai = o.getComponent<Ai_System>()) {
      PlanWalker w;
      auto* parent = dynamic_cast<Parent*>(ai);
      w.name = parent ? (parent->parentType == Parent::ParentType::Father ? "Father" : "Mother") : o.name();
      w.father = parent && parent->parentType == Parent::ParentType::Father;
      // Waypoints whose object is gone are skipped and the rest keep their order, which the
      // drawing relies on for the route and the seat.
      for (const auto& wp : ai->waypoints)
        if (eng::GameObject* g = wp.get()) w.waypoints.push_back(plan(g->transform().position()));
      if (!w.waypoints.empty()) p.walkers.push_back(std::move(w));
    }
    if (auto* am = o.getComponent<ActivityManager>())
      if (eng::GameObject* g = am->defaultPoint.get()) p.spawn = plan(g->transform().position());
    if (auto* gm = o.getComponent<GameManager>())
      if (eng::GameObject* g = gm->cleaningPoint.get()) p.cleaning = plan(g->transform().position());
    if (o.getComponent<DustyArea>()) p.dirtySpots.push_back(plan(o.transform().position()));
    o.getComponents(tasks);
    o.getComponents(taskZones);
    o.getComponents(taskInteractables);
  });

  // A task's spots: its outlined objects, else the zones and interactables that finish it,
  // else its own object unless that sits at the scene's origin with nothing under it.
  for (Task* t : tasks) {
    // Comparing the count with this start value tells whether a source gave any spot; the next
    // source is tried only if it did not.
    std::size_t before = p.tasks.size();
    for (const auto& ol : t->outlines)
      if (eng::Outline* o = ol.get()) addSpot(p.tasks, t->taskNumber, plan(o->transform().position()));
    if (p.tasks.size() > before) continue;
    for (TaskZone* z : taskZones)
      if (z->taskNumber == t->taskNumber) addSpot(p.tasks, t->taskNumber, plan(z->transform().position()));
    for (TaskInteractable* i : taskInteractables)
      if (i->taskNumber == t->taskNumber) addSpot(p.tasks, t->taskNumber, plan(i->transform().position()));
    if (p.tasks.size() > before) continue;
    const Vector3 at = t->transform().position();
    if (at != Vector3{} || t->transform().childCount() > 0) addSpot(p.tasks, t->taskNumber, plan(at));
  }

  // Floors set the bounds. The other lists stand in only when no floor was found, and rooms widen
  // the result in either case.
  bool any = false;
  for (const auto& f : p.floors)
    for (Vector2 v : f.outline) grow(p, any, v);
  if (!any)
    for (const auto* list : {&p.walls, &p.furniture, &p.items})
      for (const auto& s : *list)
        for (Vector2 v : s.outline) grow(p, any, v);
  for (const auto& r : p.rooms)
    for (Vector2 v : r.shape.outline) grow(p, any, v);
  return p;
}

namespace {

// Convex, counter-clockwise: inside (grown by margin) when left of, or within margin of, every edge.
bool insideConvex(const std::vector<Vector2>& poly, Vector2 q, float margin) {
  if (poly.size() < 3) return false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const float len = (poly[i] - poly[j]).length();
    // The quotient is the signed distance from the edge in metres, negative outside. With margin
    // 0.3 a point 0.2 m outside gives -0.2 and still counts as inside. The length test avoids
    // dividing by zero.
    if (len > 0 && cross(poly[j], poly[i], q) / len < -margin) return false;
  }
  return true;
}

}  // namespace

// Where floors overlap the highest top wins, so a rug counts above the slab it lies on.
// `otherwise` is returned where no floor lies under the point.
float floorHeight(const LevelPlan& plan, Vector2 at, float otherwise) {
  float best = -INFINITY;
  for (const auto& f : plan.floors)
    if (insideConvex(f.outline, at, 0)) best = std::max(best, f.top);
  return best > -INFINITY ? best : otherwise;
}

RoomView roomView(const LevelPlan& plan, const PlanRoom& room) {
  const Vector2 mid{room.centre.x, room.centre.z};
  // Without a floor under the room's middle, the underside of the room's box stands in.
  const float floor = floorHeight(plan, mid, room.centre.y - room.size.y * 0.5f);
  // The room's own axes on the plan, from its outline's extent (rooms are rarely turned).
  const float hx = std::max(0.0f, room.size.x * 0.5f - 0.6f), hz = std::max(0.0f, room.size.z * 0.5f - 0.6f);
  // Tried in order: corners for the longest view, then the middles of the sides, then the centre.
  // A 4 by 3 m room gives hx 1.4 and hz 0.9, so the first try is 1.4 m east and 0.9 m north of the
  // middle.
  const std::array<Vector2, 9> candidates = {Vector2{hx, hz}, {-hx, hz}, {-hx, -hz}, {hx, -hz}, {0, hz},
                                             {-hx, 0},        {0, -hz},  {hx, 0},    {0, 0}};
  // Only things that reach into the band from 0.3 to 2 m above the floor block a place, with 0.3 m
  // of clearance around them.
  auto clear = [&](Vector2 q) {
    for (const auto* list : {&plan.walls, &plan.furniture, &plan.items})
      for (const auto& s : *list)
        if (s.top > floor + 0.3f && s.bottom < floor + 2.0f && insideConvex(s.outline, q, 0.3f)) return false;
    return true;
  };
  // Stays at the middle when no candidate is clear.
  Vector2 eye = mid;
  for (Vector2 c : candidates) {
    const Vector2 q = mid + c;
    if (clear(q)) {
      eye = q;
      break;
    }
  }
  RoomView v;
  v.eye = {eye.x, floor, eye.y};
  v.target = {mid.x, floor + 0.9f, mid.y};
  const Vector2 d = mid - eye;
  // Degrees from north (+z), growing towards east (+x). From the corner at (1.4, 0.9) the way back
  // is (-1.4, -0.9), a yaw of about -122.7. An eye at the middle has no direction, hence 0.
  v.yaw = d.length() > 1e-4f ? std::atan2(d.x, d.y) * 57.2957795f : 0.0f;
  return v;
}

}  // namespace Tamsel
