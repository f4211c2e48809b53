/*
 * Implements the analytics service over one EventLog. Settings are only stored until start(),
 * which writes them as the "start" line and passes the log's descriptor to the crash reports. Page
 * events append lines directly. The destructor takes the descriptor back from the crash reports
 * before the log member closes it.
 */
#include "platform/services/Analytics.h"

#include "platform/foundation/Settings.h"
#include "platform/services/CrashReports.h"

namespace services {

Analytics& Analytics::shared()
{
    static auto* analytics = new Analytics(foundation::dataDirectory() / "analytics.jsonl");
    return *analytics;
}

Analytics::Analytics(std::filesystem::path file)
    : m_log(std::move(file))
{
}

Analytics::~Analytics()
{
    stopCrashReports(m_log.descriptor());
}

void Analytics::initialise(std::string appKey, std::string channel, std::string customValue)
{
    m_appKey = std::move(appKey);
    m_channel = std::move(channel);
    m_customValue = std::move(customValue);
}

void Analytics::start()
{
    // Only the first call acts; settings changed after it are neither logged nor applied.
    if (m_started)
        return;
    m_started = true;
    m_log.append("start", {
        { "appKey", m_appKey },
        { "channel", m_channel },
        { "customValue", m_customValue },
        { "backgroundTracking", m_backgroundTracking == BackgroundTracking::On },
        { "exceptionReports", m_exceptionReports },
        { "signalReports", m_signalReports },
    });
    // Without an open log there is nowhere to write, so no crash reports are installed.
    if (m_log.descriptor() < 0)
        return;
    if (m_exceptionReports)
        installExceptionReports(m_log.descriptor());
    if (m_signalReports)
        installSignalReports(m_log.descriptor());
}

void Analytics::beginPage(std::string_view name) const
{
    m_log.append("pageBegin", { { "page", name } });
}

void Analytics::endPage(std::string_view name) const
{
    m_log.append("pageEnd", { { "page", name } });
}

}
