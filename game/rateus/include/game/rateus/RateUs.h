// RateUs: the game's own rating prompt: a row of stars and "no thanks". While it is open the
// game stands still (time scale 0) and the "rateus_mrec" MREC shows. Four stars or more mark
// the game as rated, send "Rate_US_<n>_Star" and open the platform's in-app review; fewer,
// or "no thanks", close it and bring it back after 90 s of real time, until it is rated.
//
// For other code: ShowRateUS opens the panel for the first time (nothing opens it by itself
// before that), and the two stored flags say where the player stands. The ad package's own
// timed prompt keeps its own keys.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace Tamsel {

class RateUs : public eng::Component {
 public:
  static inline const std::string kRatedKey = "IsRated";
  static inline const std::string kFirstShownKey = "IsFirstTimeShowed";
  static constexpr float kReturnSeconds = 90;  // real seconds until an unrated panel returns

  // Opens the panel (set by the live panel; empty without one).
  static inline std::function<void()> ShowRateUS;

  eng::Ref<eng::GameObject> rateUsBG;             // the panel with its backdrop
  std::vector<eng::Ref<eng::GameObject>> stars;   // lit-star images, lowest first

  // Stored as ints: 0 false, anything else true.
  static bool IsRated();
  static void SetIsRated(bool value);
  static bool IsFirstTimeShowed();
  static void SetIsFirstTimeShowed(bool value);

  void Awake() override;
  void OnDestroy() override;

  // A star button, 0-based: a rating of n stars is index n - 1.
  void StarClick(int index);
  void NoThanks();
  // ShowRateUS, for a scene button.
  void Open();
  bool isOpen() const;

  static void Bind(eng::TypeBuilder<RateUs>& t);

 private:
  eng::Routine timerRoutine();
  eng::Routine delayRoutine(int index);
  void lightStars(int upTo);
  void close();
};

}  // namespace Tamsel
