/*
 * Slides a drawer along one local axis between its recorded closed position and an offset from it.
 * PerformTask flips doorStatus and HandleDoor carries out the move, after motion_ has cancelled
 * the previous one and switched the collider off. Closing moves the whole local position and gives
 * the collider back on completion. Opening drives a single coordinate and gives it back after a
 * fixed real-time delay.
 */
#include "game/doors/Drawer.h"

#include "engine/core/GameObject.h"
#include "game/core/Noise.h"
#include "game/core/Translate.h"
#include "game/core/Tweens.h"
#include "game/feedback/Feedback.h"

using Tamsel::feedback::playAt;
using Tamsel::feedback::say;
using Tamsel::AudioManager;

namespace {

constexpr float kOpenSeconds = 0.35f;
constexpr float kCloseSeconds = 0.3f;
// Real seconds after the open starts until the drawer can be used again; a little past the
// slide, and on real time so a paused game does not leave the drawer unusable.
constexpr float kOpenColliderDelay = 0.4f;

// Returns a pointer into the vector passed in, so it is valid only as long as that vector and
// writing through it changes the vector. An axis value outside the three gives null, which callers
// check.
float* coordinate(eng::Vector3& v, Axis axis) {
  switch (axis) {
    case Axis::X_axis: return &v.x;
    case Axis::Y_axis: return &v.y;
    case Axis::Z_axis: return &v.z;
  }
  return nullptr;
}

}  // namespace

void Drawer::Bind(eng::TypeBuilder<Drawer>& t) {
  t.field("doorStatus", &Drawer::doorStatus, "0 open, 1 closed (logical; toggles on every action)")
      .field("m_Collider", &Drawer::m_Collider, "off while it moves; its own collider when null")
      .field("isDrawerLocked", &Drawer::isDrawerLocked, "a locked drawer stays shut")
      .field("drawerClose_Pos", &Drawer::drawerClose_Pos, "closed local position; recorded at creation")
      .field("m_Axis", &Drawer::m_Axis, "0 x, 1 y, 2 z: the local axis it slides along")
      .field("drawerOpen_Offset", &Drawer::drawerOpen_Offset, "open minus closed along the axis, local metres")
      .method("PerformTask", &Drawer::PerformTask)
      .method("HandleDoor", &Drawer::HandleDoor, "0 open, 1 close; the status stays");
}

void Drawer::Awake() {
  // Has to precede HandleDoor, which passes m_Collider on to be switched off and on.
  if (!m_Collider) m_Collider = getComponent<eng::Collider>();
  // Overwrites any stored value with the place where the object stands now, so the drawer must be
  // closed when it is created. The closing below already moves to this position.
  drawerClose_Pos = transform().localPosition();
  doorStatus = DoorStatus::DoorClose;
  HandleDoor(DoorStatus::DoorClose);
}

eng::Routine Drawer::StartRoutine() { co_await GenericInteraction::StartRoutine(); }

void Drawer::Interact(bool _status) { GenericInteraction::Interact(_status); }

void Drawer::HandleDoor(DoorStatus _doorStatus) {
  motion_.begin(world(), m_Collider.get());
  auto& tw = Tamsel::Tweens(world());
  if (_doorStatus == DoorStatus::DoorClose) {
    motion_.colliderOnComplete(tw.moveLocal(gameObject(), drawerClose_Pos, kCloseSeconds), m_Collider);
    return;
  }
  eng::Tween slide;
  // The end point is measured from the recorded closed position, not from where the drawer is now.
  // Closed at 0.2 with an offset of 0.5 it ends at 0.7, even when opened again halfway through
  // closing.
  eng::Vector3 closed = drawerClose_Pos;
  if (float* from = coordinate(closed, m_Axis)) {
    Axis axis = m_Axis;
    // The tween's callbacks hold a reference and look the object up on each call, so they do
    // nothing once it is gone.
    eng::Ref<eng::GameObject> self(&gameObject());
    auto get = [self, axis] {
      eng::GameObject* g = self.get();
      if (!g) return 0.0f;
      eng::Vector3 p = g->transform().localPosition();
      float* c = coordinate(p, axis);
      return c ? *c : 0.0f;
    };
    // Reads the position afresh and replaces one coordinate, so the other two keep their current
    // values.
    auto set = [self, axis](float value) {
      eng::GameObject* g = self.get();
      if (!g) return;
      eng::Vector3 p = g->transform().localPosition();
      if (float* c = coordinate(p, axis)) *c = value;
      g->transform().setLocalPosition(p);
    };
    slide = tw.floatTo(get, set, *from + drawerOpen_Offset, kOpenSeconds).setTarget(eng::Ref<eng::Object>(&gameObject()));
  }
  // At normal speed the 0.35 s slide is over 0.05 s before the collider returns. With an invalid
  // axis the slide is an empty tween, but this call still restores the collider.
  motion_.colliderAfterRealtime(world(), slide, kOpenColliderDelay, m_Collider);
}

void Drawer::PerformTask() {
  GenericInteraction::PerformTask();
  doorStatus = doorStatus == DoorStatus::DoorClose ? DoorStatus::DoorOpen : DoorStatus::DoorClose;
  // A locked drawer is sent to its closed position whatever the flipped status says.
  HandleDoor(isDrawerLocked ? DoorStatus::DoorClose : doorStatus);
  if (isDrawerLocked) {
    say(GM, Tamsel::tr("Drawer is Locked..."));
    return;
  }
  if (doorStatus == DoorStatus::DoorOpen && Tamsel::noise::childInAHurry())
    Tamsel::noise::makeAtChild(Tamsel::Noise::Drawer);
  playAt(doorStatus == DoorStatus::DoorClose ? &AudioManager::drawerClose : &AudioManager::drawerOpen, transform().position());
}
