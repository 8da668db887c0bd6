// Quarn_NotificationPermission: asks Android 13 and later (API level 33 and up) for the
// notification permission, at the first start of the component and then at every fifth
// (starts 1, 6, 11, ...), and only while it is not granted. Each start on Android 13 and later
// counts in the stored int "PremissionCount". The system dialog sends the game to the
// background, so AdConstants::IsAdWasShowing is set first: the return shows no app-open ad.
// The dialog's answer is not read. A bridge that fails (not Android) is logged as a warning
// and ends the start, with the count untouched.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Quarn_NotificationPermission : public eng::Component {
 public:
  static inline const std::string kCountKey = "PremissionCount";
  static constexpr int kFirstApiLevelAsked = 33;

  static int PremissionCount();
  static void SetPremissionCount(int value);

  void Start() override;

  static void Bind(eng::TypeBuilder<Quarn_NotificationPermission>&) {}
};
