/*
 * The listener enabled last is the one the AudioService uses; disabling an earlier one leaves it
 * in place.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioService.h"

namespace eng {

void AudioListener::OnEnable() {
  if (auto* s = world().service<AudioService>()) s->setListener(this);
}

void AudioListener::OnDisable() {
  if (auto* s = world().service<AudioService>(); s && s->listener() == this) s->setListener(nullptr);
}

}  // namespace eng
