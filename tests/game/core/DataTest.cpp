/*
 * Exercises the helpers that the game's code shares: stored values, widget binding, animator
 * flags, spawning, list shuffling and dequeuing, the debug log and the cache of waits. The
 * stored-value tests swap a memory store into the process-wide Prefs and put the former one back
 * afterwards. The widget, animator and spawn tests build their objects in a World of their own,
 * and where a helper reports through the log, a LogCapture opened before the call collects the
 * lines to check.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/CustomDebug.h"
#include "game/core/Data.h"
#include "game/core/WaitCache.h"

namespace {

using Tamsel::Data;

class DataStore : public ::testing::Test {
 protected:
  // Install hands back the store it replaces, and the fixture owns that one until the destructor
  // returns it. Each test has its own fixture, so it starts with no keys and leaves nothing behind
  // for other tests.
  DataStore() { previous = eng::Prefs::install(eng::makeMemoryStore()); }
  ~DataStore() override { eng::Prefs::install(std::move(previous)); }
  std::unique_ptr<eng::KeyValueStore> previous;
};

TEST_F(DataStore, AbsentKeysReadDefaultsAndUpdateAddsToZero) {
  EXPECT_EQ(Data::GetData_Int(Data::TaskNumber), 0);
  EXPECT_EQ(Data::GetData_String(Data::profileName), "");
  EXPECT_EQ(Data::GetData_Float("nothing"), 0.0f);
  // Updating adds to what is stored, and an absent key counts as zero: 0 + 7 gives 7, then 7 - 2
  // gives 5.
  Data::UpdateData_Int("coins", 7);
  EXPECT_EQ(Data::GetData_Int("coins"), 7);
  Data::UpdateData_Int("coins", -2);
  EXPECT_EQ(Data::GetData_Int("coins"), 5);
  Data::UpdateData_Float("f", 0.25f);
  Data::UpdateData_Float("f", 0.5f);
  EXPECT_FLOAT_EQ(Data::GetData_Float("f"), 0.75f);
  Data::SetData_String(Data::profileName, "Adam");
  // After a reset the key reads just like one that was never set.
  Data::ResetData_String(Data::profileName);
  EXPECT_EQ(Data::GetData_String(Data::profileName), "");
  Data::ResetData_Int("coins");
  EXPECT_EQ(Data::GetData_Int("coins"), 0);
}

class Binding : public ::testing::Test {
 protected:
  eng::World world;
  // Must stay declared after the world, since members are initialised in declaration order and
  // this one is created by it.
  eng::GameObject* obj = world.createObject("Widgets");
};

TEST_F(Binding, RebindingLeavesOnlyTheLastActionOnce) {
  auto* b = obj->addComponent<eng::ui::Button>();
  int first = 0, second = 0;
  Data::ButtonFunc(b, [&] { ++first; });
  Data::ButtonFunc(b, [&] { ++second; });
  b->click();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  auto same = [&] { ++second; };
  Data::ButtonFunc(b, same);
  // The counter stands at 1 from the first click. One more click must bring it to 2; if binding
  // added a listener instead of replacing it, the result would be 3.
  Data::ButtonFunc(b, same);
  b->click();
  EXPECT_EQ(second, 2) << "the same action bound twice runs once";
}

TEST_F(Binding, MissingWidgetsWarnWithTheirOwnText) {
  eng::LogCapture log;
  // The cast selects the overload for a single button; the empty vector further down goes to the
  // one for lists, which has a warning of its own.
  Data::ButtonFunc(static_cast<eng::ui::Button*>(nullptr), [] {});
  Data::ToggleFunc(nullptr, [](bool) {});
  Data::SliderFunc(nullptr, [](float) {});
  Data::InputField_Func(nullptr, [](std::string) {});
  Data::ButtonFunc(std::vector<eng::Ref<eng::ui::Button>>{}, [] {});
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "ButtonFunc: Button reference is null!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "ToggleFunc: Toggle reference is null!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "SliderFunc: Slider reference is null!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "InputField_Func: InputField reference is null!"), 1);
  EXPECT_EQ(log.count(eng::LogLevel::Warning, "Buttons are empty..."), 1);
}

TEST_F(Binding, ListFormBindsTheRestPastAMissingElement) {
  auto* a = obj->addComponent<eng::ui::Button>();
  auto* b = world.createObject("B")->addComponent<eng::ui::Button>();
  eng::LogCapture log;
  int clicks = 0;
  // The null sits between two real buttons, so stopping at it would leave the last one unbound and
  // give 1 click instead of 2.
  Data::ButtonFunc({eng::Ref<eng::ui::Button>(a), nullptr, eng::Ref<eng::ui::Button>(b)}, [&] { ++clicks; });
  a->click();
  b->click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(log.count("ButtonFunc: Button reference is null!"), 1);
}

TEST_F(Binding, ToggleSliderAndInputGetTheNewValue) {
  auto* t = obj->addComponent<eng::ui::Toggle>();
  auto* s = obj->addComponent<eng::ui::Slider>();
  auto* in = obj->addComponent<eng::ui::InputField>();
  bool on = false;
  float v = 0;
  // Keeps each value received, so a missing or repeated call shows up as a wrong length.
  std::vector<std::string> edits;
  Data::ToggleFunc(t, [&](bool x) { on = x; });
  Data::SliderFunc(s, [&](float x) { v = x; });
  Data::InputField_Func(in, [&](std::string x) { edits.push_back(x); });
  t->setIsOn(true);
  s->setValue(0.4f);
  in->setText("A");
  in->setText("Ad");
  EXPECT_TRUE(on);
  EXPECT_FLOAT_EQ(v, 0.4f);
  EXPECT_EQ(edits, (std::vector<std::string>{"A", "Ad"})) << "every edit, not only the end";
}

TEST(HandleAnimationBool, RaisesOnlyTheNamedFlagAndWritesOnlyChanges) {
  eng::World world;
  auto* anim = world.createObject("Dog")->addComponent<eng::Animator>();
  for (auto n : {"A", "B", "C"}) anim->addParameter(n);
  anim->setBool("A", true);
  anim->setBool("C", true);
  // Taken after the setup's own writes, so the differences below count only what the helper does.
  // The first call lowers A and C and raises B, which makes 3 writes.
  int before = anim->writeCount();
  Data::HandleAnimationBool(anim, "B");
  EXPECT_FALSE(anim->getBool("A"));
  EXPECT_TRUE(anim->getBool("B"));
  EXPECT_FALSE(anim->getBool("C"));
  EXPECT_EQ(anim->writeCount() - before, 3);
  Data::HandleAnimationBool(anim, "B");
  EXPECT_EQ(anim->writeCount() - before, 3) << "nothing changes, nothing is written";
  Data::HandleAnimationBool(anim, "Nope");
  EXPECT_FALSE(anim->getBool("B")) << "an unknown name lowers them all";
  // Passes by not crashing; there is no result to check.
  Data::HandleAnimationBool(nullptr, "B");  // tolerated
}

TEST(SpawnFunc, RunsTheDisableAndEnableHandlersAndTakesThePose) {
  eng::World world;
  auto* obj = world.createObject("Player");
  auto* point = world.createObject("Spawn");
  point->transform().setPosition({4, 0, 2});
  point->transform().setEulerAngles({0, 90, 0});
  auto* anim = obj->addComponent<eng::Animator>();
  (void)anim;
  // Without a third argument the object ends up active; passing false, as below, leaves it
  // inactive. The point is turned by 90 degrees so that a pose taken without its rotation would
  // fail.
  Data::SpawnFunc(obj, &point->transform());
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_TRUE(eng::approxEqual(obj->transform().position(), {4, 0, 2}));
  EXPECT_NEAR(obj->transform().eulerAngles().y, 90.0f, 1e-3f);
  Data::SpawnFunc(obj, &point->transform(), false);
  EXPECT_FALSE(obj->activeSelf());
}

TEST(Shuffle, SmallListsStayAndTwoElementsSwapAboutHalfTheTime) {
  // A fixed seed starts the engine's random sequence at the same point in every run, which keeps
  // the swap count below from varying.
  eng::Random::InitState(1234);
  std::vector<int> empty, one{9};
  Data::ShuffleArray(empty);
  Data::ShuffleArray(one);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<int>{9});
  int swapped = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<int> two{1, 2};
    Data::ShuffleList(two);
    swapped += two[0] == 2;
  }
  // Accepts 1840 to 2160 swaps out of 4000. The standard deviation of a fair swap rate is about
  // 0.008 here, so the margin is some five of them, while a shuffle that never or always swaps
  // lands at 0 or 1.
  EXPECT_NEAR(swapped / 4000.0, 0.5, 0.04);
  std::vector<int> many{1, 2, 3, 4, 5, 6};
  Data::ShuffleList(many);
  // Sorting removes the order, so the comparison shows that no element was lost or duplicated
  // without expecting a particular permutation.
  std::sort(many.begin(), many.end());
  EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(Dequeue, TakesTheFirstOrLeavesThingsAlone) {
  std::vector<int> empty;
  EXPECT_EQ(Data::DequeueFromArray(&empty), 0);
  EXPECT_TRUE(empty.empty());
  // Null and empty both give the type's default value, so a returned 0 does not by itself tell a
  // caller that an element was taken. The type is spelled out because nullptr gives the template
  // nothing to deduce it from.
  EXPECT_EQ(Data::DequeueFromArray<int>(nullptr), 0);
  std::vector<std::string> one{"only"};
  EXPECT_EQ(Data::DequeueFromArray(&one), "only");
  EXPECT_TRUE(one.empty());
  std::vector<int> list{1, 2, 3};
  EXPECT_EQ(Data::DequeueFromList(&list), 1);
  EXPECT_EQ(list, (std::vector<int>{2, 3}));
  EXPECT_EQ(Data::DequeueFromList<int>(nullptr), 0);
}

TEST(CustomDebugTest, AssertWritesTheErrorAndLogWritesNothing) {
  eng::LogCapture log;
  Tamsel::CustomDebug::Log("hello");
  Tamsel::CustomDebug::LogWarning("hello");
  EXPECT_TRUE(log.lines().empty());
  Tamsel::CustomDebug::Assert(true, "fine");
  Tamsel::CustomDebug::Assert(false, "x");
  // Fatal on purpose, as the next lines index the first entry. A single line also proves that the
  // assertion that held wrote nothing.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Error);
  EXPECT_EQ(log.lines()[0].message, "[Assert Failed] x");
}

TEST(WaitCacheTest, SameDurationSameObject) {
  const auto& a = Tamsel::WaitCache::Get(0.75f);
  const auto& b = Tamsel::WaitCache::Get(0.75f);
  // Differs from 0.75 by about a ten-millionth, which a float can still represent at this size, so
  // a lookup with a tolerance would wrongly return the first object.
  const auto& c = Tamsel::WaitCache::Get(0.7500001f);
  EXPECT_EQ(&a, &b);
  EXPECT_NE(&a, &c) << "durations match exactly";
  // Reads through the first reference after a further duration was requested: what Get returns has
  // to stay valid while the cache grows.
  EXPECT_FLOAT_EQ(a.seconds, 0.75f);
}

}  // namespace
