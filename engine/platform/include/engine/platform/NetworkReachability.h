// NetworkReachability: whether the device has a network, and which kind. Asked by the
// internet check and the ads package. SystemNetworkReachability looks at the host's
// interfaces; FakeNetworkReachability is the test double. Registered in the world as a service.
#pragma once
#include "engine/core/World.h"

namespace eng {

enum class Reachability { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

class NetworkReachability : public WorldService {
 public:
  virtual Reachability reachability() const = 0;
  bool isReachable() const { return reachability() != Reachability::NotReachable; }
};

// A desktop has no carrier network: any non-loopback interface that is up with an address
// counts as the local area network.
class SystemNetworkReachability final : public NetworkReachability {
 public:
  Reachability reachability() const override;
};

class FakeNetworkReachability final : public NetworkReachability {
 public:
  Reachability value = Reachability::ViaLocalArea;
  Reachability reachability() const override { return value; }
};

}  // namespace eng
