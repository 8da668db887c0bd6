/*
 * Keeps checking whether the network is reachable and shows an alert when it is not. Start, the
 * scheduled check, the retry button and the closed alert all lead to CheckConnection. While online
 * it schedules its own next run; while offline the chain rests until the alert is answered, with
 * alert_ preventing a second one.
 */
#include "ads/utils/InternetCheck.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AlertDialog.h"
#include "engine/platform/NetworkReachability.h"

void InternetCheck::Bind(eng::TypeBuilder<InternetCheck>& t) {
  t.method("CheckConnection", &InternetCheck::CheckConnection, "one reachability check")
      .method("Retry_Btn_Clicked", &InternetCheck::Retry_Btn_Clicked, "a retry button: checks again")
      .method("Internet", &InternetCheck::Internet, "the scheduled check of the next frame");
}

void InternetCheck::Start() { invoke(&InternetCheck::Internet, 0); }

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

void InternetCheck::CheckConnection() {
  eng::World& w = world();
  auto* network = w.service<eng::NetworkReachability>();
  if (!network) network = &w.addService<eng::NetworkReachability>(std::make_unique<eng::SystemNetworkReachability>());
  if (network->isReachable()) {
    // One chain of checks: a retry while one is scheduled adds none.
    if (!isInvoking("Internet")) invoke(&InternetCheck::Internet, 0);
    return;
  }
  // A retry can find the network gone while a check is still scheduled, so that one is dropped.
  cancelInvoke(&InternetCheck::Internet);
  if (alert_) return;  // the open alert brings the next check
  eng::Log::info("No internet connection");
  ShowNativeAlert();
}

void InternetCheck::ShowNativeAlert() {
  eng::World& w = world();
  eng::AlertDialog* dialog = w.service<eng::AlertDialog>();
  if (!dialog) dialog = &w.addService<eng::AlertDialog>(std::make_unique<eng::LogAlertDialog>());
  alert_ = true;
  eng::Ref<InternetCheck> self(this);
  dialog->show(kTitle, kMessage, {"OK"}, [self](int button) {
    if (auto* c = self.get()) c->OnAlertCompleteHandler(button);
  });
}

void InternetCheck::OnAlertCompleteHandler(int) {
  // Cleared before the check; otherwise a check that is still offline would return early and show
  // no new alert.
  alert_ = false;
  CheckConnection();
}
