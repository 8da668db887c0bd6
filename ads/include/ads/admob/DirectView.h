// DirectView: one view of the direct ad SDK as the direct banner managers keep it. Its life:
// none -> requested (loading, hidden) -> loaded (hidden) <-> shown -> destroyed (none).
// Showing and hiding never reload; a new request replaces the view. The view's events only
// log, with the label in front ("Banner loaded.", "MREC failed to load: ..."). A failed load
// is not retried. Held by value inside its manager; main thread only.
#pragma once
#include <string>

#include "engine/core/World.h"
#include "sdk/direct/DirectAdSdk.h"

namespace ads {

class DirectView {
 public:
  enum class Shape { AdaptiveBanner, MediumRectangle };
  DirectView(std::string label, Shape shape, sdk::direct::AdPosition position)
      : label_(std::move(label)), shape_(shape), position_(position) {}

  // Destroys any view, creates a new one for `unitId`, subscribes its events, loads it and
  // hides it at once.
  void request(eng::World& world, const std::string& unitId);
  // Shows the view when ads are on (AdConstants::shouldDisplayAds) and a view exists. With no
  // view (before the SDK has started, or after destroy) the show is ignored, with a log line;
  // it is not kept for later.
  void show(eng::World& world);
  void hide(eng::World& world);
  // Destroys the view and forgets it; only a new request brings one back.
  void destroy(eng::World& world);
  bool exists() const { return id_.valid(); }
  sdk::direct::ViewId id() const { return id_; }

 private:
  std::string label_;
  Shape shape_;
  sdk::direct::AdPosition position_;
  sdk::direct::ViewId id_;
};

// InitializeAdMob for both managers: nothing when the country lookup found Russia (banners
// then go through the mediation controller); otherwise starts the SDK and, once it has
// started, runs `started` (the manager's requests). A start that fails is logged at error
// level and requests nothing. True when a start is under way.
bool initializeDirectSdk(eng::World& world, std::function<void()> started);

}  // namespace ads
