// SdkCalls: the controller's way to the mediation SDK. Forwards each call and writes it to
// the AdRecorder first, so the record shows every call the controller made.
#pragma once
#include <string>

#include "ads/core/AdRecorder.h"
#include "sdk/mediation/MediationSdk.h"

namespace ads {

// Holds no ad state of its own. The record is written before the SDK is called, so if the SDK
// answers with a callback during the call, the callback's record still follows the call's. Calls
// that only ask for something, and unsubscribe, are passed on without a record. Record texts start
// with the method name followed by its arguments, which lets AdRecorder::count find them by
// prefix.
class SdkCalls {
 public:
  using AdFormat = sdk::mediation::AdFormat;

  // Keeps references only, so the SDK and the recorder must both outlive this object.
  SdkCalls(sdk::mediation::MediationSdk& sdk, AdRecorder& recorder) : sdk_(sdk), rec_(recorder) {}

  void setHasUserConsent(bool v) {
    note(std::string("setHasUserConsent ") + (v ? "true" : "false"));
    sdk_.setHasUserConsent(v);
  }
  void setDoNotSell(bool v) {
    note(std::string("setDoNotSell ") + (v ? "true" : "false"));
    sdk_.setDoNotSell(v);
  }
  // The value is written to the record in full, as key=value.
  void setExtraParameter(const std::string& k, const std::string& v) {
    note("setExtraParameter " + k + "=" + v);
    sdk_.setExtraParameter(k, v);
  }
  // The record notes only that a callback was set; the function itself is moved on to the SDK.
  void setSdkInitializedCallback(sdk::mediation::MediationSdk::InitializedFn fn) {
    note("setSdkInitializedCallback");
    sdk_.setSdkInitializedCallback(std::move(fn));
  }
  void initializeSdk() {
    note("initializeSdk");
    sdk_.initializeSdk();
  }
  void showMediationDebugger() {
    note("showMediationDebugger");
    sdk_.showMediationDebugger();
  }
  // The returned id is what unsubscribe takes, so a caller that wants to stop listening must keep
  // it.
  int subscribe(AdFormat f, sdk::mediation::AdCallbacks c) {
    note(std::string("subscribe ") + toString(f));
    return sdk_.subscribe(f, std::move(c));
  }
  void unsubscribe(int id) { sdk_.unsubscribe(id); }
  void loadAd(AdFormat f, const std::string& unit) {
    note(std::string("loadAd ") + toString(f) + " " + unit);
    sdk_.loadAd(f, unit);
  }
  // Const, and therefore unable to call note, which is not. Polling for readiness thus does not
  // push other entries out of the bounded record.
  bool isAdReady(AdFormat f, const std::string& unit) const { return sdk_.isAdReady(f, unit); }
  // Recorded as method, format, unit and placement, separated by spaces; an empty placement leaves
  // a trailing space in the text.
  void showAd(AdFormat f, const std::string& unit, const std::string& placement) {
    note(std::string("showAd ") + toString(f) + " " + unit + " " + placement);
    sdk_.showAd(f, unit, placement);
  }
  void createView(AdFormat f, const std::string& unit, sdk::mediation::ViewAnchor a) {
    note(std::string("createView ") + toString(f) + " " + unit + " " + toString(a));
    sdk_.createView(f, unit, a);
  }
  // Takes a position where createView takes an anchor. The coordinates are recorded through num,
  // so 30 and 472.5 read "30,472.5".
  void createViewAt(AdFormat f, const std::string& unit, float x, float y) {
    note(std::string("createViewAt ") + toString(f) + " " + unit + " " + num(x) + "," + num(y));
    sdk_.createViewAt(f, unit, x, y);
  }
  void loadView(AdFormat f, const std::string& unit) {
    note(std::string("loadView ") + toString(f) + " " + unit);
    sdk_.loadView(f, unit);
  }
  void showView(AdFormat f, const std::string& unit) {
    note(std::string("showView ") + toString(f) + " " + unit);
    sdk_.showView(f, unit);
  }
  void hideView(AdFormat f, const std::string& unit) {
    note(std::string("hideView ") + toString(f) + " " + unit);
    sdk_.hideView(f, unit);
  }
  void setViewPlacement(AdFormat f, const std::string& unit, const std::string& placement) {
    note(std::string("setViewPlacement ") + toString(f) + " " + unit + " " + placement);
    sdk_.setViewPlacement(f, unit, placement);
  }
  void setViewWidth(AdFormat f, const std::string& unit, float w) {
    note(std::string("setViewWidth ") + toString(f) + " " + unit + " " + num(w));
    sdk_.setViewWidth(f, unit, w);
  }
  // The four channels are recorded in the order r, g, b, a, so opaque black reads "0,0,0,1".
  void setViewBackgroundColor(AdFormat f, const std::string& unit, eng::Color c) {
    note(std::string("setViewBackgroundColor ") + toString(f) + " " + unit + " " + num(c.r) + "," + num(c.g) + "," +
         num(c.b) + "," + num(c.a));
    sdk_.setViewBackgroundColor(f, unit, c);
  }
  void setViewExtraParameter(AdFormat f, const std::string& unit, const std::string& k, const std::string& v) {
    note(std::string("setViewExtraParameter ") + toString(f) + " " + unit + " " + k + "=" + v);
    sdk_.setViewExtraParameter(f, unit, k, v);
  }
  sdk::mediation::LayoutRect viewLayout(AdFormat f, const std::string& unit) const { return sdk_.viewLayout(f, unit); }
  float screenDensity() const { return sdk_.screenDensity(); }

 private:
  void note(std::string text) { rec_.add(RecordKind::SdkCall, std::move(text)); }
  // Shortens the six decimals of std::to_string: "1.500000" becomes "1.5", and "320.000000"
  // becomes "320." and then "320". Trimming stops at the point, so the zeros of a whole number
  // such as 100 survive. Values too small for six decimals are recorded as zero.
  static std::string num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  sdk::mediation::MediationSdk& sdk_;
  AdRecorder& rec_;
};

}  // namespace ads
