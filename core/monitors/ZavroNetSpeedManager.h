#pragma once

#include "platform/dispatch/TimerSource.h"
#include "platform/net/InterfaceListSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kZavroNetworkReceivedSpeedNotification = "kZavroNetworkReceivedSpeedNotification";
inline constexpr const char* kZavroNetworkSendSpeedNotification = "kZavroNetworkSendSpeedNotification";

// Samples the interface byte counters once a second and publishes the download and upload
// speed of the last second as three texts (number, unit, "/s"), in its properties and through
// the two notifications, whose object is a dictionary {"received": value} or {"send": value}.
// Used on the main queue only.
class ZavroNetSpeedManager {
public:
    static ZavroNetSpeedManager& shareZavroNetworkSpeed();

    // A 1-second repeating timer on the main queue, replacing one already running.
    void startMonitoringZavroNetworkSpeed();
    void stopMonitoringZavroNetworkSpeed();
    void netSpeedZavroNotification();
    void checkZavroNetworkflow();
    // Number and unit. A negative count (a summed counter fell between two ticks, or more than
    // 2^31 - 1 bytes passed) gives "0", "B": the real amount is unknown and nothing larger
    // would be honest.
    std::vector<std::string> bytesZavroToAvaiUnit(std::int32_t bytes) const;

    const std::optional<std::vector<std::string>>& receivedZavroNetworkSpeed() const;
    void setReceivedZavroNetworkSpeed(std::optional<std::vector<std::string>> speed);
    const std::optional<std::vector<std::string>>& sendZavroNetworkSpeed() const;
    void setSendZavroNetworkSpeed(std::optional<std::vector<std::string>> speed);
    const std::shared_ptr<dispatch::TimerSource>& timerZavro() const;
    void setTimerZavro(std::shared_ptr<dispatch::TimerSource> timer);

    // Replaces where the interface list comes from (tests) and starts afresh: no previous
    // sample, no speeds.
    void setInterfaceListSource(std::unique_ptr<net::InterfaceListSource> source);

private:
    ZavroNetSpeedManager();
    // Formats the difference against the previous total, stores and posts it; nothing when
    // there is no previous total.
    void publish(std::uint32_t total, std::uint32_t& previous, std::optional<std::vector<std::string>>& speed,
        const char* key, const char* notificationName);

    std::uint32_t _iZavroBytes { 0 };
    std::uint32_t _oZavroBytes { 0 };
    std::optional<std::vector<std::string>> m_receivedZavroNetworkSpeed;
    std::optional<std::vector<std::string>> m_sendZavroNetworkSpeed;
    std::shared_ptr<dispatch::TimerSource> m_timerZavro;
    std::unique_ptr<net::InterfaceListSource> m_source;
};
