/*
 * Works out which parents a noise reaches and sends them to its origin. Awake puts the static
 * entry points into the world's NoiseLinks, and these forward to the registered instance. Both
 * their calls and the sprint timer in FixedUpdate end in emit, which asks carried what is left of
 * the noise at each active parent. carried takes the path from the navigation mesh and has
 * closedDoorsOn test it against the doorways. Start must have read the mode before listening lets
 * anything through for a listed mode.
 */
#include "game/hearing/Hearing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshComponents.h"
#include "engine/physics/Collider.h"
#include "game/adversaries/Parent.h"
#include "game/core/Noise.h"
#include "game/core/Singletons.h"
#include "game/doors/Door.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"

namespace Tamsel {

namespace {

// A door leaf turned less than this from its shut pose still closes its doorway.
constexpr float kShutDegrees = 10;
// Below this the child is standing, not running, whatever the sprint key says.
constexpr float kMovingInput = 0.1f;

struct Segment {
  float ax, az, bx, bz;  // metres, seen from above
};

// Signed area spanned by two directions on the floor plane; it is zero when they are parallel.
float crossXZ(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

// The two segments cross or touch, seen from above.
bool crosses(const Segment& p, const Segment& q) {
  const float rx = p.bx - p.ax, rz = p.bz - p.az, sx = q.bx - q.ax, sz = q.bz - q.az;
  const float denom = crossXZ(rx, rz, sx, sz);
  const float qpx = q.ax - p.ax, qpz = q.az - p.az;
  if (std::abs(denom) < 1e-9f) return false;  // parallel: a path never runs along a door
  // t and u are the fractions along p and q at which their lines meet; both must lie in 0 to 1 for
  // the segments themselves to meet. With p from (0,0) to (4,0) and q from (1,-1) to (1,1), denom
  // is 8, t is 2/8 = 0.25 and u is 4/8 = 0.5, so they cross at (1,0).
  const float t = crossXZ(qpx, qpz, sx, sz) / denom;
  const float u = crossXZ(qpx, qpz, rx, rz) / denom;
  return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// Degrees the leaf stands turned from its shut pose (its local rotation's angle).
float openDegrees(const eng::Transform& leaf) {
  // w is the cosine of half the angle. The absolute value is taken because a quaternion and its
  // negative are the same rotation, and the cap at 1 keeps rounding from giving acos an invalid
  // argument. A leaf at -110 degrees has |w| of about 0.574, which gives 110.
  const float w = std::min(1.0f, std::abs(leaf.localRotation().w));
  return 2 * std::acos(w) * 57.29578f;
}

// The doorway a shut leaf fills: the bottom edge of its box collider in the shut pose, which
// is its parent's frame (the hinge) at the leaf's local position.
std::optional<Segment> doorway(const Door& door) {
  // The width comes from a box, so a door with another kind of collider, or none, yields no
  // doorway and muffles nothing. Whether the collider is enabled does not matter.
  const auto* box = dynamic_cast<const eng::BoxCollider*>(door.m_Collider.get());
  if (!box) return std::nullopt;
  const eng::Transform& leaf = door.transform();
  // The leaf's present rotation is left out on purpose, so the segment stays in the frame even
  // while the leaf is slightly ajar. At local x 0 with a box centre of 0.45 and a width of 0.9 it
  // runs from 0 to 0.9.
  const eng::Vector3 c = leaf.localPosition() + box->center;
  const eng::Vector3 half{box->size.x * 0.5f, 0, 0};
  eng::Vector3 a = c - half, b = c + half;
  // A leaf without a parent has its local position in world space already.
  if (const eng::Transform* hinge = leaf.parent()) {
    a = hinge->transformPoint(a);
    b = hinge->transformPoint(b);
  }
  return Segment{a.x, a.z, b.x, b.z};
}

}  // namespace

void Hearing::Bind(eng::TypeBuilder<Hearing>& t) {
  t.field("sprintLoudness", &Hearing::sprintLoudness, "metres a running child's steps carry")
      .range(0, 100)
      .field("doorLoudness", &Hearing::doorLoudness, "metres a door flung open carries")
      .range(0, 100)
      .field("drawerLoudness", &Hearing::drawerLoudness, "metres a drawer or cabinet door yanked open carries")
      .range(0, 100)
      .field("itemDroppedLoudness", &Hearing::itemDroppedLoudness, "metres an item put down in a hurry carries")
      .range(0, 100)
      .field("ovenDoorLoudness", &Hearing::ovenDoorLoudness, "metres the oven door carries")
      .range(0, 100)
      .field("keypadBuzzLoudness", &Hearing::keypadBuzzLoudness, "metres the keypad's wrong-code buzz carries")
      .range(0, 100)
      .field("closedDoorPenalty", &Hearing::closedDoorPenalty, "metres a closed door on the way takes off")
      .range(0, 100)
      .field("sprintEverySeconds", &Hearing::sprintEverySeconds, "game seconds between a running child's noises")
      .range(0.05, 10)
      .field("modes", &Hearing::modes, "the game modes in which parents hear")
      .readOnly("heardCount", &Hearing::heardCount_, "noises a parent came to look for")
      .method("emitAtChild", &Hearing::emitAtChild, "make a noise of the given kind (0 sprint .. 5 keypad) where the child stands");
}

void Hearing::Awake() {
  RegisterSceneSingleton(instance, this);
  // The doors, drawers, items and fixtures below the parents make their noises through here.
  NoiseLinks& links = WorldState<NoiseLinks>::of(world());
  links.make = &Hearing::Make;
  links.makeAtChild = &Hearing::MakeAtChild;
  links.childInAHurry = &Hearing::ChildInAHurry;
}

// Read once, so a later change of the hub's mode is not noticed. It waits for Start because the
// hub sets its mode in Awake.
void Hearing::Start() { mode_ = GameManager::CurrentMode(); }

// An empty list of modes never matches, which leaves hearing off.
bool Hearing::listening() const {
  return isActiveAndEnabled() && std::find(modes.begin(), modes.end(), mode_) != modes.end();
}

float Hearing::loudness(Noise noise) const {
  switch (noise) {
    case Noise::Sprint: return sprintLoudness;
    case Noise::Door: return doorLoudness;
    case Noise::Drawer: return drawerLoudness;
    case Noise::ItemDropped: return itemDroppedLoudness;
    case Noise::OvenDoor: return ovenDoorLoudness;
    case Noise::KeypadBuzz: return keypadBuzzLoudness;
  }
  return 0;
}

void Hearing::Make(Noise noise, eng::Vector3 where) {
  if (Hearing* h = instance.get()) h->emit(noise, where);
}

void Hearing::MakeAtChild(Noise noise) {
  if (Hearing* h = instance.get()) h->emitAtChild(static_cast<int>(noise));
}

// Also false while not listening, so door and drawer code that asks first makes no noise in the
// other modes.
bool Hearing::ChildInAHurry() {
  const Hearing* h = instance.get();
  if (!h || !h->listening()) return false;
  const auto* in = h->world().service<eng::InputState>();
  return in && in->sprint;
}

void Hearing::emitAtChild(int noise) {
  const GameManager* gm = GameManager::instacne.get();
  const PlayerManager* player = gm ? gm->player.get() : nullptr;
  // The number can come from a script, so it is checked against 0 to 5 before the cast to Noise.
  if (!player || noise < 0 || noise > static_cast<int>(Noise::KeypadBuzz)) return;
  emit(static_cast<Noise>(noise), player->transform().position());
}

int Hearing::closedDoorsOn(const eng::NavPath& path) const {
  std::vector<Door*> doors;
  world().findObjectsOfType(doors);
  int closed = 0;
  for (const Door* door : doors) {
    // Judged by the leaf's real angle, not by doorStatus, which also flips when a locked door is
    // tried. A leaf in mid-swing counts as open from 10 degrees on.
    if (openDegrees(door->transform()) >= kShutDegrees) continue;
    const auto gap = doorway(*door);
    if (!gap) continue;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
      const eng::Vector3 a = path.corners[i - 1], b = path.corners[i];
      if (crosses({a.x, a.z, b.x, b.z}, *gap)) {
        ++closed;
        // One crossing is enough: a door is counted once even if the path passes its doorway
        // again.
        break;
      }
    }
  }
  return closed;
}

// The result may be negative. A noise of 8 m over a 5 m path arrives with 3 m left, but with -3 m
// if one closed door takes off 6.
std::optional<float> Hearing::carried(float loud, eng::Vector3 from, eng::Vector3 to) const {
  eng::NavMeshSurface* surface = eng::NavMeshSurface::current();
  if (!surface) return std::nullopt;
  auto path = surface->mesh().findPath(from, to);
  // A partial path stops short of the parent, so its length says nothing about the distance and it
  // counts as no path.
  if (!path || path->partial) return std::nullopt;
  return loud - path->length() - closedDoorPenalty * static_cast<float>(closedDoorsOn(*path));
}

void Hearing::emit(Noise noise, eng::Vector3 where) {
  if (!listening()) return;
  const float loud = loudness(noise);
  std::vector<Parent*> parents;
  world().findObjectsOfType(parents);
  bool heard = false;
  for (Parent* p : parents) {
    if (!p->isActiveAndEnabled()) continue;
    const auto left = carried(loud, where, p->transform().position());
    // Hear stands before the || so that it is called for every parent within reach; the other way
    // round, the first success would skip the rest. A remainder equal to the threshold is not
    // heard.
    if (left && *left > p->hearingThreshold) heard = p->Hear(where) || heard;
  }
  // Counts noises, not listeners: two parents answering the same noise add one.
  if (heard) ++heardCount_;
}

void Hearing::FixedUpdate() {
  if (!listening()) return;
  const auto* in = world().service<eng::InputState>();
  const GameManager* gm = GameManager::instacne.get();
  const PlayerManager* player = gm ? gm->player.get() : nullptr;
  const bool running = in && player && in->sprint && !in->panelUp() && in->move.length() > kMovingInput;
  if (!running) {
    // Stopping clears the time, so short bursts do not add up: with the interval at 0.5 s, two
    // runs of 0.4 s with a pause between them stay silent.
    sprintFor_ = 0;
    return;
  }
  sprintFor_ += eng::Time::fixedDeltaTime();
  // The small tolerance absorbs rounding in the summed steps. At a step of 0.02 s, 25 steps should
  // make 0.5 but may total slightly less, which would delay the noise by a step.
  if (sprintFor_ + 1e-4f < sprintEverySeconds) return;
  sprintFor_ = 0;
  emit(Noise::Sprint, player->transform().position());
}

}  // namespace Tamsel
