#pragma once

#include "platform/services/BackgroundTracking.h"
#include "platform/services/EventLog.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace services {

// The analytics service: every event becomes one JSON line in an event log,
// {"event": ..., "time": epoch milliseconds, ...}. The settings are made before start(), which
// writes them in its "start" line and turns the chosen crash reports on. Main thread only.
class Analytics {
public:
    // The one over dataDirectory()/analytics.jsonl, made on first use and never destroyed, so
    // the crash reports can write to its file until the process ends.
    static Analytics& shared();

    explicit Analytics(std::filesystem::path file);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    const std::filesystem::path& file() const { return m_log.file(); }
    bool isStarted() const { return m_started; }

    void setBackgroundTracking(BackgroundTracking tracking) { m_backgroundTracking = tracking; }
    void initialise(std::string appKey, std::string channel, std::string customValue);
    void enableExceptionReports() { m_exceptionReports = true; }
    void enableSignalReports() { m_signalReports = true; }
    // Writes the "start" line and installs the enabled crash reports; later calls do nothing.
    void start();

    // "pageBegin" and "pageEnd" lines with the page's name.
    void beginPage(std::string_view name) const;
    void endPage(std::string_view name) const;

private:
    EventLog m_log;
    std::string m_appKey;
    std::string m_channel;
    std::string m_customValue;
    BackgroundTracking m_backgroundTracking { BackgroundTracking::Off };
    bool m_exceptionReports { false };
    bool m_signalReports { false };
    bool m_started { false };
};

}
