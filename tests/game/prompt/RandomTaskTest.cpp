/*
 * Drives a prompt that types out its description and runs a callback for the button clicked. Each
 * test loads the same scene text, takes the prompt from its static instance, opens it in one of
 * four call forms and lets simulated time pass before it checks or clicks. Form A offers Done
 * without the cross, B a labelled custom button, C both Done and the cross, and D a Done2x button.
 * The forms share one panel, so each opening has to undo what the one before it left visible.
 */
#include <gtest/gtest.h>

#include "game/prompt/RandomTask.h"
#include "support/GameplayFixture.h"

namespace {

// The prompt alone: its panel with the title, the description, the ad icon and the four
// buttons (the cross and the custom button with their own ad icons), and the sound source.
constexpr const char* kPrompt = R"({"objects": [
  {"name": "Audio", "children": [{"name": "Sfx", "components": [{"type": "AudioSource"}]}]},
  {"name": "HUD", "children": [{"name": "RandomTask", "components": [{"type": "RandomTask", "fields": {
     "randomTask_Panel": "HUD/RandomTask/Panel", "randomTask_Title": "HUD/RandomTask/Panel/Title:Text",
     "randomTask_Description": "HUD/RandomTask/Panel/Description:Text", "rt_done_Btn": "HUD/RandomTask/Panel/Done:Button",
     "rt_cross_Btn": "HUD/RandomTask/Panel/Cross:Button", "rt_done_Btn_2x": "HUD/RandomTask/Panel/Done2x:Button",
     "rt_custom_Btn": "HUD/RandomTask/Panel/Custom:Button", "rt_custom_Title": "HUD/RandomTask/Panel/Custom/Label:Text",
     "rt_CustomAd": "HUD/RandomTask/Panel/Custom/AdIcon:Image", "adIcon": "HUD/RandomTask/Panel/AdIcon:Image",
     "source": "Audio/Sfx:AudioSource", "doneSound": "button2", "crossSound": "button1"}}],
   "children": [{"name": "Panel", "children": [
     {"name": "Title", "components": [{"type": "Text"}]},
     {"name": "Description", "components": [{"type": "Text"}]},
     {"name": "AdIcon", "components": [{"type": "Image"}]},
     {"name": "Done", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Done2x", "components": [{"type": "Image"}, {"type": "Button"}]},
     {"name": "Cross", "components": [{"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "AdIcon", "active": false, "components": [{"type": "Image"}]}]},
     {"name": "Custom", "components": [{"type": "Image"}, {"type": "Button"}], "children": [
       {"name": "Label", "components": [{"type": "Text"}]}, {"name": "AdIcon", "components": [{"type": "Image"}]}]}]}]}]}
]})";

class Prompt : public test::Gameplay {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests use rt without
  // checking it for null.
  void SetUp() override {
    loadText(kPrompt);
    rt = Tamsel::RandomTask::instance.get();
    ASSERT_NE(rt, nullptr);
  }
  // An empty name gives the panel's own path with a slash at the end, which the tests use to ask
  // whether the whole panel is open.
  bool shown(const char* button) { return active((std::string("HUD/RandomTask/Panel/") + button).c_str()); }
  Tamsel::RandomTask* rt = nullptr;
};

TEST_F(Prompt, FormCShowsItsButtonsOnlyOnceTheTextIsTyped) {
  rt->Start_RandomTask("Hint!", "Twenty letters here.", [] {}, [] {}, true);
  EXPECT_TRUE(shown(""));
  EXPECT_TRUE(active("HUD/RandomTask/Panel/AdIcon"));
  // The two waits bracket the end of the typing: at 0.9 s the buttons are still hidden, and at 0.9
  // + 0.2 = 1.1 s they are shown.
  seconds(0.9);
  EXPECT_FALSE(shown("Done"));
  EXPECT_FALSE(shown("Cross"));
  EXPECT_FALSE(shown("Done2x"));
  seconds(0.2);
  EXPECT_TRUE(shown("Done"));
  EXPECT_TRUE(shown("Cross"));
  EXPECT_FALSE(shown("Custom"));
  EXPECT_EQ(text("HUD/RandomTask/Panel/Title"), "Hint!");
  EXPECT_EQ(text("HUD/RandomTask/Panel/Description"), "Twenty letters here.");
}

// The accept callback records whether the panel is open when it runs. The expected list holds the
// single entry "closed", which proves that the panel shut first, that the callback ran once and
// that the cross's callback did not run.
TEST_F(Prompt, AcceptClosesBeforeTheActionAndHidesTheAdIconAfterIt) {
  std::vector<std::string> order;
  eng::GameObject* icon = obj("HUD/RandomTask/Panel/Cross/AdIcon");
  rt->Start_RandomTask("Offer", "Watch an <color=red>Ad</color>?",
                       [&] {
                         order.push_back(active("HUD/RandomTask/Panel") ? "open" : "closed");
                         icon->setActive(true);  // an action that shows the icon again
                       },
                       [&] { order.push_back("close"); }, true);
  seconds(1.1);
  EXPECT_EQ(text("HUD/RandomTask/Panel/Description"), "Watch an <color=red>Ad</color>?");
  comp<eng::ui::Button>("HUD/RandomTask/Panel/Done")->click();
  EXPECT_EQ(order, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(icon->activeSelf()) << "hidden again when the handler ends";
  EXPECT_FALSE(shown("Done"));
}

// Checks after every step, because a half-typed tag could be visible for a few steps only. It
// reads displayText, since the plain text field keeps its tags.
TEST_F(Prompt, TypingNeverShowsATag) {
  rt->Start_RandomTask("Offer", "Watch an <color=red>Ad</color> now", [] {}, [] {}, true);
  for (int i = 0; i < 60; ++i) {
    step(1);
    auto* d = comp<eng::ui::Text>("HUD/RandomTask/Panel/Description");
    auto shownText = d->displayText();
    EXPECT_EQ(shownText.find('<'), std::string::npos) << shownText;
  }
}

// Opens form A while form C is still unanswered, so the cross that C showed has to be taken away
// again. Form D then reopens the panel that the click on Done closed.
TEST_F(Prompt, FormAAfterFormCLeavesCloseHiddenAndFormDShowsTwoXAtOnce) {
  rt->Start_RandomTask("C", "x", [] {}, [] {}, false);
  seconds(1.1);
  EXPECT_TRUE(shown("Cross"));
  int accepted = 0;
  rt->Start_RandomTask("A", "y", [&] { ++accepted; }, true);
  seconds(1.1);
  EXPECT_TRUE(shown("Done"));
  EXPECT_FALSE(shown("Cross"));
  comp<eng::ui::Button>("HUD/RandomTask/Panel/Done")->click();
  EXPECT_EQ(accepted, 1);

  int withAd = 0;
  // The third callback belongs to Done2x. No time passes before the checks and the click, so the
  // button has to work from the moment the prompt opens.
  rt->Start_RandomTask("D", "z", [] {}, [] {}, [&] { ++withAd; });
  EXPECT_TRUE(shown("Done2x")) << "usable before the typing ends";
  EXPECT_FALSE(active("HUD/RandomTask/Panel/AdIcon")) << "form D always hides adIcon";
  comp<eng::ui::Button>("HUD/RandomTask/Panel/Done2x")->click();
  EXPECT_EQ(withAd, 1);
  EXPECT_FALSE(shown(""));
}

// The scene gives the label no text, so "Later" can only come from the call.
TEST_F(Prompt, FormBLabelsTheCustomButton) {
  int custom = 0;
  rt->Start_RandomTask_CB("B", "w", [] {}, false, "Later", true, [&] { ++custom; });
  seconds(1.1);
  EXPECT_TRUE(shown("Custom"));
  EXPECT_EQ(text("HUD/RandomTask/Panel/Custom/Label"), "Later");
  EXPECT_TRUE(active("HUD/RandomTask/Panel/Custom/AdIcon"));
  comp<eng::ui::Button>("HUD/RandomTask/Panel/Custom")->click();
  EXPECT_EQ(custom, 1);
}

}  // namespace
