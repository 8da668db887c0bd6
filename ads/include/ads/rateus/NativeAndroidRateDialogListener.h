// NativeAndroidRateDialogListener: the ads package's own rating dialog, a scene object whose
// buttons call its handlers. While it is up the game stands still (time scale 0). The star
// buttons are objects named "0" to "4"; a choice of four or five stars shows `finalPanel`,
// and "rate" then opens the platform's review flow through the controller's
// InappReviewManager and stores the game as rated. "Later", and "rate" after it, bring the
// time scale back to 1 and remove the dialog. No code opens it: a scene that wants it holds
// it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NativeAndroidRateDialogListener : public eng::Component {
 public:
  static constexpr std::string_view kProductName = "Tiptoe";

  std::string passiveStar;                     // sprite of an unlit star
  std::string activeStar;                      // sprite of a lit star
  eng::Ref<eng::ui::Text> title;
  std::vector<eng::Ref<eng::ui::Image>> stars;  // the star buttons' images, in order
  eng::Ref<eng::GameObject> finalPanel;        // shown for four or five stars
  eng::Ref<eng::ui::Button> rateButton;
  eng::Ref<eng::ui::Button> exitButton;

  void Start() override;
  // Leaving the scene with the dialog up must not leave the next scene frozen.
  void OnDestroy() override;

  // A star's button: `star` is the star's object, named by its 0-based position. A name that
  // is no position is ignored with a warning.
  void starsClicked(eng::GameObject* star);
  // The scene-callable form: the 0-based position itself.
  void starClickedAt(int position);
  void rateInStoreClicked();
  void laterBtnClicked();
  int chosen() const { return index_; }

  static void Bind(eng::TypeBuilder<NativeAndroidRateDialogListener>& t);

 private:
  int index_ = -1;  // the chosen star; -1: none yet
  bool frozen_ = false;
};
