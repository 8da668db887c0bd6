/*
 * Translates the mediation enums to and from the names used in text. Formats and error codes each
 * have one table that serves both directions, so a name that is printed can be parsed back to the
 * same value. Anchors are only printed, through a switch.
 */
#include "sdk/mediation/MediationTypes.h"

#include <array>
#include <utility>

namespace sdk::mediation {

namespace {

// The size is tied to kAdFormatCount. Raising the count without adding a row leaves an entry with
// a null name, which parseAdFormat would then compare against.
constexpr std::array<std::pair<AdFormat, const char*>, kAdFormatCount> kFormats{{
    {AdFormat::Banner, "banner"},
    {AdFormat::MRec, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::AppOpen, "app_open"},
}};

constexpr std::array<std::pair<ErrorCode, const char*>, 11> kErrors{{
    {ErrorCode::Unspecified, "Unspecified"},
    {ErrorCode::NoFill, "NoFill"},
    {ErrorCode::AdLoadFailed, "AdLoadFailed"},
    {ErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {ErrorCode::NetworkError, "NetworkError"},
    {ErrorCode::NetworkTimeout, "NetworkTimeout"},
    {ErrorCode::NoNetwork, "NoNetwork"},
    {ErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {ErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {ErrorCode::InvalidAdUnitId, "InvalidAdUnitId"},
    {ErrorCode::SdkNotInitialized, "SdkNotInitialized"},
}};

}  // namespace

const char* toString(AdFormat format) {
  for (auto& [f, name] : kFormats)
    if (f == format) return name;
  return "?";
}

// The match is exact and case-sensitive; on false, out keeps its old value.
bool parseAdFormat(std::string_view text, AdFormat& out) {
  for (auto& [f, name] : kFormats)
    if (text == name) {
      out = f;
      return true;
    }
  return false;
}

// A code without a row prints as Unspecified, so unlike the other two the result is a name that
// parseErrorCode accepts.
const char* toString(ErrorCode code) {
  for (auto& [c, name] : kErrors)
    if (c == code) return name;
  return "Unspecified";
}

bool parseErrorCode(std::string_view text, ErrorCode& out) {
  for (auto& [c, name] : kErrors)
    if (text == name) {
      out = c;
      return true;
    }
  return false;
}

const char* toString(ViewAnchor anchor) {
  switch (anchor) {
    case ViewAnchor::TopLeft: return "top_left";
    case ViewAnchor::TopCenter: return "top_center";
    case ViewAnchor::TopRight: return "top_right";
    case ViewAnchor::Centered: return "centered";
    case ViewAnchor::CenterLeft: return "center_left";
    case ViewAnchor::CenterRight: return "center_right";
    case ViewAnchor::BottomLeft: return "bottom_left";
    case ViewAnchor::BottomCenter: return "bottom_center";
    case ViewAnchor::BottomRight: return "bottom_right";
  }
  return "?";
}

}  // namespace sdk::mediation
