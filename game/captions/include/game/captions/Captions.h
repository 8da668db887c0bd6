// Captions: the HUD's caption line, naming each sound cue that warns the player ("Dog
// barking" while the dog barks, tr("Footsteps") while a parent chases). A scene singleton on the
// HUD. Whatever makes the sound calls Cue with itself as the source when the sound starts and
// stops; a source that is destroyed drops its cue by itself. The line shows only while the
// stored setting "Captions_" is 1 (off by default), and then lists the cues in the order they
// started, each once.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Singletons.h"
#include "game/core/Translate.h"

namespace Tamsel {

class Captions : public eng::Component {
 public:
  static inline const std::string settingKey = "Captions_";  // int, 1 = captions on
  static inline const std::string DogBarking = tr("Dog barking");
  static inline const std::string Footsteps = tr("Footsteps");

  eng::Ref<eng::GameObject> captionPanel;  // shown while there is a caption to show
  eng::Ref<eng::ui::Text> captionLine;     // the cues, joined by ", "

  // `source` starts (on) or stops (off) making the sound `cue`. Safe to repeat; does
  // nothing without a caption line in the scene.
  static void Cue(const eng::Object* source, const std::string& cue, bool on);
  // The stored setting, and changing it (it takes effect at once).
  static bool Enabled();
  static void SetEnabled(bool on);

  // What the line shows now ("" when hidden).
  std::string line() const;

  void Awake() override;
  void LateUpdate() override { refresh(); }

  static void Bind(eng::TypeBuilder<Captions>& t);

 private:
  struct Entry {
    eng::Ref<eng::Object> source;
    std::string cue;
  };
  void set(const eng::Object* source, const std::string& cue, bool on);
  void refresh();

  std::vector<Entry> entries_;
  bool enabled_ = false;
};

}  // namespace Tamsel
