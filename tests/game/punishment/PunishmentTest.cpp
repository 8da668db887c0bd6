// The punishment on a small cleaning room: the spots shown at full dirt, N-1 of N to clean,
// the mop fading the spot aimed at, the end (spots hidden, back at the start), and the guards:
// one punishment at a time, no counting outside one, a cleaned spot counted once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hub/GameManager.h"
#include "game/interaction/PlayerManager.h"
#include "game/punishment/DustyArea.h"
#include "support/RuleRoom.h"

namespace {

using eng::Vector3;
using Tamsel::DustyArea;

// N spots in a row at z = 2, 1 m apart, and the list of their sprites.
std::string room(int spots) {
  // Builds two texts in one pass: the sprite list for the hub and the spot objects. For two spots
  // the list names Spots/Spot0 and Spots/Spot1, placed at x = 0 and x = 1.
  std::string list, objects;
  for (int i = 0; i < spots; ++i) {
    const std::string n = "Spot" + std::to_string(i);
    list += std::string(i ? ", " : "") + "\"Spots/" + n + ":SpriteRenderer\"";
    objects += std::string(i ? ",\n" : "") + R"({"name": ")" + n + R"(", "position": [)" + std::to_string(i) +
               R"(, 0.01, 2], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.8, 0.02, 0.8], "isStatic": true}},
        {"type": "SpriteRenderer", "fields": {"sprite": "icons/dust"}},
        {"type": "DustyArea", "fields": {"sprite": "Spots/)" + n + R"(:SpriteRenderer"}}]})";
  }
  // The floor is 0.2 m thick around y = -0.1, so its top is at 0 and the spots, 0.02 m thick
  // around y = 0.01, lie right on it. The mop and the key are kept well away from the spots.
  return R"(
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20], "isStatic": true}}]},
    {"name": "Activity", "components": [{"type": "ActivityManager", "fields": {"defaultPoint": "Start", "window": "Window"}}]},
    {"name": "Start", "position": [-5, 0.85, -5]},
    {"name": "Window", "active": false},
    {"name": "Point", "position": [0, 0.85, 0], "rotation": [0, 0, 0]},
    {"name": "Spots", "children": [)" + objects + R"(]},
    {"name": "Mop", "position": [5, 0.5, 5], "components": [
       {"type": "BoxCollider", "fields": {"size": [0.1, 1, 0.1]}},
       {"type": "InventoryItem", "fields": {"itemType": 5, "sprite": "icons/mop", "placeIn_Invtry": [0, -0.2, 0.1]}},
       {"type": "Mop"}]},
    {"name": "Key", "position": [5, 0.5, 6], "components": [
       {"type": "BoxCollider", "fields": {"size": [0.2, 0.05, 0.1]}},
       {"type": "InventoryItem", "fields": {"itemType": 3, "sprite": "icons/key"}}]},)" +
         test::RuleRoom::hubJson(R"("spritsParent": "Spots", "spritsRenderer": [)" + list + R"(], "cleaningPoint": "Point")");
}

class Cleaning : public test::RuleRoom {
 protected:
  // May be called several times in one test, so it fetches the kid again after each load. The room
  // text leaves Spots active, which means the hiding checked here is done by the game code.
  void build(int spots) {
    load(room(spots));
    kid = world.findAny("Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_FALSE(world.findAny("Spots")->activeSelf()) << "no spot shows outside a punishment";
  }
  DustyArea* spot(int i) { return comp<DustyArea>(("Spots/Spot" + std::to_string(i)).c_str()); }
  float alpha(int i) { return comp<eng::SpriteRenderer>(("Spots/Spot" + std::to_string(i)).c_str())->color.a; }
  // Aims at the spot for `s` seconds: one aim call per physics step, as the player's ray makes.
  void aim(int i, double s) {
    DustyArea* d = spot(i);
    // Adding 0.5 rounds to the nearest whole step. With a step of 0.02 s, 1.9 s gives 95 calls
    // even when the division comes out just under 95, where plain truncation would give 94.
    const int steps = static_cast<int>(s / world.time().fixedDeltaTime + 0.5);
    for (int k = 0; k < steps; ++k) {
      d->Interact(true);
      step();
    }
  }
  void holdMop() { hold(comp<::InventoryItem>("Mop")); }
  Vector3 kidAt() { return kid->transform().position(); }

  eng::GameObject* kid = nullptr;
};

// The number to clean is n - 1, but one renderer is a special case: the counter starts at 0, the
// punishment still runs, and cleaning that one spot ends it.
TEST_F(Cleaning, NSpotsLeaveNMinusOneToCleanAndTheLastEndsThePunishment) {
  for (int n : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(n) + " renderers");
    build(n);
    holdMop();
    gm()->Punishment();
    EXPECT_TRUE(gm()->isCleaning);
    EXPECT_EQ(gm()->total_cleanable, n - 1);
    EXPECT_TRUE(obj("Spots")->activeSelf());
    EXPECT_TRUE(obj("Window")->activeSelf());
    EXPECT_LT(eng::distance(kidAt(), {0, 0.85f, 0}), 1e-4f) << "at the cleaning point";
    EXPECT_EQ(message(), "Clean the floor its your punishment");
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(alpha(i), 1);
    // Cleans all but the last spot needed. For n = 5 this covers spots 0 to 2 and spot 3 is left
    // for the aim below; for n = 1 and n = 2 the loop does not run.
    for (int i = 0; i + 1 < n - 1; ++i) {
      aim(i, 1.9);
      EXPECT_FALSE(spot(i)->gameObject().activeSelf());
      EXPECT_TRUE(gm()->isCleaning);
      EXPECT_EQ(message(), "Cleaned! Go to next");
    }
    aim(n > 1 ? n - 2 : 0, 1.9);
    EXPECT_FALSE(gm()->isCleaning) << "the N-1th spot ends it";
    EXPECT_EQ(gm()->total_cleanable, 0);
    // The spots are switched off one by one while their parent stays active, so the next
    // punishment has to switch each of them on again.
    for (int i = 0; i < n; ++i) EXPECT_FALSE(spot(i)->gameObject().activeSelf()) << "every spot hidden";
    EXPECT_TRUE(obj("Spots")->activeSelf());
    EXPECT_FALSE(obj("Window")->activeSelf());
    EXPECT_LT(eng::distance(kidAt(), {-5, 0.85f, -5}), 1e-4f) << "back at the start";
  }
}

TEST_F(Cleaning, ASecondPunishmentMakesEverySpotDirtyAgain) {
  build(3);
  holdMop();
  gm()->Punishment();
  aim(0, 1.0);
  aim(1, 1.9);
  // Spot 0 kept half its dirt after the first second, so this second one finishes it. With spot 1
  // that makes the two needed out of three.
  aim(0, 1.0);
  ASSERT_FALSE(gm()->isCleaning);
  gm()->Punishment();
  EXPECT_EQ(gm()->total_cleanable, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(spot(i)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(alpha(i), 1);
  }
}

TEST_F(Cleaning, PunishmentsNeverOverlapAndNothingCountsOutsideOne) {
  build(3);
  holdMop();
  gm()->ReduceCleanable();
  EXPECT_LT(eng::distance(kidAt(), {-5, 0.85f, -5}), 1e-4f) << "no punishment: nothing to end";
  gm()->Punishment();
  aim(0, 1.9);
  ASSERT_EQ(gm()->total_cleanable, 1);
  gm()->Punishment();  // the dog or a looping attack clip, while cleaning
  EXPECT_EQ(gm()->total_cleanable, 1) << "the running punishment goes on";
  EXPECT_FALSE(spot(0)->gameObject().activeSelf()) << "its cleaned spot stays clean";
  EXPECT_EQ(gm()->punishmentCount(), 1u);
}

TEST_F(Cleaning, AlphaFallsByTheStepOverTwoSecondsOrOverOnePointOneFiveWhenFast) {
  struct Case {
    const char* name;
    bool fast;
    double seconds;
    float alpha;   // left, when not cleaned
    bool cleaned;
  };
  const Case cases[] = {
      {"one second", false, 1.0, 0.5f, false},
      {"1.76 s", false, 1.76, 0.12f, false},
      {"1.84 s", false, 1.84, 0, true},
      {"one second, fast", true, 1.0, 1 - 1 / 1.15f, false},
      {"1.06 s, fast", true, 1.06, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(3);
    holdMop();
    gm()->Punishment();
    gm()->cleaningFast = c.fast;
    aim(1, c.seconds);
    EXPECT_EQ(!spot(1)->gameObject().activeSelf(), c.cleaned);
    // Three spots give two to clean, so a cleaned one leaves 1.
    EXPECT_EQ(gm()->total_cleanable, c.cleaned ? 1 : 2);
    if (!c.cleaned) {
      EXPECT_NEAR(alpha(1), c.alpha, 1e-4f);
    }
  }
}

TEST_F(Cleaning, AimingCanStopAndResume) {
  build(3);
  holdMop();
  gm()->Punishment();
  aim(0, 1.0);
  EXPECT_NEAR(alpha(0), 0.5f, 1e-4f);
  // These steps make no aim call, so the alpha must neither fall further nor recover.
  step(50);  // aiming elsewhere
  EXPECT_NEAR(alpha(0), 0.5f, 1e-4f);
  // Takes another 0.82 / 2 = 0.41 from the 0.5 left. The remaining 0.09 is low enough to count as
  // clean.
  aim(0, 0.82);
  EXPECT_FALSE(spot(0)->gameObject().activeSelf());
  EXPECT_EQ(gm()->total_cleanable, 1);
}

// Both aims without the mop last 2 s, long enough to clean a spot with it, so an unchanged alpha
// shows that the item in the hand decides.
TEST_F(Cleaning, OnlyTheMopCleansAndAClearOrCleanedSpotIsNeverCounted) {
  build(4);
  gm()->Punishment();
  aim(0, 2);
  EXPECT_FLOAT_EQ(alpha(0), 1) << "nothing in the hand";
  hold(comp<::InventoryItem>("Key"));
  aim(0, 2);
  EXPECT_FLOAT_EQ(alpha(0), 1) << "a key does not clean";

  holdMop();
  // Clears the spot by hand without going through the cleaning, so it is still active but has
  // nothing left to remove. The counter has to stay at 3.
  comp<eng::SpriteRenderer>("Spots/Spot1")->color.a = 0;
  aim(1, 2);
  EXPECT_EQ(gm()->total_cleanable, 3) << "a clear spot is ignored";
  EXPECT_FLOAT_EQ(alpha(1), 0);

  aim(2, 1.9);
  EXPECT_EQ(gm()->total_cleanable, 2);
  aim(2, 1.0);  // the aim still holds the hidden spot while the ray rests on the floor
  EXPECT_EQ(gm()->total_cleanable, 2) << "counted once";
}

TEST_F(Cleaning, TheMopSitsAtTheAimPointWhileInTheHand) {
  build(3);
  eng::GameObject* mop = obj("Mop");
  holdMop();
  seconds(1);  // the pick-up's move into the hand has ended
  gm()->Punishment();
  // Look down at spot 0 from the cleaning point (the camera is 0.6 m above the kid).
  auto& cam = obj("Kid/Camera")->transform();
  cam.lookAt({0, 0.01f, 2});
  step(5);
  auto* player = gm()->player.get();
  ASSERT_TRUE(player->Interacting);
  EXPECT_LT(eng::distance(mop->transform().position(), player->hitPoint()), 1e-4f);
  EXPECT_LT(alpha(0), 1) << "the aim cleans through the player's ray";
  cam.lookAt({0, 0, -3});  // the bare floor behind: something hit, nothing to act on
  step(2);
  EXPECT_TRUE(player->Interacting);
  EXPECT_LT(eng::distance(mop->transform().localPosition(), {0, -0.2f, 0.1f}), 1e-4f)
      << "in the hand, not at the last spot's aim point";
  cam.lookAt(cam.position() + Vector3{0, 1, 0.01f});  // up at the sky: nothing aimed at
  step(2);
  EXPECT_FALSE(player->Interacting);
  EXPECT_LT(eng::distance(mop->transform().localPosition(), {0, -0.2f, 0.1f}), 1e-4f) << "back in the hand";
}

}  // namespace
