#pragma once

namespace vpn {

// Posted on the global queue whenever the connection's status changes; read the status from
// the connection, the notification carries nothing.
inline constexpr const char* kStatusDidChangeNotification = "vpn.StatusDidChange";
// Posted on the global queue after the configuration was saved.
inline constexpr const char* kConfigurationChangeNotification = "vpn.ConfigurationChange";

}
