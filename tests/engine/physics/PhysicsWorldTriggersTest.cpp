/*
 * Checks the enter, stay and exit callbacks that PhysicsWorld::step sends for pairs of a tracking
 * collider and a trigger. A listener turns each callback into a short text line, so a test can
 * compare the whole sequence, order included, after one or more steps. Moves, disabling, removal
 * and mask changes are made between steps and show up only at the next one. The numbers in the log
 * are userData tags chosen by the test, which keeps the expectations independent of collider ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Writes each callback as "enter 3>7" (tracker userData > trigger userData).
struct Recorder : TriggerListener {
  void onTriggerEnter(const TriggerContact& c) override { add("enter", c); }
  void onTriggerStay(const TriggerContact& c) override { add("stay", c); }
  void onTriggerExit(const TriggerContact& c) override { add("exit", c); }
  void add(const char* what, const TriggerContact& c) {
    log.push_back(std::string(what) + " " + std::to_string(c.trackerUserData) + ">" +
                  std::to_string(c.triggerUserData));
    // The contact is stored as well, because the log line holds only the tags and some tests
    // compare the collider ids.
    contacts.push_back(c);
  }
  // Returns the lines gathered since the last call and empties both lists, so each expectation
  // covers only the steps in between. Read contacts before calling it.
  std::vector<std::string> take() {
    contacts.clear();
    return std::exchange(log, {});
  }
  std::vector<std::string> log;
  std::vector<TriggerContact> contacts;
};

using Log = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() { world.setTriggerListener(&recorder); }

  // Makes a cube of 2 m centred at the given point, so its faces lie 1 m away along each axis.
  ColliderId addTrigger(Vector3 center, uint64_t tag, uint32_t layer = 0) {
    ColliderSettings s;
    s.halfExtents = {1, 1, 1};
    s.pose.position = center;
    s.isTrigger = true;
    s.layer = layer;
    s.userData = tag;
    return world.createCollider(s).value();
  }
  // The player's capsule: 0.4 m radius, 1.8 m tall.
  ColliderId addTracker(Vector3 center, uint64_t tag) {
    ColliderSettings s;
    s.shape = ColliderShape::Capsule;
    s.radius = 0.4f;
    s.height = 1.8f;
    s.pose.position = center;
    s.tracksTriggers = true;
    s.userData = tag;
    return world.createCollider(s).value();
  }

  PhysicsWorld world;
  Recorder recorder;
};

TEST_F(TriggerTest, StayEveryStepWhileInsideAndExitExactlyOnce) {
  ColliderId zone = addTrigger({0, 0, 0}, 7);
  // The capsule's side is at x = -2.6, well clear of the face at -1.
  ColliderId player = addTracker({-3, 0, 0}, 1);
  world.step();
  EXPECT_EQ(recorder.take(), Log{});

  world.setPosition(player, {-1.2f, 0, 0});  // capsule reaches x = -0.8, into the box
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"enter 1>7", "stay 1>7"}));
  ASSERT_EQ(recorder.log.size(), 0u);
  for (int i = 0; i < 3; ++i) {
    // Moves through x = -0.5, 0 and 0.5, all inside the zone: moving within a trigger causes no
    // new enter.
    world.setPosition(player, {-0.5f + 0.5f * i, 0, 0});
    world.step();
    EXPECT_EQ(recorder.take(), Log{"stay 1>7"});
  }
  world.setPosition(player, {1.5f, 0, 0});  // capsule side 0.1 m clear of the face
  world.step();
  world.step();
  world.step();
  // Three steps outside yield a single exit, on the first of them.
  EXPECT_EQ(recorder.take(), Log{"exit 1>7"});
  EXPECT_TRUE(world.isValid(zone));
}

TEST_F(TriggerTest, DisablingOrRemovingWhileInsideReportsOneExitOnTheNextStep) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer; each
    // ignores the id it does not need.
    void (*change)(PhysicsWorld&, ColliderId trigger, ColliderId tracker);
  };
  const Case cases[] = {
      {"trigger disabled", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.setEnabled(t, false); }},
      {"trigger removed", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.removeCollider(t); }},
      {"trigger flag off", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.setTrigger(t, false); }},
      {"tracker disabled", [](PhysicsWorld& w, ColliderId, ColliderId p) { w.setEnabled(p, false); }},
      {"tracker removed", [](PhysicsWorld& w, ColliderId, ColliderId p) { w.removeCollider(p); }},
      {"no longer tracking", [](PhysicsWorld& w, ColliderId, ColliderId p) { w.setTracksTriggers(p, false); }},
      {"moved out of the mask", [](PhysicsWorld& w, ColliderId t, ColliderId) { w.setLayer(t, 9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh world, because the change it makes would spoil the starting state of
    // the next.
    PhysicsWorld w;
    Recorder rec;
    w.setTriggerListener(&rec);
    ColliderSettings trig;
    trig.isTrigger = true;
    trig.userData = 7;
    trig.layer = 2;
    ColliderId zone = w.createCollider(trig).value();
    ColliderSettings tracker;
    tracker.shape = ColliderShape::Capsule;
    tracker.radius = 0.4f;
    tracker.tracksTriggers = true;
    // The mask selects just the trigger's layer 2, so the case that moves the trigger to layer 9
    // takes it out of the tracker's view.
    tracker.triggerMask = 1u << 2;
    tracker.userData = 1;
    ColliderId player = w.createCollider(tracker).value();
    w.step();
    ASSERT_EQ(rec.take(), (Log{"enter 1>7", "stay 1>7"}));

    c.change(w, zone, player);
    EXPECT_EQ(rec.take(), Log{}) << "nothing until the next step";
    w.step();
    // Reads the log directly, since take() would also clear the contacts checked next.
    EXPECT_EQ(rec.log, Log{"exit 1>7"});
    ASSERT_EQ(rec.contacts.size(), 1u);
    EXPECT_EQ(rec.contacts[0].trigger, zone) << "the exit names the (possibly stale) ids";
    EXPECT_EQ(rec.contacts[0].tracker, player);
    rec.take();
    // The pair must be forgotten after its exit, even where one of its colliders no longer exists.
    w.step();
    w.step();
    EXPECT_EQ(rec.take(), Log{});
  }
}

// Contacts are compared from step to step, so a change undone before the next step leaves no
// trace. With a step in between, the same toggle gives an exit and then a new enter.
TEST_F(TriggerTest, DisableAndReenableBetweenStepsIsNotAnExit) {
  ColliderId zone = addTrigger({0, 0, 0}, 7);
  addTracker({0, 0, 0}, 1);
  world.step();
  recorder.take();
  world.setEnabled(zone, false);
  world.setEnabled(zone, true);
  world.step();
  EXPECT_EQ(recorder.take(), Log{"stay 1>7"});
  world.setEnabled(zone, false);
  world.step();
  world.setEnabled(zone, true);
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"exit 1>7", "enter 1>7", "stay 1>7"}));
}

TEST_F(TriggerTest, CallbacksComeInStableOrder) {
  // Trackers in creation order; per tracker exits, enters, stays, triggers in creation order.
  ColliderId a = addTrigger({0, 0, 0}, 10);
  addTrigger({0.8f, 0, 0}, 11);
  addTrigger({-0.8f, 0, 0}, 12);
  // Tag 2 is created before tag 1, so the expected order shows that creation decides and not the
  // tag.
  ColliderId p2 = addTracker({30, 0, 0}, 2);
  ColliderId p1 = addTracker({0, 0, 0}, 1);
  world.removeCollider(a);   // never stepped: no exit
  addTrigger({0, 0, 0}, 13);  // reuses a's slot but is the youngest trigger
  // The capsule now covers x from 0.8 to 1.6. That touches trigger 11 (-0.2 to 1.8) and trigger 13
  // (-1 to 1) but not trigger 12, which ends at 0.2.
  world.setPosition(p2, {1.2f, 0, 0});
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"enter 2>11", "enter 2>13", "stay 2>11", "stay 2>13",  //
                                  "enter 1>11", "enter 1>12", "enter 1>13",              //
                                  "stay 1>11", "stay 1>12", "stay 1>13"}));

  addTrigger({2.2f, 0, 0}, 14);
  world.setPosition(p2, {30, 0, 0});
  // The capsule covers 0.5 to 1.3: past the end of 12 at 0.2 and just over the start of 14 at 1.2.
  world.setPosition(p1, {0.9f, 0, 0});  // leaves 12, reaches 14
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"exit 2>11", "exit 2>13",  //
                                  "exit 1>12", "enter 1>14", "stay 1>11", "stay 1>13", "stay 1>14"}));
}

TEST_F(TriggerTest, OnlyTriggersOnTheTrackersMaskAreReported) {
  ColliderId zone = addTrigger({0, 0, 0}, 7, 3);
  ColliderSettings solid;
  solid.userData = 8;
  // It sits at the same place as the tracker, so only its missing trigger flag keeps it out of the
  // log.
  world.createCollider(solid).value();  // not a trigger: never reported
  ColliderSettings tracker;
  tracker.shape = ColliderShape::Sphere;
  tracker.radius = 0.5f;
  tracker.tracksTriggers = true;
  // All layers except 3, the one the zone starts on.
  tracker.triggerMask = ~(1u << 3);
  tracker.userData = 1;
  world.createCollider(tracker).value();
  world.step();
  EXPECT_EQ(recorder.take(), Log{});
  // Changing the layer alone, without any movement, is enough for an enter on the next step.
  world.setLayer(zone, 0);
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"enter 1>7", "stay 1>7"}));
}

TEST_F(TriggerTest, ListenerMayRemoveCollidersFromItsCallbacks) {
  struct Remover : TriggerListener {
    PhysicsWorld* world = nullptr;
    int exits = 0;
    // Removes the trigger while step() is still delivering callbacks, so the world has to cope
    // with its colliders changing in the middle of a step.
    void onTriggerEnter(const TriggerContact& c) override { world->removeCollider(c.trigger); }
    void onTriggerExit(const TriggerContact&) override { ++exits; }
  } remover;
  remover.world = &world;
  world.setTriggerListener(&remover);
  ColliderId zone = addTrigger({0, 0, 0}, 7);
  addTracker({0, 0, 0}, 1);
  world.step();
  // The removal takes effect at once, yet the pair still gets its one exit.
  EXPECT_FALSE(world.isValid(zone));
  world.step();
  world.step();
  EXPECT_EQ(remover.exits, 1);
}

TEST_F(TriggerTest, BoxAndMeshTriggersAgainstBoxAndCapsuleTrackers) {
  // Rotated box tracker against a box trigger: the SAT must see the 45 degree corner.
  ColliderSettings trackerBox;
  trackerBox.halfExtents = {0.5f, 0.5f, 0.5f};
  // Half the diagonal is 0.5 * 1.414 = 0.707, so the corner reaches 0.943, inside the face at 1.
  // Without the turn the box would stop at 1.15 and miss.
  trackerBox.pose.position = {1.65f, 0, 0};
  trackerBox.pose.rotation = Quaternion::euler(0, 45, 0);  // corner reaches x = 1.65 - 0.707
  trackerBox.tracksTriggers = true;
  trackerBox.userData = 1;
  ColliderId tracker = world.createCollider(trackerBox).value();
  addTrigger({0, 0, 0}, 7);  // face at x = 1
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"enter 1>7", "stay 1>7"}));
  // The corner is now at 1.75 - 0.707 = 1.043, just outside the face.
  world.setPosition(tracker, {1.75f, 0, 0});
  world.step();
  EXPECT_EQ(recorder.take(), Log{"exit 1>7"});

  ColliderSettings mesh;
  mesh.shape = ColliderShape::Mesh;
  mesh.vertices = {{5, -1, -1}, {5, 1, -1}, {5, 1, 1}, {5, -1, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  mesh.isTrigger = true;
  mesh.userData = 9;
  world.createCollider(mesh).value();
  world.setPosition(tracker, {4.6f, 0, 0});  // a face corner pokes through the plane
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"enter 1>9", "stay 1>9"}));
  // The capsule's side reaches x = 4.9, through the mesh plane at 5. Its lines come after those of
  // the box tracker, which was created earlier.
  ColliderId player = addTracker({5.3f, 0, 0}, 2);
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"stay 1>9", "enter 2>9", "stay 2>9"}));
  // The side is now at 5.05. A mesh trigger is a surface without an inside, so clearing the plane
  // ends the contact.
  world.setPosition(player, {5.45f, 0, 0});
  world.step();
  EXPECT_EQ(recorder.take(), (Log{"stay 1>9", "exit 2>9"}));
}

}  // namespace
}  // namespace eng
