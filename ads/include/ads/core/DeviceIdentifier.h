// The device's unique identifier as the ads package uses it: the value the ad controller logs
// at creation and the remote list of full-log devices is compared with. Derived from the
// host's machine id mixed with the application's name, so it is stable for this application
// on this device and tells nothing about the machine id itself.
#pragma once
#include <string>

namespace ads {

// 32 lower-case hexadecimal digits.
std::string deviceUniqueIdentifier();

}  // namespace ads
