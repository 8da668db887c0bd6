// The values that travel between the ad controller and an ad-mediation SDK: ad formats,
// error codes, the ad info of an impression, view anchors and layout rectangles.
#pragma once
#include <string>
#include <string_view>

namespace sdk::mediation {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
constexpr int kAdFormatCount = 5;

// "banner", "mrec", "interstitial", "rewarded", "app_open".
const char* toString(AdFormat format);
// Reads the names above; false for any other text.
bool parseAdFormat(std::string_view text, AdFormat& out);
constexpr bool isView(AdFormat f) { return f == AdFormat::Banner || f == AdFormat::MRec; }

enum class ErrorCode {
  Unspecified,
  NoFill,                      // no network had an ad for the request
  AdLoadFailed,
  AdDisplayFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,                   // the device is offline
  FullscreenAdAlreadyShowing,  // a show while another full-screen ad is on screen
  FullscreenAdNotReady,        // a show without a loaded ad
  InvalidAdUnitId,
  SdkNotInitialized,
};

// The code's name as written in log lines: "NoFill", "NetworkTimeout"...
const char* toString(ErrorCode code);
bool parseErrorCode(std::string_view text, ErrorCode& out);

struct ErrorInfo {
  ErrorCode code = ErrorCode::Unspecified;
  std::string message;
};

// One impression or load, as the SDK describes it.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // toString(AdFormat)
  std::string networkName;  // the network that served the ad
  std::string placement;    // the placement of the show request; empty for loads
  double revenue = 0;       // USD for this impression; 0 until an impression is paid
};

struct Reward {
  std::string label = "coins";
  int amount = 1;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

// Where a banner or MREC sits when it is placed by anchor.
enum class ViewAnchor {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};
const char* toString(ViewAnchor anchor);

// A view's frame in density-independent units, origin at the top-left corner of the screen.
struct LayoutRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const LayoutRect&) const = default;
};

}  // namespace sdk::mediation
