/*
 * Derives a 32-digit hex identifier for the machine by hashing a seed text twice with 64-bit
 * FNV-1a; the seed comes from a machine id file or, failing that, the host name.
 */
#include "ads/core/DeviceIdentifier.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "engine/core/FileText.h"

namespace ads {

namespace {

std::uint64_t fnv1a(std::string_view text, std::uint64_t basis) {
  std::uint64_t h = basis;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string machineSeed() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    auto text = eng::readFileText(path);
    std::istringstream in(text ? text.value() : std::string());
    std::string id;
    // A missing, empty or blank file falls through to the next source.
    if (in >> id && !id.empty()) return id;
  }
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "unknown-host";
}

}  // namespace

std::string deviceUniqueIdentifier() {
  static const std::string id = [] {
    const std::string seed = "tiptoe.ads:" + machineSeed();
    const std::uint64_t a = fnv1a(seed, 0xcbf29ce484222325ull);
    // The second pass starts from a basis mixed with the first hash, so one seed yields both
    // halves.
    const std::uint64_t b = fnv1a(seed, a ^ 0x9e3779b97f4a7c15ull);
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return std::string(out);
  }();
  return id;
}

}  // namespace ads
