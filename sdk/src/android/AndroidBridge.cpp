/*
 * Plays the Android permission API inside a world, for code that reads the API level, checks a
 * permission or requests one. requestPermissions opens at most one pretend dialog, afterUpdate
 * counts the frames it stays up and pauses the application under it, and answer closes it and
 * records the outcome. Later checks read that outcome from granted, while calls_ logs the bridge
 * calls in order.
 */
#include "sdk/android/AndroidBridge.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace sdk::android {
namespace {

const char* kMissing = "java.lang.ClassNotFoundException: android.os.Build$VERSION (no Android Java bridge)";

}  // namespace

AndroidBridge& AndroidBridge::of(eng::World& world) {
  if (auto* b = world.service<AndroidBridge>()) return *b;
  return world.addService<AndroidBridge>(std::make_unique<SimulatedAndroidBridge>(world));
}

SimulatedAndroidBridge& SimulatedAndroidBridge::install(eng::World& world, SimulatedAndroidSettings settings) {
  if (auto* existing = world.service<AndroidBridge>()) {
    auto* simulated = dynamic_cast<SimulatedAndroidBridge*>(existing);
    assert(simulated && "the world already has an Android bridge that is not the simulated one");
    // A second install swaps only the settings; the log, the grants and the denials stay.
    simulated->settings_ = settings;
    return *simulated;
  }
  auto bridge = std::make_unique<SimulatedAndroidBridge>(world, settings);
  auto& ref = *bridge;
  world.addService<AndroidBridge>(std::move(bridge));
  return ref;
}

SimulatedAndroidBridge* SimulatedAndroidBridge::find(eng::World& world) {
  return dynamic_cast<SimulatedAndroidBridge*>(world.service<AndroidBridge>());
}

eng::Result<int> SimulatedAndroidBridge::sdkInt() const {
  // Logged before the missing-bridge test, so calls that fail show up in calls_ too.
  calls_.emplace_back("sdk_int");
  if (settings_.bridgeMissing) return eng::Result<int>::fail(kMissing);
  return settings_.sdkInt;
}

eng::Result<int> SimulatedAndroidBridge::checkSelfPermission(const std::string& permission) const {
  calls_.push_back("check " + permission);
  if (settings_.bridgeMissing) return eng::Result<int>::fail(kMissing);
  return granted.count(permission) ? kPermissionGranted : kPermissionDenied;
}

eng::Status SimulatedAndroidBridge::requestPermissions(const std::vector<std::string>& permissions, int requestCode) {
  calls_.push_back("request " + (permissions.empty() ? std::string() : permissions.front()) + " " +
                   std::to_string(requestCode));
  if (settings_.bridgeMissing) return eng::Status::fail(kMissing);
  if (permissions.empty() || !dialog_.empty()) return eng::Status::ok();  // nothing to ask, or already asking
  const std::string& p = permissions.front();
  if (granted.count(p)) return eng::Status::ok();
  // Denials count per permission: after two denials of the same one, a third request returns ok
  // but opens no dialog.
  if (std::count(denials_.begin(), denials_.end(), p) >= 2) return eng::Status::ok();  // not asked again
  dialog_ = p;
  framesUp_ = 0;
  sentToBackground_ = false;
  ++dialogsShown_;
  return eng::Status::ok();
}

eng::Status SimulatedAndroidBridge::answer(bool allow) {
  if (dialog_.empty()) return eng::Status::fail("no permission dialog is open");
  if (allow) granted.insert(dialog_);
  else denials_.push_back(dialog_);
  dialog_.clear();
  // Only a pause made by afterUpdate is undone here; a world already paused when the dialog came
  // up stays paused.
  if (sentToBackground_ && world_.applicationPaused()) world_.setApplicationPaused(false);
  sentToBackground_ = false;
  return eng::Status::ok();
}

void SimulatedAndroidBridge::afterUpdate(eng::World& world) {
  if (dialog_.empty()) return;
  ++framesUp_;
  if (framesUp_ == 1 && !world.applicationPaused()) {
    // The system dialog is another activity: the game's goes to the background under it.
    world.setApplicationPaused(true);
    sentToBackground_ = true;
  }
  using A = SimulatedAndroidSettings::Answer;
  // With answerFrames 3 the answer comes on the fourth update. 0 and 1 both give the second, so
  // the pause set on the first lasts until a later frame.
  if (settings_.answer != A::Wait && framesUp_ > std::max(1, settings_.answerFrames))
    (void)answer(settings_.answer == A::Allow);
}

}  // namespace sdk::android
