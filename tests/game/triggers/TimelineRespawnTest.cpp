/*
 * Loads small scenes from JSON text, runs simulated seconds and checks what the activity manager
 * and the timeline manager do to the player and the shared objects. One path places the player at
 * the configured start point, first on scene start and then through a direct ReSpawn call. The
 * other plays a cutscene after a delay and hides its objects once the director's duration has
 * passed. Both rely on a hub being in the scene, and a respawn without one logs an error.
 */
#include <gtest/gtest.h>

#include "engine/scene/PlayableDirector.h"
#include "game/triggers/ActivityManager.h"
#include "game/triggers/Timeline.h"
#include "support/GameplayFixture.h"

namespace {

class Triggers : public test::Gameplay {};

TEST_F(Triggers, SceneStartPutsThePlayerAtTheStartPointWithTheEnvironmentOn) {
  loadText(test::withSmallHub(R"(
    {"name": "Environment", "active": false},
    {"name": "SpareCamera", "components": [{"type": "Camera"}]},
    {"name": "SpawnPoint", "position": [2, 0.85, -3], "rotation": [0, 90, 0]},
    {"name": "Activity", "components": [{"type": "ActivityManager", "fields": {"environment": "Environment",
      "uselessCamera": "SpareCamera", "defaultPoint": "SpawnPoint"}}]})"));
  seconds(0.1);
  auto* player = obj("Player");
  EXPECT_TRUE(eng::approxEqual(player->transform().position(), obj("SpawnPoint")->transform().position(), 0.05f));
  EXPECT_TRUE(active("Environment"));
  EXPECT_FALSE(active("SpareCamera"));
  // Moving away first proves that ReSpawn itself does the placing. No frame runs before the check,
  // so the tolerance can be far tighter than the one used after start.
  player->transform().setPosition({3, 0.85f, 3});
  Tamsel::ActivityManager::instance->ReSpawn();
  EXPECT_TRUE(eng::approxEqual(player->transform().position(), obj("SpawnPoint")->transform().position(), 1e-4f));
}

TEST_F(Triggers, RespawnWithoutAHubIsAnError) {
  ASSERT_TRUE(world.scenes().loadFromText(R"({"objects":[{"name":"A","components":[{"type":"ActivityManager"}]}]})",
                                          "lonely.json"));
  eng::LogCapture log;
  Tamsel::ActivityManager::instance->ReSpawn();
  EXPECT_EQ(log.count(eng::LogLevel::Error, "Game Manager not found..."), 1);
}

TEST_F(Triggers, ATimelineShowsItsFourObjectsAndHidesThemAfterItsDuration) {
  loadText(test::kSmallHub);
  auto* tl = world.createObject("Cutscene");
  auto* container = world.createObject("Props", tl);
  auto* director = tl->addComponent<eng::PlayableDirector>();
  director->duration = 4;
  auto* ev = tl->addComponent<Tamsel::TimelineEvent>();
  ev->container = eng::Ref<eng::GameObject>(container);
  container->setActive(false);
  auto* mgr = tl->addComponent<Tamsel::TimelineManager>();
  mgr->timelineEvent = eng::Ref<Tamsel::TimelineEvent>(ev);
  int ended = 0;
  // Counts calls, so an end event raised twice would show as 2.
  ev->EndEvent.addListener([&] { ++ended; });
  seconds(0.6);  // starts and finds the hub
  // Hide the three shared objects first, so "shown" is visible.
  ev->HandleTimeline(false);
  mgr->Play_TimeLine(2.0f);
  // The delay is 2 s: at 1.9 s the player is still hidden, at 2.1 s shown. With a duration of 4
  // the end falls near 6 s, which the checks at 5.9 s and 6.2 s bracket.
  seconds(1.9);
  EXPECT_FALSE(active("Player"));
  seconds(0.2);
  EXPECT_TRUE(container->activeInHierarchy());
  EXPECT_TRUE(active("Player"));
  EXPECT_TRUE(active("Player/Camera"));
  EXPECT_TRUE(active("HUD/General"));
  EXPECT_TRUE(director->isPlaying());
  seconds(3.8);
  EXPECT_TRUE(active("Player"));
  seconds(0.3);
  EXPECT_FALSE(container->activeInHierarchy());
  EXPECT_FALSE(active("Player"));
  EXPECT_FALSE(active("HUD/General"));
  EXPECT_EQ(ended, 1);
}

}  // namespace
