/*
 * Asks for Android's notification permission on the first eligible start and on every fifth one
 * after it, unless it is already granted. A failed bridge call is logged as a warning.
 */
#include "ads/utils/Quarn_NotificationPermission.h"

#include "ads/constants/AdConstants.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "sdk/android/AndroidBridge.h"

int Quarn_NotificationPermission::PremissionCount() { return eng::Prefs::GetInt(kCountKey, 0); }
void Quarn_NotificationPermission::SetPremissionCount(int value) { eng::Prefs::SetInt(kCountKey, value); }

void Quarn_NotificationPermission::Start() {
  namespace android = sdk::android;
  android::AndroidBridge& bridge = android::AndroidBridge::of(world());
  auto warn = [](const eng::Status& s) { eng::Log::warning("Quarn_NotificationPermission: " + s.error()); };
  const eng::Result<int> level = bridge.sdkInt();
  if (!level) return warn(level.status());
  if (level.value() < kFirstApiLevelAsked) return;
  const int count = PremissionCount();
  // Counted before the tests below, so a start counts even if nothing is asked. Counts 0, 5 and 10
  // go on, meaning the 1st, 6th and 11th starts.
  SetPremissionCount(count + 1);
  if (count != 0 && count % 5 != 0) return;
  const eng::Result<int> granted = bridge.checkSelfPermission(android::kPostNotifications);
  if (!granted) return warn(granted.status());
  if (granted.value() == android::kPermissionGranted) return;
  // Raised before the request, so code reading the flag finds it set when the permission dialog
  // opens.
  AdConstants::IsAdWasShowing = true;
  if (auto st = bridge.requestPermissions({android::kPostNotifications}, 0); !st) warn(st);
}
