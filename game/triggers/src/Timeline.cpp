/*
 * Plays a timeline and switches the scene around it. Play_TimeLine starts the director, runs the
 * enable side of the TimelineEvent and schedules Stop_Timeline, which stops the director and runs
 * the disable side. The TimelineEvent polls for the game manager and caches it, since the player,
 * camera and HUD are reached through it.
 */
#include "game/triggers/Timeline.h"

#include "engine/core/GameObject.h"
#include "game/core/Data.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "game/interaction/PlayerManager.h"

namespace Tamsel {

eng::Routine TimelineEvent::StartRoutine() {
  while (!GameManager::instacne) co_await Data::waitHalf;
  GM = GameManager::instacne;
}

void TimelineEvent::HandleTimeline(bool _status) {
  // Done before the hub test, so the container still switches while GM is unset.
  if (auto* c = container.get()) c->setActive(_status);
  GameManager* gm = GM.get();
  if (!gm) return;
  if (auto* p = gm->player.get()) p->gameObject().setActive(_status);
  if (auto* cam = gm->playerCamera.get()) cam->gameObject().setActive(_status);
  if (auto* ui = gm->UI.get())
    if (auto* g = ui->generalCnvs.get()) g->setActive(_status);
}

void TimelineEvent::Custom_Enable() {
  // Switching comes first, so startEvent listeners run after the objects have been turned on.
  HandleTimeline(true);
  startEvent.invoke();
}

void TimelineEvent::Custom_Disable() {
  HandleTimeline(false);
  EndEvent.invoke();
}

void TimelineManager::Bind(eng::TypeBuilder<TimelineManager>& t) {
  t.field("playableDirector", &TimelineManager::playableDirector, "the director that plays the timeline")
      .field("timelineEvent", &TimelineManager::timelineEvent, "listeners of the timeline start and end")
      .method("Play_TimeLine", static_cast<void (TimelineManager::*)()>(&TimelineManager::Play_TimeLine))
      .method("Play_TimeLine", static_cast<void (TimelineManager::*)(float)>(&TimelineManager::Play_TimeLine))
      .method("Stop_Timeline", &TimelineManager::Stop_Timeline);
}

void TimelineManager::Start() {
  // A director assigned in the scene wins; otherwise one on this component's object is used.
  if (!playableDirector) playableDirector = eng::Ref<eng::PlayableDirector>(getComponent<eng::PlayableDirector>());
  if (auto* d = playableDirector.get()) duration_ = static_cast<float>(d->duration);
}

void TimelineManager::Play_TimeLine() {
  if (auto* d = playableDirector.get()) d->play();
  if (auto* e = timelineEvent.get()) e->Custom_Enable();
  // With a director duration of 4, read once in Start, the stop comes 4 s of game time after this
  // call.
  invoke(&TimelineManager::Stop_Timeline, duration_);
}

void TimelineManager::Stop_Timeline() {
  if (auto* d = playableDirector.get()) d->stop();
  if (auto* e = timelineEvent.get()) e->Custom_Disable();
}

}  // namespace Tamsel
