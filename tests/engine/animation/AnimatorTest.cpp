/*
 * Runs eng::Animator through whole World frames and checks which clip plays, when its events call
 * methods on components of the same object, and how bad clip data fails a scene load. The fixture
 * loads one scene with a Rig and an Animator on one object; its tests raise boolean flags, run
 * frames of 0.1 s and read the times the Rig recorded. Scene text names the Rig type as "AnimRig",
 * so that name has to be registered before the load. The later tests do without the fixture and
 * build their own worlds, from code or from JSON.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

using eng::AnimationClip;
using eng::Animator;

// Receives clip events; records the game time of each call.
class Rig : public eng::Component {
 public:
  std::vector<double> attacks, steps;
  bool disableAnimatorOnAttack = false;

  void Attack_Func() {
    attacks.push_back(world().time().time);
    // Disables the Animator from inside the event call it is making, so the clip ends while its
    // event is still being handled.
    if (disableAnimatorOnAttack) getComponent<Animator>()->setEnabled(false);
  }
  void Step() { steps.push_back(world().time().time); }

  // Clip events refer to methods by these strings, so a name here has to match the "method" text
  // in the scene data.
  static void Bind(eng::TypeBuilder<Rig>& t) { t.method("Attack_Func", &Rig::Attack_Func).method("Step", &Rig::Step); }
};

// Walking is a parameter without a clip, which lets a test raise a flag that plays nothing. The
// clip order matters to the dump test, which reads Idle as clips[0] and Attack as clips[1].
constexpr const char* kParent = R"({"objects": [{"name": "Parent", "components": [
  {"type": "AnimRig"},
  {"type": "Animator", "fields": {
    "parameters": ["Idle", "Walking", "Attack"],
    "clips": [
      {"name": "Idle", "length": 1.0, "loop": true, "events": [{"time": 0.5, "method": "Step"}]},
      {"name": "Attack", "length": 1.0, "events": [{"time": 0.6, "method": "Attack_Func"}]}
    ]}}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // Comes before the load, which looks the type up by name. The fixture is built anew for each
    // test, so this runs repeatedly with the same name.
    eng::TypeRegistry::instance().add<Rig>("AnimRig");
    auto id = world.scenes().loadFromText(kParent, "parent.json");
    // EXPECT and not ASSERT, because ASSERT contains a return statement that a constructor does
    // not allow.
    EXPECT_TRUE(id) << id.error();
    anim = world.find("Parent")->getComponent<Animator>();
    rig = world.find("Parent")->getComponent<Rig>();
  }
  // Exactly one raised flag, as gameplay drives it.
  void only(const char* flag) {
    // Loops over a copy, since setBool changes the animator while the loop runs. A name that
    // matches no parameter would lower all the flags.
    for (auto& p : std::vector<eng::AnimatorParameter>(anim->parameters())) anim->setBool(p.name, p.name == flag);
  }
  std::string current() const { return anim->currentClip() ? anim->currentClip()->name : "-"; }

  eng::World world;
  Animator* anim = nullptr;
  Rig* rig = nullptr;
};

TEST_F(AnimatorTest, NonLoopingClipCallsItsEventAtItsTimeOncePerPlay) {
  only("Attack");
  // Five frames bring the clip to 0.5 s, short of the event at 0.6 s; the sixth reaches it.
  world.runFrames(5, 0.1);
  EXPECT_EQ(current(), "Attack");
  EXPECT_TRUE(rig->attacks.empty());
  world.runFrames(1, 0.1);
  ASSERT_EQ(rig->attacks.size(), 1u);
  // The flag was raised before the first frame, so game time and clip time agree here. The
  // tolerance takes up the rounding of summed 0.1 s steps.
  EXPECT_NEAR(rig->attacks[0], 0.6, 1e-4);
  world.runFrames(30, 0.1);
  EXPECT_EQ(rig->attacks.size(), 1u) << "held on its last frame";
  EXPECT_FLOAT_EQ(anim->clipTime(), 1.0f);

  only("Walking");  // a flag without a clip: nothing plays
  world.runFrames(1, 0.1);
  EXPECT_EQ(current(), "-");
  only("Attack");
  world.runFrames(6, 0.1);
  EXPECT_EQ(rig->attacks.size(), 2u) << "raising the flag again restarts the clip";
}

TEST_F(AnimatorTest, LoopingClipCallsItsEventOncePerLoop) {
  only("Idle");
  world.runFrames(30, 0.1);
  // The 0.5 s event falls due at 0.5, 1.5 and 2.5 s. The wrap at 3.0 s, reached by the last frame,
  // already counts as the third loop.
  EXPECT_EQ(rig->steps.size(), 3u);
  EXPECT_EQ(anim->clipLoops(), 3);
  EXPECT_TRUE(rig->attacks.empty());
}

TEST_F(AnimatorTest, SwitchingRestartsTheChosenClipAndTheLatestRaisedFlagWins) {
  only("Idle");
  world.runFrames(4, 0.1);
  anim->setBool("Attack", true);  // Idle stays raised too
  // Idle stands at 0.4 s and would call Step if it advanced once more, so the flag change has to
  // take effect before clip time moves.
  world.runFrames(1, 0.1);
  EXPECT_EQ(current(), "Attack");
  EXPECT_NEAR(anim->clipTime(), 0.1f, 1e-4f) << "started from 0 in the frame it was chosen";
  world.runFrames(3, 0.1);
  EXPECT_TRUE(rig->steps.empty()) << "Idle was left before its 0.5 s event";
  // Idle's flag is still up, so lowering Attack falls back to it, from 0 and not from the 0.4 s
  // where it was left.
  anim->setBool("Attack", false);
  world.runFrames(1, 0.1);
  EXPECT_EQ(current(), "Idle");
  EXPECT_NEAR(anim->clipTime(), 0.1f, 1e-4f);
}

TEST_F(AnimatorTest, ClipsRunOnGameTime) {
  only("Attack");
  world.time().timeScale = 0;
  world.runFrames(20, 0.1);
  EXPECT_TRUE(rig->attacks.empty());
  world.time().timeScale = 2;
  // At double speed three frames of 0.1 s make 0.6 s of game time and just reach the event.
  world.runFrames(3, 0.1);
  EXPECT_EQ(rig->attacks.size(), 1u);
}

TEST_F(AnimatorTest, AnEventThatDisablesTheAnimatorEndsTheClipSafely) {
  rig->disableAnimatorOnAttack = true;
  only("Attack");
  world.runFrames(10, 0.1);
  EXPECT_EQ(rig->attacks.size(), 1u);
  EXPECT_EQ(current(), "-");
  // The Attack flag was never lowered, so enabling is enough to choose the clip again, and six
  // frames take it from 0 to its event.
  anim->setEnabled(true);
  world.runFrames(6, 0.1);
  EXPECT_EQ(rig->attacks.size(), 2u) << "enabling again restarts the clip";
}

TEST_F(AnimatorTest, EveryComponentWithTheMethodIsCalled) {
  auto* second = anim->gameObject().addComponent<Rig>();
  only("Attack");
  world.runFrames(6, 0.1);
  EXPECT_EQ(rig->attacks.size(), 1u);
  EXPECT_EQ(second->attacks.size(), 1u);
}

// Events at the clip's edges, on clips built in code.
TEST(AnimatorClipEdges, EventsAtTheStartAndEndFireOncePerPlayOrLoop) {
  struct Case {
    const char* name;
    bool loop;
    float eventTime;
    int frames;  // of 0.1 s
    std::size_t calls;
  };
  // Each clip lasts 1 s. 25 frames of a loop cover 2.5 s, so an event at 0.3 s is due at 0.3, 1.3
  // and 2.3 s. Nine frames reach only 0.9 s, before an end event is due.
  const Case cases[] = {
      {"start, once", false, 0.0f, 30, 1},
      {"end, not before it", false, 1.0f, 9, 0},
      {"end, once", false, 1.0f, 30, 1},
      {"loop start", true, 0.0f, 25, 3},  // 0, 1, 2 s
      {"loop end", true, 1.0f, 25, 2},    // 1, 2 s
      {"loop middle", true, 0.3f, 25, 3},
  };
  eng::TypeRegistry::instance().add<Rig>("AnimRig");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World world;
    auto* g = world.createObject("G");
    auto* rig = g->addComponent<Rig>();
    auto* anim = g->addComponent<Animator>();
    anim->addClip({"Swing", "", 1.0f, c.loop, {{c.eventTime, "Step"}}});
    EXPECT_EQ(anim->parameterCount(), 1) << "the clip's parameter is added";
    anim->setBool("Swing", true);
    world.runFrames(c.frames, 0.1);
    EXPECT_EQ(rig->steps.size(), c.calls);
  }
}

TEST(AnimatorClipEdges, EventWithoutReceiverWarnsWhenTheClipStarts) {
  eng::World world;
  auto* anim = world.createObject("G")->addComponent<Animator>();
  // This clip has a parameter name of its own: the flag to raise is "Waving", while the warning
  // names the clip, "Wave".
  anim->addClip({"Wave", "Waving", 0.5f, true, {{0.1f, "Nobody"}}});
  anim->setBool("Waving", true);
  eng::LogCapture log;
  // Twenty frames are four loops of the 0.5 s clip, so a count of 1 shows that the warning does
  // not return with each loop.
  world.runFrames(20, 0.1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "Animator on 'G': clip 'Wave' event 'Nobody' has no receiver"), 1);
}

TEST(AnimatorSceneData, BadClipsFailTheLoadWithTheirPlace) {
  eng::TypeRegistry::instance().add<Rig>("AnimRig");
  struct Case {
    const char* clip;
    const char* error;
  };
  // The first case misspells a method of the Rig. In scene data that fails the load, whereas a
  // clip added from code only warns when it starts.
  const Case cases[] = {
      {R"({"name": "A", "length": 1, "events": [{"time": 0.5, "method": "Attack_Fnc"}]})",
       "clip \"A\" event 0: no component on the object has a scene-callable method \"Attack_Fnc\""},
      {R"({"name": "A", "length": 1, "events": [{"time": 1.5, "method": "Step"}]})", "is outside the clip's 0..1"},
      {R"({"name": "A", "length": 0})", "clip \"A\": needs a \"length\" in seconds, more than 0"},
      {R"({"length": 1})", "a clip needs a non-empty \"name\" string"},
      {R"({"name": "A", "length": 1, "speed": 2})", "unknown clip key \"speed\""},
      {R"({"name": "A", "length": 1, "events": [{"time": 0.5}]})", "needs a non-empty \"method\" string"},
  };
  for (const auto& c : cases) {
    eng::World world;
    std::string scene = R"({"objects": [{"name": "P", "components": [{"type": "AnimRig"},
        {"type": "Animator", "fields": {"clips": [)" + std::string(c.clip) + "]}}]}]}";
    auto r = world.scenes().loadFromText(scene, "p.json");
    ASSERT_FALSE(r) << c.clip;
    EXPECT_NE(r.error().find("p.json: object 'P': Animator.clips[0]: "), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
  }
}

TEST(AnimatorSceneData, ClipsRoundTripThroughTheDump) {
  eng::TypeRegistry::instance().add<Rig>("AnimRig");
  eng::World world;
  ASSERT_TRUE(world.scenes().loadFromText(kParent, "parent.json"));
  // The scene text gives no "parameter", so the dump has to show the loaded clip with its defaults
  // filled in, not the source JSON.
  auto dump = eng::dumpFields(*world.find("Parent")->getComponent<Animator>());
  EXPECT_EQ(dump["clips"][1]["parameter"], "Attack") << "defaults to the clip's name";
  EXPECT_EQ(dump["clips"][1]["events"][0]["method"], "Attack_Func");
  EXPECT_EQ(dump["clips"][0]["loop"], true);
}

}  // namespace
