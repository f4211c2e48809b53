#pragma once

#include <string>

namespace vpn {

// The system's VPN error numbers, as far as this service produces them.
enum class ErrorCode : int {
    ConfigurationInvalid = 1,
    ConfigurationDisabled = 2,
    ConnectionFailed = 3,
    ConfigurationReadWriteFailed = 5,
};

struct Error {
    ErrorCode code;
    std::string localizedDescription;

    // The whole error as one text for a log line: code and description.
    std::string description() const;
};

}
