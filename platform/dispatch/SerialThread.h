#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace dispatch {

// Runs tasks one after another, in the order they came, on a thread of its own. For work that
// must never overlap or overtake itself and may block for a while (a daemon's commands), kept
// off the shared pool. stop() or destruction drops what has not started and waits for the
// task under way; a task must not destroy its own SerialThread.
class SerialThread {
public:
    SerialThread();
    ~SerialThread();

    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    void async(std::function<void()> task);
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping { false };
    std::thread m_thread;
};

}
