// FirstRunSound: sound for a level started on its own (the test level from the command line,
// with no menu before it). The settings screen's first start stores music and sound on; when
// that step has never run ("Once_InitSettings" reads 0), this component runs it in its place,
// with the same keys and values, so a new installation sounds the same whichever scene comes
// first. Then, with music on and nothing playing, it starts the first track. Put on the level's audio
// object; after the menu has run it changes nothing, and music already playing plays on.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel {

class FirstRunSound : public eng::Component {
 public:
  static constexpr const char* kOnceKey = "Once_InitSettings";

  void Start() override;

  // Stores music and sound on, once per installation. True when it did.
  static bool ApplyDefaults();

  static void Bind(eng::TypeBuilder<FirstRunSound>&) {}
};

}  // namespace Tamsel
