// RateUsPopup: the ads package's timed rating prompt. It opens after 65 s of play (scaled
// time, so pauses do not count) and then every Rate_us_popup seconds (a remote setting; 0 or
// less: never again after the first), counting only while neither the popup nor its
// thank-you panel is up. Four or five stars send "Rate_US_<n>_Star", mark the game rated for
// good ("RateUsPopup_IsRated"), start the platform's review flow through the controller's
// InappReviewManager and remove the popup after 1 s of real time; fewer stars show the
// thank-you panel after 0.5 s and send "Rate_US_Less_Then_4". The popup leaves the time scale
// alone. It keeps its own stored flags, apart from the game's rating panel.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class RateUsPopup : public eng::Component {
 public:
  static inline const std::string kRatedKey = "RateUsPopup_IsRated";
  static inline const std::string kFirstShownKey = "IsFirstTimeRateUsDisplayed";
  static constexpr float kFirstOpenSeconds = 65;

  eng::Ref<eng::GameObject> rateUsBG;            // backdrop of the popup
  eng::Ref<eng::GameObject> rateUsPanel;         // the star panel
  eng::Ref<eng::GameObject> thankYouPanel;       // shown after a low rating
  std::vector<eng::Ref<eng::GameObject>> stars;  // lit-star images, lowest first
  float timerCount = 0;                          // game seconds towards the next opening

  // Stored ints: 0 false, anything else true.
  static bool IsRated();
  static void SetIsRated(bool value);
  static bool IsFirstTimeRateUsDisplayed();
  static void SetIsFirstTimeRateUsDisplayed(bool value);

  void Awake() override;
  void Update() override;
  // A star button, 0-based: a rating of n stars is index n - 1.
  void StarClick(int index);
  // The scene's close control of the thank-you panel: hides it and the backdrop, and the
  // count towards the next opening runs again.
  void CloseThankYou();

  static void Bind(eng::TypeBuilder<RateUsPopup>& t);

 private:
  void open();
  eng::Routine delay(int index);
};
