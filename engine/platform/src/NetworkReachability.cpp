/*
 * Reports the network as reachable when at least one interface other than loopback is up, running
 * and has an address; it looks at local interfaces only and sends nothing.
 */
#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace eng {

Reachability SystemNetworkReachability::reachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    up = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

}  // namespace eng
