// The caption line on a small scene: off by default, the stored setting, cues from several
// sources, and the dog's barking reaching it through the dog's own zone.
#include "game/captions/Captions.h"

#include <gtest/gtest.h>

#include "game/adversaries/Dog.h"
#include "support/RuleScene.h"

namespace {

using Tamsel::Captions;

constexpr const char* kScene = R"([
  {"name": "Captions", "components": [{"type": "Captions", "fields": {
    "captionPanel": "Captions/Panel", "captionLine": "Captions/Panel/Line:Text"}}],
    "children": [{"name": "Panel", "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]},
  {"name": "DogZone", "position": [10, 1, 10], "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isStatic": true, "isTrigger": true}},
    {"type": "Dog"}]},
  {"name": "Father"}, {"name": "Mother"}
])";

class CaptionLine : public test::RuleScene {
 protected:
  // Runs before each test, so every test gets its own panel, dog and parents. Father and Mother
  // carry no components: a cue needs only the object that raises it, and which of the two that is
  // decides which cue is meant.
  void SetUp() override { build(kScene); }
  // After a frame's updates (and a destruction at its end).
  std::string shown() {
    step(2);
    // A hidden panel reads as an empty string, so an expected "" does not tell a hidden panel from
    // an empty line; the first test therefore checks the panel itself as well.
    return active("Captions/Panel") ? comp<eng::ui::Text>("Captions/Panel/Line")->text : "";
  }
  eng::Object* father() { return obj("Father"); }
  eng::Object* mother() { return obj("Mother"); }
};

TEST_F(CaptionLine, OffByDefaultSoNothingShows) {
  EXPECT_FALSE(Captions::Enabled());
  Captions::Cue(father(), Captions::Footsteps, true);
  EXPECT_EQ(shown(), "");
  EXPECT_FALSE(active("Captions/Panel"));
}

TEST_F(CaptionLine, TheSettingIsStoredAndShowsTheCuesInTheOrderTheyStarted) {
  Captions::SetEnabled(true);
  EXPECT_EQ(Tamsel::Data::GetData_Int("Captions_"), 1);
  EXPECT_EQ(shown(), "") << "no cue, no line";
  Captions::Cue(father(), Captions::Footsteps, true);
  comp<Tamsel::Dog>("DogZone")->Enter_Trigger();
  EXPECT_EQ(shown(), "Footsteps, Dog barking");
  Captions::Cue(mother(), Captions::Footsteps, true);
  // The father's cue is already live, so repeating it must not move it behind the dog. Three cues
  // are now held (father, dog, mother) but two share a text, which appears once, at the earlier
  // one's place.
  Captions::Cue(father(), Captions::Footsteps, true);
  EXPECT_EQ(shown(), "Footsteps, Dog barking") << "each cue once";
  // One withdrawal ends the father's cue although it was raised twice: repeated raises are not
  // counted.
  Captions::Cue(father(), Captions::Footsteps, false);
  EXPECT_EQ(shown(), "Dog barking, Footsteps") << "the mother still chases; she started after the dog";
  comp<Tamsel::Dog>("DogZone")->Exit_Trigger();
  EXPECT_EQ(shown(), "Footsteps");
  // No cue is withdrawn here; the mother's goes with the object, and hers was the last one left.
  world.destroy(mother());
  EXPECT_EQ(shown(), "") << "a destroyed source drops its cue";
  Captions::SetEnabled(false);
  Captions::Cue(father(), Captions::Footsteps, true);
  EXPECT_EQ(shown(), "");
}

TEST_F(CaptionLine, ANewSceneReadsTheStoredSetting) {
  Captions::SetEnabled(true);
  // Builds the scene afresh without calling SetEnabled again, so the new caption object can know
  // the setting only from the store.
  build(kScene);
  Captions::Cue(father(), Captions::Footsteps, true);
  EXPECT_EQ(shown(), "Footsteps");
}

}  // namespace
