// The ads package's process-wide state, in one place: the hubs and settings that game code
// reads as statics (AdController::instance and its events, AdConstants, QuarnRemoteConfig,
// CountryChecker, the managers' instances) and the links that let the lower layers reach the
// upper ones (SettingsLinks, RemoteLinks, AdLinks).
#pragma once

namespace ads {

// Connects the layers: sets the links through which the settings and the controller reach
// the facades above them (the start-up banner, the review manager, the remote fetch, the
// device identifier, the controller's banner). registerAdsTypes calls it; safe to call again.
void linkPackage();

// Every static of the package back to its start-of-run value, then linkPackage. Test
// harnesses and fuzz targets call it between runs, before and after.
void resetPackageState();

}  // namespace ads
