/*
 * Simulates an ad mediation SDK: loads, full-screen shows and self-refreshing views run on timers,
 * and subscribers hear of them through callbacks. Requests queue events in pending_; afterUpdate
 * runs those that are due, collects the resulting subscriber calls in batch_ and delivers them
 * together at the end of the update. On the way a callback passes through callback, which applies
 * twists set for its format and kind, then deliver and schedule, which adds random faults.
 * Internal steps use scheduleRaw and escape both. units_ tracks the ad held per format and unit,
 * views_ how a view is placed and shown.
 */
#include "sdk/mediation/SimulatedMediationSdk.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ScreenInfo.h"

namespace sdk::mediation {

namespace {

constexpr float kBannerWidth = 320;  // density-independent units
constexpr float kMrecWidth = 300;
constexpr float kMrecHeight = 250;

constexpr std::pair<CallbackKind, const char*> kKinds[] = {
    {CallbackKind::Loaded, "loaded"},          {CallbackKind::LoadFailed, "load_failed"},
    {CallbackKind::DisplayFailed, "display_failed"}, {CallbackKind::Displayed, "displayed"},
    {CallbackKind::Clicked, "clicked"},        {CallbackKind::Hidden, "hidden"},
    {CallbackKind::RewardReceived, "reward"},  {CallbackKind::RevenuePaid, "revenue"},
};

constexpr std::pair<CallbackTwist, const char*> kTwists[] = {
    {CallbackTwist::Lose, "lose"}, {CallbackTwist::Twice, "twice"}, {CallbackTwist::Late, "late"}};

}  // namespace

const char* toString(CallbackTwist twist) {
  for (auto& [t, name] : kTwists)
    if (t == twist) return name;
  return "?";
}

bool parseCallbackTwist(std::string_view text, CallbackTwist& out) {
  for (auto& [t, name] : kTwists)
    if (text == name) {
      out = t;
      return true;
    }
  return false;
}

const char* toString(CallbackKind kind) {
  for (auto& [k, name] : kKinds)
    if (k == kind) return name;
  return "?";
}

bool parseCallbackKind(std::string_view text, CallbackKind& out) {
  for (auto& [k, name] : kKinds)
    if (text == name) {
      out = k;
      return true;
    }
  return false;
}

MediationSdk& MediationSdk::of(eng::World& world) {
  if (auto* s = world.service<MediationSdk>()) return *s;
  SimulatedMediationSettings settings;
  // Settings are tried in order: the default lookup, the shipped file if that lookup fails, and
  // finally the built-in values. The SDK is created in each case.
  if (auto loaded = SimulatedMediationSettings::loadDefault()) {
    settings = std::move(loaded.value());
  } else if (auto shipped = SimulatedMediationSettings::loadFile(SimulatedMediationSettings::defaultFile())) {
    eng::Log::error("Mediation SDK settings override refused (" + loaded.error() + "); the SDK runs on the shipped file");
    settings = std::move(shipped.value());
  } else {
    eng::Log::warning("Mediation SDK settings not loaded (" + loaded.error() + "); the SDK runs on its defaults");
  }
  return world.addService<MediationSdk>(std::make_unique<SimulatedMediationSdk>(world, std::move(settings)));
}

// The seed is read from settings_ because the parameter has been moved from by then; settings_
// therefore has to be declared before faultRng_ and faultSeed_.
SimulatedMediationSdk::SimulatedMediationSdk(eng::World& world, SimulatedMediationSettings settings)
    : world_(world), settings_(std::move(settings)), faultRng_(settings_.faults.seed), faultSeed_(settings_.faults.seed) {}

SimulatedMediationSdk::~SimulatedMediationSdk() = default;

SimulatedMediationSdk& SimulatedMediationSdk::install(eng::World& world, SimulatedMediationSettings settings) {
  if (auto* existing = world.service<MediationSdk>()) {
    auto* simulated = dynamic_cast<SimulatedMediationSdk*>(existing);
    assert(simulated && "the world already has a mediation SDK that is not the simulated one");
    // Subscribers, loaded ads and queued events carry over. A changed fault seed is noticed by the
    // next schedule call that has faults switched on.
    simulated->settings_ = std::move(settings);
    return *simulated;
  }
  auto service = std::make_unique<SimulatedMediationSdk>(world, std::move(settings));
  auto& ref = *service;
  world.addService<MediationSdk>(std::move(service));
  return ref;
}

SimulatedMediationSdk* SimulatedMediationSdk::find(eng::World& world) {
  return dynamic_cast<SimulatedMediationSdk*>(world.service<MediationSdk>());
}

eng::Status SimulatedMediationSdk::apply(const nlohmann::json& patch) { return settings_.apply(patch); }

double SimulatedMediationSdk::now() const { return world_.time().realtimeSinceStartup; }

std::string SimulatedMediationSdk::extraParameter(const std::string& key) const {
  auto it = extras_.find(key);
  return it == extras_.end() ? std::string() : it->second;
}

const ViewState* SimulatedMediationSdk::view(AdFormat format, const std::string& unitId) const {
  // Looks up without inserting, so asking about an unknown view does not create one.
  auto it = views_.find(key(format, unitId));
  return it == views_.end() ? nullptr : &it->second;
}

int SimulatedMediationSdk::subscriberCount(AdFormat format) const {
  int n = 0;
  for (auto& [id, entry] : subscribers_) n += entry.first == format ? 1 : 0;
  return n;
}

AdInfo SimulatedMediationSdk::infoFor(AdFormat format, const std::string& unitId, const std::string& placement,
                                      double revenue) const {
  return {unitId, toString(format), settings_.networkName, placement, revenue};
}

// --- Scheduling -----------------------------------------------------------------------------

void SimulatedMediationSdk::scheduleRaw(double at, std::function<void()> fire) {
  // The sequence number keeps events with equal times in the order they were queued.
  pending_.push_back({at, nextSeq_++, std::move(fire)});
}

// Delays a callback and, when faults are on, may drop, double or postpone it. With delay 1,
// maxDelay 2 and draws of 0.25 and 0.5 for the two waits, the callback comes after 1.5 seconds and
// its duplicate, if there is one, after 2.5.
void SimulatedMediationSdk::schedule(double delay, std::function<void()> fire) {
  const CallbackFaults& f = settings_.faults;
  if (!f.any()) {
    scheduleRaw(now() + delay, std::move(fire));
    return;
  }
  if (f.seed != faultSeed_) {  // a new seed, however it was set, restarts the sequence
    faultSeed_ = f.seed;
    faultRng_.seed(f.seed);
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The four draws are made even if the callback is dropped, so each one uses the same share of
  // the random sequence and changing one chance does not shift the draws of later callbacks.
  const bool drop = unit(faultRng_) < f.dropChance;
  const bool twice = unit(faultRng_) < f.duplicateChance;
  const double late = f.maxDelay * unit(faultRng_);
  const double later = f.maxDelay * unit(faultRng_);
  if (drop) return;
  if (twice) scheduleRaw(now() + delay + late + later, fire);
  scheduleRaw(now() + delay + late, std::move(fire));
}

void SimulatedMediationSdk::twistNext(AdFormat format, CallbackKind kind, CallbackTwist twist, double seconds) {
  // One-time twists queue up, and each is used by one callback of this format and kind. A negative
  // time counts as 0.
  twists_[{static_cast<int>(format), static_cast<int>(kind)}].push_back({twist, std::max(0.0, seconds)});
}

void SimulatedMediationSdk::twistAll(AdFormat format, CallbackKind kind, CallbackTwist twist, double seconds) {
  // A standing twist stays until it is replaced or cleared, and applies only while no one-time
  // twist is queued for the same pair.
  standingTwists_[{static_cast<int>(format), static_cast<int>(kind)}] = {twist, std::max(0.0, seconds)};
}

void SimulatedMediationSdk::clearTwists(AdFormat format, CallbackKind kind) {
  twists_.erase({static_cast<int>(format), static_cast<int>(kind)});
  standingTwists_.erase({static_cast<int>(format), static_cast<int>(kind)});
}

// Counts one-time twists still unused; standing ones are not included.
std::size_t SimulatedMediationSdk::pendingTwists() const {
  std::size_t n = 0;
  for (auto& [k, q] : twists_) n += q.size();
  return n;
}

void SimulatedMediationSdk::callback(double delay, AdFormat format, CallbackKind kind, const std::string& unitId,
                                     ErrorInfo error, AdInfo info, Reward reward, std::uint64_t show) {
  int copies = 1;
  double gap = 0;
  const std::pair<int, int> k{static_cast<int>(format), static_cast<int>(kind)};
  std::optional<Twist> twist;
  // A one-time twist is used up here, even when it loses the callback.
  if (auto it = twists_.find(k); it != twists_.end() && !it->second.empty()) {
    twist = it->second.front();
    it->second.pop_front();
  } else if (auto st = standingTwists_.find(k); st != standingTwists_.end()) {
    twist = st->second;
  }
  if (twist) {
    const Twist t = *twist;
    switch (t.what) {
      case CallbackTwist::Lose: return;
      case CallbackTwist::Twice: copies = 2; gap = t.seconds; break;
      case CallbackTwist::Late: delay += t.seconds; break;
    }
  }
  // Twice with 3 seconds and no delay gives copies at 0 and 3. Each copy goes through schedule by
  // itself, so random faults can still drop or delay one of them.
  for (int copy = 0; copy < copies; ++copy) deliver(delay + copy * gap, format, kind, unitId, error, info, reward, show);
}

void SimulatedMediationSdk::deliver(double delay, AdFormat format, CallbackKind kind, const std::string& unitId,
                                    ErrorInfo error, AdInfo info, Reward reward, std::uint64_t show) {
  // The subscribers are read when the callback falls due; the calls go into the frame's batch.
  schedule(delay, [this, format, kind, unitId, error, info, reward, show] {
    // A nonzero show ties the callback to one showing of an ad; once that showing is ended by
    // hand, its leftover callbacks are discarded.
    if (show != 0 && closedEarly_.count(show) != 0) return;
    for (auto& [id, entry] : subscribers_) {
      if (entry.first != format) continue;
      const AdCallbacks& c = entry.second;
      std::function<void()> call;
      switch (kind) {
        case CallbackKind::Loaded:
          // The handler and its arguments are copied into the call, so it stays valid if an
          // earlier handler in the batch unsubscribes this one. That subscriber still gets the
          // call.
          if (c.loaded) call = [f = c.loaded, unitId, info] { f(unitId, info); };
          break;
        case CallbackKind::LoadFailed:
          if (c.loadFailed) call = [f = c.loadFailed, unitId, error] { f(unitId, error); };
          break;
        case CallbackKind::DisplayFailed:
          if (c.displayFailed) call = [f = c.displayFailed, unitId, error, info] { f(unitId, error, info); };
          break;
        case CallbackKind::Displayed:
          if (c.displayed) call = [f = c.displayed, unitId, info] { f(unitId, info); };
          break;
        case CallbackKind::Clicked:
          if (c.clicked) call = [f = c.clicked, unitId, info] { f(unitId, info); };
          break;
        case CallbackKind::Hidden:
          if (c.hidden) call = [f = c.hidden, unitId, info] { f(unitId, info); };
          break;
        case CallbackKind::RewardReceived:
          if (c.rewardReceived) call = [f = c.rewardReceived, unitId, reward, info] { f(unitId, reward, info); };
          break;
        case CallbackKind::RevenuePaid:
          if (c.revenuePaid) call = [f = c.revenuePaid, unitId, info] { f(unitId, info); };
          break;
      }
      if (call) batch_.push_back(std::move(call));
    }
  });
}

void SimulatedMediationSdk::afterUpdate(eng::World&) {
  // Internal events run here, in time order; callbacks they produce are collected into
  // batch_ and delivered together at the end, from the configured thread.
  const double t = now();
  // Repeats because a fired event may queue another that is already due: a finished load queues
  // its Loaded callback with no delay, and the next pass picks it up in the same update.
  for (;;) {
    auto due = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.at > t; });
    if (due == pending_.end()) break;
    std::vector<Pending> run(std::make_move_iterator(due), std::make_move_iterator(pending_.end()));
    // Due events leave pending_ before they fire, since firing appends to it.
    pending_.erase(due, pending_.end());
    std::sort(run.begin(), run.end(), [](const Pending& a, const Pending& b) {
      return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    for (auto& p : run) p.fire();
  }
  // Views that refresh by themselves.
  for (auto& [k, v] : views_) {
    Unit& u = units_[k];
    // A negative nextRefresh means that no refresh is planned. A hidden view keeps its planned
    // time but does not load.
    if (!v.visible || !u.loaded || u.loading || u.nextRefresh < 0 || u.nextRefresh > t) continue;
    // Cleared so the refresh starts once; the next time is set when a load succeeds or the view is
    // shown again.
    u.nextRefresh = -1;
    const auto format = static_cast<AdFormat>(k.first);
    startLoad(format, k.second, settings_.format(format).loadLatency);
  }
  if (batch_.empty()) return;
  std::vector<std::function<void()>> calls;
  // Handlers run from a local list with batch_ already empty. What they request goes to pending_
  // and waits for the next update.
  calls.swap(batch_);
  if (settings_.deliverOnWorkerThread) {
    std::thread worker([&calls] {
      for (auto& c : calls) c();
    });
    // The join holds the update until the handlers are done: they see a different thread but do
    // not run alongside this one.
    worker.join();
  } else {
    for (auto& c : calls) c();
  }
}

// --- Start-up and callbacks -----------------------------------------------------------------

void SimulatedMediationSdk::initializeSdk() {
  ++initializeCalls_;
  // A call during start-up is counted but gets no report of its own; the running start-up reports
  // once.
  if (initializing_) return;
  if (settings_.sdkKey.empty()) {
    eng::Log::warning("Mediation SDK: no SDK key in its settings; initialisation does not finish");
    return;
  }
  // Fails silently: no callback comes, and since initializing_ is not set a later call can try
  // again.
  if (!settings_.initSucceeds) return;
  auto report = [this] {
    // The handler is looked up when the report falls due, so one set after initializeSdk is still
    // called. The report can suffer random faults but no twists.
    schedule(0, [this] {
      if (onInitialized_) batch_.push_back([f = onInitialized_] { f(SdkConfiguration{true}); });
    });
  };
  if (initialized_) {
    report();
    return;
  }
  initializing_ = true;
  // scheduleRaw keeps faults away from the state change: the SDK becomes initialized even if the
  // report about it is dropped.
  scheduleRaw(now() + settings_.initLatency, [this, report] {
    initializing_ = false;
    initialized_ = true;
    report();
  });
}

int SimulatedMediationSdk::subscribe(AdFormat format, AdCallbacks callbacks) {
  const int id = nextSubscriber_++;
  subscribers_.emplace(id, std::make_pair(format, std::move(callbacks)));
  return id;
}

void SimulatedMediationSdk::unsubscribe(int id) { subscribers_.erase(id); }

// Sends a callback by hand without changing any ad or view state. Twists and faults still apply to
// it, and only RevenuePaid carries the configured revenue.
void SimulatedMediationSdk::emit(AdFormat format, CallbackKind kind, const std::string& unitId, ErrorCode error) {
  const double revenue = kind == CallbackKind::RevenuePaid ? settings_.format(format).revenue : 0;
  callback(0, format, kind, unitId, {error, toString(error)}, infoFor(format, unitId, {}, revenue));
}

// --- Loads ----------------------------------------------------------------------------------

void SimulatedMediationSdk::startLoad(AdFormat format, const std::string& unitId, double delay) {
  Unit& u = units_[key(format, unitId)];
  if (u.loading) return;  // one request per unit at a time; a second one joins the first
  u.loading = true;
  scheduleRaw(now() + delay, [this, format, unitId] { finishLoad(format, unitId); });
}

void SimulatedMediationSdk::finishLoad(AdFormat format, const std::string& unitId) {
  Unit& u = units_[key(format, unitId)];
  u.loading = false;
  FormatBehaviour& b = settings_.format(format);
  auto* network = world_.service<eng::NetworkReachability>();
  // Unspecified means no error within this function.
  ErrorCode error = ErrorCode::Unspecified;
  if (!initialized_) error = ErrorCode::SdkNotInitialized;
  else if (network && !network->isReachable()) error = ErrorCode::NoNetwork;
  else if (b.failNextLoads > 0) {
    // The countdown is written back to the settings. With failNextLoads at 2, two loads that get
    // past the SDK and network tests fail, and from the third on fill decides.
    --b.failNextLoads;
    error = b.loadError;
  } else if (!b.fill) error = b.loadError;

  if (error != ErrorCode::Unspecified) {
    // An ad loaded earlier stays loaded after a failure, but no new refresh time is set.
    callback(0, format, CallbackKind::LoadFailed, unitId, {error, toString(error)}, {});
    return;
  }
  u.loaded = true;
  if (isView(format)) viewState(format, unitId).loaded = true;
  const ViewState* v = view(format, unitId);
  const bool shown = v && v->visible;
  callback(0, format, CallbackKind::Loaded, unitId, {}, infoFor(format, unitId, v ? v->placement : "", 0));
  // A view already on screen earns as soon as its new ad arrives; a hidden one earns in showView.
  if (shown) {
    callback(0, format, CallbackKind::RevenuePaid, unitId, {}, infoFor(format, unitId, v->placement, b.revenue));
  }
  if (isView(format) && b.refreshSeconds > 0) u.nextRefresh = now() + b.refreshSeconds;
}

void SimulatedMediationSdk::loadAd(AdFormat format, const std::string& unitId) {
  if (isView(format)) {
    loadView(format, unitId);
    return;
  }
  if (unitId.empty()) {
    callback(0, format, CallbackKind::LoadFailed, unitId, {ErrorCode::InvalidAdUnitId, "empty ad unit id"}, {});
    return;
  }
  Unit& u = units_[key(format, unitId)];
  // No request is made here, so this answers Loaded even without a network. Views do not take this
  // path and load again each time.
  if (u.loaded) {  // already holds an ad: answers at once
    callback(0, format, CallbackKind::Loaded, unitId, {}, infoFor(format, unitId, {}, 0));
    return;
  }
  startLoad(format, unitId, settings_.format(format).loadLatency);
}

bool SimulatedMediationSdk::isAdReady(AdFormat format, const std::string& unitId) const {
  // Views are never reported as ready; only full-screen formats are shown through showAd.
  if (!initialized_ || isView(format)) return false;
  auto it = units_.find(key(format, unitId));
  return it != units_.end() && it->second.loaded;
}

// --- Full-screen ads ------------------------------------------------------------------------

void SimulatedMediationSdk::showAd(AdFormat format, const std::string& unitId, const std::string& placement) {
  AdInfo info = infoFor(format, unitId, placement, 0);
  auto fail = [&](ErrorCode code) { callback(0, format, CallbackKind::DisplayFailed, unitId, {code, toString(code)}, info); };
  if (isView(format)) return;
  if (!initialized_) return fail(ErrorCode::SdkNotInitialized);
  // Tested before the unit is touched, so an ad refused because another is showing stays loaded.
  if (onScreen_.has) return fail(ErrorCode::FullscreenAdAlreadyShowing);
  Unit& u = units_[key(format, unitId)];
  if (!u.loaded) return fail(ErrorCode::FullscreenAdNotReady);
  // Cleared before the display-failure test too: an ad that fails to display is used up and has to
  // be loaded again.
  u.loaded = false;  // an ad is shown once
  const FormatBehaviour& b = settings_.format(format);
  if (b.viewer == ViewerAction::DisplayFails) return fail(b.displayError);

  const std::uint64_t token = nextToken_++;
  info.revenue = b.revenue;
  // Set at once rather than when Displayed is delivered, so a second showAd in the same frame is
  // refused.
  onScreen_ = {true, format, unitId, token, info, now()};
  callback(0, format, CallbackKind::Displayed, unitId, {}, info);
  callback(0, format, CallbackKind::RevenuePaid, unitId, {}, info);
  // With adDuration 30 and WatchToEnd, a click comes at 15 seconds and reward and close at 30.
  // With closeAfter 5 and another action that displays the ad, the click comes at 2.5 and the
  // close at 5, with no reward.
  const double stay = b.viewer == ViewerAction::WatchToEnd ? b.adDuration : b.closeAfter;
  if (b.clicks) callback(stay / 2, format, CallbackKind::Clicked, unitId, {}, info, {}, token);
  if (format == AdFormat::Rewarded && b.viewer == ViewerAction::WatchToEnd)
    callback(stay, format, CallbackKind::RewardReceived, unitId, {}, info, {}, token);
  // Queued after the reward, so at equal times the reward goes first and Hidden follows it, unless
  // a twist or fault moves one of them.
  scheduleRaw(now() + stay, [this, token, info] {
    // The token tells this showing from a later one: if the ad was closed by hand and another
    // opened, this close must not end the new one.
    if (!onScreen_.has || onScreen_.token != token) return;
    onScreen_.has = false;
    callback(0, onScreen_.format, CallbackKind::Hidden, onScreen_.unitId, {}, info);
  });
}

const std::string& SimulatedMediationSdk::fullscreenPlacement() const {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string none;
  return onScreen_.has ? onScreen_.info.placement : none;
}

bool SimulatedMediationSdk::viewerClosesEarly() {
  if (!onScreen_.has) return false;
  onScreen_.has = false;
  // Drops the click and reward still queued for this showing. Displayed and RevenuePaid carry no
  // token, so they arrive even if the ad is closed in the frame it opened.
  closedEarly_.insert(onScreen_.token);
  callback(0, onScreen_.format, CallbackKind::Hidden, onScreen_.unitId, {}, onScreen_.info);
  return true;
}

bool SimulatedMediationSdk::viewerWatchesToEnd() {
  if (!onScreen_.has) return false;
  onScreen_.has = false;
  closedEarly_.insert(onScreen_.token);  // drops the scheduled click, reward and close
  // This reward is sent without the token just put in closedEarly_, which would discard it. It is
  // queued before Hidden to keep the usual order.
  if (onScreen_.format == AdFormat::Rewarded)
    callback(0, onScreen_.format, CallbackKind::RewardReceived, onScreen_.unitId, {}, onScreen_.info);
  callback(0, onScreen_.format, CallbackKind::Hidden, onScreen_.unitId, {}, onScreen_.info);
  return true;
}

// --- Views ----------------------------------------------------------------------------------

void SimulatedMediationSdk::createView(AdFormat format, const std::string& unitId, ViewAnchor anchor) {
  if (!isView(format) || unitId.empty()) return;
  ViewState& v = viewState(format, unitId);
  // Creating a view starts its first load but does not show it. Creating it again moves it and
  // keeps its visibility.
  v.created = true;
  v.customPosition = false;
  v.anchor = anchor;
  startLoad(format, unitId, settings_.format(format).loadLatency);
}

void SimulatedMediationSdk::createViewAt(AdFormat format, const std::string& unitId, float x, float y) {
  if (!isView(format) || unitId.empty()) return;
  ViewState& v = viewState(format, unitId);
  v.created = true;
  // Makes viewLayout use x and y as given and ignore the anchor until createView is called for
  // this unit.
  v.customPosition = true;
  v.x = x;
  v.y = y;
  startLoad(format, unitId, settings_.format(format).loadLatency);
}

void SimulatedMediationSdk::loadView(AdFormat format, const std::string& unitId) {
  if (!isView(format) || unitId.empty()) return;
  // Asks for a new ad even if the view holds one; a load already running absorbs the request.
  startLoad(format, unitId, settings_.format(format).loadLatency);
}

void SimulatedMediationSdk::showView(AdFormat format, const std::string& unitId) {
  if (!isView(format) || unitId.empty()) return;
  ViewState& v = viewState(format, unitId);
  const bool wasVisible = v.visible;
  // Remembered even before the view is created or loaded, so a load that finishes later counts as
  // shown.
  v.visible = true;
  Unit& u = units_[key(format, unitId)];
  // Only the change from hidden to visible earns revenue, so repeated calls on a visible view do
  // not pay again.
  if (!wasVisible && v.created && u.loaded) {
    const FormatBehaviour& b = settings_.format(format);
    callback(0, format, CallbackKind::RevenuePaid, unitId, {}, infoFor(format, unitId, v.placement, b.revenue));
    // Counts a full interval from now, so a refresh time that passed while the view was hidden
    // does not cause an immediate load. With a load running, finishLoad sets the time instead.
    if (b.refreshSeconds > 0 && !u.loading) u.nextRefresh = now() + b.refreshSeconds;
  }
}

void SimulatedMediationSdk::hideView(AdFormat format, const std::string& unitId) {
  if (!isView(format) || unitId.empty()) return;
  viewState(format, unitId).visible = false;
}

void SimulatedMediationSdk::setViewPlacement(AdFormat format, const std::string& unitId, const std::string& placement) {
  if (isView(format) && !unitId.empty()) viewState(format, unitId).placement = placement;
}

void SimulatedMediationSdk::setViewWidth(AdFormat format, const std::string& unitId, float width) {
  if (isView(format) && !unitId.empty()) viewState(format, unitId).width = width;
}

void SimulatedMediationSdk::setViewBackgroundColor(AdFormat format, const std::string& unitId, eng::Color color) {
  if (isView(format) && !unitId.empty()) viewState(format, unitId).background = color;
}

void SimulatedMediationSdk::setViewExtraParameter(AdFormat format, const std::string& unitId, const std::string& key_,
                                                  const std::string& value) {
  if (isView(format) && !unitId.empty()) viewState(format, unitId).extraParameters[key_] = value;
}

float SimulatedMediationSdk::screenDensity() const {
  // A positive density in the settings overrides the screen's; with neither available the default
  // of ScreenState is used.
  if (settings_.density > 0) return settings_.density;
  if (auto* screen = world_.service<eng::ScreenInfo>()) return screen->density();
  return eng::ScreenState{}.density;
}

// Computes a view's rectangle in density-independent units from the top left. At 1080 x 1920 and
// density 3 the screen is 360 x 640, so a 320 x 50 banner at BottomCenter gets x = 20 and y = 590.
// A view that was not created gives an empty rectangle.
LayoutRect SimulatedMediationSdk::viewLayout(AdFormat format, const std::string& unitId) const {
  const ViewState* v = view(format, unitId);
  if (!v || !v->created) return {};
  LayoutRect r;
  if (format == AdFormat::Banner) {
    // A width set on the view counts for banners only; the other view format has a fixed size.
    r.width = v->width > 0 ? v->width : kBannerWidth;
    r.height = settings_.bannerHeight;
  } else {
    r.width = kMrecWidth;
    r.height = kMrecHeight;
  }
  // A custom position is returned unchanged, even if the view reaches past the screen edge.
  if (v->customPosition) {
    r.x = v->x;
    r.y = v->y;
    return r;
  }
  eng::ScreenState screen;
  if (auto* s = world_.service<eng::ScreenInfo>()) screen = s->state();
  // Uses screenDensity rather than the density in screen, so the override in the settings also
  // changes the layout.
  const float d = screenDensity();
  const float w = static_cast<float>(screen.width) / d;
  const float h = static_cast<float>(screen.height) / d;
  switch (v->anchor) {
    case ViewAnchor::TopLeft: case ViewAnchor::CenterLeft: case ViewAnchor::BottomLeft: r.x = 0; break;
    case ViewAnchor::TopCenter: case ViewAnchor::Centered: case ViewAnchor::BottomCenter: r.x = (w - r.width) / 2; break;
    case ViewAnchor::TopRight: case ViewAnchor::CenterRight: case ViewAnchor::BottomRight: r.x = w - r.width; break;
  }
  switch (v->anchor) {
    case ViewAnchor::TopLeft: case ViewAnchor::TopCenter: case ViewAnchor::TopRight: r.y = 0; break;
    case ViewAnchor::CenterLeft: case ViewAnchor::Centered: case ViewAnchor::CenterRight: r.y = (h - r.height) / 2; break;
    case ViewAnchor::BottomLeft: case ViewAnchor::BottomCenter: case ViewAnchor::BottomRight: r.y = h - r.height; break;
  }
  return r;
}

}  // namespace sdk::mediation
