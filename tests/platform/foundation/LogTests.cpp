#include "platform/foundation/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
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
    int saved = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
    body();
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        written += static_cast<char>(c);
    std::fclose(file);
    return written;
}

TEST(SystemLog, WritesOneStampedLinePerCallToStandardError)
{
    auto written = standardErrorOf([] {
        foundation::systemLog("first");
        foundation::systemLog("two\nparts");
    });
    std::string prefix = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )" + std::string(program_invocation_short_name)
        + R"(\[)" + std::to_string(getpid()) + R"(\] )";
    std::regex expected(prefix + "first\n" + prefix + "two parts\n");
    EXPECT_TRUE(std::regex_match(written, expected)) << written;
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
            EXPECT_EQ(capture.lines().size(), 1600u);
            EXPECT_TRUE(capture.contains("thread 7 line 199"));
        }
        foundation::systemLog("after the capture");
    });
    EXPECT_EQ(written.find("thread "), std::string::npos);
    EXPECT_NE(written.find("after the capture"), std::string::npos);
}

}
