#pragma once

#include "tools/localservice/LocalService.h"
#include "tools/localservice/ServiceFault.h"

#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <thread>

namespace localservice {

struct ServerSettings {
    std::filesystem::path certificate;
    std::filesystem::path key;
    int port { 0 }; // 0: any free port
    // One line per request, in the order the requests arrived: see requestLogLine.
    std::optional<std::filesystem::path> requestLog;
    ServiceFault fault;
};

// Serves a LocalService over HTTPS on 127.0.0.1: POST for the API, GET for the two pages.
class LocalServer {
public:
    LocalServer(LocalService& service, const ServerSettings& settings);
    ~LocalServer();

    bool isValid() const { return m_port > 0; }
    int port() const { return m_port; }

    // Serves on a thread of its own until the server goes.
    void startInBackground();
    // Serves on the calling thread until stop().
    void run();
    void stop();

private:
    void serve(const httplib::Request& request, httplib::Response& response);

    LocalService& m_service;
    FaultInjector m_faults;
    httplib::SSLServer m_server;
    int m_port { 0 };
    std::mutex m_logMutex;
    std::ofstream m_requestLog;
    std::thread m_thread;
};

}
