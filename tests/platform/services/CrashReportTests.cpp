/*
 * Checks that crash reports reach the event file before the process dies. Each case runs in a
 * child process that enables exception reports, signal reports or both, starts the recorder and
 * then dies. The parent compares the child's exit status with 128 plus the expected signal and
 * reads back the lines written after the start record. Fatal signals come from raise, a write to a
 * no-access page, stack exhaustion and abort. Uncaught exceptions are thrown on a separate thread
 * so that the standard terminate path ends the process.
 */
#include "platform/services/Analytics.h"
#include "support/ChildProcess.h"
#include "support/TemporaryDirectory.h"

#include "JsonLines.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>

namespace {

using foundation::Value;
using services::Analytics;

// Selects which report kinds dieInChild enables: exceptions alone, signals alone, or both.
enum class Reports { Exceptions, Signals, Both };

// Each case dies in a child process that turned reports on, as the application does at launch.
class CrashReportTest : public testing::Test {
protected:
    // Returns the child's status as reported by wait. The recorder is built and started inside the
    // child, so any handlers it installs affect only that process. If death returns instead of
    // killing the child, the lambda returns 0 and the status checks fail.
    int dieInChild(Reports reports, std::function<void()> death) const
    {
        test_support::ChildProcess child([&] {
            Analytics analytics(m_file);
            if (reports != Reports::Signals)
                analytics.enableExceptionReports();
            if (reports != Reports::Exceptions)
                analytics.enableSignalReports();
            analytics.start();
            death();
            return 0;
        });
        return child.wait();
    }

    // The lines after the "start" line.
    std::vector<Value> reportLines() const
    {
        // An empty file yields no lines; this is flagged here rather than left to fail on front().
        auto lines = test_support::readJsonLines(m_file);
        EXPECT_FALSE(lines.empty());
        if (!lines.empty()) {
            EXPECT_EQ(lines.front()["event"], "start");
            // Dropping the start record leaves only the lines that the death itself produced.
            lines.erase(lines.begin());
        }
        return lines;
    }

    test_support::TemporaryDirectory m_dir;
    std::filesystem::path m_file { m_dir / "analytics.jsonl" };
};

// A real fault without undefined behaviour that a sanitizer would stop first.
void* inaccessiblePage()
{
    // Maps an anonymous page with no access rights, so any read or write of it raises SIGSEGV.
    return mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

// Never reached; it only keeps the compiler from calling the recursion endless.
volatile int g_deepestFrame = -1;

// Each call keeps a 4096-byte frame alive, and depth starts at 0 and only grows, so the recursion
// runs until the stack is exhausted. noinline and the use of frame[0] after the call keep the
// frames from being merged or dropped. The report for this case therefore has to be written while
// the faulting thread has no stack left.
[[gnu::noinline]] int overflowStack(int depth)
{
    if (depth == g_deepestFrame)
        return 0;
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    return overflowStack(depth + 1) + frame[0];
}

TEST_F(CrashReportTest, AFatalSignalIsWrittenBeforeTheProcessDiesByIt)
{
    struct Case {
        const char* name;
        int signal;
        std::function<void()> death;
    };
    const Case cases[] = {
        { "SIGSEGV", SIGSEGV, [] { raise(SIGSEGV); } },
        { "SIGSEGV", SIGSEGV, [] { *static_cast<volatile int*>(inaccessiblePage()) = 1; } },
        { "SIGSEGV", SIGSEGV, [] { overflowStack(0); } },
        { "SIGABRT", SIGABRT, [] { std::abort(); } },
        { "SIGBUS", SIGBUS, [] { raise(SIGBUS); } },
        { "SIGFPE", SIGFPE, [] { raise(SIGFPE); } },
        { "SIGILL", SIGILL, [] { raise(SIGILL); } },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << " " << c.name);
        // Each case starts from an absent file, so the lines read back come from that case alone.
        std::filesystem::remove(m_file);
        auto before = services::EventLog::epochMilliseconds();

        // A death by signal is expected as 128 plus the signal number; for example SIGABRT (6)
        // gives 134.
        EXPECT_EQ(dieInChild(Reports::Signals, c.death), 128 + c.signal);

        auto lines = reportLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["event"], "signal");
        EXPECT_EQ(lines[0]["signal"], c.signal);
        // The name is the signal's conventional name, so all three SIGSEGV causes read back as
        // "SIGSEGV".
        EXPECT_EQ(lines[0]["name"], c.name);
        EXPECT_GE(lines[0]["time"].get<std::int64_t>(), before);
        EXPECT_LE(lines[0]["time"].get<std::int64_t>(), services::EventLog::epochMilliseconds());
    }
}

TEST_F(CrashReportTest, AnUncaughtExceptionIsWrittenAndTheProcessStillAborts)
{
    struct Case {
        Reports reports;
        std::function<void()> throwing;
        const char* name;
        const char* reason;
        bool signalLineFollows;
    };
    // With exception reports alone only the exception line appears. With both kinds enabled, the
    // abort that follows also writes a signal line.
    const Case cases[] = {
        { Reports::Exceptions, [] { throw std::runtime_error("线路 \"1\" failed"); }, "std::runtime_error", "线路 \"1\" failed", false },
        { Reports::Exceptions, [] { throw 42; }, "int", "an exception not derived from std::exception", false },
        // The abort that ends the process is a fatal signal of its own.
        { Reports::Both, [] { throw std::logic_error("broken"); }, "std::logic_error", "broken", true },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << " " << c.name);
        std::filesystem::remove(m_file);

        // Thrown on a thread of its own, so no test framework catches it.
        int status = dieInChild(c.reports, [&] { std::thread(c.throwing).join(); });
        // An exception escaping a std::thread function calls std::terminate, which aborts, so
        // every case ends with SIGABRT whichever reports were enabled.
        EXPECT_EQ(status, 128 + SIGABRT);

        auto lines = reportLines();
        // The expected count is one line, or two when the abort's signal line follows the
        // exception line.
        ASSERT_EQ(lines.size(), c.signalLineFollows ? 2u : 1u);
        EXPECT_EQ(lines[0]["event"], "exception");
        EXPECT_EQ(lines[0]["name"], c.name);
        // A thrown value that does not derive from std::exception has no what(), so its reason is
        // a fixed sentence instead.
        EXPECT_EQ(lines[0]["reason"], c.reason);
        if (c.signalLineFollows) {
            EXPECT_EQ(lines[1]["name"], "SIGABRT");
        }
    }
}

TEST_F(CrashReportTest, ReportsThatWereNotEnabledWriteNothing)
{
    // Only exception reports are on and no exception is thrown, so the abort leaves no line after
    // the start record.
    EXPECT_EQ(dieInChild(Reports::Exceptions, [] { std::abort(); }), 128 + SIGABRT);
    EXPECT_TRUE(reportLines().empty());
}

}
