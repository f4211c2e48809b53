#pragma once

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace test_support {

// Statuses a component reported from any thread, waited for without a timer: a wait ends as
// soon as the wanted status is the latest, and gives up after a bound far above a healthy run.
template<typename Status>
class StatusLog {
public:
    void add(Status status)
    {
        {
            std::lock_guard lock(m_mutex);
            m_statuses.push_back(status);
        }
        m_changed.notify_all();
    }
    bool waitFor(Status wanted)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return !m_statuses.empty() && m_statuses.back() == wanted; });
    }
    // Waits until the latest status is one of `wanted`.
    bool waitForOneOf(std::initializer_list<Status> wanted)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
            return !m_statuses.empty() && std::find(wanted.begin(), wanted.end(), m_statuses.back()) != wanted.end();
        });
    }
    std::optional<Status> last()
    {
        std::lock_guard lock(m_mutex);
        return m_statuses.empty() ? std::nullopt : std::optional<Status>(m_statuses.back());
    }
    // Everything reported so far; the log starts empty again.
    std::vector<Status> take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_statuses, {});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Status> m_statuses;
};

}
