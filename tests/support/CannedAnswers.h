#pragma once

#include "support/ApiServer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

// The test server answering each path as the test sets it, and {"code":200,"msg":"成功"}
// elsewhere. Installed on construction, removed on destruction; requests are cleared first.
class CannedAnswers {
public:
    CannedAnswers()
    {
        // A test that failed while holding answers must not leave the next one waiting.
        apiServer().release();
        apiServer().clearRequests();
        apiServer().setHandler([answers = m_answers](const httplib::Request& request, httplib::Response& response) {
            auto answer = answers->answerFor(request.path);
            response.status = answer.status;
            response.set_content(answer.body, answer.contentType.c_str());
        });
    }
    ~CannedAnswers() { apiServer().setHandler(nullptr); }
    CannedAnswers(const CannedAnswers&) = delete;
    CannedAnswers& operator=(const CannedAnswers&) = delete;

    // `path` without the leading "/": "api/ZWtask".
    void set(const std::string& path, CannedAnswer answer)
    {
        std::lock_guard lock(m_answers->mutex);
        m_answers->byPath["/" + path] = std::move(answer);
    }

    static std::vector<RecordedRequest> requestsTo(const std::string& path)
    {
        std::vector<RecordedRequest> found;
        for (auto& request : apiServer().requests()) {
            if (request.path == "/" + path)
                found.push_back(std::move(request));
        }
        return found;
    }

private:
    struct Answers {
        std::mutex mutex;
        std::map<std::string, CannedAnswer> byPath;

        CannedAnswer answerFor(const std::string& path)
        {
            std::lock_guard lock(mutex);
            auto found = byPath.find(path);
            return found == byPath.end() ? CannedAnswer { 200, "application/json", R"({"code":200,"msg":"成功"})" } : found->second;
        }
    };

    std::shared_ptr<Answers> m_answers { std::make_shared<Answers>() };
};

}
