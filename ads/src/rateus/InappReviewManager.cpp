#include "ads/rateus/InappReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/review/ReviewService.h"

void InappReviewManager::showRateMenu() {
  auto& service = sdk::review::ReviewService::of(world());
  eng::Ref<InappReviewManager> self(this);
  service.requestReviewFlow([self, &service](sdk::review::ReviewError error, sdk::review::ReviewTicket ticket) {
    if (error != sdk::review::ReviewError::None) {
      eng::Log::warning(std::string("InappReviewManager: review request failed: ") + sdk::review::toString(error));
      return;
    }
    service.launchReviewFlow(ticket, [self](sdk::review::ReviewError launched) {
      if (launched != sdk::review::ReviewError::None) {
        eng::Log::warning(std::string("InappReviewManager: review flow failed: ") + sdk::review::toString(launched));
        return;
      }
      if (auto* m = self.get()) ++m->flowsShown_;
    });
  });
}
