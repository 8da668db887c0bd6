// AndroidBridge: the few Android system calls the ads package makes through the Java bridge:
// the OS's API level (Build.VERSION.SDK_INT), and checking and requesting a runtime
// permission (ActivityCompat.checkSelfPermission / requestPermissions on the current
// activity). Off a device the Java classes are missing; every call then fails with an error
// the caller logs.
//
// SimulatedAndroidBridge stands in for the device: an API level, the permissions granted, and
// the system's permission dialog. A request opens the dialog, which sends the application to
// the background (OnApplicationPause(true)) on the next frame; the user's answer (a tap on the
// overlay's drawing of it, answer(), or the settings' automatic answer after some frames)
// grants or denies the permission and brings the application back. As on a device, a
// permission denied twice is not asked again: later requests answer at once, with no dialog.
//
// A world service; AndroidBridge::of installs the simulated bridge when a world has none.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace sdk::android {

inline constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";
inline constexpr int kPermissionGranted = 0;   // what checkSelfPermission answers when granted
inline constexpr int kPermissionDenied = -1;

class AndroidBridge : public eng::WorldService {
 public:
  static AndroidBridge& of(eng::World& world);

  virtual eng::Result<int> sdkInt() const = 0;
  virtual eng::Result<int> checkSelfPermission(const std::string& permission) const = 0;
  // Asks the user; the answer is not returned (the caller does not read it).
  virtual eng::Status requestPermissions(const std::vector<std::string>& permissions, int requestCode) = 0;
};

struct SimulatedAndroidSettings {
  int sdkInt = 34;             // Android 14; 32 is Android 12L, the last without the permission
  bool bridgeMissing = false;  // the Java classes are missing: every call fails
  enum class Answer { Wait, Allow, Deny };
  Answer answer = Answer::Wait;  // what the user does with the permission dialog by itself
  int answerFrames = 30;         // frames the dialog stays up before that answer (at least 1)
};

class SimulatedAndroidBridge final : public AndroidBridge {
 public:
  explicit SimulatedAndroidBridge(eng::World& world, SimulatedAndroidSettings settings = {})
      : world_(world), settings_(settings) {}
  static SimulatedAndroidBridge& install(eng::World& world, SimulatedAndroidSettings settings = {});
  static SimulatedAndroidBridge* find(eng::World& world);

  eng::Result<int> sdkInt() const override;
  eng::Result<int> checkSelfPermission(const std::string& permission) const override;
  eng::Status requestPermissions(const std::vector<std::string>& permissions, int requestCode) override;
  void afterUpdate(eng::World& world) override;

  // The permission dialog on screen: the permission it asks for; empty: none.
  const std::string& dialogPermission() const { return dialog_; }
  // The user's tap on the dialog: grants or denies, closes it and brings the application
  // back. Fails with no dialog open.
  eng::Status answer(bool allow);

  SimulatedAndroidSettings& settings() { return settings_; }
  std::set<std::string> granted;
  // Dialogs shown (requests that reached the user).
  int dialogsShown() const { return dialogsShown_; }
  // One line per call ("sdk_int", "check android.permission...", "request ..."), oldest first.
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  eng::World& world_;
  SimulatedAndroidSettings settings_;
  std::string dialog_;
  int framesUp_ = 0;
  bool sentToBackground_ = false;
  int dialogsShown_ = 0;
  std::vector<std::string> denials_;  // one entry per denial, by permission
  mutable std::vector<std::string> calls_;
};

}  // namespace sdk::android
