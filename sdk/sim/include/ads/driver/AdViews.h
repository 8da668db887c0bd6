// Puts up, on demand, the ad boxes the package can have on screen besides a full-screen ad,
// each where the package places it: the direct SDK's anchored adaptive banner along the
// bottom, the mediation MREC at the ad controller's anchor (NativeBannerPos), the direct
// SDK's MREC in the top right corner, and the mediation banner at the controller's anchor
// (bannerPosition). For layout checks and pictures; the game's own requests go through the
// facades. Each view loads after its SDK's latency: wait a second of game time (the
// simulated SDKs start first when they have not) before looking.
//
//   {"query": "views", "banner": true, "mrec": true, "directMrec": false, "mediationBanner": false}
//     shows exactly the views named true, hides the others it showed; answers what it set.
#pragma once
#include "engine/core/World.h"

namespace ads {

struct AdViews {
  bool banner = false;           // the direct SDK's bottom banner
  bool mrec = false;             // the mediation MREC at NativeBannerPos
  bool directMrec = false;       // the direct SDK's MREC, top right
  bool mediationBanner = false;  // the mediation banner at bannerPosition
};

// Shows the views of `views` and takes down the ones shown before that it no longer names.
// Needs the scene's AdController for the mediation views' anchors; false without one.
bool showAdViews(eng::World& world, const AdViews& views);

// Registers the "views" query with eng::ScriptDriver; safe to call again.
void registerAdViewQuery();

}  // namespace ads
