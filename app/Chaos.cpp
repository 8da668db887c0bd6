#include "Chaos.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "ads/controller/AdController.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "game/hub/GameManager.h"
#include "game/hub/UI_Manager.h"
#include "sdk/mediation/SimulatedMediationSdk.h"

namespace tiptoe {
namespace {

// How often each fault comes, per game second, and how long the lasting ones last (frames at
// the fixed step). Often enough that a run of the house (about ten game minutes) meets each
// many times, rarely enough that the bot still gets through.
constexpr double kFailedLoadsPerSecond = 0.05;
constexpr double kBackgroundTripsPerSecond = 0.02;
constexpr double kNetworkDropsPerSecond = 0.02;
constexpr double kTimeJumpsPerSecond = 0.05;
constexpr double kTapsPerSecond = 0.3;
const float kTimeScales[] = {0.5f, 1, 1, 2, 3};
const sdk::mediation::AdFormat kFullscreen[] = {sdk::mediation::AdFormat::Interstitial,
                                               sdk::mediation::AdFormat::Rewarded,
                                               sdk::mediation::AdFormat::AppOpen};

bool within(const eng::GameObject* hit, const std::vector<eng::Ref<eng::ui::Button>>& buttons) {
  for (const auto& b : buttons)
    if (const eng::ui::Button* button = b.get(); button && hit->transform().isChildOf(button->gameObject().transform()))
      return true;
  return false;
}

}  // namespace

Chaos::Chaos(eng::World& world, std::uint64_t seed) : world_(world), rng_(seed ^ 0x6368616f73ULL) {
  network_ = &static_cast<eng::FakeNetworkReachability&>(
      world_.addService<eng::NetworkReachability>(std::make_unique<eng::FakeNetworkReachability>()));
}

bool Chaos::chance(double perSecond) {
  return std::uniform_real_distribution<double>(0, 1)(rng_) < perSecond * world_.time().fixedDeltaTime;
}

void Chaos::beforeFrame() {
  const AdController* controller = AdController::instance.get();
  auto* sdk = sdk::mediation::SimulatedMediationSdk::find(world_);
  if (sdk && !adsFaulted_) {
    // Every callback from the start may be lost, doubled or late, the SDK's "initialised"
    // report too (the controller asks the SDK again when it does not come).
    auto& faults = sdk->settings().faults;
    faults.seed = rng_();
    faults.dropChance = 0.05;
    faults.duplicateChance = 0.1;
    faults.maxDelay = 1.5;
    sdk->apply(nlohmann::json::object());
    adsFaulted_ = true;
  }
  if (sdk && controller && controller->isSdkInitialized) {
    if (chance(kFailedLoadsPerSecond)) {
      sdk->behaviour(kFullscreen[rng_() % std::size(kFullscreen)]).failNextLoads += 1;
      ++failedLoads_;
    }
  }
  if (backgroundFrames_ > 0 && --backgroundFrames_ == 0) world_.setApplicationPaused(false);
  else if (backgroundFrames_ == 0 && chance(kBackgroundTripsPerSecond)) {
    world_.setApplicationPaused(true);
    backgroundFrames_ = std::uniform_int_distribution<int>(5, 150)(rng_);
    ++backgroundTrips_;
  }
  if (offlineFrames_ > 0 && --offlineFrames_ == 0) network_->value = eng::Reachability::ViaLocalArea;
  else if (offlineFrames_ == 0 && chance(kNetworkDropsPerSecond)) {
    network_->value = eng::Reachability::NotReachable;
    offlineFrames_ = std::uniform_int_distribution<int>(50, 1500)(rng_);
    ++networkDrops_;
  }
  // Only a running game: a frozen one is the game's own panels holding time still.
  if (eng::Time::timeScale() != 0 && chance(kTimeJumpsPerSecond)) {
    eng::Time::setTimeScale(kTimeScales[rng_() % std::size(kTimeScales)]);
    ++timeJumps_;
  }
  if (chance(kTapsPerSecond)) tapSomewhere();
}

void Chaos::tapSomewhere() {
  auto& ui = eng::ui::UiSystem::of(world_);
  const eng::ui::Screen& screen = ui.screen();
  const eng::Vector2 at{std::uniform_real_distribution<float>(0, static_cast<float>(screen.width))(rng_),
                        std::uniform_real_distribution<float>(0, static_cast<float>(screen.height))(rng_)};
  // Home and restart leave the level, and the run with it: those taps are not thrown.
  const Tamsel::GameManager* gm = Tamsel::GameManager::instacne.get();
  const Tamsel::UI_Manager* hud = gm ? gm->UI.get() : nullptr;
  if (const eng::GameObject* hit = ui.input().raycast(at).object.get();
      hit && hud && (within(hit, hud->restart_Btns) || within(hit, hud->home_Btns)))
    return;
  ui.input().tap(at);
  ++taps_;
}

nlohmann::ordered_json Chaos::counts() const {
  return {{"failedLoads", failedLoads_},
          {"backgroundTrips", backgroundTrips_},
          {"networkDrops", networkDrops_},
          {"timeJumps", timeJumps_},
          {"taps", taps_}};
}

}  // namespace tiptoe
