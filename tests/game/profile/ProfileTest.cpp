// The name editor's length rule (UTF-16 units, as the store's readers count them) and its
// save, and the avatar grid: copies of the template, choices, ad-paid choices, a stored index
// past the pictures, no pictures. Each builds its own small menu.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/ads/AdsFunctions.h"
#include "game/profile/Avatar_Btn.h"
#include "game/profile/Avatar_Manager.h"
#include "game/profile/Profile_Manager.h"
#include "support/GameplayFixture.h"

namespace {

using Tamsel::Avatar_Manager;
using Tamsel::Profile_Manager;

// One row of the name table, shared by the test of the rule and the test of the editor. In each
// row valid is true exactly when empty and tooLong are both false, so a new row has to keep the
// three in step. The name becomes part of the test's id, where gtest wants letters, digits or
// underscores and no duplicates.
struct NameCase {
  const char* name;
  const char* text;
  bool valid, empty, tooLong;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// NameCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameLength : public ::testing::TestWithParam<NameCase> {};

// Calls the rule directly, without the editor. The limit is ten units: five emoji are 5 x 2 = 10
// and pass, while nine letters and one emoji are 9 + 2 = 11 and fail, although both are ten
// characters or fewer on screen.
TEST_P(NameLength, CountsUtf16Units) {
  const NameCase& c = GetParam();
  EXPECT_EQ(Profile_Manager::validName(c.text), c.valid);
}

// "\xF0\x9F\x98\x80" is U+1F600, two UTF-16 units; "\xC3\xA9" (e acute) and "\xE5\xAE\xB6" (a CJK
// character) are one each.
const NameCase kNames[] = {
    NameCase{"Empty", "", false, true, false}, NameCase{"Default", "Adam", true, false, false},
    NameCase{"TenLetters", "Abcdefghij", true, false, false},
    NameCase{"ElevenLetters", "Abcdefghijk", false, false, true},
    NameCase{"FiveEmojiAreTen", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true, false, false},
    NameCase{"NineAndAnEmojiAreEleven", "Abcdefghi\xF0\x9F\x98\x80", false, false, true},
    NameCase{"TenAccented", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true, false, false},
    NameCase{"TenCjk", "\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6\xE5\xAE\xB6", true, false, false},
    NameCase{"OnlySpaces", "   ", true, false, false}};
std::string caseName(const ::testing::TestParamInfo<NameCase>& p) { return p.param.name; }
INSTANTIATE_TEST_SUITE_P(Names, NameLength, ::testing::ValuesIn(kNames), caseName);

class Profile : public test::Gameplay {
 protected:
  // Loads a canvas with the name button and the closed editor, then runs one step before a test
  // looks at it. ALaterStartKeepsTheStoredName calls it a second time within one test, so it must
  // stay repeatable.
  void SetUp() override {
    auto r = world.scenes().loadFromText(R"({"objects": [
      {"name": "P", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
        {"type": "Profile_Manager", "fields": {"profile_Btn": "P/Name:Button", "nameDisplay": "P/Name:Text",
          "profilePanel": "P/Editor", "inputName": "P/Editor/Field:InputField", "done_Btn": "P/Editor/Done:Button",
          "emptyNameAlert": "P/Editor/Empty:Text", "exceedNameAlert": "P/Editor/Exceed:Text"}}],
       "children": [
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "Text"}]},
        {"name": "Editor", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "Field", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
          {"name": "Done", "components": [{"type": "RectTransform"}, {"type": "Button"}],
           "children": [{"name": "AdIcon", "components": [{"type": "RectTransform"}]}]},
          {"name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Exceed", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})",
                                         "ProfileTest.json");
    ASSERT_TRUE(r) << r.error();
    step(1);
  }
  eng::ui::Button* done() { return comp<eng::ui::Button>("P/Editor/Done"); }
  eng::ui::InputField* field() { return comp<eng::ui::InputField>("P/Editor/Field"); }
};

// The same cases typed into the editor.
class NameEditor : public Profile, public ::testing::WithParamInterface<NameCase> {};

// Each case starts from the stored name Adam. For ElevenLetters the Done button is disabled,
// Exceed shows, Empty does not, and the click leaves Adam in the preferences.
TEST_P(NameEditor, AlertsAndDoneFollowTheName) {
  const NameCase& c = GetParam();
  comp<eng::ui::Button>("P/Name")->click();
  // No step runs between this call and the checks, so the alerts and the button have to be up to
  // date as soon as the text is set.
  field()->setText(c.text);
  EXPECT_EQ(done()->interactable, c.valid);
  EXPECT_EQ(active("P/Editor/Empty"), c.empty);
  EXPECT_EQ(active("P/Editor/Exceed"), c.tooLong);
  // Clicked for the invalid names too, to prove that a disabled Done saves nothing.
  done()->click();
  EXPECT_EQ(eng::Prefs::GetString("PlayerName"), c.valid ? c.text : "Adam") << "an invalid name is never stored";
}

INSTANTIATE_TEST_SUITE_P(Names, NameEditor, ::testing::ValuesIn(kNames), caseName);

// A save works at two speeds. The closed editor and the stored name are checked right after the
// click, but the label only 1.1 s later, which is 0.1 s past the end of its typing.
TEST_F(Profile, ANewInstallationIsAdamAndASaveTypesTheNewName) {
  EXPECT_EQ(eng::Prefs::GetString("PlayerName"), "Adam");
  EXPECT_EQ(eng::Prefs::GetInt("OnceProfile_"), 1);
  EXPECT_EQ(text("P/Name"), "Adam");
  comp<eng::ui::Button>("P/Name")->click();
  EXPECT_TRUE(active("P/Editor"));
  EXPECT_EQ(field()->text(), "Adam");
  field()->setText("Mia");
  done()->click();
  EXPECT_FALSE(active("P/Editor"));
  EXPECT_EQ(eng::Prefs::GetString("PlayerName"), "Mia");
  seconds(1.1);
  EXPECT_EQ(text("P/Name"), "Mia") << "typed out over 1 s";
}

// The fixture's first start has already left OnceProfile_ at 1, so the second start has to take
// the stored name and not write Adam over it.
TEST_F(Profile, ALaterStartKeepsTheStoredName) {
  eng::Prefs::SetString("PlayerName", "Zoe");
  auto r = world.scenes().loadNow(TIPTOE_SOURCE_DIR "/scenes/Sample.json");
  ASSERT_TRUE(r);
  // Loads the profile scene again after another scene, so that a new Profile_Manager starts. Its
  // label must show the whole name after a single step, without the typing that follows a save.
  SetUp();
  EXPECT_EQ(text("P/Name"), "Zoe");
}

// Has no SetUp of its own. Each test calls build itself, so that it can first write the
// preferences the manager reads when it starts.
class Avatars : public test::Gameplay {
 protected:
  // Writes the scene text for the given number of pictures and loads it. With pictures = 2 the
  // list holds avatars/avatar_0 and avatars/avatar_1; with 0 it is an empty array, which is still
  // valid JSON. The manager pointer is null until this has run.
  void build(int pictures, bool getOnAds = false) {
    std::string sprites;
    for (int i = 0; i < pictures; ++i) sprites += std::string(i ? "," : "") + "\"avatars/avatar_" + std::to_string(i) + "\"";
    // The template is inactive and sits beside Content, not inside it, so the children counted
    // under Content are the copies alone. Its fields name the template's own Frame and Ad, and
    // each copy has to end up with its own pair instead.
    const std::string json = R"({"objects": [
      {"name": "A", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
        {"type": "Avatar_Manager", "fields": {"avatarBTn": "A/Show:Button", "avatarShow": "A/Show:Image",
          "avatarPanel": "A/Picker", "contentPanel": "A/Picker/Content", "prefebBtn": "A/Picker/Template:Avatar_Btn",
          "doneBtn": "A/Picker/Done:Button", "getOn_Ads": )" + std::string(getOnAds ? "true" : "false") +
                             R"(, "avatarSprites": [)" + sprites + R"(]}}],
       "children": [
        {"name": "Show", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Picker", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "Content", "components": [{"type": "RectTransform"}]},
          {"name": "Template", "active": false, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}},
            {"type": "Image"}, {"type": "Button"},
            {"type": "Avatar_Btn", "fields": {"selectedAvatar": "A/Picker/Template/Frame", "ads_Image": "A/Picker/Template/Ad",
              "avatarImage": "A/Picker/Template:Image"}}],
           "children": [{"name": "Frame", "components": [{"type": "RectTransform"}]},
                        {"name": "Ad", "components": [{"type": "RectTransform"}]}]},
          {"name": "Done", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]}]})";
    auto r = world.scenes().loadFromText(json, "AvatarTest.json", eng::LoadSceneMode::Single);
    ASSERT_TRUE(r) << r.error();
    step(1);
    manager = comp<Avatar_Manager>("A");
  }
  // Relies on the copies being named Avatar0, Avatar1 and so on, in picture order.
  void pick(int i) { comp<eng::ui::Button>(("A/Picker/Content/Avatar" + std::to_string(i)).c_str())->click(); }
  // Reads the frame's own flag, so the answer holds while the picker around it is closed, as it is
  // after a choice.
  bool selected(int i) { return obj(("A/Picker/Content/Avatar" + std::to_string(i) + "/Frame").c_str())->activeSelf(); }
  void openPicker() { comp<eng::ui::Button>("A/Show")->click(); }
  std::string shown() { return comp<eng::ui::Image>("A/Show")->sprite; }
  Avatar_Manager* manager = nullptr;
};

// Nothing is stored beforehand, so picture 0 counts as the chosen one and carries the mark.
TEST_F(Avatars, TheGridCopiesTheTemplateOncePerPictureWithTheStoredOneMarked) {
  build(3);
  // Stops the test when the count is wrong, because the element at 1 is read below.
  ASSERT_EQ(manager->avatar_Btns.size(), 3u);
  EXPECT_EQ(obj("A/Picker/Content")->transform().childCount(), 3);
  auto* second = manager->avatar_Btns[1].get();
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(second->selectedAvatar.get(), obj("A/Picker/Content/Avatar1/Frame")) << "the copy points at its own frame";
  EXPECT_EQ(comp<eng::ui::Image>("A/Picker/Content/Avatar2")->sprite, "avatars/avatar_2");
  comp<eng::ui::Button>("A/Show")->click();
  EXPECT_TRUE(active("A/Picker"));
  EXPECT_TRUE(selected(0));
  EXPECT_FALSE(selected(1));
  EXPECT_FALSE(active("A/Picker/Content/Avatar1/Ad")) << "free choices carry no ad mark";
  EXPECT_EQ(eng::Prefs::GetInt("Once_Avatar_Manager"), 1);
}

TEST_F(Avatars, AChoiceIsStoredShownAndClosesThePicker) {
  build(3);
  int actions = 0;
  manager->avatarAction = [&] { ++actions; };
  openPicker();
  pick(2);
  EXPECT_EQ(eng::Prefs::GetInt("Avatar"), 2);
  EXPECT_EQ(shown(), "avatars/avatar_2");
  EXPECT_TRUE(selected(2));
  EXPECT_FALSE(selected(0));
  EXPECT_FALSE(active("A/Picker"));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(AdsFunctions::requests().back().kind, "hide_mrec");
}

// No ad stack is set up here, so the request is recorded but no reward follows. The stored choice
// has to stay 0 and the picker open.
TEST_F(Avatars, AnAdPaidChoiceWithoutAnAdChangesNothing) {
  build(3, true);
  EXPECT_TRUE(obj("A/Picker/Content/Avatar1/Ad")->activeSelf());
  EXPECT_FALSE(obj("A/Picker/Content/Avatar0/Ad")->activeSelf()) << "not on the chosen one";
  openPicker();
  pick(1);
  EXPECT_EQ(eng::Prefs::GetInt("Avatar"), 0);
  EXPECT_TRUE(active("A/Picker")) << "still open";
  // Calling back() on an empty list is undefined behaviour, so an empty one must end the test
  // first.
  ASSERT_FALSE(AdsFunctions::requests().empty());
  EXPECT_EQ(AdsFunctions::requests().back().placement, "Get_Avatars_Rwd");
}

TEST_F(Avatars, AStoredIndexPastThePicturesIsNotShownOrMarked) {
  // Both keys are written before build. With the once key at 1, the stored 7 stands as an earlier
  // choice, while three pictures allow only 0 to 2.
  eng::Prefs::SetInt("Once_Avatar_Manager", 1);
  eng::Prefs::SetInt("Avatar", 7);
  build(3);
  EXPECT_EQ(shown(), "") << "the scene's picture stays";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(obj(("A/Picker/Content/Avatar" + std::to_string(i) + "/Frame").c_str())->activeSelf());
}

TEST_F(Avatars, NoPicturesHideTheButtonAndBuildNoGrid) {
  build(0);
  EXPECT_FALSE(active("A/Show"));
  EXPECT_EQ(obj("A/Picker/Content")->transform().childCount(), 0);
}

}  // namespace
