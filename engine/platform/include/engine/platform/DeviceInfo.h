// DeviceInfo: what the device is (OS, model, memory, battery), for the ads package's
// low-end checks and the debug dump. SystemDeviceInfo asks the host; FakeDeviceInfo is
// the test double whose answers a test sets. Registered in the world as a service.
#pragma once
#include <string>

#include "engine/core/World.h"

namespace eng {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

class DeviceInfo : public WorldService {
 public:
  // E.g. "Android OS 13 / API-33" or "Linux 6.1.0 x86_64".
  virtual std::string operatingSystem() const = 0;
  virtual std::string deviceModel() const = 0;
  virtual int systemMemoryMB() const = 0;
  virtual int graphicsMemoryMB() const = 0;
  // 0..1; negative when the level cannot be read (no battery).
  virtual float batteryLevel() const = 0;
  virtual BatteryStatus batteryStatus() const = 0;
};

// Reads the host: uname for the OS, physical pages for memory, the DMI product name for the
// model and the first battery under /sys/class/power_supply. The GL layer knows the
// graphics memory and passes it in.
class SystemDeviceInfo final : public DeviceInfo {
 public:
  explicit SystemDeviceInfo(int graphicsMemoryMB = 0) : graphicsMemoryMB_(graphicsMemoryMB) {}
  std::string operatingSystem() const override;
  std::string deviceModel() const override;
  int systemMemoryMB() const override;
  int graphicsMemoryMB() const override { return graphicsMemoryMB_; }
  float batteryLevel() const override;
  BatteryStatus batteryStatus() const override;

 private:
  int graphicsMemoryMB_;
};

// The test double: answers with its public fields (a mid-range phone by default).
class FakeDeviceInfo final : public DeviceInfo {
 public:
  std::string os = "Android OS 13 / API-33";
  std::string model = "Test Phone";
  int systemMemory = 4096;    // MB
  int graphicsMemory = 1024;  // MB
  float battery = 0.8f;       // 0..1, negative: unknown
  BatteryStatus status = BatteryStatus::Discharging;

  std::string operatingSystem() const override { return os; }
  std::string deviceModel() const override { return model; }
  int systemMemoryMB() const override { return systemMemory; }
  int graphicsMemoryMB() const override { return graphicsMemory; }
  float batteryLevel() const override { return battery; }
  BatteryStatus batteryStatus() const override { return status; }
};

}  // namespace eng
