/*
 * Reads the ads network settings from a JSON file, checks them and holds one copy for the whole
 * process. loadFile parses the text and fromJson checks it member by member; the result goes into
 * the slot that current(), use(), set() and reset() share. current() fills the slot on first call,
 * and a failed load stores default settings there, so the file is not tried again until reset()
 * empties the slot.
 */
#include "ads/core/EndpointSettings.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ads/core/DataDirectory.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/JsonText.h"

namespace ads {
namespace {

std::optional<EndpointSettings>& slot() {
  static std::optional<EndpointSettings> s;
  return s;
}

// An empty string passes and means no endpoint. out is written only after the checks, so a failure
// leaves it unchanged.
eng::Status readUrl(const nlohmann::json& v, const char* name, std::string& out) {
  if (!v.is_string()) return eng::Status::fail(std::string(name) + ": expected a string");
  std::string url = v.get<std::string>();
  if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    return eng::Status::fail(std::string(name) + ": expected an http:// or https:// URL, or \"\" for none");
  out = std::move(url);
  return {};
}

// The limits are inclusive and tested before the cast, so 70000 against 1..60000 is an error
// rather than a clipped value. lo, hi and out must deduce the same T, which is why the double
// fields are given limits such as 0.0 and 0.01.
template <class T>
eng::Status readNumber(const nlohmann::json& v, const char* name, T lo, T hi, T& out) {
  const bool whole = std::is_integral_v<T>;
  if (whole ? !v.is_number_integer() : !v.is_number())
    return eng::Status::fail(std::string(name) + (whole ? ": expected a whole number" : ": expected a number"));
  const double d = v.get<double>();
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
    return eng::Status::fail(std::string(name) + ": " + eng::dumpJson(v) + " is outside " + eng::dumpJson(nlohmann::json(lo)) + ".." +
                             eng::dumpJson(nlohmann::json(hi)));
  out = static_cast<T>(d);
  return {};
}

}  // namespace

// Members left out keep their defaults. An unknown key is an error, so a misspelt name is reported
// instead of silently leaving a default in force.
eng::Result<EndpointSettings> EndpointSettings::fromJson(const nlohmann::json& j) {
  using R = eng::Result<EndpointSettings>;
  if (!j.is_object()) return R::fail("expected a JSON object");
  EndpointSettings s;
  for (auto& [key, v] : j.items()) {
    const char* k = key.c_str();
    eng::Status st;
    if (key == "remoteConfigUrl") st = readUrl(v, k, s.remoteConfigUrl);
    else if (key == "countryUrl") st = readUrl(v, k, s.countryUrl);
    else if (key == "collectorUrl") st = readUrl(v, k, s.collectorUrl);
    else if (key == "caFile") {
      if (!v.is_string()) st = eng::Status::fail("caFile: expected a string");
      else s.caFile = v.get<std::string>();
    } else if (key == "connectTimeoutMs") st = readNumber(v, k, 1, 60000, s.connectTimeoutMs);
    else if (key == "remoteConfigTimeoutMs") st = readNumber(v, k, 1, 120000, s.remoteConfigTimeoutMs);
    else if (key == "countryTimeoutMs") st = readNumber(v, k, 1, 60000, s.countryTimeoutMs);
    else if (key == "uploadTimeoutMs") st = readNumber(v, k, 1, 120000, s.uploadTimeoutMs);
    else if (key == "uploadBatchSize") st = readNumber(v, k, 1, 5000, s.uploadBatchSize);
    else if (key == "uploadIntervalSeconds") st = readNumber(v, k, 0.0, 86400.0, s.uploadIntervalSeconds);
    else if (key == "retryMinSeconds") st = readNumber(v, k, 0.01, 3600.0, s.retryMinSeconds);
    else if (key == "retryMaxSeconds") st = readNumber(v, k, 0.01, 86400.0, s.retryMaxSeconds);
    else if (key == "queueCapacity") st = readNumber(v, k, 100, 10000000, s.queueCapacity);
    else st = eng::Status::fail(key + ": unknown member");
    if (!st) return R::fail(st.error());
  }
  // Checked after the loop because the two members can come in either order, and one of them may
  // still be a default.
  if (s.retryMaxSeconds < s.retryMinSeconds) return R::fail("retryMaxSeconds: less than retryMinSeconds");
  return s;
}

eng::Result<EndpointSettings> EndpointSettings::loadFile(const std::string& path) {
  using R = eng::Result<EndpointSettings>;
  auto text = eng::readFileText(path);
  if (!text) return R::fail(text.error());
  // With exceptions turned off, malformed text comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json parsed = nlohmann::json::parse(text.value(), nullptr, false);
  if (parsed.is_discarded()) return R::fail(path + ": malformed JSON");
  auto s = fromJson(parsed);
  if (!s) return R::fail(path + ": " + s.error());
  if (!s->caFile.empty()) {
    // A relative CA file is found beside the settings file that names it.
    std::filesystem::path ca(s->caFile);
    if (ca.is_relative()) ca = std::filesystem::path(path).parent_path() / ca;
    std::error_code ec;
    // The error_code overload makes a file system error count as no file instead of throwing.
    if (!std::filesystem::is_regular_file(ca, ec)) return R::fail(path + ": caFile: no file at " + ca.string());
    s->caFile = ca.string();
  }
  return s;
}

std::string EndpointSettings::defaultFile() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("TIPTOE_ENDPOINTS"); env && *env) return env;
  return dataDirectory() + "/endpoints.json";
}

const EndpointSettings& EndpointSettings::current() {
  if (!slot()) {
    auto s = loadFile(defaultFile());
    if (!s) eng::Log::error("Endpoint settings not loaded (" + s.error() + "); nothing leaves the device");
    slot() = s ? s.value() : EndpointSettings{};
  }
  return *slot();
}

eng::Status EndpointSettings::use(const std::string& path) {
  auto s = loadFile(path);
  if (!s) return eng::Status::fail(s.error());
  // Replaced only after a successful load, so a bad file leaves the settings in force untouched.
  slot() = s.value();
  return {};
}

void EndpointSettings::set(const EndpointSettings& settings) { slot() = settings; }
// The next current() reads the default file again. References obtained from current() earlier must
// not be used after this, since the object they name is destroyed.
void EndpointSettings::reset() { slot().reset(); }

}  // namespace ads
