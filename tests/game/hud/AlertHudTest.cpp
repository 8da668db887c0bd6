// The HUD's warnings read the parents and the hub after each frame's steps: the eye follows a
// parent's sight and pursuit, the sting plays once as a pursuit starts, and a catch shows the
// screen coming back from black with the catcher's line. The parent here is held still (its
// own steps switched off) and its sight and state are set by hand, so only the HUD is tried.
#include "game/hud/AlertHud.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/adversaries/Parent.h"
#include "game/core/Data.h"
#include "support/RuleRoom.h"

namespace {

using Tamsel::AlertHud;
using Tamsel::Data;
using Tamsel::Parent;
using Tamsel::States;

// Checks what the warnings show by setting a parent's sight and state, or starting a punishment,
// and then stepping so that the HUD reads them. SetUp() loads the hub, one Parent and an AlertHud
// wired to its images, text and sound, then switches the parent off. Results are read from the
// HUD's own answers, from the widgets it drives and from the number of sounds started. Nothing
// shows before a step has run, so each change is followed by one.
class AlertHudRoom : public test::RuleRoom {
 protected:
  void SetUp() override {
    // Set for every test, because the eye test turns the sound off at its end.
    Data::SetData_Int(Data::FileSound, 1);
    load(hubJson(R"("cleaningPoint": "Point", "spritsParent": "Spots",
                     "spritsRenderer": ["Spots/A:SpriteRenderer", "Spots/B:SpriteRenderer"])") + R"(,
      {"name": "Point", "position": [5, 0.85, 5]},
      {"name": "Spots", "children": [{"name": "A", "components": [{"type": "SpriteRenderer"}]},
                                     {"name": "B", "components": [{"type": "SpriteRenderer"}]}]},
      {"name": "Dad", "components": [{"type": "Parent", "fields": {"parentType": 0}}]},
      {"name": "Alerts", "components": [
        {"type": "AlertHud", "fields": {"eye": "Alerts/Eye:Image", "catchFade": "Alerts/Fade:Image",
          "catchLine": "Alerts/Fade/Line:Text", "sting": "alertSting"}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}],
       "children": [{"name": "Eye", "components": [{"type": "Image"}]},
                    {"name": "Fade", "components": [{"type": "Image"}],
                     "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]})");
    dad = comp<Parent>("Dad");
    hud = comp<AlertHud>("Alerts");
    // A fatal failure in SetUp() keeps the test body from running, so the tests can use both
    // pointers unchecked.
    ASSERT_TRUE(dad && hud);
    dad->setEnabled(false);
    step();
  }
  int voicesStarted() {
    // A running total, so callers compare it with an earlier reading. The cast to a reference
    // throws if the backend is of another type.
    return dynamic_cast<eng::NullAudioBackend&>(eng::AudioService::install(world).backend()).startCount();
  }
  bool shown(const char* path) { return obj(path)->activeSelf(); }
  float fadeAlpha() { return comp<eng::ui::Image>("Alerts/Fade")->color.a; }

  Parent* dad = nullptr;
  AlertHud* hud = nullptr;
};

// Pursuit outranks sight: Chasing and Attack give "chase" whether or not the child is seen, and
// sight decides between "open" and "hidden" only otherwise. The rows run in order on one scene,
// each starting from the state the last one left.
TEST_F(AlertHudRoom, TheEyeIsHiddenOpenOrRedAndTheStingPlaysOncePerPursuit) {
  struct Case {
    const char* what;
    bool sees;
    States state;
    const char* eye;
  };
  const Case cases[] = {
      {"unseen, sitting", false, States::Sitting, "hidden"},
      {"seen, not pursued (a punished child)", true, States::Sitting, "open"},
      {"seen and chased", true, States::Chasing, "chase"},
      {"alerted: chased unseen", false, States::Chasing, "chase"},
      {"attacking", true, States::Attack, "chase"},
      {"lost again", false, States::Petrolling, "hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dad->detectKid = c.sees;
    dad->currentState = c.state;
    step();
    EXPECT_EQ(hud->eyeState(), c.eye);
    EXPECT_EQ(shown("Alerts/Eye"), std::string(c.eye) != "hidden");
  }

  // Read after the table, whose rows have already started a pursuit. The last row left him
  // Petrolling, so the next Chasing begins a new one.
  const int before = voicesStarted();
  dad->currentState = States::Chasing;
  step();
  EXPECT_EQ(voicesStarted(), before + 1) << "the sting as he sets off";
  EXPECT_EQ(comp<eng::ui::Image>("Alerts/Eye")->color.r, 1.0f);
  EXPECT_LT(comp<eng::ui::Image>("Alerts/Eye")->color.g, 0.5f) << "red in a chase";
  dad->currentState = States::Attack;
  step(20);
  EXPECT_EQ(voicesStarted(), before + 1) << "once per pursuit, chasing into the attack included";
  // Ends the pursuit, so that the Chasing below is a fresh start that would sound if the setting
  // were on.
  dad->currentState = States::Petrolling;
  step();
  Data::SetData_Int(Data::FileSound, 0);
  dad->currentState = States::Chasing;
  step();
  EXPECT_EQ(voicesStarted(), before + 1) << "sound off: no sting";
}

// The catcher is named before Punishment(), and the HUD picks up both on the next step.
TEST_F(AlertHudRoom, ACatchComesBackFromBlackWithTheCatchersLineOnTheSameFrame) {
  AlertHud::Caught(AlertHud::Catcher::Mother);
  gm()->Punishment();
  EXPECT_TRUE(gm()->isCleaning) << "the rule's own frame: nothing waits for the HUD";
  step();
  EXPECT_EQ(hud->shownLine(), "Mum caught you!");
  EXPECT_EQ(comp<eng::ui::Text>("Alerts/Fade/Line")->text, "Mum caught you!");
  EXPECT_TRUE(shown("Alerts/Fade"));
  // One step of 0.02 s into a 1.5 s fade leaves about 0.99. After 0.75 s more it is near 0.49, and
  // 0.8 s later the fade has run its full length.
  EXPECT_GT(fadeAlpha(), 0.95f) << "black at the catch";
  seconds(0.75);
  EXPECT_NEAR(fadeAlpha(), 0.5f, 0.05f) << "half way through its 1.5 s";
  AlertHud::Caught(AlertHud::Catcher::Dog);  // during the punishment: starts none, names none
  seconds(0.8);
  EXPECT_EQ(fadeAlpha(), 0.0f) << "the scene is back";
  EXPECT_EQ(hud->shownLine(), "Mum caught you!") << "the line stays a little longer";
  seconds(1.0);
  EXPECT_FALSE(shown("Alerts/Fade"));
  EXPECT_EQ(hud->shownLine(), "");

  // With nothing left to clean, ReduceCleanable() ends the punishment, and the step lets the HUD
  // see that. Without this the next Punishment() would not count as a new catch.
  gm()->total_cleanable = 0;
  gm()->ReduceCleanable();
  step();
  gm()->Punishment();  // nobody said who: the father, the level's usual catcher
  step();
  // Also shows that neither Mother nor the Dog named during the first punishment carries over to
  // this catch.
  EXPECT_EQ(hud->shownLine(), "Dad caught you!");
}

}  // namespace
