/*
 * Keeps a looping source playing or stopped to match the stored sound switch, checking on enable
 * and then from Update.
 */
#include "game/audio/RoomTone.h"

#include "engine/core/Time.h"
#include "game/core/Data.h"

namespace Tamsel {

namespace {
constexpr double kLookEvery = 1.0;  // real seconds between two reads of the switch
}

void RoomTone::Bind(eng::TypeBuilder<RoomTone>& t) {
  t.field("source", &RoomTone::source, "the looping, positional source of the room's sound; null: its own");
}

void RoomTone::Awake() {
  if (!source) source = getComponent<eng::AudioSource>();
}

void RoomTone::Update() {
  if (eng::Time::unscaledTime() < nextLook_) return;
  follow();
}

void RoomTone::follow() {
  // Set before the early return, so an object without a source or clip also waits a full interval
  // before it looks again.
  nextLook_ = eng::Time::unscaledTime() + kLookEvery;
  eng::AudioSource* s = source.get();
  if (!s || !s->clip()) return;
  const bool on = Data::GetData_Int(Data::FileSound) == 1;
  if (on && !s->isPlaying()) {
    s->setLoop(true);
    s->play();
  } else if (!on && s->isPlaying()) {
    s->stop();
  }
}

}  // namespace Tamsel
