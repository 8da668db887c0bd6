// SimulatedMediationSdk: the mediation SDK off a device. Loads answer after their configured
// latency with an ad or an error; a shown full-screen ad stays on screen for its configured
// time in real (unscaled) time and then closes as the viewer chose; views load by themselves
// when created and sit where they were anchored. Every callback goes through the configured
// faults and is delivered from afterUpdate, on the main thread or on a worker thread.
//
// Run-time control for tests and the driver: settings() and apply() change the behaviour,
// emit() throws any callback at the subscribers, twistNext() loses, doubles or delays the
// next callback of one kind, viewerClosesEarly() lets a person at the screen close the ad on
// screen; the queries below say what the SDK was asked.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/mediation/MediationSdk.h"
#include "sdk/mediation/SimulatedMediationSettings.h"

namespace sdk::mediation {

enum class CallbackKind { Loaded, LoadFailed, DisplayFailed, Displayed, Clicked, Hidden, RewardReceived, RevenuePaid };
// "loaded", "load_failed", "display_failed", "displayed", "clicked", "hidden", "reward", "revenue".
const char* toString(CallbackKind kind);
bool parseCallbackKind(std::string_view text, CallbackKind& out);

// What becomes of one callback on its way (twistNext): it never comes, it comes twice, or it
// comes late.
enum class CallbackTwist { Lose, Twice, Late };
// "lose", "twice", "late".
const char* toString(CallbackTwist twist);
bool parseCallbackTwist(std::string_view text, CallbackTwist& out);

// What the SDK knows about one view.
struct ViewState {
  bool created = false;
  bool visible = false;
  bool loaded = false;      // holds an ad (kept through later failed refreshes)
  bool customPosition = false;
  ViewAnchor anchor = ViewAnchor::TopLeft;
  float x = 0, y = 0;       // the custom position, density-independent units
  float width = 0;          // 0: the format's own width
  std::string placement;
  eng::Color background = eng::Color::clear();
  std::map<std::string, std::string> extraParameters;
};

class SimulatedMediationSdk final : public MediationSdk {
 public:
  SimulatedMediationSdk(eng::World& world, SimulatedMediationSettings settings);
  ~SimulatedMediationSdk() override;
  // Replaces the settings of the world's simulated SDK, or installs one with them.
  static SimulatedMediationSdk& install(eng::World& world, SimulatedMediationSettings settings);
  // The world's SDK when it is the simulated one, else null.
  static SimulatedMediationSdk* find(eng::World& world);

  void setHasUserConsent(bool consent) override { consent_ = consent; }
  void setDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
  void setExtraParameter(const std::string& key, const std::string& value) override { extras_[key] = value; }
  void setSdkInitializedCallback(InitializedFn callback) override { onInitialized_ = std::move(callback); }
  void initializeSdk() override;
  bool isInitialized() const override { return initialized_; }
  void showMediationDebugger() override { ++debuggerOpened_; }
  int subscribe(AdFormat format, AdCallbacks callbacks) override;
  void unsubscribe(int id) override;
  void loadAd(AdFormat format, const std::string& unitId) override;
  bool isAdReady(AdFormat format, const std::string& unitId) const override;
  void showAd(AdFormat format, const std::string& unitId, const std::string& placement) override;
  void createView(AdFormat format, const std::string& unitId, ViewAnchor anchor) override;
  void createViewAt(AdFormat format, const std::string& unitId, float x, float y) override;
  void loadView(AdFormat format, const std::string& unitId) override;
  void showView(AdFormat format, const std::string& unitId) override;
  void hideView(AdFormat format, const std::string& unitId) override;
  void setViewPlacement(AdFormat format, const std::string& unitId, const std::string& placement) override;
  void setViewWidth(AdFormat format, const std::string& unitId, float width) override;
  void setViewBackgroundColor(AdFormat format, const std::string& unitId, eng::Color color) override;
  void setViewExtraParameter(AdFormat format, const std::string& unitId, const std::string& key,
                             const std::string& value) override;
  LayoutRect viewLayout(AdFormat format, const std::string& unitId) const override;
  float screenDensity() const override;

  void afterUpdate(eng::World& world) override;

  // --- Run-time control -------------------------------------------------------------------
  SimulatedMediationSettings& settings() { return settings_; }
  FormatBehaviour& behaviour(AdFormat format) { return settings_.format(format); }
  // Merges a JSON patch in the settings file's format (the driver's entry point). A new
  // faults.seed, set here or through settings(), restarts the fault generator.
  eng::Status apply(const nlohmann::json& patch);
  // Throws one callback of `kind` at the format's subscribers, as if the SDK had sent it,
  // through the same delivery (and faults) as the SDK's own. `error` is used by the failures.
  void emit(AdFormat format, CallbackKind kind, const std::string& unitId, ErrorCode error = ErrorCode::Unspecified);
  // The viewer closes the full-screen ad on screen now, ahead of the close its settings
  // scheduled and without a reward: the callbacks of a "close_early" viewer. The click,
  // reward and close still scheduled for that show never come. False with none on screen.
  bool viewerClosesEarly();
  // The viewer has watched the full-screen ad on screen to its end now: a rewarded ad sends
  // its reward and then the close, any other format only the close. What its settings still
  // had scheduled for that show never comes. False with none on screen.
  bool viewerWatchesToEnd();
  // The next callback of `kind` for `format` that the SDK sends (its own or emitted) is lost,
  // sent twice (the copy `seconds` after the first) or sent `seconds` late. Twists queue up
  // per kind and are used oldest first, one per callback.
  void twistNext(AdFormat format, CallbackKind kind, CallbackTwist twist, double seconds = 0);
  // Twists not used yet.
  std::size_t pendingTwists() const;
  // Every callback of `kind` for `format` from now on is twisted so (after any twistNext ones
  // are used up); clearTwists() ends that and drops the queued ones.
  void twistAll(AdFormat format, CallbackKind kind, CallbackTwist twist, double seconds = 0);
  void clearTwists(AdFormat format, CallbackKind kind);

  // --- What the SDK was asked -------------------------------------------------------------
  bool hasUserConsent() const { return consent_; }
  bool doNotSell() const { return doNotSell_; }
  // The value of an SDK-wide extra parameter; empty when never set.
  std::string extraParameter(const std::string& key) const;
  int debuggerOpened() const { return debuggerOpened_; }
  int initializeCalls() const { return initializeCalls_; }
  // The view's state; null for a view never created or configured.
  const ViewState* view(AdFormat format, const std::string& unitId) const;
  // The full-screen ad on screen, if any.
  bool fullscreenOnScreen() const { return onScreen_.has; }
  AdFormat fullscreenFormat() const { return onScreen_.format; }
  // The placement it was shown under, and when it was shown (realtimeSinceStartup, real
  // seconds); empty and 0 with none on screen.
  const std::string& fullscreenPlacement() const;
  double fullscreenShownAt() const { return onScreen_.has ? onScreen_.shownAt : 0; }
  int subscriberCount(AdFormat format) const;
  std::size_t pendingCallbacks() const { return pending_.size(); }

 private:
  struct Unit {
    bool loading = false;
    bool loaded = false;
    double nextRefresh = -1;  // views: real time of the next automatic load; negative: none
  };
  struct Pending {
    double at;
    std::uint64_t seq;
    std::function<void()> fire;
  };
  struct OnScreen {
    bool has = false;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::uint64_t token = 0;  // which show the scheduled close belongs to
    AdInfo info;              // as the show's callbacks describe it
    double shownAt = 0;       // real seconds
  };
  using Key = std::pair<int, std::string>;
  static Key key(AdFormat f, const std::string& unitId) { return {static_cast<int>(f), unitId}; }

  double now() const;
  AdInfo infoFor(AdFormat format, const std::string& unitId, const std::string& placement, double revenue) const;
  // Queues `fire` for `delay` real seconds from now, through the faults.
  void schedule(double delay, std::function<void()> fire);
  void scheduleRaw(double at, std::function<void()> fire);
  // Queues one callback of `kind` to the format's subscribers at the time they are delivered.
  // `show` ties it to a full-screen show: it is dropped if the viewer closed that show early.
  void callback(double delay, AdFormat format, CallbackKind kind, const std::string& unitId, ErrorInfo error,
                AdInfo info, Reward reward = {}, std::uint64_t show = 0);
  void deliver(double delay, AdFormat format, CallbackKind kind, const std::string& unitId, ErrorInfo error,
               AdInfo info, Reward reward, std::uint64_t show);
  void startLoad(AdFormat format, const std::string& unitId, double delay);
  void finishLoad(AdFormat format, const std::string& unitId);
  ViewState& viewState(AdFormat format, const std::string& unitId) { return views_[key(format, unitId)]; }

  eng::World& world_;
  SimulatedMediationSettings settings_;
  std::mt19937_64 faultRng_;
  std::uint64_t faultSeed_;  // the seed faultRng_ was started from
  bool consent_ = false;
  bool doNotSell_ = false;
  std::map<std::string, std::string> extras_;
  InitializedFn onInitialized_;
  bool initialized_ = false;
  bool initializing_ = false;
  int initializeCalls_ = 0;
  int debuggerOpened_ = 0;
  std::map<int, std::pair<AdFormat, AdCallbacks>> subscribers_;
  int nextSubscriber_ = 1;
  std::map<Key, Unit> units_;
  std::map<Key, ViewState> views_;
  OnScreen onScreen_;
  std::uint64_t nextToken_ = 1;
  std::set<std::uint64_t> closedEarly_;  // shows the viewer closed before their scheduled end
  std::vector<Pending> pending_;
  std::uint64_t nextSeq_ = 1;
  std::vector<std::function<void()>> batch_;  // callbacks due this frame, delivered together
  struct Twist {
    CallbackTwist what;
    double seconds;
  };
  std::map<std::pair<int, int>, std::deque<Twist>> twists_;  // (format, kind) -> twists to use
  std::map<std::pair<int, int>, Twist> standingTwists_;     // (format, kind) -> twist for every one
};

}  // namespace sdk::mediation
