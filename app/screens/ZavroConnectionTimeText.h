#pragma once

#include <cstdint>
#include <string>

// A clock part with at least two digits: "0%d" below 10, else "%d".
std::string ZavroTransitionNumberToNumString(std::int32_t number);

// The time label's text after `ticks` seconds connected: hours (as many digits as they need),
// minutes and seconds, as "%@:%@:%@".
std::string zavroConnectionTimeText(std::int64_t ticks);
