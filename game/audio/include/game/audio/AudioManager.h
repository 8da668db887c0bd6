// AudioManager: the game's music and effects, on two sources. The first one created survives
// scene loads and is the only one registered; a later scene's own manager is left in its
// scene, unregistered, and goes with it (its sources still serve that scene's direct uses).
// Whether music and effects may sound comes from the stored "Music_" and "Sound_" switches.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Singletons.h"

namespace Tamsel {

// UI click kinds, stored as ints.
enum class ClickType { SimpleButton = 0, DoneButton = 1, OpenPanel = 2 };

class AudioManager : public eng::Component {
 public:
  static inline eng::Ref<AudioManager> instance;

  eng::Ref<eng::AudioSource> bgMusic;
  eng::Ref<eng::AudioSource> sfx;
  std::vector<eng::AudioClipRef> bgs;
  eng::AudioClipRef button1, button2, openPanel;
  eng::AudioClipRef pickObj, dropObj, upgrade, swipe;
  eng::AudioClipRef doorOpen, doorClose, drawerOpen, drawerClose, fridgeDoorOpen, fridgeDoorClose;
  eng::AudioClipRef electricitySwitch, pressButton;

  void Awake() override { MakeInstance(); }
  void MakeInstance();

  // A random track from bgs; plays it (true) or stops the source (false).
  void BackGrounds_Music(bool _status);
  void BackGrounds_Music(bool _status, int _index);
  // Puts the track at _index on the music source and plays it only when music is switched
  // on; otherwise the source holds the track but is neither played nor stopped.
  void BackGrounds_Music(int _index);
  // Stops whatever the effects source plays, then plays the click once if sound is on.
  void Play_AudioButton(ClickType _clickType);
  void Play_Sfx(eng::AudioClipRef _clip);
  // Play_Sfx heard from the world point `_at` (a door, a switch), with the effects source's
  // distances; the same steps and switch otherwise.
  void Play_SfxAt(eng::AudioClipRef _clip, eng::Vector3 _at);

  static void Bind(eng::TypeBuilder<AudioManager>& t);

 private:
  bool musicReady() const;
  void putTrack(int index);
  void playEffect(eng::AudioClipRef clip, const eng::Vector3* at);
};

}  // namespace Tamsel
