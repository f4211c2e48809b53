#pragma once

#include <functional>
#include <string_view>

namespace foundation {

// The system log: one line per call, written with a time stamp to standard error.
void systemLog(std::string_view message);

// Replaces where log lines go (the message without time stamp); an empty handler restores
// standard error. Tests use it to capture lines.
void setLogSink(std::function<void(std::string_view)> sink);

}
