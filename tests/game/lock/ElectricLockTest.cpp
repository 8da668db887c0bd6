// The keypad lock on a small scene: the handle from task 16 on, the text comparison of the
// typed digits with the code, digits kept across closing, and the reveal-code ad offer.
#include "game/lock/ElectricLock.h"

#include <gtest/gtest.h>

#include "ads/AdsRig.h"
#include "ads/remote/QuarnRemoteConfig.h"
#include "engine/ui/Button.h"
#include "game/lock/HandleMain_ElectricLock.h"
#include "support/RuleScene.h"

namespace {

using Tamsel::ElectricLock;

// Works the keypad the way a player does, through the door handle and the on-screen buttons, and
// checks the typed text, sounds, messages, door and task number that follow. keypadScene()
// supplies the objects, Keypad loads them and adds the press and type helpers, and two further
// fixtures build on it: one runs a table of codes, the other adds a simulated ad stack. The handle
// has to open the panel before a key can be pressed, and it hands its newPass to the lock as it
// does so, so a test sets the code first.
std::string keypadScene() {
  std::string keys;
  // Each key entry ends with a comma because the Delete button follows it in the children list.
  // The references below close their array directly, so there the comma goes only between entries.
  for (int i = 0; i < 10; ++i)
    keys += R"({"name": "K)" + std::to_string(i) + R"(", "components": [{"type": "Image"}, {"type": "Button"}]},)";
  std::string keyRefs;
  for (int i = 0; i < 10; ++i) keyRefs += (i ? ", " : "") + std::string(R"("Keypad/Panel/K)") + std::to_string(i) + R"(:Button")";
  // Neither panel is marked inactive in this text, so finding the keypad closed at the start shows
  // that the running code hid it.
  return R"([
  {"name": "Keypad", "components": [{"type": "ElectricLock", "fields": {
    "LockPanel": "Keypad/Panel", "showPass_Ad": "Keypad/Panel/Reveal:Button", "passBar": "Keypad/Panel/Bar",
    "pass": "Keypad/Panel/Bar/Code:Text", "lockKeys": [)" + keyRefs + R"(],
    "removeLastDigit": "Keypad/Panel/Delete:Button", "doneBtn": "Keypad/Panel/Done:Button",
    "crossBtn": "Keypad/Panel/Cross:Button", "showTypedPass": "Keypad/Panel/Typed:Text"}}],
    "children": [{"name": "Panel", "children": [)" + keys + R"(
      {"name": "Delete", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Done", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Cross", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Reveal", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Typed", "components": [{"type": "Text"}]},
      {"name": "Bar", "children": [{"name": "Code", "components": [{"type": "Text"}]}]}]}]},
  {"name": "MainDoor", "components": [
    {"type": "BoxCollider", "fields": {"size": [1, 2, 0.1]}},
    {"type": "Door", "fields": {"roomName": 6, "isDoorLocked": true, "m_Collider": "MainDoor:BoxCollider"}}],
    "children": [{"name": "Handle", "components": [
      {"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.1]}},
      {"type": "Outline", "enabled": false},
      {"type": "HandleMain_ElectricLock", "fields": {"door": "MainDoor:Door", "m_Outline": "MainDoor/Handle:Outline",
        "newPass": 4021}}]}]},
  {"name": "Prompt", "components": [{"type": "RandomTask", "fields": {"randomTask_Panel": "Prompt/Panel",
    "randomTask_Title": "Prompt/Panel/Title:Text", "randomTask_Description": "Prompt/Panel/Description:Text",
    "rt_done_Btn": "Prompt/Panel/Done:Button", "rt_cross_Btn": "Prompt/Panel/Cross:Button",
    "adIcon": "Prompt/Panel/AdIcon:Image"}}],
    "children": [{"name": "Panel", "children": [
      {"name": "Title", "components": [{"type": "Text"}]},
      {"name": "Description", "components": [{"type": "Text"}]},
      {"name": "AdIcon", "components": [{"type": "Image"}]},
      {"name": "Done", "components": [{"type": "Image"}, {"type": "Button"}]},
      {"name": "Cross", "components": [{"type": "Image"}, {"type": "Button"}],
        "children": [{"name": "AdIcon", "components": [{"type": "Image"}]}]}]}]}
])";
}

class Keypad : public test::RuleScene {
 protected:
  void SetUp() override { build(keypadScene(), {{"electricLock", "Keypad:ElectricLock"}}); }
  ElectricLock* lock() { return comp<ElectricLock>("Keypad"); }
  HandleMain_ElectricLock* handle() { return comp<HandleMain_ElectricLock>("MainDoor/Handle"); }
  Door* door() { return comp<Door>("MainDoor"); }
  // Looks at the whole chain of parents, so a button under a closed panel counts as off screen.
  // The null test comes first and the fatal check returns before click(), so a wrong path fails
  // with its name instead of crashing.
  void press(const std::string& path) {
    auto* b = comp<eng::ui::Button>(path);
    ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << path << " is not on screen";
    b->click();
  }
  // Presses one key per character: '4' becomes Keypad/Panel/K4. An empty string presses nothing,
  // which the Empty case below uses.
  void type(const std::string& digits) {
    for (char d : digits) press(std::string("Keypad/Panel/K") + d);
  }
  // This is the label on screen; lock()->typed() is the lock's own copy. Tests compare both so
  // that the two cannot drift apart.
  std::string typedShown() { return comp<eng::ui::Text>("Keypad/Panel/Typed")->text; }
  bool panelOpen() { return active("Keypad/Panel"); }
};

TEST_F(Keypad, ClosedAtStartAndTheHandleWorksFromTaskSixteenOn) {
  EXPECT_FALSE(panelOpen());
  auto* outline = comp<eng::Outline>("MainDoor/Handle");
  // Task 15 has to come first: the scene is not reset between turns, so a button or outline
  // switched on at 16 could still be showing.
  for (int task : {15, 16, 17}) {
    atTask(task);
    handle()->Interact(true);
    EXPECT_EQ(actionShown(), task >= 16) << "task " << task;
    EXPECT_EQ(outline->enabled(), task >= 16) << "task " << task;
  }
  handle()->PerformTask();
  EXPECT_TRUE(panelOpen());
  EXPECT_EQ(lock()->password, 4021);
  EXPECT_EQ(comp<eng::ui::Text>("Keypad/Panel/Bar/Code")->text, "4021");
  // The code's text is already filled in at this point; only the hidden bar keeps it from the
  // player.
  EXPECT_FALSE(active("Keypad/Panel/Bar"));
  EXPECT_TRUE(active("Keypad/Panel/Reveal"));
}

// The code is a number, as in newPass, while the typed digits are text, so that "0860" and "860"
// remain different inputs.
struct CodeCase {
  const char* name;
  int code;
  const char* typed;
  bool right;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CodeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

// Keypad already derives from the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class KeypadCodes : public Keypad, public ::testing::WithParamInterface<CodeCase> {};

// The comparison is by text and not by value: code 860 becomes "860", so "860" opens the door and
// "0860" does not. "40213" must also appear in full, so typing does not stop at the length of the
// code.
TEST_P(KeypadCodes, TheTypedTextMustEqualTheCodesDecimalText) {
  const CodeCase& c = GetParam();
  atTask(16);
  // Must come before PerformTask(), which passes the code on to the lock.
  handle()->newPass = c.code;
  handle()->PerformTask();
  type(c.typed);
  EXPECT_EQ(typedShown(), c.typed);
  EXPECT_EQ(lock()->typed(), c.typed);
  press("Keypad/Panel/Done");
  // Done clears the digits after a wrong code as well as after the right one, so the next attempt
  // starts empty.
  EXPECT_EQ(lock()->typed(), "");
  EXPECT_EQ(typedShown(), "");
  // Read before message() lets a second pass, as a later sound would take the place of this one.
  EXPECT_EQ(lastClip(), c.right ? "upgrade" : "swipe");
  EXPECT_EQ(panelOpen(), !c.right);
  EXPECT_EQ(door()->isDoorLocked, !c.right);
  EXPECT_EQ(currentTask(), c.right ? 17 : 16);
  EXPECT_EQ(message(), c.right ? "Correct Password!" : "Wrong Password");
  EXPECT_EQ(messageColor(), c.right ? (eng::Color{0, 1, 0, 1}) : (eng::Color{1, 0, 0, 1}));
}

// The empty first argument leaves out the instantiation prefix. The last one makes each test's
// name from the case's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(, KeypadCodes,
                         ::testing::Values(CodeCase{"Right", 4021, "4021", true},
                                           CodeCase{"Wrong", 4021, "4012", false},
                                           CodeCase{"Extra", 4021, "40213", false},
                                           CodeCase{"Short", 4021, "402", false},
                                           CodeCase{"Empty", 4021, "", false},
                                           CodeCase{"LeadingZero", 860, "0860", false},
                                           CodeCase{"ThreeDigits", 860, "860", true},
                                           CodeCase{"Zero", 0, "0", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Keypad, ItsSoundsComeFromTheHandleThatOpenedIt) {
  // The handle is a child of the door with no offset of its own, so it moves along. The pan of -1
  // expected below is fully left.
  obj("MainDoor")->transform().setPosition({-3, 1.45f, 0});  // on the player's left
  atTask(16);
  handle()->PerformTask();
  type("4");
  // Fatal, because the following lines use the pointer.
  ASSERT_NE(lastVoice(), nullptr);
  EXPECT_EQ(lastVoice()->clip, "dropObj");
  EXPECT_NEAR(lastVoice()->pan, -1, 1e-3f);
  EXPECT_LT(lastVoice()->volume, 0.5f) << "3 m away";
}

TEST_F(Keypad, TheRightCodeOpensTheMainDoor) {
  atTask(16);
  handle()->PerformTask();
  type("4021");
  press("Keypad/Panel/Done");
  // Gives the door time to finish its swing before the final rotation is checked.
  seconds(0.9);
  // Measures the angle between the two rotations instead of comparing components, since a
  // quaternion and its negative stand for the same rotation.
  EXPECT_LT(eng::Quaternion::angle(door()->transform().localRotation(), eng::Quaternion::euler({0, -110, 0})), 0.01f);
}

TEST_F(Keypad, DeleteDropsTheLastDigitAndDoesNothingWhenEmpty) {
  atTask(16);
  handle()->PerformTask();
  press("Keypad/Panel/Delete");
  EXPECT_EQ(lock()->typed(), "");
  type("40");
  press("Keypad/Panel/Delete");
  EXPECT_EQ(lock()->typed(), "4");
  EXPECT_EQ(typedShown(), "4");
}

// The code is entered in two halves: "40" before closing and "21" after reopening make "4021". If
// closing or opening cleared the digits, Done would see only "21" and the task would stay at 16.
TEST_F(Keypad, TypedDigitsSurviveClosingAndReopening) {
  atTask(16);
  handle()->PerformTask();
  type("40");
  press("Keypad/Panel/Cross");
  EXPECT_FALSE(panelOpen());
  handle()->PerformTask();
  EXPECT_EQ(lock()->typed(), "40");
  type("21");
  press("Keypad/Panel/Done");
  EXPECT_EQ(currentTask(), 17);
}

// The reveal offer against the simulated ad stack.
class RevealCode : public Keypad {
 protected:
  void SetUp() override {
    Keypad::SetUp();
    rig.create();
    // Time for the simulated stack to get a rewarded ad ready. The check after it stops the test
    // here if there is none, before a missing ad can look like a fault of the keypad.
    seconds(10.0);
    ASSERT_TRUE(rig.controller()->IsRewardedAdAvailable());
    atTask(16);
    handle()->PerformTask();
  }
  // Searches the whole log, so a request from an earlier step counts too; clear the log first when
  // only new ones matter.
  bool requested(const std::string& kind, const std::string& placement) {
    for (const auto& r : AdsFunctions::requests())
      if (r.kind == kind && r.placement == placement) return true;
    return false;
  }
  // Built from the base class's world, which exists before this member and outlives it.
  test::AdsRig rig{world};
};

TEST_F(RevealCode, AWatchedAdShowsTheCodeUntilTheKeypadIsOpenedAgain) {
  press("Keypad/Panel/Reveal");
  EXPECT_TRUE(active("Prompt/Panel"));
  EXPECT_EQ(comp<eng::ui::Text>("Prompt/Panel/Title")->text, "Show Password");
  EXPECT_TRUE(requested("mrec", "Show_password_mrec"));
  seconds(1.1);
  EXPECT_EQ(comp<eng::ui::Text>("Prompt/Panel/Description")->text, "Watch video <color=red>Ad</color> to see Password...");
  press("Prompt/Panel/Done");
  EXPECT_TRUE(requested("rewarded", "Get_Password_Rwd"));
  EXPECT_FALSE(active("Keypad/Panel/Bar")) << "nothing before the reward";
  // Long enough for the ad to play through and the reward to arrive; the check above shows that
  // pressing Done alone does not reveal the code.
  seconds(16);
  EXPECT_TRUE(active("Keypad/Panel/Bar"));
  EXPECT_FALSE(active("Keypad/Panel/Reveal"));
  // The reveal lasts for one opening: closing and using the handle again hides the bar and brings
  // the offer back.
  press("Keypad/Panel/Cross");
  handle()->PerformTask();
  EXPECT_FALSE(active("Keypad/Panel/Bar"));
  EXPECT_TRUE(active("Keypad/Panel/Reveal"));
}

TEST_F(RevealCode, DecliningShowsTheInterstitialAndItsBadgeOnlyWithTheRemoteFlag) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "flag on" : "flag off");
    QuarnRemoteConfig::Inter_Show_Password_cls = flag;
    // Without this, the hide_mrec request of the first turn would satisfy the check in the second.
    AdsFunctions::clearRequests();
    // The second turn can press this again because declining leaves the keypad open with its
    // Reveal button in place.
    press("Keypad/Panel/Reveal");
    seconds(1.1);
    EXPECT_EQ(active("Prompt/Panel/Cross/AdIcon"), flag);
    press("Prompt/Panel/Cross");
    EXPECT_FALSE(active("Prompt/Panel"));
    EXPECT_TRUE(requested("hide_mrec", ""));
    EXPECT_EQ(requested("interstitial", "Inter_Show_Password_cls"), flag);
    EXPECT_FALSE(requested("rewarded", "Get_Password_Rwd"));
    EXPECT_FALSE(active("Keypad/Panel/Bar"));
    seconds(4.0);
  }
}

}  // namespace
