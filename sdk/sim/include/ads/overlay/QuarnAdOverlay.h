// QuarnAdOverlay: puts on screen what the simulated mediation SDK is showing, since off a
// device no ad network draws anything. A full-screen ad (interstitial, rewarded, app-open)
// becomes a panel over the whole screen with a countdown of the ad's configured time and a
// close control; the banner and the MREC become rectangles marked "Test Ad" at the frames
// the SDK lays them out at, and so do the views of the simulated direct ad SDK. Everything is ordinary UI (a screen-space canvas with a high sort
// order, built under this object at run time), so the UI renderer draws it and taps reach
// the close control through UiInput's hit-testing like any other button. While a banner
// (the mediation one or the direct SDK's) lies along the bottom edge, the overlay gives its
// height to UiSystem::setBottomCover, so the game's safe-area layout keeps its controls above it,
// and every box it draws goes to UiSystem::setCovers, which the game's AvoidCovers panels keep
// clear of.
//
// It only watches: the ad still ends when the SDK's viewer settings say (watched to the end,
// with the reward, when the countdown runs out). Tapping close makes the viewer close early
// (SimulatedMediationSdk::viewerClosesEarly): no reward, the callbacks of an early close.
// The countdown runs in real time, since the game may stand still under a full-screen ad.
// With another SDK (a device's, which draws its own ads) it shows nothing.
//
// The simulated system dialogs are drawn the same way, above everything else: the native
// alert on top (sdk::dialogs::SimulatedAlertDialog), else the notification-permission
// dialog (sdk::android::SimulatedAndroidBridge), else the in-app review sheet
// (sdk::review::SimulatedReviewService), as a box with the title, the message and one
// button per choice; a tap on a button answers the dialog.
//
// A scene component that survives scene loads with its object; the first one created in a
// world is that world's overlay (instanceIn) and a later copy destroys its object.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Rect.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace sdk::mediation {
class SimulatedMediationSdk;
}

class QuarnAdOverlay : public eng::Component {
 public:
  // The overlay of `world`; null before one is created or after it is destroyed.
  static QuarnAdOverlay* instanceIn(const eng::World& world);

  // Sort order of the overlay's canvas: above every game canvas, so nothing covers an ad and
  // no game widget takes a tap aimed at one.
  int sortOrder = 30000;

  void Awake() override;
  void OnDestroy() override;
  // After the SDK's callbacks of the frame (services run before LateUpdate), so the frame
  // drawn next shows the SDK's state of this frame.
  void LateUpdate() override;

  // --- What is on screen (tests and the driver) ----------------------------------------------
  // The covering panel of a full-screen ad; inactive while none is on screen.
  eng::GameObject* fullscreenPanel() const;
  eng::ui::Button* closeButton() const;
  eng::ui::Text* countdownText() const;
  // Whole seconds left on the countdown; -1 with no full-screen ad.
  int secondsLeft() const { return secondsShown_; }
  // The banner and MREC rectangles; inactive while their view is not showing an ad.
  eng::GameObject* bannerPanel() const;
  eng::GameObject* mrecPanel() const;
  // The boxes of the direct ad SDK's views that are showing an ad now, in the SDK's order.
  std::vector<eng::GameObject*> directPanels() const;
  // The system dialog's box; inactive while no dialog is open. Its buttons, left to right.
  eng::GameObject* dialogPanel() const;
  std::vector<eng::ui::Button*> dialogButtons() const;

  // Converts a view frame of the SDK (density-independent units from the top-left corner)
  // into screen pixels from the lower-left, as the UI lays out.
  static eng::ui::Rect toScreenPixels(float x, float y, float width, float height, float density, float screenHeight);

  static void Bind(eng::TypeBuilder<QuarnAdOverlay>& t);

 private:
  void build();
  void syncFullscreen(sdk::mediation::SimulatedMediationSdk* sim, float density);
  void syncViews(sdk::mediation::SimulatedMediationSdk* sim, float density, float screenHeight);
  void syncDirect(float screenHeight);
  void closeEarly();
  // Tells the UI how far up the banners drawn along the bottom edge reach (UiSystem::bottomCover)
  // and where every box is (UiSystem::covers).
  void publishBottomCover();
  void syncDialog(float density);
  void pressDialog(int index);

  bool duplicate_ = false;
  eng::Ref<eng::GameObject> fullscreen_, banner_, mrec_;
  eng::Ref<eng::ui::Text> kind_, countdown_, title_, closeLabel_, bannerLabel_, mrecLabel_;
  eng::Ref<eng::ui::Button> close_;
  eng::Ref<eng::GameObject> canvas_;
  std::vector<eng::Ref<eng::GameObject>> direct_;  // one box per direct view, made as needed
  int secondsShown_ = -1;
  eng::Ref<eng::GameObject> dialog_;
  eng::Ref<eng::ui::Text> dialogTitle_, dialogMessage_;
  std::vector<eng::Ref<eng::ui::Button>> dialogButtons_;
  std::vector<eng::Ref<eng::ui::Text>> dialogLabels_;
};
