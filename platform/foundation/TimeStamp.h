#pragma once

#include <string>

namespace foundation {

// The current local time by strftime `format`, followed by ".mmm" milliseconds.
std::string localTimeStamp(const char* format);

}
