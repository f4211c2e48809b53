/*
 * Checks that the analytics recorder appends one JSON object per line to its event file. It writes
 * a start record of its settings and one record for each page begin or end, it appends across
 * runs, and it writes nothing but a log line when the file cannot be opened. Each fixture test
 * gets a fresh temporary directory and reads the file back through readJsonLines, so the
 * assertions see exactly the lines on disk. The last test uses the process-wide shared instance
 * instead of the fixture's file.
 */
#include "platform/foundation/Settings.h"
#include "platform/services/Analytics.h"
#include "platform/services/EventLog.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include "JsonLines.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using foundation::Value;
using services::Analytics;

class AnalyticsTest : public testing::Test {
protected:
    // Re-reads the whole file on every call, so each check sees everything written up to that
    // point.
    std::vector<Value> lines() const { return test_support::readJsonLines(m_file); }

    test_support::TemporaryDirectory m_dir;
    std::filesystem::path m_file { m_dir / "analytics.jsonl" };
};

TEST_F(AnalyticsTest, StartWritesTheSettingsOnceWithTheTime)
{
    Analytics analytics(m_file);
    analytics.setBackgroundTracking(services::BackgroundTracking::On);
    analytics.initialise("0123456789ABCDEF0123456789ABCDEF", "AppStore", "ZavroAccelerator");
    auto before = services::EventLog::epochMilliseconds();
    analytics.start();
    // The second start must add no line, since exactly one record is expected below.
    analytics.start();

    auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    const auto& start = written[0];
    // Requiring "event" as the first key also fixes the object's key order, because sorting the
    // keys would put "appKey" first.
    EXPECT_EQ(start.begin().key(), "event");
    EXPECT_EQ(start["event"], "start");
    // The time is bracketed by clock readings taken before start and after the file is read back,
    // in milliseconds since the epoch.
    EXPECT_GE(start["time"].get<std::int64_t>(), before);
    EXPECT_LE(start["time"].get<std::int64_t>(), services::EventLog::epochMilliseconds());
    EXPECT_EQ(start["appKey"], "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(start["channel"], "AppStore");
    EXPECT_EQ(start["customValue"], "ZavroAccelerator");
    EXPECT_EQ(start["backgroundTracking"], true);
    // Neither exception nor signal reports were enabled, so both flags read false.
    EXPECT_EQ(start["exceptionReports"], false);
    EXPECT_EQ(start["signalReports"], false);
    EXPECT_TRUE(analytics.isStarted());
}

TEST_F(AnalyticsTest, PagesAreOneLineEachInCallOrderWhateverTheirName)
{
    struct Case {
        std::string name;
        std::string readBack;
    };
    const Case pages[] = {
        { "扎沃加速器-首页", "扎沃加速器-首页" },
        { "a \"quoted\"\nname", "a \"quoted\"\nname" },
        { "", "" },
        // Bytes that are not UTF-8 are replaced rather than losing the line.
        { "cut \xe6\x89", "cut \ufffd" },
    };
    Analytics analytics(m_file);
    for (const auto& page : pages) {
        analytics.beginPage(page.name);
        analytics.endPage(page.name);
    }

    auto written = lines();
    ASSERT_EQ(written.size(), 2 * std::size(pages));
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        SCOPED_TRACE(pages[i].readBack);
        EXPECT_EQ(written[2 * i]["event"], "pageBegin");
        EXPECT_EQ(written[2 * i]["page"], pages[i].readBack);
        EXPECT_EQ(written[2 * i + 1]["event"], "pageEnd");
        EXPECT_EQ(written[2 * i + 1]["page"], pages[i].readBack);
    }
}

// Another run's lines stay: the file is appended to, never replaced.
TEST_F(AnalyticsTest, ALaterRunAppendsToTheFile)
{
    // Each temporary is destroyed at the end of its statement, so the second recorder opens a file
    // that the first has already written and left.
    Analytics(m_file).beginPage("扎沃加速器-线路");
    Analytics(m_file).beginPage("扎沃加速器-会员");

    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["page"], "扎沃加速器-线路");
    EXPECT_EQ(written[1]["page"], "扎沃加速器-会员");
}

TEST_F(AnalyticsTest, AnUnopenableFileIsLoggedAndEventsAreDropped)
{
    // The SIGSEGV disposition is saved before the recorder exists, so the end of the test can
    // compare against it.
    struct sigaction before {};
    sigaction(SIGSEGV, nullptr, &before);
    test_support::LogCapture log;
    // The parent directory does not exist, and the test requires that the recorder does not create
    // it either.
    Analytics analytics(m_dir / "missing" / "analytics.jsonl");
    analytics.enableSignalReports();
    analytics.start();
    analytics.beginPage("扎沃加速器-首页");

    // The recorder still counts as started even though nothing could be written.
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_TRUE(log.contains("Cannot open the event log"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
    struct sigaction after {};
    sigaction(SIGSEGV, nullptr, &after);
    // With no file to report into, enabling signal reports must leave the SIGSEGV handler exactly
    // as it was.
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(AnalyticsSharedTest, WritesToTheDataDirectory)
{
    EXPECT_EQ(Analytics::shared().file(), foundation::dataDirectory() / "analytics.jsonl");
    // Two calls must give the same object, not two recorders on the same file.
    EXPECT_EQ(&Analytics::shared(), &Analytics::shared());
}

}
