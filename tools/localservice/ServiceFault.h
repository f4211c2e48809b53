#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace localservice {

// How the service misbehaves for a fault run of the application: status 500, a body that is
// not JSON, or a body that stops halfway and stays silent (longer than any client waits).
enum class FaultKind { None, Status500, NotJson, Stall };

// The kind named on the command line: "status-500", "not-json", "stall".
std::optional<FaultKind> faultKindNamed(std::string_view name);

struct ServiceFault {
    FaultKind kind { FaultKind::None };
    // Only requests for this path ("api/ZWgetServer"); every API request when absent.
    std::optional<std::string> path;
    // Only the first this many matching requests; all of them when absent.
    std::optional<int> times;
};

// Answers the requests a fault covers in place of the service. Any thread may call.
class FaultInjector {
public:
    explicit FaultInjector(ServiceFault fault);

    // True when the request was answered here.
    bool answer(const std::string& path, httplib::Response& response);
    // Ends every stalled answer, so the server can stop.
    void release();

private:
    ServiceFault m_fault;
    std::mutex m_mutex;
    std::condition_variable m_released;
    int m_answered { 0 };
    bool m_releasing { false };
};

}
