// RoomTone: a room's quiet loop (the fridge's hum, the hall clock, the television next door),
// on a positional, looping AudioSource of the same object placed where the sound comes from.
// It is an effect: it sounds only while the stored "Sound_" switch is on, and follows the
// switch within a second when it changes.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel {

class RoomTone : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> source;  // looping, positional; unset: the object's own

  void Awake() override;
  void OnEnable() override { follow(); }
  // Looks at the switch once a second of real time.
  void Update() override;

  static void Bind(eng::TypeBuilder<RoomTone>& t);

 private:
  void follow();
  double nextLook_ = 0;  // unscaled seconds
};

}  // namespace Tamsel
