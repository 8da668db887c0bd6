// MediationSdk: the ad-mediation SDK as the ad controller uses it: privacy flags, SDK-wide
// extra parameters, initialisation, per-format callbacks, the full-screen formats
// (interstitial, rewarded, app-open: load, ready, show) and the two views (banner, MREC:
// create, load, show, hide, placement, width, background, extra parameters, layout), the
// screen density and the mediation debugger.
//
// A world service. SimulatedMediationSdk (SimulatedMediationSdk.h) is the backend used off
// a device; MediationSdk::of installs it with its settings file when a world has none.
// Calls are made on the main thread. Callbacks may arrive on any thread (a real SDK uses its
// own), never inside the call that caused them; receivers hand them to the main thread.
#pragma once
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "sdk/mediation/MediationTypes.h"

namespace sdk::mediation {

// Callbacks of one format; empty members are not called. `unitId` is the ad unit the
// callback is about. Views use loaded, loadFailed, clicked and revenuePaid only.
struct AdCallbacks {
  using InfoFn = std::function<void(const std::string& unitId, const AdInfo& info)>;
  InfoFn loaded;
  std::function<void(const std::string& unitId, const ErrorInfo& error)> loadFailed;
  std::function<void(const std::string& unitId, const ErrorInfo& error, const AdInfo& info)> displayFailed;
  InfoFn displayed;
  InfoFn clicked;
  InfoFn hidden;
  std::function<void(const std::string& unitId, const Reward& reward, const AdInfo& info)> rewardReceived;
  InfoFn revenuePaid;
};

class MediationSdk : public eng::WorldService {
 public:
  using InitializedFn = std::function<void(const SdkConfiguration&)>;

  // The world's SDK; installs a SimulatedMediationSdk with its settings file on first use.
  static MediationSdk& of(eng::World& world);

  // Privacy: the user's consent to personalised ads, and whether they opted out of the sale
  // of their data.
  virtual void setHasUserConsent(bool consent) = 0;
  virtual void setDoNotSell(bool doNotSell) = 0;
  // SDK-wide settings by name ("disable_all_logs"...); what they do is the SDK's business.
  virtual void setExtraParameter(const std::string& key, const std::string& value) = 0;

  // Start-up. The callback is kept and called once initialisation has finished; the SDK
  // takes its key from its own settings.
  virtual void setSdkInitializedCallback(InitializedFn callback) = 0;
  virtual void initializeSdk() = 0;
  virtual bool isInitialized() const = 0;
  virtual void showMediationDebugger() = 0;

  // Callbacks for one format; the id removes them again. Several subscribers all hear.
  virtual int subscribe(AdFormat format, AdCallbacks callbacks) = 0;
  virtual void unsubscribe(int id) = 0;

  // Full-screen formats.
  virtual void loadAd(AdFormat format, const std::string& unitId) = 0;
  virtual bool isAdReady(AdFormat format, const std::string& unitId) const = 0;
  virtual void showAd(AdFormat format, const std::string& unitId, const std::string& placement) = 0;

  // Views (Banner, MRec). A created view loads by itself and stays hidden until shown.
  virtual void createView(AdFormat format, const std::string& unitId, ViewAnchor anchor) = 0;
  // At (x, y), density-independent units from the top-left corner of the screen.
  virtual void createViewAt(AdFormat format, const std::string& unitId, float x, float y) = 0;
  virtual void loadView(AdFormat format, const std::string& unitId) = 0;
  virtual void showView(AdFormat format, const std::string& unitId) = 0;
  virtual void hideView(AdFormat format, const std::string& unitId) = 0;
  virtual void setViewPlacement(AdFormat format, const std::string& unitId, const std::string& placement) = 0;
  // Banner width in density-independent units.
  virtual void setViewWidth(AdFormat format, const std::string& unitId, float width) = 0;
  virtual void setViewBackgroundColor(AdFormat format, const std::string& unitId, eng::Color color) = 0;
  virtual void setViewExtraParameter(AdFormat format, const std::string& unitId, const std::string& key,
                                     const std::string& value) = 0;
  // The view's frame; all zero for a view never created.
  virtual LayoutRect viewLayout(AdFormat format, const std::string& unitId) const = 0;

  // Pixels per density-independent unit.
  virtual float screenDensity() const = 0;
};

}  // namespace sdk::mediation
