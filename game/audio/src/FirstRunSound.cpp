#include "game/audio/FirstRunSound.h"

#include "game/audio/AudioManager.h"
#include "game/core/Data.h"

namespace Tamsel {

bool FirstRunSound::ApplyDefaults() {
  if (Data::GetData_Int(kOnceKey) != 0) return false;
  Data::SetData_Int(Data::FileMusic, 1);
  Data::SetData_Int(Data::FileSound, 1);
  Data::SetData_Int(kOnceKey, 1);
  return true;
}

void FirstRunSound::Start() {
  ApplyDefaults();
  AudioManager* audio = AudioManager::instance.get();
  if (!audio || Data::GetData_Int(Data::FileMusic) != 1) return;
  eng::AudioSource* music = audio->bgMusic.get();
  if (music && music->isPlaying()) return;
  // The first track, not a random one: drawing from the game's random source here would
  // change every seeded value after it (the keypad code of a seeded run).
  audio->BackGrounds_Music(true, 0);
}

}  // namespace Tamsel
