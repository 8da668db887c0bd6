/*
 * Sends music and effects to their two sources. The music overloads check musicReady before they
 * touch `bgMusic` or `bgs`, let putTrack change the clip, and then decide about playing. Play_Sfx
 * and Play_SfxAt share playEffect, while clicks take similar steps of their own. The stored
 * switches are read at the moment of a call, so a switch changed later has no effect here until
 * the next call.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Data.h"

namespace Tamsel {

void AudioManager::Bind(eng::TypeBuilder<AudioManager>& t) {
  t.field("bgMusic", &AudioManager::bgMusic, "the music source")
      .field("sfx", &AudioManager::sfx, "the effects source")
      .field("bgs", &AudioManager::bgs, "background tracks")
      .field("button1", &AudioManager::button1, "clip for the simple click")
      .field("button2", &AudioManager::button2, "clip for the second click")
      .field("openPanel", &AudioManager::openPanel, "clip for a panel opening")
      .field("pickObj", &AudioManager::pickObj, "clip for picking an item up")
      .field("dropObj", &AudioManager::dropObj, "clip for dropping an item")
      .field("upgrade", &AudioManager::upgrade, "clip for an upgrade")
      .field("swipe", &AudioManager::swipe, "clip for a swipe")
      .field("doorOpen", &AudioManager::doorOpen, "clip for a door opening")
      .field("doorClose", &AudioManager::doorClose, "clip for a door closing")
      .field("drawerOpen", &AudioManager::drawerOpen, "clip for a drawer opening")
      .field("drawerClose", &AudioManager::drawerClose, "clip for a drawer closing")
      .field("fridgeDoorOpen", &AudioManager::fridgeDoorOpen, "clip for the fridge door opening")
      .field("fridgeDoorClose", &AudioManager::fridgeDoorClose, "clip for the fridge door closing")
      .field("electricitySwitch", &AudioManager::electricitySwitch, "clip for a light switch")
      .field("pressButton", &AudioManager::pressButton, "clip for a button press");
}

void AudioManager::MakeInstance() {
  // A scene loaded after the first one brings its own audio object; it stays in its scene,
  // unregistered, and goes with it, so the one kept manager's music plays on across loads
  // and no copy piles up per visit.
  if (AudioManager* live = instance.get(); live && live != this) return;
  // Reached when no live manager is registered or this one already is, so a second call on the
  // kept manager is not turned away.
  world().dontDestroyOnLoad(&gameObject());
  RegisterSceneSingleton(instance, this);
}

bool AudioManager::musicReady() const {
  if (!bgMusic) {
    eng::Log::info("In AudioManager BG source is missing!");
    return false;
  }
  if (bgs.empty()) {
    eng::Log::info("bgs are empty!");
    return false;
  }
  return true;
}

// Callers must have passed musicReady, because `bgMusic` is used unchecked. An index outside the
// list, such as 3 with three tracks, leaves the previous clip on the source, and the caller still
// goes on to play or stop.
void AudioManager::putTrack(int index) {
  if (index < 0 || index >= static_cast<int>(bgs.size())) return;
  bgMusic->setClip(bgs[static_cast<std::size_t>(index)]);
}

void AudioManager::BackGrounds_Music(bool _status) {
  if (!musicReady()) return;
  // The draw happens for a stop as well, so either kind of call advances the random source and
  // shifts the seeded values drawn after it.
  BackGrounds_Music(_status, eng::Random::Range(0, static_cast<int>(bgs.size())));
}

// Does not read the stored music switch: `_status` alone decides, so a caller that must respect
// the switch checks it first.
void AudioManager::BackGrounds_Music(bool _status, int _index) {
  if (!musicReady()) return;
  putTrack(_index);
  if (_status) bgMusic->play();
  else bgMusic->stop();
}

void AudioManager::BackGrounds_Music(int _index) {
  if (!musicReady()) return;
  // The track goes on either way, so turning the music on later plays the one asked for.
  putTrack(_index);
  if (Data::GetData_Int(Data::FileMusic) == 1) bgMusic->play();
}

void AudioManager::Play_AudioButton(ClickType _clickType) {
  eng::AudioSource* source = sfx.get();
  if (!source) {
    eng::Log::info("SFX source is missing!");
    return;
  }
  source->setLoop(false);
  // Comes before the switch is read, so a click with sound off still silences what was playing.
  if (source->isPlaying()) source->stop();
  if (Data::GetData_Int(Data::FileSound) != 1) return;
  eng::AudioClipRef clip;
  switch (_clickType) {
    case ClickType::SimpleButton: clip = button1; break;
    case ClickType::DoneButton: clip = button2; break;
    case ClickType::OpenPanel: clip = openPanel; break;
  }
  // `clip` is also empty when the kind matches no case or its clip was not assigned; the click is
  // then silent.
  if (clip) source->playOneShot(clip);
}

void AudioManager::Play_Sfx(eng::AudioClipRef _clip) { playEffect(_clip, nullptr); }

void AudioManager::Play_SfxAt(eng::AudioClipRef _clip, eng::Vector3 _at) { playEffect(_clip, &_at); }

void AudioManager::playEffect(eng::AudioClipRef _clip, const eng::Vector3* at) {
  eng::AudioSource* source = sfx.get();
  if (!source) {
    eng::Log::error("SFX AudioSource is missing in AudioManager!");
    return;
  }
  // Checked before the stop below, so a request without a clip does not cut off the effect already
  // playing.
  if (!_clip) {
    eng::Log::warning("Play_Sfx() called with a null AudioClip!");
    return;
  }
  source->setLoop(false);
  if (source->isPlaying()) source->stop();
  if (Data::GetData_Int(Data::FileSound) != 1) return;
  // `at` is null for Play_Sfx, which plays on the source itself without a world point.
  if (at) source->playOneShotAt(_clip, *at);
  else source->playOneShot(_clip);
}

}  // namespace Tamsel
