/*
 * Slides three drawers, one per axis, out and back, and checks position, sound and collider. The
 * slide and the collider's return run on separate clocks: the slide follows game time, the
 * collider comes back on real time. That is why the collider is checked apart from the position,
 * during normal play and while the game is paused.
 */
#include "game/doors/Drawer.h"

#include <gtest/gtest.h>

#include "game/inventory/PropsFixture.h"

namespace {

using eng::Vector3;
using Status = Drawer::DoorStatus;

class Drawers : public test::Props {
 protected:
  Drawer* drawer(const std::string& name) { return comp<Drawer>(("Props/" + name).c_str()); }
  static float along(Vector3 v, Axis a) { return a == Axis::X_axis ? v.x : a == Axis::Y_axis ? v.y : v.z; }
};

TEST_F(Drawers, EachSlidesOnlyAlongItsOwnAxisAndBack) {
  for (const char* name : {"DrawerX", "DrawerY", "DrawerZ"}) {
    SCOPED_TRACE(name);
    Drawer* d = drawer(name);
    auto* collider = d->m_Collider.get();
    ASSERT_NE(collider, nullptr) << "its own collider when none is set";
    // Read before the first action and used as the reference for both the open and the shut
    // position.
    const Vector3 closed = d->closedPosition();
    d->PerformTask();
    EXPECT_EQ(d->status(), Status::DoorOpen);
    EXPECT_EQ(lastClip(), "drawerOpen");
    EXPECT_FALSE(collider->enabled());
    seconds(0.36);
    EXPECT_FALSE(collider->enabled()) << "the slide is over, the collider waits for 0.4 s";
    // Makes 0.42 s in all, just past the 0.4 s wait.
    seconds(0.06);
    EXPECT_TRUE(collider->enabled());
    Vector3 open = d->transform().localPosition();
    EXPECT_NEAR(along(open, d->m_Axis), along(closed, d->m_Axis) + d->drawerOpen_Offset, 1e-4f);
    // The check above fixes the travel along the drawer's own axis; a total distance equal to the
    // same offset leaves no room for movement on the other two. The absolute value allows for a
    // negative offset.
    EXPECT_NEAR(eng::distance(open, closed), std::abs(d->drawerOpen_Offset), 1e-4f) << "no other coordinate moved";

    d->PerformTask();
    EXPECT_EQ(lastClip(), "drawerClose");
    EXPECT_FALSE(collider->enabled());
    seconds(0.32);
    EXPECT_LT(eng::distance(d->transform().localPosition(), closed), 1e-4f);
    EXPECT_TRUE(collider->enabled());
  }
}

TEST_F(Drawers, TheColliderComesBackOnRealTimeWhileTheGameIsPaused) {
  Drawer* d = drawer("DrawerY");
  const Vector3 closed = d->closedPosition();
  eng::Time::setTimeScale(0);
  d->PerformTask();
  // Frames still run with a time scale of 0, so 0.45 s of real time passes and the 0.4 s wait ends
  // while the slide has not moved.
  seconds(0.45);
  EXPECT_TRUE(d->m_Collider->enabled());
  EXPECT_LT(eng::distance(d->transform().localPosition(), closed), 1e-5f) << "the slide itself waits for game time";
  eng::Time::setTimeScale(1);
  seconds(0.4);
  EXPECT_NEAR(d->transform().localPosition().y, closed.y + 0.3f, 1e-4f);
}

TEST_F(Drawers, ALockedDrawerSaysSoAndStaysShut) {
  Drawer* d = drawer("DrawerX");
  d->isDrawerLocked = true;
  d->PerformTask();
  EXPECT_EQ(d->status(), Status::DoorOpen);
  EXPECT_EQ(message(), "Drawer is Locked...");
  EXPECT_LT(eng::distance(d->transform().localPosition(), d->closedPosition()), 1e-5f);
  // A locked drawer starts no motion, so its collider stays on, unlike that of a locked Door,
  // which goes off for a close motion.
  EXPECT_TRUE(d->m_Collider->enabled());
}

TEST_F(Drawers, AnAxisOutsideTheThreeMovesNothingButTheColliderReturns) {
  Drawer* d = drawer("DrawerZ");
  // A value outside the enum stands for an axis that matches no case; the collider must still
  // return, or the drawer could not be used again.
  d->m_Axis = static_cast<Axis>(7);
  d->PerformTask();
  seconds(0.45);
  EXPECT_LT(eng::distance(d->transform().localPosition(), d->closedPosition()), 1e-5f);
  EXPECT_TRUE(d->m_Collider->enabled());
}

}  // namespace
