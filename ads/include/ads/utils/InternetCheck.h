// InternetCheck: watches the device's network for as long as its scene lives. Online, it
// looks again every frame; offline, it logs "No internet connection" and opens the native
// alert "No Internet Connection" / "Check Your Internet Connection And Try Again." and looks
// again only when the alert is dismissed, so the alert comes back until a network is there.
// The alert leaves the time scale alone.
//
// One check runs per frame and one alert is open at a time, however often the retry button
// is pressed. Reachability is the world's eng::NetworkReachability (the host's interfaces
// when the world has none); the alert is the world's eng::AlertDialog (the application puts
// the simulated one, drawn by the ad overlay, in place; the engine's logging one when none is).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class InternetCheck : public eng::Component {
 public:
  static constexpr const char* kTitle = "No Internet Connection";
  static constexpr const char* kMessage = "Check Your Internet Connection And Try Again.";

  void Start() override;
  // One reachability check.
  void CheckConnection();
  // A retry button in the scene.
  void Retry_Btn_Clicked();
  bool alertOpen() const { return alert_; }

  static void Bind(eng::TypeBuilder<InternetCheck>& t);

 private:
  void Internet();
  void ShowNativeAlert();
  void OnAlertCompleteHandler(int button);
  bool alert_ = false;  // the alert this component opened is up
};
