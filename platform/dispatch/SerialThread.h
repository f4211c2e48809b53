#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace dispatch {

// Runs tasks one after another, in the order they came, on a thread of its own. For work that
// must never overlap or overtake itself and may block for a while (a daemon's commands), kept
// off the shared pool. A task given a delay joins the others once it is due, on the steady
// clock: it waits for the real world (a daemon), never for the process clock. stop() or
// destruction drops what has not started and waits for the task under way; a task must not
// destroy its own SerialThread.
class SerialThread {
public:
    SerialThread();
    ~SerialThread();

    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    void async(std::function<void()> task);
    void after(std::chrono::steady_clock::duration delay, std::function<void()> task);
    void stop();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_delayed;
    bool m_stopping { false };
    std::thread m_thread;
};

}
