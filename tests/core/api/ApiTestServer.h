/*
 * Shared base for the API tests against the test server. ApiResult captures what one call handed
 * to its callback and waits for it on the main queue. ApiTest resets the server's answer, handler
 * and recorded requests and points user defaults at a per-process temporary file, which TearDown
 * deletes. It also offers helpers to read the single recorded request and the keys of a form body.
 */
#pragma once

#include "support/ApiServer.h"
#include "support/MainQueueWait.h"

#include "core/api/ZavroAcceNetManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using test_support::apiServer;

// What one API call handed to its callback.
template <typename Reply>
struct ApiResult {
    // The call count lets wait tell one callback apart from several.
    int calls { 0 };
    Reply reply {};
    std::optional<net::HttpError> error;

    ResultZavroBlock<Reply> block()
    {
        // The block captures this, so the ApiResult must outlive the call it is given to.
        return [this](Reply received, std::optional<net::HttpError> failure) {
            ++calls;
            reply = std::move(received);
            error = std::move(failure);
        };
    }
    bool wait()
    {
        // The queue runs until the first callback arrives, and anything still pending is then run
        // once more. A second callback would therefore be counted, and wait returns true only for
        // exactly one.
        bool done = test_support::runMainQueueUntil([this] { return calls > 0; });
        dispatch::mainQueue().runPending();
        return done && calls == 1;
    }
};

class ApiTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A test that failed while holding answers must not leave the next one waiting.
        apiServer().release();
        apiServer().clearRequests();
        apiServer().setHandler(nullptr);
        apiServer().setAnswer({ 200, "application/json", R"({"code":200,"msg":"成功"})" });
        foundation::UserDefaults::resetStandard(m_defaultsFile);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove(m_defaultsFile, ignored);
    }

    test_support::RecordedRequest onlyRequest()
    {
        auto requests = apiServer().requests();
        // Exactly one request is expected. If there is none, an empty record comes back so the
        // caller can go on.
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? test_support::RecordedRequest {} : requests.back();
    }

    // The body's keys in the order they were sent.
    static std::vector<std::string> keysOf(const std::string& body)
    {
        std::vector<std::string> keys;
        std::size_t start = 0;
        // For example, "a=1&b=2" gives {"a", "b"}. A pair without '=' gives the whole pair as its
        // key, and an empty body gives one empty key.
        while (start <= body.size()) {
            auto end = body.find('&', start);
            auto pair = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
            keys.push_back(pair.substr(0, pair.find('=')));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return keys;
    }

    std::filesystem::path m_defaultsFile { std::filesystem::temp_directory_path() / ("zavro-api-defaults-" + std::to_string(getpid()) + ".json") };
};
