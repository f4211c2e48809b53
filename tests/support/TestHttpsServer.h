#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct RecordedRequest {
    std::string path;
    std::string body;
    httplib::Headers headers;
    httplib::Params params;
};

struct CannedAnswer {
    int status { 200 };
    std::string contentType { "application/json" };
    std::string body { "{}" };
};

// An HTTPS server on 127.0.0.1 (a free port) that records every POST and answers it with a
// canned answer or a handler. hold() keeps answers back until release(), so a test can keep
// requests in flight or let a client's no-data timeout run out.
class TestHttpsServer {
public:
    TestHttpsServer(const std::filesystem::path& certificate, const std::filesystem::path& key);
    // The "server" certificate of TestCertificates.
    TestHttpsServer();
    ~TestHttpsServer();

    int port() const { return m_port; }
    std::string baseAddress() const;

    void setAnswer(CannedAnswer answer);
    void setHandler(std::function<void(const httplib::Request&, httplib::Response&)> handler);
    void hold();
    void release();

    std::vector<RecordedRequest> requests() const;
    void clearRequests();
    // Requests that reached the server so far, answered or held.
    std::size_t arrivedCount() const;

private:
    // Ends the server and its workers; safe to call twice.
    void stop();
    void answer(const httplib::Request& request, httplib::Response& response);

    httplib::SSLServer m_server;
    int m_port { 0 };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding { false };
    CannedAnswer m_answer;
    std::function<void(const httplib::Request&, httplib::Response&)> m_handler;
    std::vector<RecordedRequest> m_requests;
};

}
