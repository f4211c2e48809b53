/*
 * Formats an error for a log line, e.g. ConfigurationReadWriteFailed as Code=5.
 */
#include "platform/vpn/Error.h"

namespace vpn {

std::string Error::description() const
{
    return "Error Domain=vpn Code=" + std::to_string(static_cast<int>(code)) + " \"" + localizedDescription + "\"";
}

}
