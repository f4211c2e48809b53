#include "tools/localservice/LocalServer.h"

#include "platform/foundation/Log.h"
#include "tools/localservice/RequestLogLine.h"

namespace localservice {

LocalServer::LocalServer(LocalService& service, const ServerSettings& settings)
    : m_service(service)
    , m_faults(settings.fault)
    , m_server(settings.certificate.c_str(), settings.key.c_str())
{
    if (!m_server.is_valid())
        return;
    if (settings.requestLog)
        m_requestLog.open(*settings.requestLog, std::ios::app);
    // Clients keep their connection; only the first request pays for the TLS handshake.
    m_server.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this each answer waits for a
    // delayed acknowledgement.
    m_server.set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); };
    m_server.Post(R"(/.*)", handler);
    m_server.Get(R"(/.*)", handler);
    m_port = settings.port ? (m_server.bind_to_port("127.0.0.1", settings.port) ? settings.port : 0)
                           : m_server.bind_to_any_port("127.0.0.1");
}

LocalServer::~LocalServer()
{
    stop();
}

void LocalServer::startInBackground()
{
    m_thread = std::thread([this] { run(); });
    // stop() only reaches a server that is running.
    while (!m_server.is_running())
        std::this_thread::yield();
}

void LocalServer::run()
{
    m_server.listen_after_bind();
}

void LocalServer::stop()
{
    m_faults.release();
    m_server.stop();
    if (m_thread.joinable())
        m_thread.join();
}

void LocalServer::serve(const httplib::Request& request, httplib::Response& response)
{
    std::string path = request.path;
    path.erase(0, path.find_first_not_of('/'));
    // Held while answering, so the log's lines keep the order the requests came in. Nothing
    // here waits: a stalled answer stalls later, while its body is sent.
    std::lock_guard lock(m_logMutex);
    foundation::systemLog("localservice: " + request.method + " " + path);
    if (!m_faults.answer(path, response)) {
        Fields fields;
        for (const auto& [key, value] : request.params)
            fields[key] = value;
        Answer answer = m_service.handle(path, fields);
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    }
    if (m_requestLog.is_open())
        m_requestLog << requestLogLine(path, response.status, response.body) << std::endl;
}

}
