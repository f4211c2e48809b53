#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The system log: one line per call, written with a time stamp to standard error, or to the
// log file once one is set.
void systemLog(std::string_view message);

enum class LogEcho { None, StandardError };

// Sends log lines to `file`, made afresh and readable by the owner only, and with
// LogEcho::StandardError to standard error as well. Answers why the file cannot be made;
// the lines then keep going where they went.
std::optional<std::string> setLogFile(const std::filesystem::path& file, LogEcho echo);

// Replaces where log lines go (the message without time stamp), before any log file; an
// empty handler restores the file or standard error. Tests use it to capture lines.
void setLogSink(std::function<void(std::string_view)> sink);

}
