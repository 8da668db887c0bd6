// The guard dog's countdown, flags and barking, its resets, and the bowl that feeds it. The
// zone calls come straight from the test, one per physics step, as the player sends them.
#include "game/adversaries/Dog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/adversaries/DogBowl.h"
#include "game/core/Data.h"
#include "game/hub/UI_Manager.h"
#include "game/tasks/TaskManager.h"
#include "support/RuleRoom.h"

namespace {

using Tamsel::Dog;

// A bare list of objects with no enclosing brackets, so SetUp can append a comma and the hub's
// objects. The dog's item points at the key, which is how feeding the dog can mark the key. Each
// Task sits in the manager's list at the index equal to its taskNumber, and itemType 0, 1 and 2
// are the meat, the key and the bulb.
const char* kDogScene = R"(
  {"name": "Point", "position": [-8, 0.85, -8]},
  {"name": "Spots", "children": [{"name": "Spot", "components": [{"type": "SpriteRenderer"}]}]},
  {"name": "DogZone", "position": [5, 1, 5], "components": [
     {"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": true, "isStatic": true}},
     {"type": "Dog", "fields": {"dogAnim": "DogZone:Animator", "barking": "DogZone:AudioSource", "item": "Key:InventoryItem"}},
     {"type": "Animator", "fields": {"parameters": ["Dog_Eating", "Dog_Idle", "Dog_Attack"]}},
     {"type": "AudioSource", "fields": {"clip": "barking", "loop": true}}]},
  {"name": "Key", "position": [6, 0.5, 6], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.2, 0.05, 0.1]}},
     {"type": "InventoryItem", "fields": {"itemType": 1, "sprite": "icons/key"}}]},
  {"name": "Meat", "position": [2, 0.5, 2], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.2, 0.1, 0.2]}},
     {"type": "InventoryItem", "fields": {"itemType": 0, "sprite": "icons/meat"}}]},
  {"name": "Bulb", "position": [2, 0.5, 3], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 0.1]}},
     {"type": "InventoryItem", "fields": {"itemType": 2, "sprite": "icons/bulb"}}]},
  {"name": "Bowl", "position": [4, 0.1, 4], "components": [
     {"type": "BoxCollider", "fields": {"size": [0.4, 0.2, 0.4], "isStatic": true}},
     {"type": "DogBowl", "fields": {"dog": "DogZone:Dog"}}]},
  {"name": "Tasks", "components": [{"type": "TaskManager", "fields": {"tasks": ["T0", "T1", "T2", "T3", "T4", "T5", "T6"]}}]},
  {"name": "T0", "components": [{"type": "Task", "fields": {"taskNumber": 0}}]},
  {"name": "T1", "components": [{"type": "Task", "fields": {"taskNumber": 1}}]},
  {"name": "T2", "components": [{"type": "Task", "fields": {"taskNumber": 2}}]},
  {"name": "T3", "components": [{"type": "Task", "fields": {"taskNumber": 3}}]},
  {"name": "T4", "components": [{"type": "Task", "fields": {"taskNumber": 4}}]},
  {"name": "T5", "components": [{"type": "Task", "fields": {"taskNumber": 5}}]},
  {"name": "T6", "components": [{"type": "Task", "fields": {"taskNumber": 6}}]})";

class DogRoom : public test::RuleRoom {
 protected:
  // Tests that loop over cases call this again to start each case from a freshly loaded scene. The
  // pointers must be fetched after the load, because the ones from the earlier scene no longer
  // belong to the running room.
  void SetUp() override {
    load(std::string(kDogScene) + "," +
         hubJson(R"("spritsParent": "Spots", "spritsRenderer": ["Spots/Spot:SpriteRenderer"], "cleaningPoint": "Point")"));
    dog = comp<Dog>("DogZone");
    anim = comp<eng::Animator>("DogZone");
    bark = comp<eng::AudioSource>("DogZone");
    ASSERT_TRUE(dog && anim && bark && gm());
  }
  // The kid stands in the zone for `s` seconds of physics steps.
  void inZone(double s) {
    // Adding 0.5 rounds to the nearest step; plain truncation would lose a step whenever the
    // division lands just under a whole number. At 0.02 s a step, 0.1 s gives 5 calls and 9.9 s
    // gives 495.
    const int steps = static_cast<int>(s / world.time().fixedDeltaTime + 0.5);
    for (int i = 0; i < steps; ++i) {
      dog->Enter_Trigger();
      step();
    }
  }
  // Returns every raised flag in the order listed here, so comparing with a one-element vector
  // also proves that the other two are down.
  std::vector<std::string> raised() const {
    std::vector<std::string> out;
    for (const char* f : {"Dog_Eating", "Dog_Idle", "Dog_Attack"})
      if (anim->getBool(f)) out.push_back(f);
    return out;
  }
  void makeCurrent(int task) {
    // The number is stored before Init_Task runs, because Init_Task takes no argument and has to
    // find the current task from the saved data.
    Tamsel::Data::SetData_Int(Tamsel::Data::TaskNumber, task);
    Tamsel::TaskManager::instance->Init_Task();
  }
  int currentTask() const { return Tamsel::TaskManager::instance->currentTask->taskNumber; }

  Dog* dog = nullptr;
  eng::Animator* anim = nullptr;
  eng::AudioSource* bark = nullptr;
};

TEST_F(DogRoom, EnteringBarksInTheAttackPoseAndLeavingRestsIdle) {
  EXPECT_EQ(raised(), std::vector<std::string>{"Dog_Idle"}) << "the start routine rests it";
  inZone(0.1);
  EXPECT_EQ(raised(), std::vector<std::string>{"Dog_Attack"});
  EXPECT_TRUE(bark->isPlaying());
  // Five steps of 0.02 s take 0.1 off the full 10.
  EXPECT_NEAR(dog->countdown(), 9.9f, 1e-3f);
  dog->Exit_Trigger();
  EXPECT_EQ(raised(), std::vector<std::string>{"Dog_Idle"});
  EXPECT_FALSE(bark->isPlaying());
  EXPECT_FLOAT_EQ(dog->countdown(), 10);
}

TEST_F(DogRoom, NineSecondsOutAndInAgainNeedsAnotherFullTen) {
  inZone(9);
  dog->Exit_Trigger();
  // The two stays add up to 18.9 s, so a countdown that merely paused on leaving would have caught
  // the kid long before this ends. The next 0.2 s brings the second stay alone to 10.1 s.
  inZone(9.9);
  EXPECT_FALSE(gm()->isCleaning);
  inZone(0.2);
  EXPECT_TRUE(gm()->isCleaning);
  EXPECT_EQ(gm()->punishmentCount(), 1u);
}

TEST_F(DogRoom, TenSecondsCatchOnceAndDuringThePunishmentTheDogIsQuiet) {
  // This is 501 steps, one more than ten seconds need, so a rounding remainder in the countdown
  // cannot leave it just above zero.
  inZone(10.02);
  EXPECT_TRUE(gm()->isCleaning);
  EXPECT_EQ(gm()->punishmentCount(), 1u);
  inZone(5);  // still in the zone while cleaning
  EXPECT_EQ(gm()->punishmentCount(), 1u);
  EXPECT_FALSE(bark->isPlaying());
  EXPECT_EQ(raised(), std::vector<std::string>{"Dog_Idle"});
  EXPECT_FLOAT_EQ(dog->countdown(), 10) << "a running punishment resets the countdown";
}

TEST_F(DogRoom, TheHudsFailGameResetsTheCountdown) {
  inZone(6);
  // The event is raised by hand after 6 s. Without the reset, the following 9.9 s would make 15.9
  // s and end in a punishment.
  gm()->UI->failGame.invoke();
  EXPECT_FLOAT_EQ(dog->countdown(), 10);
  inZone(9.9);
  EXPECT_FALSE(gm()->isCleaning);
}

TEST_F(DogRoom, MeatInTheBowlFeedsTheDogFreesTheKeyAndFinishesTaskFive) {
  struct Case {
    int current, after;
  };
  // Feeding advances the task list only when task 5 is the current one: 5 becomes 6, while 4 stays
  // 4 although the dog is fed just the same.
  for (const Case& c : {Case{5, 6}, Case{4, 4}}) {
    SCOPED_TRACE(c.current);
    SetUp();
    makeCurrent(c.current);
    auto* meat = comp<::InventoryItem>("Meat");
    hold(meat);
    auto* bowl = comp<Tamsel::DogBowl>("Bowl");
    bowl->PerformTask();
    EXPECT_EQ(gm()->inventoryManager->currentInventoryItems.get(), nullptr) << "the meat left the hand";
    EXPECT_FALSE(dog->isEating) << "not before the meat has settled";
    // The dog starts eating only after the meat has arrived, so the wait has to outlast the move.
    // Afterwards the meat is a child of the bowl at local position zero, within a small tolerance.
    seconds(1.05);
    EXPECT_TRUE(dog->isEating);
    EXPECT_TRUE(comp<::InventoryItem>("Key")->dogEating);
    EXPECT_EQ(&meat->transform().parent()->gameObject(), obj("Bowl"));
    EXPECT_LT(meat->transform().localPosition().length(), 1e-4f);
    EXPECT_EQ(currentTask(), c.after);

    // Thirty seconds would be enough for three full countdowns if the fed dog still counted.
    inZone(30);
    EXPECT_FALSE(gm()->isCleaning) << "a fed dog ignores the kid";
    EXPECT_FALSE(bark->isPlaying());
    EXPECT_EQ(raised(), std::vector<std::string>{"Dog_Eating"});
  }
}

TEST_F(DogRoom, TheBowlWantsMeat) {
  for (const char* held : {"", "Bulb"}) {
    SCOPED_TRACE(*held ? held : "nothing");
    SetUp();
    if (*held) hold(comp<::InventoryItem>(held));
    // The wait lets the pick-up's text pass, so that the message checked below can be put down to
    // the bowl.
    seconds(1.2);  // the pick-up's own message
    comp<Tamsel::DogBowl>("Bowl")->PerformTask();
    EXPECT_EQ(message(), "Select meat from Inventory first...");
    // A successful feeding is done within 1.05 s, so after 2 s a wrongly started one would have
    // shown itself.
    seconds(2);
    EXPECT_FALSE(dog->isEating);
  }
}

TEST_F(DogRoom, WithoutAGameManagerTheZoneDoesNothing) {
  // Replaces the room from SetUp with one that has no hub, so all three pointers are fetched
  // again. Even Dog_Idle stays down here, since the start routine raises nothing without a game
  // manager, and 12 s in the zone is longer than a whole countdown.
  load(R"(
    {"name": "DogZone", "components": [
       {"type": "Dog", "fields": {"dogAnim": "DogZone:Animator", "barking": "DogZone:AudioSource"}},
       {"type": "Animator", "fields": {"parameters": ["Dog_Eating", "Dog_Idle", "Dog_Attack"]}},
       {"type": "AudioSource", "fields": {"clip": "barking"}}]})");
  dog = comp<Dog>("DogZone");
  anim = comp<eng::Animator>("DogZone");
  bark = comp<eng::AudioSource>("DogZone");
  inZone(12);
  EXPECT_TRUE(raised().empty());
  EXPECT_FALSE(bark->isPlaying());
  EXPECT_FLOAT_EQ(dog->countdown(), 10);
  dog->Exit_Trigger();
  EXPECT_TRUE(raised().empty());
}

}  // namespace
