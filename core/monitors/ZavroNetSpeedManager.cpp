/*
 * Measures network throughput by polling interface byte counters on a main-queue timer. On each
 * tick the received and sent counters of the counted interfaces are summed. publish then subtracts
 * the previous sums in unsigned arithmetic, and bytesZavroToAvaiUnit scales the difference into a
 * number and unit, which is stored and posted. The previous totals are the only state carried
 * between ticks, so the first tick after a fresh start or a source change only records them.
 */
#include "core/monitors/ZavroNetSpeedManager.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <charconv>
#include <chrono>
#include <net/if.h>
#include <sys/socket.h>

namespace {

constexpr std::int32_t kKilo = 1024;
constexpr std::int32_t kMega = 1 << 20;
constexpr std::int32_t kGiga = 1 << 30;

// One decimal place, independent of the process locale.
std::string oneDecimal(double value)
{
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return std::string(text, result.ptr);
}

// Only link-level entries that have counters and whose names do not begin with "lo" are summed.
// The flag test passes when either IFF_UP or IFF_RUNNING is set, because either one makes the
// masked value non-zero.
bool isCounted(const net::InterfaceEntry& entry)
{
    return entry.family == AF_PACKET && (entry.flags & (IFF_UP | IFF_RUNNING)) && entry.counters
        && !entry.name.starts_with("lo");
}

}

ZavroNetSpeedManager& ZavroNetSpeedManager::shareZavroNetworkSpeed()
{
    static ZavroNetSpeedManager manager;
    return manager;
}

ZavroNetSpeedManager::ZavroNetSpeedManager()
    : m_source(net::makeSystemInterfaceListSource())
{
}

void ZavroNetSpeedManager::startMonitoringZavroNetworkSpeed()
{
    if (m_timerZavro)
        stopMonitoringZavroNetworkSpeed();
    constexpr auto interval = std::chrono::seconds(1);
    auto timer = dispatch::TimerSource::create(dispatch::mainQueue());
    // The first fire comes one interval after start, then one every second, with zero leeway.
    timer->setTimer(dispatch::clock().now() + interval, interval, dispatch::Duration::zero());
    // The handler captures this; the manager is a function-local static, so it outlives the timer.
    timer->setEventHandler([this] { netSpeedZavroNotification(); });
    timer->resume();
    m_timerZavro = std::move(timer);
}

void ZavroNetSpeedManager::stopMonitoringZavroNetworkSpeed()
{
    if (m_timerZavro && !m_timerZavro->isCancelled())
        m_timerZavro->cancel();
}

void ZavroNetSpeedManager::netSpeedZavroNotification()
{
    checkZavroNetworkflow();
}

void ZavroNetSpeedManager::checkZavroNetworkflow()
{
    // Unsigned 32-bit sums wrap as the counters themselves do.
    std::uint32_t received = 0;
    std::uint32_t sent = 0;
    bool listed = m_source->forEachEntry([&](const net::InterfaceEntry& entry) {
        if (!isCounted(entry))
            return;
        received += entry.counters->received;
        sent += entry.counters->sent;
    });
    // When the list cannot be read, neither the totals nor the previous values change, so the next
    // good tick measures across both seconds.
    if (!listed)
        return;
    publish(received, _iZavroBytes, m_receivedZavroNetworkSpeed, "received", kZavroNetworkReceivedSpeedNotification);
    publish(sent, _oZavroBytes, m_sendZavroNetworkSpeed, "send", kZavroNetworkSendSpeedNotification);
}

void ZavroNetSpeedManager::publish(std::uint32_t total, std::uint32_t& previous,
    std::optional<std::vector<std::string>>& speed, const char* key, const char* notificationName)
{
    // A previous total of 0 stands for "no sample yet", so a tick after totals of 0 posts nothing.
    if (previous != 0) {
        // Example: a previous total of 4294967000 and a total of 200 wrap to 496, giving "496",
        // "B". The cast to signed turns a difference above 2^31 - 1 negative.
        auto value = bytesZavroToAvaiUnit(static_cast<std::int32_t>(total - previous));
        value.push_back("/s");
        speed = value;
        // The posted object has the form {key: [number, unit, "/s"]}, for example {"received":
        // ["1.5", "KB", "/s"]}.
        foundation::NotificationCenter::defaultCenter().post(notificationName, nullptr, foundation::Value { { key, value } });
    }
    previous = total;
}

std::vector<std::string> ZavroNetSpeedManager::bytesZavroToAvaiUnit(std::int32_t bytes) const
{
    if (bytes < 0)
        return { "0", "B" };
    if (bytes < kKilo)
        return { std::to_string(bytes), "B" };
    // 1536 bytes gives "1.5" and "KB". 3145728 gives "3.0" and "MB", because oneDecimal always
    // keeps one decimal place.
    if (bytes < kMega)
        return { oneDecimal(bytes / double(kKilo)), "KB" };
    if (bytes < kGiga)
        return { oneDecimal(bytes / double(kMega)), "MB" };
    return { oneDecimal(bytes / double(kGiga)), "GB" };
}

const std::optional<std::vector<std::string>>& ZavroNetSpeedManager::receivedZavroNetworkSpeed() const
{
    return m_receivedZavroNetworkSpeed;
}

void ZavroNetSpeedManager::setReceivedZavroNetworkSpeed(std::optional<std::vector<std::string>> speed)
{
    m_receivedZavroNetworkSpeed = std::move(speed);
}

const std::optional<std::vector<std::string>>& ZavroNetSpeedManager::sendZavroNetworkSpeed() const
{
    return m_sendZavroNetworkSpeed;
}

void ZavroNetSpeedManager::setSendZavroNetworkSpeed(std::optional<std::vector<std::string>> speed)
{
    m_sendZavroNetworkSpeed = std::move(speed);
}

const std::shared_ptr<dispatch::TimerSource>& ZavroNetSpeedManager::timerZavro() const
{
    return m_timerZavro;
}

void ZavroNetSpeedManager::setTimerZavro(std::shared_ptr<dispatch::TimerSource> timer)
{
    m_timerZavro = std::move(timer);
}

void ZavroNetSpeedManager::setInterfaceListSource(std::unique_ptr<net::InterfaceListSource> source)
{
    m_source = std::move(source);
    // Zeroing the previous totals makes the next tick only record the new source's sums, instead
    // of subtracting the old source's sums from them.
    _iZavroBytes = 0;
    _oZavroBytes = 0;
    m_receivedZavroNetworkSpeed.reset();
    m_sendZavroNetworkSpeed.reset();
}
