/*
 * Answers questions about the machine from uname, sysconf and the files Linux keeps under /sys.
 * Nothing is cached: each query reads the system again, so the battery answers follow the current
 * charge. A source that cannot be read becomes a plain fallback value rather than an error:
 * "Unknown", 0 or -1.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace eng {
namespace {

// First line of a small sysfs file, trimmed; empty when it cannot be read.
std::string readLine(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::string s;
  if (!in || !std::getline(in, s)) return {};
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// The first power supply of type "Battery"; empty when there is none.
std::filesystem::path batteryDir() {
  // With an error code, opening a missing directory gives the end iterator, so the loop runs zero
  // times instead of the constructor throwing.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/sys/class/power_supply", ec))
    if (readLine(e.path() / "type") == "Battery") return e.path();
  return {};
}

}  // namespace

std::string SystemDeviceInfo::operatingSystem() const {
  utsname u{};
  if (uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::string SystemDeviceInfo::deviceModel() const {
  std::string model = readLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Unknown" : model;
}

int SystemDeviceInfo::systemMemoryMB() const {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, because long may be 32 bits: 1048576 pages of 4096 bytes are 2^32
  // bytes, which come out as 4096 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// A fraction, not a percentage: "87" gives 0.87. -1 stands for no battery, or for a capacity that
// is missing, empty or not a number.
float SystemDeviceInfo::batteryLevel() const {
  auto dir = batteryDir();
  if (dir.empty()) return -1;
  std::string capacity = readLine(dir / "capacity");  // percent
  if (capacity.empty()) return -1;
  try {
    return static_cast<float>(std::stoi(capacity)) / 100.0f;
  } catch (const std::exception&) {
    return -1;
  }
}

BatteryStatus SystemDeviceInfo::batteryStatus() const {
  auto dir = batteryDir();
  if (dir.empty()) return BatteryStatus::Unknown;
  const std::string s = readLine(dir / "status");
  if (s == "Charging") return BatteryStatus::Charging;
  if (s == "Discharging") return BatteryStatus::Discharging;
  if (s == "Not charging") return BatteryStatus::NotCharging;
  if (s == "Full") return BatteryStatus::Full;
  return BatteryStatus::Unknown;
}

}  // namespace eng
