#include "support/TestHttpsServer.h"

#include "support/TestCertificates.h"

#include "platform/net/TlsExitStops.h"

#include <chrono>
#include <stdexcept>

namespace test_support {

TestHttpsServer::TestHttpsServer()
    : TestHttpsServer(TestCertificates::shared().certificate("server"), TestCertificates::shared().key("server"))
{
}

TestHttpsServer::TestHttpsServer(const std::filesystem::path& certificate, const std::filesystem::path& key)
    : m_server(certificate.c_str(), key.c_str())
{
    if (!m_server.is_valid())
        throw std::runtime_error("test server: bad certificate or key");
    // Enough threads that held requests never queue the ones behind them.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    m_server.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // stop() only reaches a server that is running.
    while (!m_server.is_running())
        std::this_thread::yield();
    // The shared server is never destroyed; its workers may still be in a handshake at exit.
    net::stopBeforeTlsCleanup(this, [this] { stop(); });
}

TestHttpsServer::~TestHttpsServer()
{
    net::forgetStopBeforeTlsCleanup(this);
    stop();
}

void TestHttpsServer::stop()
{
    release();
    m_server.stop();
    // The listening thread returns once every worker has finished its connection.
    if (m_thread.joinable())
        m_thread.join();
}

std::string TestHttpsServer::baseAddress() const
{
    return "https://127.0.0.1:" + std::to_string(m_port) + "/";
}

void TestHttpsServer::setAnswer(CannedAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

void TestHttpsServer::setHandler(std::function<void(const httplib::Request&, httplib::Response&)> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

void TestHttpsServer::hold()
{
    std::lock_guard lock(m_mutex);
    m_holding = true;
}

void TestHttpsServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_holding = false;
    }
    m_released.notify_all();
}

std::vector<RecordedRequest> TestHttpsServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void TestHttpsServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

std::size_t TestHttpsServer::arrivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

void TestHttpsServer::answer(const httplib::Request& request, httplib::Response& response)
{
    std::unique_lock lock(m_mutex);
    m_requests.push_back({ request.path, request.body, request.headers, request.params });
    // A generous bound, so a forgotten release() cannot hang the test program.
    m_released.wait_for(lock, std::chrono::seconds(30), [this] { return !m_holding; });
    if (m_handler) {
        auto handler = m_handler;
        lock.unlock();
        handler(request, response);
        return;
    }
    response.status = m_answer.status;
    response.set_content(m_answer.body, m_answer.contentType.c_str());
}

}
