/*
 * Maps a fault name to a kind and answers API requests in the service's place for a run: a 500
 * with a JSON body, HTML labelled as JSON, or a body cut off halfway that waits for release(). A
 * count kept under the mutex limits how many requests get the fault, and release() wakes every
 * stalled answer that is waiting.
 */
#include "tools/localservice/ServiceFault.h"

#include <chrono>

namespace localservice {

namespace {

// Well past the client's 20 seconds without data.
constexpr auto kStallTime = std::chrono::seconds(60);
constexpr std::string_view kStalledBody = R"({"code":200,"msg":"ok","data":{"server":[]}})";

}

std::optional<FaultKind> faultKindNamed(std::string_view name)
{
    if (name == "status-500")
        return FaultKind::Status500;
    if (name == "not-json")
        return FaultKind::NotJson;
    if (name == "stall")
        return FaultKind::Stall;
    return std::nullopt;
}

FaultInjector::FaultInjector(ServiceFault fault)
    : m_fault(std::move(fault))
{
}

bool FaultInjector::answer(const std::string& path, httplib::Response& response)
{
    if (m_fault.kind == FaultKind::None || !path.starts_with("api/") || (m_fault.path && *m_fault.path != path))
        return false;
    {
        std::lock_guard lock(m_mutex);
        // Only matching requests are counted: with times 2, the first two get the fault and the
        // third goes on to the service.
        if (m_fault.times && m_answered >= *m_fault.times)
            return false;
        ++m_answered;
    }
    switch (m_fault.kind) {
    case FaultKind::Status500:
        response.status = 500;
        response.set_content(R"({"code":500,"msg":"internal error"})", "application/json");
        break;
    case FaultKind::NotJson:
        response.status = 200;
        response.set_content("<html><body>maintenance</body></html>", "application/json");
        break;
    case FaultKind::Stall:
        response.status = 200;
        response.set_content_provider(kStalledBody.size(), "application/json",
            [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                // Sends half the body, then waits until kStallTime passes or release() is called,
                // and returns false so the response ends without the rest.
                sink.write(kStalledBody.data(), kStalledBody.size() / 2);
                std::unique_lock lock(m_mutex);
                m_released.wait_for(lock, kStallTime, [this] { return m_releasing; });
                return false;
            });
        break;
    case FaultKind::None:
        return false;
    }
    return true;
}

void FaultInjector::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_releasing = true;
    }
    m_released.notify_all();
}

}
