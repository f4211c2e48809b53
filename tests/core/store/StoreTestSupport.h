#pragma once

#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Gives each test its own empty user-defaults file; restart() re-opens the same file as a new
// process would.
class FreshStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_file = foundation::dataDirectory() / (std::string(test->test_suite_name()) + "-" + test->name() + ".json");
        std::filesystem::remove(m_file);
        foundation::UserDefaults::resetStandard(m_file);
    }

    void restart() { foundation::UserDefaults::resetStandard(m_file); }
    void freshInstallation()
    {
        std::filesystem::remove(m_file);
        foundation::UserDefaults::resetStandard(m_file);
    }

    std::filesystem::path m_file;
};

// An epoch-millisecond text of a whole second (13 digits, ending in "000") followed by
// `randomCount` characters from the 61 allowed.
inline void expectStampedRandomText(const std::string& text, std::size_t randomCount)
{
    ASSERT_EQ(text.size(), 13 + randomCount) << text;
    auto stamp = text.substr(0, 13);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << text;
    EXPECT_EQ(stamp.substr(10), "000") << text;
    auto random = text.substr(13);
    EXPECT_EQ(random.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxy"),
        std::string::npos)
        << text;
}

// What eight threads released together get from `get`: one value when its first use is
// once-only.
inline std::set<std::string> answersOfEightRacingThreads(const std::function<std::string()>& get)
{
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::string> answers(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = get();
        });
    }
    for (auto& thread : threads)
        thread.join();
    return { answers.begin(), answers.end() };
}
