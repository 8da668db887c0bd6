// Settings_Controls: the controls and display section of the settings panel: look
// sensitivity on X and on Y (0.1x to 3x, in tenths), invert Y, the left-handed layout (the
// on-screen stick, look pad and action button swap sides), the frame-rate cap (30, 60 or
// none; a battery saver) and captions. Each change is stored and put in force at once
// (PlayerControls, read by the input, the on-screen layout and the game loop); the captions
// switch is the stored setting the HUD's caption line reads. The language button steps
// through the shipped languages, each named in itself, and every text changes at once.
//
// Toggles show their state with their first child (a check mark, opaque while on); the
// frame-rate toggles act as one choice.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng {
struct ControlSettings;
}

namespace Tamsel {

class Settings_Controls : public eng::Component {
 public:
  // The caption line's stored switch (Captions::settingKey): int, 1 = captions on.
  static const std::string& captionsKey();
  static constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 3.0f;

  eng::Ref<eng::ui::Slider> lookX, lookY;
  eng::Ref<eng::ui::Image> lookXFill, lookYFill;  // filled bars drawn for the sliders
  eng::Ref<eng::ui::Text> lookXLabel, lookYLabel; // "1.0x"
  eng::Ref<eng::ui::Toggle> invertY, leftHanded, captions;
  std::vector<eng::Ref<eng::ui::Toggle>> frameCaps;  // one per entry of frameCapValues
  std::vector<int> frameCapValues{30, 60, 0};
  eng::Ref<eng::ui::Button> language;
  eng::Ref<eng::ui::Text> languageName;  // "Русский": never translated

  void Start() override;

  // Shows the stored settings on the widgets; stores nothing.
  void Refresh();
  void SetLookX(float value);
  void SetLookY(float value);
  void SetInvertY(bool on);
  void SetLeftHanded(bool on);
  void SetFrameCap(int fps);
  void SetCaptions(bool on);
  // Stores the next shipped language ("Language_") and draws every text in it.
  void NextLanguage();
  // A language's name in that language ("de" is "Deutsch"); the code for one not known.
  static std::string languageSelfName(const std::string& code);

  // A sensitivity from a slider: kept to 0.1..3 and rounded to tenths.
  static float stepSensitivity(float value);
  // "1.0x".
  static std::string sensitivityLabel(float value);

  static void Bind(eng::TypeBuilder<Settings_Controls>& t);

 private:
  // Stores `c` and puts it in force.
  void commit(const eng::ControlSettings& c);
  void showSlider(const eng::Ref<eng::ui::Slider>& s, const eng::Ref<eng::ui::Image>& fill,
                  const eng::Ref<eng::ui::Text>& label, float value);
};

}  // namespace Tamsel
