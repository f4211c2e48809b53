#pragma once

#include "platform/net/ReachabilityMonitor.h"

#include <string>
#include <vector>

namespace net {

// The interfaces that carry a default route (IPv4 or IPv6, main table), read over rtnetlink.
std::vector<int> defaultRouteInterfaces();

// Reachable when a default route leaves through an interface that is up; cellular when that
// interface is a WWAN device, Wi-Fi for every other.
ReachabilityStatus reachabilityFromRoutingTable();

// A WWAN device by its kernel device type, or by its name where sysfs does not say.
bool isWwanInterface(const std::string& name);

}
