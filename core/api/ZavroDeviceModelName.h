#pragma once

#include <string>

// The model name sent as "phone": the marketing name of devices released up to 2016 (and
// "Simulator" for the simulator's machine names), every other identifier unchanged.
std::string zavroDeviceModelNameForIdentifier(const std::string& identifier);

// The name for the current device's hardware identifier.
std::string zavroDeviceModelName();
