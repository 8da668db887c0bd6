// Messages and sounds of the doors, drawers and cabinet doors: the HUD's instant dialogue
// through the game manager, and effects through the audio manager. Either is skipped when
// its manager is missing.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/audio/AudioManager.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"

namespace doorfeedback {

inline void say(const eng::Ref<Tamsel::GameManager>& gm, const std::string& message) {
  Tamsel::GameManager* g = gm.get();
  if (Tamsel::UI_Manager* ui = g ? g->UI.get() : nullptr) ui->InstantDialogue_Func(message);
}

// Heard from `at`, where the door or drawer is.
inline void play(eng::AudioClipRef Tamsel::AudioManager::*clip, eng::Vector3 at) {
  if (Tamsel::AudioManager* am = Tamsel::AudioManager::instance.get()) am->Play_SfxAt(am->*clip, at);
}

}  // namespace doorfeedback
