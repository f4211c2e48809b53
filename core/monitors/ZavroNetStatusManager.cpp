/*
 * Keeps a single reachability flag current from the shared reachability monitor.
 * beginZavroDetectionAction installs a handler and then starts the monitor. The handler logs each
 * report and sets the flag to false when the network is unreachable and to true over WWAN or
 * Wi-Fi.
 */
#include "core/monitors/ZavroNetStatusManager.h"

#include "platform/foundation/Log.h"
#include "platform/net/ReachabilityMonitor.h"

ZavroNetStatusManager& ZavroNetStatusManager::shareInstance()
{
    static ZavroNetStatusManager manager;
    return manager;
}

void ZavroNetStatusManager::beginZavroDetectionAction()
{
    auto& monitor = net::ReachabilityMonitor::shared();
    // The handler captures this; the instance is a function-local static, so it lives as long as
    // the process.
    monitor.setStatusHandler([this](net::ReachabilityStatus status) {
        switch (status) {
        case net::ReachabilityStatus::NotReachable:
            foundation::systemLog("没有网络");
            setNetStatusZavro(false);
            break;
        case net::ReachabilityStatus::ViaWWAN:
            foundation::systemLog("3G");
            setNetStatusZavro(true);
            break;
        case net::ReachabilityStatus::ViaWiFi:
            foundation::systemLog("WIFI");
            setNetStatusZavro(true);
            break;
        // An unknown status leaves the flag at its last value, which is false before any report.
        case net::ReachabilityStatus::Unknown:
            break;
        }
    });
    monitor.start();
}

bool ZavroNetStatusManager::netStatusZavro() const
{
    return m_netStatusZavro;
}

void ZavroNetStatusManager::setNetStatusZavro(bool netStatusZavro)
{
    m_netStatusZavro = netStatusZavro;
}
