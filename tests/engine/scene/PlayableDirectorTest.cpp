/*
 * Drives timelines frame by frame and checks their state, clock and events. The fixture builds
 * directors in code and counts their events in two shared counters, while the last test loads a
 * scene from text whose events are wired to a Recorder by name. Time advances through
 * world.runFrames(), scaled by the world's timeScale, so an expected time is frames times step
 * times scale.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/scene/PlayableDirector.h"
#include "support/Recorder.h"

namespace {

using eng::DirectorWrapMode;
using eng::PlayableDirector;
using eng::PlayState;

class PlayableDirectorTest : public ::testing::Test, public test::WorldFixture {
 protected:
  // Attaches the listeners before the test calls play(), so the first start is counted too.
  PlayableDirector* make(float duration, DirectorWrapMode wrap) {
    auto* d = world.createObject("Timeline")->addComponent<PlayableDirector>();
    d->duration = duration;
    d->wrapMode = wrap;
    d->played.addListener([this] { ++played; });
    d->stopped.addListener([this] { ++stopped; });
    return d;
  }
  int played = 0, stopped = 0;
};

TEST_F(PlayableDirectorTest, AtTheEndTheWrapModeDecides) {
  struct Case {
    DirectorWrapMode wrap;
    PlayState state;
    double time;
    int stoppedEvents;
  };
  const Case cases[] = {
      {DirectorWrapMode::None, PlayState::Stopped, 0.0, 1},
      {DirectorWrapMode::Hold, PlayState::Playing, 4.0, 0},
      {DirectorWrapMode::Loop, PlayState::Playing, 0.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wrap));
    // The counters belong to the fixture and outlive each case's director, so they go back to zero
    // here.
    played = stopped = 0;
    auto* d = make(4, c.wrap);
    d->play();
    EXPECT_EQ(played, 1);
    // 3.9 s is just short of the 4 s duration. The six frames after it reach 4.5 s, where None
    // resets to 0, Hold stays at 4 and Loop wraps to 0.5.
    world.runFrames(39, 0.1);
    EXPECT_EQ(d->state(), PlayState::Playing);
    EXPECT_EQ(stopped, 0);
    world.runFrames(6, 0.1);
    EXPECT_EQ(d->state(), c.state);
    EXPECT_NEAR(d->time(), c.time, 1e-4);
    EXPECT_EQ(stopped, c.stoppedEvents);
    world.destroy(&d->gameObject());
  }
}

TEST_F(PlayableDirectorTest, RunsOnGameTimeAndStopFiresOnce) {
  auto* d = make(4, DirectorWrapMode::None);
  d->play();
  world.time().timeScale = 0;
  world.runFrames(50, 0.1);
  EXPECT_EQ(d->time(), 0.0);
  world.time().timeScale = 0.5f;
  // Ten frames of 0.1 s at half speed move the clock by 0.5 s.
  world.runFrames(10, 0.1);
  EXPECT_NEAR(d->time(), 0.5, 1e-4);
  d->play();
  EXPECT_EQ(played, 1) << "play while playing is a no-op";
  d->pause();
  world.runFrames(10, 0.1);
  EXPECT_NEAR(d->time(), 0.5, 1e-4);
  d->stop();
  d->stop();
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(d->state(), PlayState::Stopped);
  EXPECT_EQ(d->time(), 0.0);
}

TEST_F(PlayableDirectorTest, SceneWiredListenersHearPlayOnAwakeAndTheEnd) {
  // Add with 10 and Bump mark one counter differently, so 10 means only the start was heard and 11
  // means both events were.
  auto id = world.scenes().loadFromText(R"({"objects": [
      {"name": "Counter", "components": [{"type": "Recorder"}]},
      {"name": "Intro", "components": [{"type": "PlayableDirector", "fields": {
          "duration": 2, "wrapMode": 2, "playOnAwake": true,
          "played": [{"target": "Counter:Recorder", "method": "Add", "arg": 10}],
          "stopped": [{"target": "Counter:Recorder", "method": "Bump"}]}}]}]})",
                                        "intro.json");
  ASSERT_TRUE(id) << id.error();
  auto* counter = world.find("Counter")->getComponent<test::Recorder>();
  world.runFrames(1, 0.1);
  EXPECT_EQ(counter->counter, 10) << "played on start";
  world.runFrames(19, 0.1);
  EXPECT_EQ(counter->counter, 11) << "stopped after 2 s";
}

}  // namespace
