// TimelineManager plays a scripted sequence on a timeline director and stops it after the
// director's duration; TimelineEvent switches the timeline's own objects, the player, the
// camera and the in-play HUD with it. Both are driven from scene bindings.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/PlayableDirector.h"

namespace Tamsel {

class GameManager;

class TimelineEvent : public eng::Component {
 public:
  eng::Ref<eng::GameObject> container;
  eng::Event<> startEvent;
  eng::Event<> EndEvent;

  void Awake() override {
    if (auto* c = container.get()) c->setActive(false);
  }
  void Start() override { startRoutine(StartRoutine()); }
  eng::Routine StartRoutine();
  // Sets container, player, camera and in-play HUD active or inactive, in that order.
  void HandleTimeline(bool _status);
  void Custom_Enable();
  void Custom_Disable();

  static void Bind(eng::TypeBuilder<TimelineEvent>& t) {
    t.field("container", &TimelineEvent::container, "the timeline's own objects")
        .field("startEvent", &TimelineEvent::startEvent, "listeners called when the timeline starts")
        .field("EndEvent", &TimelineEvent::EndEvent, "listeners called when the timeline ends")
        .method("HandleTimeline", &TimelineEvent::HandleTimeline)
        .method("Custom_Enable", &TimelineEvent::Custom_Enable)
        .method("Custom_Disable", &TimelineEvent::Custom_Disable);
  }

 protected:
  eng::Ref<GameManager> GM;
};

class TimelineManager : public eng::Component {
 public:
  eng::Ref<eng::PlayableDirector> playableDirector;
  eng::Ref<TimelineEvent> timelineEvent;

  void Start() override;
  void Play_TimeLine();
  // Plays after `_delay` seconds of game time.
  void Play_TimeLine(float _delay) { invoke(&TimelineManager::Play_TimeLine, _delay); }
  void Stop_Timeline();
  float duration() const { return duration_; }

  static void Bind(eng::TypeBuilder<TimelineManager>& t);

 private:
  float duration_ = 0;
};

}  // namespace Tamsel
