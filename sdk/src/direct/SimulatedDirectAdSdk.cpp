/*
 * Stands in for a banner ad SDK without fetching an ad: outcomes come from SimulatedDirectSettings
 * and the state of the world. Results are not reported inside the call that asks for them but
 * queued through later(), and afterUpdate() fires those whose time has come by the world's clock.
 * Views live in reusable slots addressed by index and serial, and the queued load and paid steps
 * look their view up again by id, so one destroyed meanwhile gets no event. A load is filled only
 * if initialize()'s delayed step has run by the time the load is answered.
 */
#include "sdk/direct/DirectAdSdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/ScreenInfo.h"

namespace sdk::direct {

using nlohmann::json;

const char* toString(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top_left";
    case AdPosition::TopRight: return "top_right";
    case AdPosition::BottomLeft: return "bottom_left";
    case AdPosition::BottomRight: return "bottom_right";
    case AdPosition::Center: return "center";
  }
  // Reached only by a value outside the enum; with no default label, a compiler's switch warnings
  // can still point out a new position left without a name.
  return "?";
}

// --- Settings ---------------------------------------------------------------------------------

eng::Result<SimulatedDirectSettings> SimulatedDirectSettings::fromJson(const json& j) {
  using R = eng::Result<SimulatedDirectSettings>;
  if (!j.is_object()) return R::fail("expected an object");
  SimulatedDirectSettings s;
  for (auto& [k, v] : j.items()) {
    const std::string& key = k;  // clang before 16 cannot capture a structured binding
    auto wrong = [&](const char* what) { return R::fail(key + ": expected " + what); };
    if (k == "initStarts" || k == "fill") {
      if (!v.is_boolean()) return wrong("true or false");
      (k == "fill" ? s.fill : s.initStarts) = v.get<bool>();
    } else if (k == "initLatency" || k == "loadLatency") {
      if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600) return wrong("seconds from 0 to 3600");
      (k == "initLatency" ? s.initLatency : s.loadLatency) = v.get<double>();
    } else if (k == "initError" || k == "loadError" || k == "currency") {
      if (!v.is_string()) return wrong("a string");
      (k == "initError" ? s.initError : k == "loadError" ? s.loadError : s.currency) = v.get<std::string>();
    } else if (k == "paidValue") {
      // A value such as 2.0 is stored as a float and refused here. An unsigned number above the
      // int64 range turns negative in the conversion, so the same test against 0 refuses it too.
      if (!v.is_number_integer() || v.get<std::int64_t>() < 0) return wrong("a whole number >= 0");
      s.paidValue = v.get<std::int64_t>();
    } else {
      return R::fail(k + ": unknown member");
    }
  }
  return s;
}

eng::Result<SimulatedDirectSettings> SimulatedDirectSettings::loadFile(const std::string& path) {
  using R = eng::Result<SimulatedDirectSettings>;
  auto text = eng::readFileText(path);
  if (!text) return R::fail(text.error());
  // With exceptions turned off, the parser reports bad text as a discarded value, which must be
  // tested before anything reads it.
  const nlohmann::json parsed = nlohmann::json::parse(text.value(), nullptr, false);
  if (parsed.is_discarded()) return R::fail(path + ": malformed JSON");
  auto r = fromJson(parsed);
  if (!r) return R::fail(path + ": " + r.error());
  return r;
}

std::string SimulatedDirectSettings::defaultFile() { return std::string(TIPTOE_SDK_DATA_DIR) + "/direct.json"; }

// --- The service ----------------------------------------------------------------------------

DirectAdSdk& DirectAdSdk::of(eng::World& world) {
  // A service installed earlier wins, and the settings file is then not read at all; otherwise the
  // first call creates the simulation and later calls find it.
  if (auto* s = world.service<DirectAdSdk>()) return *s;
  SimulatedDirectSettings settings;
  if (auto loaded = SimulatedDirectSettings::loadFile(SimulatedDirectSettings::defaultFile()))
    settings = loaded.value();
  else
    eng::Log::warning("Direct ad SDK settings not loaded (" + loaded.error() + "); the SDK runs on its defaults");
  return world.addService<DirectAdSdk>(std::make_unique<SimulatedDirectAdSdk>(world, settings));
}

SimulatedDirectAdSdk::SimulatedDirectAdSdk(eng::World& world, SimulatedDirectSettings settings)
    : world_(world), settings_(std::move(settings)) {}

SimulatedDirectAdSdk& SimulatedDirectAdSdk::install(eng::World& world, SimulatedDirectSettings settings) {
  // Replacing the settings keeps the views, the queue and the initialization state. Delays already
  // queued stand, but fill, loadError, paidValue and currency are read when a queued step fires,
  // so the new values reach loads already under way.
  if (auto* existing = find(world)) {
    existing->settings_ = std::move(settings);
    return *existing;
  }
  auto service = std::make_unique<SimulatedDirectAdSdk>(world, std::move(settings));
  auto& ref = *service;
  world.addService<DirectAdSdk>(std::move(service));
  return ref;
}

// Null when no service is registered and also when the registered one is another implementation of
// DirectAdSdk.
SimulatedDirectAdSdk* SimulatedDirectAdSdk::find(eng::World& world) {
  return dynamic_cast<SimulatedDirectAdSdk*>(world.service<DirectAdSdk>());
}

double SimulatedDirectAdSdk::now() const { return world_.time().realtimeSinceStartup; }

void SimulatedDirectAdSdk::later(double delay, std::function<void()> fire) {
  // A delay of 0 still means the next afterUpdate(), so a caller's handler does not run inside its
  // own call.
  pending_.push_back({now() + delay, std::move(fire)});
}

void SimulatedDirectAdSdk::afterUpdate(eng::World&) {
  const double t = now();
  // Events may queue more (a load started from a handler); those wait for a later frame.
  std::vector<Pending> due;
  // Entries still in the future move to the front and the due ones to the back, both in queueing
  // order. Due steps therefore fire in the order they were queued, not by their times, when one
  // frame covers several.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [t](const Pending& p) { return p.at > t; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  for (auto& p : due) p.fire();
}

eng::Status SimulatedDirectAdSdk::initialize(std::function<void()> done) {
  ++initializeCalls_;
  // A refused start is the one answer given at once: the error is returned and `done` is never
  // called.
  if (!settings_.initStarts) return eng::Status::fail(settings_.initError);
  if (initialized_) {
    later(0, std::move(done));
    return {};
  }
  initializing_ = true;
  later(settings_.initLatency, [this, done = std::move(done)] {
    initializing_ = false;
    initialized_ = true;
    if (done) done();
  });
  return {};
}

// In density-independent units: 1080 x 2400 pixels at density 3 is 360 x 800, and 15 % of 360
// gives a 360 x 54 banner. Turned on its side, 800 x 360 first gives 90, then the cap of 20 % of
// 360 brings it to 72.
AdSize SimulatedDirectAdSdk::anchoredAdaptiveBanner() const {
  eng::ScreenState screen;
  if (auto* s = world_.service<eng::ScreenInfo>()) screen = s->state();
  const float width = static_cast<float>(screen.width) / screen.density;
  const float height = static_cast<float>(screen.height) / screen.density;
  // The height the networks use for an anchored adaptive banner: about 15 % of the width on
  // a phone held upright, within 50 and 90 units; a landscape screen caps it at 20 % of its
  // height.
  float h = std::clamp(width * 0.15f, 50.0f, 90.0f);
  if (width > height) h = std::min(h, std::max(32.0f, height * 0.2f));
  return {width, std::round(h)};
}

// Null for an id that was never handed out, was destroyed, or whose slot now holds a newer view;
// callers treat that as nothing to do.
SimulatedDirectAdSdk::Slot* SimulatedDirectAdSdk::slot(ViewId id) {
  if (!id.valid() || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  return s.live && s.state.id == id ? &s : nullptr;
}

const SimulatedDirectAdSdk::Slot* SimulatedDirectAdSdk::slot(ViewId id) const {
  return const_cast<SimulatedDirectAdSdk*>(this)->slot(id);
}

ViewId SimulatedDirectAdSdk::createView(const std::string& unitId, AdSize size, AdPosition position) {
  std::uint32_t index = 0;
  while (index < slots_.size() && slots_[index].live) ++index;
  if (index == slots_.size()) slots_.emplace_back();
  Slot& s = slots_[index];
  // Read before the slot is reset, because the serial must go on counting across reuse: after {0,
  // 3} is destroyed the next view there is {0, 4}, and the old id no longer matches.
  const std::uint32_t serial = s.state.id.serial + 1;
  s = Slot{};
  s.live = true;
  s.state.id = {index, serial};
  s.state.unitId = unitId;
  s.state.size = size;
  s.state.position = position;
  return s.state.id;
}

void SimulatedDirectAdSdk::subscribe(ViewId view, BannerEvents events) {
  if (Slot* s = slot(view)) s->events = std::move(events);
}

// Called both when a load succeeds and when a view is shown, so whichever comes second triggers
// the payment. Hiding and showing a loaded view pays again, and hiding it after the event is
// queued does not cancel it.
void SimulatedDirectAdSdk::paidIfShown(Slot& s) {
  if (!s.state.visible || !s.state.loaded || !s.events.paid) return;
  const ViewId id = s.state.id;
  later(0, [this, id] {
    if (Slot* live = slot(id); live && live->events.paid) live->events.paid(settings_.paidValue, settings_.currency);
  });
}

void SimulatedDirectAdSdk::load(ViewId view) {
  Slot* s = slot(view);
  if (!s || s->state.loading) return;
  s->state.loading = true;
  later(settings_.loadLatency, [this, view] {
    Slot* live = slot(view);
    if (!live) return;
    live->state.loading = false;
    auto* network = world_.service<eng::NetworkReachability>();
    std::string error;
    // Judged when the answer is due, not when load() was called: with initLatency 1 and
    // loadLatency 2, both started together, the load succeeds. The first matching reason wins, and
    // a world without a reachability service counts as online. A failure leaves `loaded` as it
    // was, so an earlier ad stays.
    if (!initialized_) error = "Mobile Ads SDK is not initialized.";
    else if (live->state.unitId.empty()) error = "Invalid ad unit id.";
    else if (network && !network->isReachable()) error = "Network error.";
    else if (!settings_.fill) error = settings_.loadError;
    if (!error.empty()) {
      if (live->events.loadFailed) live->events.loadFailed(error);
      return;
    }
    live->state.loaded = true;
    if (live->events.loaded) live->events.loaded();
    paidIfShown(*live);
  });
}

void SimulatedDirectAdSdk::show(ViewId view) {
  Slot* s = slot(view);
  if (!s || s->state.visible) return;
  s->state.visible = true;
  paidIfShown(*s);
}

void SimulatedDirectAdSdk::hide(ViewId view) {
  if (Slot* s = slot(view)) s->state.visible = false;
}

void SimulatedDirectAdSdk::destroy(ViewId view) {
  if (Slot* s = slot(view)) {
    // The id stays in the slot so that createView() can take the next serial from it.
    s->live = false;
    s->events = {};
  }
}

// The pointers look into the slots themselves, so once a slot is reused the same pointer shows
// another view's state; fetch them anew after views change.
std::vector<const DirectViewState*> SimulatedDirectAdSdk::views() const {
  std::vector<const DirectViewState*> out;
  for (const Slot& s : slots_)
    if (s.live) out.push_back(&s.state);
  return out;
}

const DirectViewState* SimulatedDirectAdSdk::view(ViewId id) const {
  const Slot* s = slot(id);
  return s ? &s->state : nullptr;
}

SimulatedDirectAdSdk::Frame SimulatedDirectAdSdk::frameOf(const DirectViewState& v) const {
  eng::ScreenState screen;
  if (auto* s = world_.service<eng::ScreenInfo>()) screen = s->state();
  const float w = static_cast<float>(screen.width) / screen.density;
  const float h = static_cast<float>(screen.height) / screen.density;
  // The origin is the top left corner with y growing downwards, so TopLeft needs no change. On a
  // 360 x 800 screen a 320 x 50 banner at Bottom lands at x 20, y 750.
  Frame f{0, 0, v.size.width, v.size.height};
  switch (v.position) {
    case AdPosition::Top: f.x = (w - f.width) / 2; break;
    case AdPosition::Bottom: f.x = (w - f.width) / 2; f.y = h - f.height; break;
    case AdPosition::TopLeft: break;
    case AdPosition::TopRight: f.x = w - f.width; break;
    case AdPosition::BottomLeft: f.y = h - f.height; break;
    case AdPosition::BottomRight: f.x = w - f.width; f.y = h - f.height; break;
    case AdPosition::Center: f.x = (w - f.width) / 2; f.y = (h - f.height) / 2; break;
  }
  return f;
}

}  // namespace sdk::direct
