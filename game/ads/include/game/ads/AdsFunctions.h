// AdsFunctions: the game's one way to ads. Game code asks it for a placement by name (an
// interstitial, a rewarded ad with its reward, the MREC) and it forwards to the ad
// controller, whose switches, readiness and time caps decide whether anything shows.
// Interstitial placements are switched by the remote flag of the same name, which the
// caller tests, never the facade.
//
// No request ever fails the caller: without a controller nothing is shown and no reward is
// given, and an error inside is written to the log as a warning and goes no further. A scene
// component that survives scene loads; the first one created is the instance.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"

class AdsFunctions : public eng::Component {
 public:
  using Action = std::function<void()>;

  // The first facade created; later copies neither replace it nor are destroyed.
  static inline eng::Ref<AdsFunctions> instance;

  bool isGamePlay = false;                  // true while a gameplay scene runs
  eng::Ref<eng::GameObject> adLoading_Panel;  // shown for one second by HandleInterAd
  eng::Ref<eng::ui::Slider> slider;          // that panel's bar, 0..1
  const eng::WaitForSecondsRealtime realtimeWait{1.0f};

  void Awake() override;

  // The interstitial of `_placements`, when a controller exists.
  void ShowAd(const std::string& _placements);
  // The rewarded ad of `_placements`; `action` runs only once the user has earned the
  // reward and closed the ad. Without a controller nothing happens and nothing is granted.
  static void ShowRewarded_Ad(const std::string& _placements, Action action);
  // Shows / hides the MREC under `_placements`.
  static void Native(const std::string& _placements);
  static void HideNative();
  // The bottom banner, routed anew on every call: the mediation controller's banner when the
  // country lookup found Russia, else the direct AdmobManager's.
  static void ShowBanner();
  static void HideBanner();
  // One second of the loading panel (real time), then `_action`.
  eng::Routine HandleInterAd(Action _action);
  // Sends the custom analytics event `_str`, when the analytics manager exists.
  static void CallAnalatics(const std::string& _str);
  // The same with number parameters (name, value), in the order given.
  static void CallAnalatics(const std::string& _str, const std::vector<std::pair<std::string, double>>& _parameters);

  // A reward earned before the game was killed, handed over by the controller at the next
  // start (AdController::setRewardRestorer, which the first facade calls). Its reward action died
  // with the old run, and every placement's reward belongs to the offer that asked for it (a
  // hint, the mop, a skipped or faster punishment, the speed-up, the password, a revive, a
  // paid mode, an ad-locked avatar), so it is kept in the store, one count per placement under
  // "HeldReward_<placement>", and the next offer of the same placement pays it without a new
  // ad: its action runs on the next frame and the count falls by one.
  static inline const std::string kHeldRewardPrefix = "HeldReward_";
  static int heldRewards(const std::string& placement);
  // The restorer: keeps the reward for its next offer; always true (taken over).
  static bool HoldReward(const std::string& placement);

  // What game code asked for, oldest first, for tests and the driver ("rewarded
  // Get_Hints_Rwd"; "no controller" marks a request that went nowhere). The most recent 200
  // at least.
  struct Request {
    std::string kind;       // "interstitial", "rewarded", "held_reward", "mrec", "hide_mrec", "banner"
    std::string placement;  // empty for hide_mrec
    bool forwarded = false; // reached a controller
  };
  static const std::vector<Request>& requests();
  static void clearRequests();

  static void Bind(eng::TypeBuilder<AdsFunctions>& t);

 private:
  static void record(std::string kind, std::string placement, bool forwarded);
  static void payHeld(const std::string& placement, Action action);
  eng::Routine nextFrame(Action action);
};
