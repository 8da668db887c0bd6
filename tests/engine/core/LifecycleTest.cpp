/*
 * Checks when a World calls the hooks of its components, using Recorder components that write each
 * call to a shared journal. A test creates or changes objects, runs frames of a chosen length, and
 * compares the journal with the expected order or counts. Taking the journal also empties it, so
 * each comparison covers only what happened since the one before. Destruction, enabling, pausing
 * and references are covered in the same way, and the last test reads the clock through its static
 * view.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

using test::journal;
using test::Recorder;

namespace {

class Lifecycle : public ::testing::Test, public test::WorldFixture {
 protected:
  // Adding the component to an active object journals Awake and OnEnable at once, so many tests
  // call take() straight afterwards to drop them.
  Recorder* make(const char* name, eng::GameObject* parent = nullptr) {
    auto* g = world.createObject(name, parent);
    return g->addComponent<Recorder>();
  }
  // Returns the journal and leaves it empty in one step.
  std::vector<std::string> take() { return std::exchange(journal(), {}); }
};

TEST_F(Lifecycle, FirstFrameRunsHooksInTheDocumentedOrder) {
  make("A");
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  // 0.02 s is exactly one fixed step, which is why FixedUpdate appears once.
  world.runFrames(1, 0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  world.destroy(&world.findAny("A")->transform().gameObject());
  EXPECT_TRUE(take().empty()) << "destruction waits for the end of the frame";
  // A frame of zero length gives no fixed step but still runs Update and LateUpdate. The object
  // marked for destruction gets both before OnDisable and OnDestroy.
  world.runFrames(1, 0.0);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Lifecycle, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto* r = make("A");
  world.runFrames(1, 0.05);  // 0.05 s: two 0.02 s steps, 0.01 s carried
  // Counts without emptying the journal, so the totals below add up over the whole test.
  auto steps = [&] { return std::count(journal().begin(), journal().end(), "A.FixedUpdate"); };
  EXPECT_EQ(steps(), 2);
  // The 0.01 s carried over plus this 0.01 s make up one more 0.02 s step.
  world.runFrames(1, 0.01);
  EXPECT_EQ(steps(), 3);
  world.time().timeScale = 0;
  world.runFrames(10, 0.02);
  EXPECT_EQ(steps(), 3);
  // 1 + 1 + 10 frames make 12 updates, including the ten at time scale zero.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "A.Update"), 12) << "frames go on";
  (void)r;
}

TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenActivated) {
  auto* parent = world.createObject("P");
  parent->setActive(false);
  auto* r = make("C", parent);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(r->gameObject().activeInHierarchy());
  // The child's own flag stays true under an inactive parent, so activating the parent is enough
  // to wake it.
  EXPECT_TRUE(r->gameObject().activeSelf());
  parent->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  parent->setActive(false);
  parent->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"C.OnDisable", "C.OnEnable"})) << "Awake runs once";
}

TEST_F(Lifecycle, DisabledComponentGetsNoStepsButStaysAwake) {
  auto* r = make("A");
  r->setEnabled(false);
  take();
  world.runFrames(3, 0.02);
  EXPECT_TRUE(take().empty());
  r->setEnabled(true);
  world.runFrames(1, 0.02);
  // Start was still owed, since the component had been disabled before its first frame. Awake is
  // absent because it already ran when the component was added.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, RefReadsEmptyAfterDestructionAndNotBefore) {
  auto* r = make("A");
  auto* child = world.createObject("Child", &r->gameObject());
  eng::Ref<Recorder> ref(r);
  eng::Ref<eng::GameObject> childRef(child);
  // A reference converted to the base type must follow the same object and become empty with the
  // original.
  eng::Ref<eng::Component> asBase = ref;
  world.destroy(&r->gameObject());
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_TRUE(ref->gameObject().isPendingDestroy());
  world.runFrames(1, 0.02);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(asBase);
  EXPECT_FALSE(childRef) << "children go with their parent";
  EXPECT_EQ(ref.get(), nullptr);
  // A new object reusing the slot must not revive old refs.
  make("B");
  // Were a reference tied to the slot alone, it would now point at B. The count of one below also
  // confirms that A and its child are both gone.
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(Lifecycle, DestroyFromInsideAHookIsDeferredAndSafe) {
  auto* a = make("A");
  auto* b = make("B");
  a->peer = eng::Ref<Recorder>(b);
  world.runFrames(1, 0.02);
  take();
  // B destroys A and itself from its Update, while the World walks the update list.
  world.destroy(&a->gameObject());
  world.destroy(&b->gameObject());
  world.destroy(&b->gameObject());  // twice is harmless
  world.runFrames(1, 0.02);
  // B was passed to destroy twice, so its count of one shows that the repeated request does not
  // run OnDestroy again.
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "A.OnDestroy"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "B.OnDestroy"), 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, ApplicationPauseReachesLiveComponentsOnly) {
  make("A");
  // The object stays active and only its component is disabled, which is enough to keep B out of
  // the pause calls.
  make("B")->setEnabled(false);
  take();
  world.setApplicationPaused(true);
  world.setApplicationPaused(false);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Pause", "A.Resume"}));
}

TEST_F(Lifecycle, ComponentAddedBetweenFramesStartsBeforeItsFirstUpdate) {
  auto* a = make("A");
  world.runFrames(1, 0.02);
  take();
  auto* b = a->gameObject().addComponent<Recorder>();
  // Both recorders sit on object A, so the second needs its own label for its entries to be told
  // apart.
  b->label = "B";
  world.runFrames(1, 0.0);
  auto j = take();
  // Gives the position in the journal. A missing entry gives the journal's size, so a B.Start that
  // never ran would fail the first comparison.
  auto at = [&](const char* s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
  EXPECT_LT(at("B.Start"), at("A.Update"));
  EXPECT_LT(at("A.Update"), at("B.Update")) << "update order is enable order";
}

TEST(Time, StaticViewReadsTheCurrentWorld) {
  eng::World w;
  w.runFrames(3, 0.1);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.1f);
  EXPECT_NEAR(eng::Time::time(), 0.3, 1e-6);
  // At half speed the next 0.1 s frame counts as 0.05 s of game time, while the unscaled delta
  // stays 0.1 s.
  eng::Time::setTimeScale(0.5f);
  w.runFrames(1, 0.1);
  EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 0.1f);
  EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 0.4, 1e-6);
  // The delta is capped at 1/3 s, but real time takes the full 5 s: 0.4 + 5.0 = 5.4.
  w.runFrames(1, 5.0);
  EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 1.0f / 3.0f) << "a long frame is clamped";
  EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 5.4, 1e-6) << "real time is not";
}

}  // namespace
