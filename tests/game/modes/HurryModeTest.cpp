// The Hurry mode in a small house: its clock runs only in Hurry, stops while the game is paused,
// sounds the sting at the warning and loses through the lose panel on the step the time runs
// out; the father walks and the dog counts at the section's numbers. Then the house's ends:
// the best time kept per mode, and the mode on the escape, loss and catch events.
#include "game/modes/HurryMode.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ads/AdsRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Dog.h"
#include "game/adversaries/Parent.h"
#include "game/audio/AudioManager.h"
#include "game/core/Data.h"
#include "game/hub/UI_Manager.h"
#include "game/tasks/TaskManager.h"
#include "support/CaseName.h"
#include "support/RuleRoom.h"

namespace {

using Tamsel::Data;
using Tamsel::GameMode;
using Tamsel::HurryMode;

// A two-second house with a 1 s warning and revives of 1.5 s (how many: REVIVES); the HUD has
// its general canvas and lose panel, and the audio manager plays the sting on its effects source.
const char* kHurryScene = R"(
  {"name": "Modes", "children": [{"name": "Hurry", "components": [{"type": "HurryMode", "fields": {
     "timeLimit": 2, "warningAt": 1, "fatherWalkingSpeed": 3.5, "dogCatchSeconds": 4,
     "reviveSeconds": 1.5, "revives": REVIVES,
     "clockPanel": "Clock", "clockText": "Clock/Time:Text", "warningSting": "alertSting",
     "loseTitle": "Lose/Title:Text"}}]}]},
  {"name": "Clock", "active": false, "children": [{"name": "Time", "components": [{"type": "Text"}]}]},
  {"name": "General"},
  {"name": "Lose", "active": false, "children": [
     {"name": "Title", "components": [{"type": "Text", "fields": {"text": "Caught!"}}]},
     {"name": "Revive", "components": [{"type": "Button"}]}]},
  {"name": "Audio", "components": [{"type": "AudioManager", "fields": {"sfx": "Audio/Sfx:AudioSource"}}],
   "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "Tasks", "components": [{"type": "TaskManager", "fields": {"tasks": ["T0"]}}]},
  {"name": "T0", "components": [{"type": "Task", "fields": {"taskNumber": 0}}]},
  {"name": "DogZone", "components": [
     {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true, "isStatic": true}},
     {"type": "Dog"}]},
  {"name": "Father", "components": [{"type": "Parent", "fields": {"parentType": "Father"}}]},
  {"name": "Mother", "components": [{"type": "Parent", "fields": {"parentType": "Mother"}}]})";

class HurryHouse : public test::RuleRoom {
 protected:
  void TearDown() override { test::resetAdStatics(); }
  static std::string scene(int revives = 1) {
    std::string s = kHurryScene;
    s.replace(s.find("REVIVES"), 7, std::to_string(revives));
    return s + "," + test::RuleRoom::hubJson(R"("hurryMode": "Modes/Hurry:HurryMode")");
  }
  void open(GameMode mode, int revives = 1) {
    Data::SetData_Int(Data::Mode, Tamsel::GameModeNumber(mode));
    Data::SetData_Int(Data::FileSound, 1);
    load(scene(revives));
    hurry = comp<HurryMode>("Modes/Hurry");
    ASSERT_TRUE(hurry && gm());
    // The shared hub's HUD, given what the loss shows and hides.
    gm()->UI->generalCnvs = eng::Ref<eng::GameObject>(obj("General"));
    gm()->UI->losePanel = eng::Ref<eng::GameObject>(obj("Lose"));
    gm()->UI->revive_Btn = eng::Ref<eng::ui::Button>(comp<eng::ui::Button>("Lose/Revive"));
  }
  // The player's tap on the lose panel's Revive, when the panel offers it.
  bool pressRevive() {
    if (!obj("Lose/Revive")->activeInHierarchy()) return false;
    gm()->UI->ReviveFunc();
    return true;
  }
  // Game seconds, one physics step a frame (none while the time scale is 0).
  void steps(int n) { step(n); }
  std::string clock() { return comp<eng::ui::Text>("Clock/Time")->text; }
  // The effects source sounds: the small house plays nothing else on it.
  bool stingPlayed() { return comp<eng::AudioSource>("Audio/Sfx")->isPlaying(); }
  float timeScale() { return world.time().timeScale; }

  HurryMode* hurry = nullptr;
};

// The house's load ran one frame, so one physics step is already off the clock: 100 steps
// of 0.02 s make the 2 s limit, the first at load.
TEST_F(HurryHouse, TheClockLosesOnTheStepTheTimeRunsOutAndNotBefore) {
  open(GameMode::Hurry);
  EXPECT_TRUE(obj("Clock")->activeSelf());
  steps(98);  // 1.98 s
  EXPECT_FALSE(gm()->isGameOver);
  EXPECT_EQ(clock(), "0:01");
  EXPECT_TRUE(obj("General")->activeSelf());
  steps(1);  // 2.00 s
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_EQ(clock(), "0:00");
  EXPECT_FALSE(obj("General")->activeSelf()) << "the HUD goes at once";
  EXPECT_EQ(timeScale(), 0) << "the house stands still behind the panel";
  EXPECT_FALSE(obj("Lose")->activeSelf());
  world.runFor(2.1);  // real seconds
  EXPECT_TRUE(obj("Lose")->activeSelf()) << "the lose panel 2 s later, as the rules show it";
  EXPECT_EQ(comp<eng::ui::Text>("Lose/Title")->text, "Time's up!");
  EXPECT_FLOAT_EQ(hurry->secondsLeft(), 0);
}

TEST_F(HurryHouse, APauseStopsTheClockAndResumeRunsItOn) {
  open(GameMode::Hurry);
  steps(49);  // 1.0 s
  const float left = hurry->secondsLeft();
  EXPECT_NEAR(left, 1.0f, 1e-4f);
  gm()->UI->PauseFunc();
  world.runFor(30);  // real seconds, paused
  EXPECT_FLOAT_EQ(hurry->secondsLeft(), left);
  EXPECT_FALSE(gm()->isGameOver);
  gm()->UI->ResumeFunc();
  steps(49);
  EXPECT_FALSE(gm()->isGameOver);
  steps(1);
  EXPECT_TRUE(gm()->isGameOver) << "the paused time did not count";
}

TEST_F(HurryHouse, TheStingSoundsAtTheWarning) {
  open(GameMode::Hurry);
  steps(48);  // 0.98 s: 1.02 s left
  EXPECT_FALSE(stingPlayed());
  steps(1);  // 1.00 s left
  EXPECT_TRUE(stingPlayed());
}

TEST_F(HurryHouse, AnEscapeStopsTheClock) {
  open(GameMode::Hurry);
  Tamsel::TaskManager::instance->Update_Task();
  steps(200);
  EXPECT_TRUE(gm()->isGameOver);
  EXPECT_FALSE(obj("Lose")->activeSelf());
  world.runFor(3);
  EXPECT_FALSE(obj("Lose")->activeSelf()) << "an escaped house is not lost";
  EXPECT_EQ(timeScale(), 1);
}

// Revive after time's up: play goes on with the HUD and reviveSeconds on the clock, which
// runs out again; with no revive left the panel offers none, and a revive asked for anyway
// leaves the house lost behind its panel rather than playing on at 0.
TEST_F(HurryHouse, ReviveAfterTimesUpPutsTheHudAndSecondsBack) {
  open(GameMode::Hurry);
  steps(99);
  world.runFor(2.1);
  ASSERT_TRUE(obj("Lose")->activeSelf());
  ASSERT_TRUE(pressRevive());
  EXPECT_FALSE(obj("Lose")->activeSelf());
  EXPECT_TRUE(obj("General")->activeSelf()) << "the HUD, with the clock, is back";
  EXPECT_TRUE(obj("Clock")->activeInHierarchy());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(gm()->isGameOver);
  EXPECT_TRUE(hurry->running());
  EXPECT_EQ(clock(), "0:02");
  EXPECT_EQ(hurry->revivesLeft(), 0);
  steps(74);  // 1.48 s of the 1.5
  EXPECT_FALSE(gm()->isGameOver);
  EXPECT_EQ(clock(), "0:01");
  steps(1);
  EXPECT_TRUE(gm()->isGameOver) << "the revived clock runs out too";
  EXPECT_FALSE(obj("General")->activeSelf());
  world.runFor(2.1);
  ASSERT_TRUE(obj("Lose")->activeSelf());
  EXPECT_FALSE(pressRevive()) << "no revive left: restart and home only";
  gm()->UI->ReviveFunc();  // asked for anyway (a scene binding, the driver)
  EXPECT_TRUE(obj("Lose")->activeSelf());
  EXPECT_FALSE(obj("General")->activeSelf());
  EXPECT_EQ(timeScale(), 0);
  EXPECT_TRUE(gm()->isGameOver);
}

class HurryRevives : public HurryHouse, public ::testing::WithParamInterface<int> {};

// The section's count of revives is what the panel offers, 0 included; each time-out is a
// loss for analytics and each revive is sent too.
TEST_P(HurryRevives, TheHouseHasAsManyRevivesAsItsSectionSays) {
  const int revives = GetParam();
  auto rig = std::make_unique<test::AdsRig>(world);
  rig->create();
  step(30);
  open(GameMode::Hurry, revives);
  int revived = 0;
  for (int guard = 0; guard < 5; ++guard) {
    seconds(3);  // past any clock's end
    ASSERT_TRUE(gm()->isGameOver);
    world.runFor(2.1);
    if (!pressRevive()) break;
    ++revived;
  }
  EXPECT_EQ(revived, revives);
  int lost = 0, back = 0;
  for (const auto& e : rig->suite().events()) {
    if (e.name != "Level_Lost" && e.name != "Level_Revived") continue;
    EXPECT_EQ(std::get<double>(e.parameters.at(0).value), 2) << e.name;
    ++(e.name == "Level_Lost" ? lost : back);
  }
  EXPECT_EQ(lost, revives + 1);
  EXPECT_EQ(back, revives);
}

INSTANTIATE_TEST_SUITE_P(Modes, HurryRevives, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return "Revives" + std::to_string(i.param); });

struct ModeCase {
  std::string what;
  GameMode mode;
  bool clock;
  float fatherSpeed, motherSpeed, dogSeconds;
};

class HurryNumbers : public HurryHouse, public ::testing::WithParamInterface<ModeCase> {};

// Only Hurry shows and runs the clock and changes the father and the dog; the mother keeps
// her pace in every mode.
TEST_P(HurryNumbers, OnlyHurryRunsTheClockAndChangesTheFatherAndTheDog) {
  const ModeCase& c = GetParam();
  open(c.mode);
  seconds(1);  // the adversaries' wait for the hub
  EXPECT_EQ(obj("Clock")->activeSelf(), c.clock);
  EXPECT_EQ(hurry->running(), c.clock);
  EXPECT_FLOAT_EQ(comp<Tamsel::Parent>("Father")->walkingSpeed, c.fatherSpeed);
  EXPECT_FLOAT_EQ(comp<Tamsel::Parent>("Mother")->walkingSpeed, c.motherSpeed);
  EXPECT_FLOAT_EQ(comp<Tamsel::Dog>("DogZone")->countdown(), c.dogSeconds);
  seconds(3);
  EXPECT_EQ(gm()->isGameOver, c.clock) << "past the limit";
}

INSTANTIATE_TEST_SUITE_P(Modes, HurryNumbers,
                         ::testing::Values(ModeCase{"free", GameMode::Free, false, 1.5f, 1.5f, 10},
                                           ModeCase{"night", GameMode::Night, false, 1.5f, 1.5f, 10},
                                           ModeCase{"hurry", GameMode::Hurry, true, 3.5f, 1.5f, 4}),
                         test::NameFromWhat());

TEST_F(HurryHouse, AStoredNumberThatIsNoModePlaysTheFreeMode) {
  Data::SetData_Int(Data::Mode, 7);
  load(scene());
  EXPECT_EQ(gm()->mode, GameMode::Free);
  EXPECT_EQ(gm()->hurry(), nullptr);
}

// The escape keeps the house's game time when it beats the mode's stored best (none: any).
TEST_F(HurryHouse, AnEscapeKeepsTheBestTimeOnlyWhenBetter) {
  struct Case {
    const char* what;
    float stored;  // 0: never escaped
    float want;
  };
  for (const Case& c : {Case{"first escape", 0, 1.0f}, Case{"faster", 5, 1.0f}, Case{"slower", 0.5f, 0.5f}}) {
    SCOPED_TRACE(c.what);
    Data::SetData_Float(Data::BestTime(0), 0);
    Data::SetData_Float(Data::BestTime(1), 3);
    Data::SetData_Float(Data::BestTime(2), c.stored);
    open(GameMode::Hurry);
    steps(49);  // 1.0 s with the load's frame
    Tamsel::TaskManager::instance->Update_Task();
    EXPECT_NEAR(Data::GetData_Float(Data::BestTime(2)), c.want, 0.021f);
    EXPECT_EQ(Data::GetData_Float(Data::BestTime(0)), 0) << "another mode's time is not touched";
    EXPECT_EQ(Data::GetData_Float(Data::BestTime(1)), 3);
  }
}

// The events of the house's ends and of a catch name the mode; each end is sent once.
TEST_F(HurryHouse, TheEscapeTheLossAndTheCatchCarryTheMode) {
  auto rig = std::make_unique<test::AdsRig>(world);
  rig->create();
  step(30);
  open(GameMode::Hurry);
  gm()->Punishment();
  Tamsel::TaskManager::instance->Update_Task();
  gm()->GameLost();  // after the escape: ignored
  std::vector<std::string> got;
  for (const auto& e : rig->suite().events()) {
    if (e.name != "Child_Caught" && e.name != "Level_Escaped" && e.name != "Level_Lost") continue;
    ASSERT_FALSE(e.parameters.empty()) << e.name;
    EXPECT_EQ(e.parameters[0].name, "mode");
    EXPECT_EQ(std::get<double>(e.parameters[0].value), 2) << e.name;
    got.push_back(e.name);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"Child_Caught", "Level_Escaped"}));
}

TEST_F(HurryHouse, TheLossEventNamesTheMode) {
  auto rig = std::make_unique<test::AdsRig>(world);
  rig->create();
  step(30);
  open(GameMode::Hurry);
  steps(99);
  ASSERT_TRUE(gm()->isGameOver);
  int lost = 0;
  for (const auto& e : rig->suite().events())
    if (e.name == "Level_Lost") {
      ++lost;
      EXPECT_EQ(std::get<double>(e.parameters.at(0).value), 2);
    }
  EXPECT_EQ(lost, 1);
}

}  // namespace
