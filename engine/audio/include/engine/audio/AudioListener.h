// AudioListener: the ears of the world's positional sound, put on the player's camera. The
// latest enabled listener is the one the AudioService uses; without one, positional sources
// play as plain stereo (centred, full volume).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

class AudioListener final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Bind(TypeBuilder<AudioListener>&) {}
};

}  // namespace eng
