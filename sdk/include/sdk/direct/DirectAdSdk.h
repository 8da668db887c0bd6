// DirectAdSdk: the second ad SDK, which the game drives directly for banner and MREC views
// (no mediation): initialise with a completion, compute the anchored adaptive banner size,
// create a view from a unit id, a size and a position, subscribe to its events, load it with
// an empty request, show, hide and destroy it.
//
// A world service. SimulatedDirectAdSdk is the backend used off a device; DirectAdSdk::of
// installs it with its settings file (sdk/data/direct.json) when a world has none. Calls are
// made on the main thread; events and the completion come on the main thread in a later
// frame, never inside the call that caused them. Failures are results, never exceptions.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace sdk::direct {

// The test unit of the simulated SDK: the default of the game manager's unit ids.
inline constexpr const char* kTestBannerUnitId = "ca-app-pub-0000000000000000/0000000000";

// Density-independent units.
struct AdSize {
  float width = 0, height = 0;
  bool operator==(const AdSize&) const = default;
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* toString(AdPosition p);

struct BannerEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> loadFailed;
  std::function<void()> fullScreenOpened;
  std::function<void()> fullScreenClosed;
  std::function<void(std::int64_t value, const std::string& currency)> paid;
};

// A view's handle: an index plus a sequence number, so a destroyed view's handle is stale.
struct ViewId {
  std::uint32_t index = 0, serial = 0;
  bool valid() const { return serial != 0; }
  bool operator==(const ViewId&) const = default;
};

class DirectAdSdk : public eng::WorldService {
 public:
  static DirectAdSdk& of(eng::World& world);

  // Starts initialisation; `done` runs once it has finished. Fails (and `done` never runs)
  // when initialisation cannot start.
  virtual eng::Status initialize(std::function<void()> done) = 0;
  virtual bool initialized() const = 0;
  // The anchored adaptive banner for the full screen width, in the current orientation.
  virtual AdSize anchoredAdaptiveBanner() const = 0;
  static constexpr AdSize kMediumRectangle{300, 250};
  virtual ViewId createView(const std::string& unitId, AdSize size, AdPosition position) = 0;
  // Events of a view; one set per view, replaced by a second call.
  virtual void subscribe(ViewId view, BannerEvents events) = 0;
  virtual void load(ViewId view) = 0;  // an empty request
  virtual void show(ViewId view) = 0;
  virtual void hide(ViewId view) = 0;
  virtual void destroy(ViewId view) = 0;
};

// What the simulated SDK does. Read from sdk/data/direct.json; every member optional.
struct SimulatedDirectSettings {
  bool initStarts = true;             // false: starting initialisation fails with initError
  std::string initError = "Initialization failed: no application id";
  double initLatency = 0.3;           // real seconds to the completion
  bool fill = true;                   // a load finds an ad
  double loadLatency = 0.5;           // real seconds from a load to its answer
  std::string loadError = "No fill."; // the message of a failed load
  std::int64_t paidValue = 1200;      // per shown impression, in micros of `currency`
  std::string currency = "USD";

  static eng::Result<SimulatedDirectSettings> fromJson(const nlohmann::json& j);
  static eng::Result<SimulatedDirectSettings> loadFile(const std::string& path);
  static std::string defaultFile();
};

// One view as the simulated SDK holds it (the overlay draws it).
struct DirectViewState {
  ViewId id;
  std::string unitId;
  AdSize size;
  AdPosition position = AdPosition::Bottom;
  bool visible = true;   // a new view shows at once, as the SDK's views do
  bool loaded = false;
  bool loading = false;
};

class SimulatedDirectAdSdk final : public DirectAdSdk {
 public:
  SimulatedDirectAdSdk(eng::World& world, SimulatedDirectSettings settings);
  static SimulatedDirectAdSdk& install(eng::World& world, SimulatedDirectSettings settings = {});
  static SimulatedDirectAdSdk* find(eng::World& world);

  eng::Status initialize(std::function<void()> done) override;
  bool initialized() const override { return initialized_; }
  AdSize anchoredAdaptiveBanner() const override;
  ViewId createView(const std::string& unitId, AdSize size, AdPosition position) override;
  void subscribe(ViewId view, BannerEvents events) override;
  void load(ViewId view) override;
  void show(ViewId view) override;
  void hide(ViewId view) override;
  void destroy(ViewId view) override;
  void afterUpdate(eng::World& world) override;

  SimulatedDirectSettings& settings() { return settings_; }
  // The live views, in creation order; a destroyed view is gone from the list.
  std::vector<const DirectViewState*> views() const;
  const DirectViewState* view(ViewId id) const;
  int initializeCalls() const { return initializeCalls_; }
  // Screen-space frame of a view, density-independent units from the top-left corner.
  struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
  };
  Frame frameOf(const DirectViewState& v) const;

 private:
  struct Slot {
    DirectViewState state;
    BannerEvents events;
    bool live = false;
  };
  struct Pending {
    double at;
    std::function<void()> fire;
  };
  Slot* slot(ViewId id);
  const Slot* slot(ViewId id) const;
  double now() const;
  void later(double delay, std::function<void()> fire);
  void paidIfShown(Slot& s);

  eng::World& world_;
  SimulatedDirectSettings settings_;
  std::vector<Slot> slots_;
  std::vector<Pending> pending_;
  bool initialized_ = false;
  bool initializing_ = false;
  int initializeCalls_ = 0;
};

}  // namespace sdk::direct
