// LoadSceneManager: the ads package's plain scene switch. When its object starts it waits
// `delay` seconds of game time and then loads `sceneName` in single mode, replacing every
// open scene; no progress is shown. The start-up scene uses it to hand over to the game once
// the ad stack is up. Nothing calls it; the engine drives it. It fires once per scene start.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class LoadSceneManager : public eng::Component {
 public:
  float delay = 3;                      // game seconds from Start to the load
  std::string sceneName = "MainMenu";  // scene name in the scene folder, or a path

  void Start() override;
  // Loads sceneName in single mode (at the end of the frame). Called by name after `delay`.
  void LoadScene();

  static void Bind(eng::TypeBuilder<LoadSceneManager>& t);
};
