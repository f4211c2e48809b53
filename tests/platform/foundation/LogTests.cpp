/*
 * Checks the process log. Each call writes one line to standard error holding a millisecond
 * timestamp, the program name and the process id. A capture object takes lines from any thread and
 * hands standard error back when it ends. A log file, set once per process, takes the lines and
 * echoes them to standard error only when asked. Standard error is redirected to a temporary file
 * so the tests can read what reached it, and the log file cases run in child processes.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Points standard error at a file for the duration of `body` and returns what was written.
template<typename Body>
std::string standardErrorOf(Body body)
{
    std::FILE* file = std::tmpfile();
    // Descriptor 2 is duplicated first so it can be restored after body; dup2 then points it at
    // the temporary file.
    int saved = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    body();
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    // The writes left the shared offset at the end of the file, so reading starts again from the
    // beginning.
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        written += static_cast<char>(c);
    std::fclose(file);
    return written;
}

// "YYYY-MM-DD HH:MM:SS.mmm": digits everywhere but at the separators.
bool isTimeStamp(std::string_view text)
{
    const std::string_view shape = "0000-00-00 00:00:00.000";
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape demands a digit, and any other shape character must appear exactly.
        if (shape[i] == '0' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

TEST(SystemLog, WritesOneStampedLinePerCallToStandardError)
{
    auto written = standardErrorOf([] {
        foundation::systemLog("first");
        foundation::systemLog("two\nparts");
    });
    // After the 23-character stamp, each line must carry a space, the short program name, the pid
    // in brackets and another space.
    std::string process = std::string(" ") + program_invocation_short_name + "[" + std::to_string(getpid()) + "] ";
    std::vector<std::string> messages;
    std::istringstream lines(written);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(isTimeStamp(line.substr(0, 23))) << line;
        ASSERT_EQ(line.compare(23, process.size(), process), 0) << line;
        messages.push_back(line.substr(23 + process.size()));
    }
    // The newline inside the second message became a space, so one call never gives two lines.
    EXPECT_EQ(messages, (std::vector<std::string> { "first", "two parts" }));
    // The output ends with a newline, so the last line is complete.
    EXPECT_EQ(written.back(), '\n');
}

TEST(SystemLog, CaptureTakesLinesFromManyThreadsAndGivesStandardErrorBack)
{
    auto written = standardErrorOf([] {
        {
            test_support::LogCapture capture;
            std::vector<std::thread> threads;
            for (int t = 0; t < 8; ++t) {
                threads.emplace_back([t] {
                    for (int i = 0; i < 200; ++i)
                        foundation::systemLog("thread " + std::to_string(t) + " line " + std::to_string(i));
                });
            }
            for (auto& thread : threads)
                thread.join();
            // 8 threads of 200 lines make 1600, so no line was lost or merged.
            EXPECT_EQ(capture.lines().size(), 1600u);
            EXPECT_TRUE(capture.contains("thread 7 line 199"));
        }
        foundation::systemLog("after the capture");
    });
    // No captured line reached standard error, and the line written after the capture ended did,
    // so the capture gave standard error back.
    EXPECT_EQ(written.find("thread "), std::string::npos);
    EXPECT_NE(written.find("after the capture"), std::string::npos);
}

// The log file is for the whole process, so each case sets it in a child of its own.
TEST(SystemLog, LogFileTakesTheLinesAndStandardErrorGetsThemOnlyWhenEchoed)
{
    struct Case {
        foundation::LogEcho echo;
        bool onStandardError;
    };
    // With None the lines stay off standard error, and with StandardError they also go there.
    for (const Case& testCase : { Case { foundation::LogEcho::None, false }, Case { foundation::LogEcho::StandardError, true } }) {
        test_support::TemporaryDirectory folder;
        auto file = folder / "system.log";
        // This line from an earlier run must be gone once the child opens the log file.
        foundation::writeFileAtomically(file, "an earlier run\n");
        auto written = standardErrorOf([&] {
            test_support::ChildProcess child([&] {
                // setLogFile gives an error text on failure, so any value ends the child with
                // status 1.
                if (foundation::setLogFile(file, testCase.echo))
                    return 1;
                foundation::systemLog("in the file");
                return 0;
            });
            EXPECT_EQ(child.wait(), 0);
        });
        auto logged = foundation::readWholeFile(file).value_or("");
        EXPECT_NE(logged.find("in the file\n"), std::string::npos) << logged;
        // Opening the log file empties it rather than appending.
        EXPECT_EQ(logged.find("an earlier run"), std::string::npos) << "each run starts the file afresh";
        EXPECT_EQ(written.find("in the file") != std::string::npos, testCase.onStandardError) << written;
    }
}

TEST(SystemLog, LogFileThatCannotBeMadeIsReportedAndTheLinesStayOnStandardError)
{
    test_support::TemporaryDirectory folder;
    auto written = standardErrorOf([&] {
        test_support::ChildProcess child([&] {
            // The missing folder is not created, and the error must name the path the child asked
            // for.
            auto error = foundation::setLogFile(folder / "absent" / "system.log", foundation::LogEcho::None);
            if (!error || error->find("absent/system.log") == std::string::npos)
                return 1;
            foundation::systemLog("still here");
            return 0;
        });
        EXPECT_EQ(child.wait(), 0);
    });
    EXPECT_NE(written.find("still here"), std::string::npos) << written;
}

}
