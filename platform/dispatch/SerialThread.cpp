/*
 * Runs queued tasks on one owned thread: async() appends to a deque, after() files tasks in a
 * multimap keyed by steady-clock deadline, and run() moves due delayed tasks behind the queued
 * ones before it takes the front. One mutex guards both containers and the stopping flag, and each
 * change notifies the condition variable the thread sleeps on.
 */
#include "platform/dispatch/SerialThread.h"

namespace dispatch {

// The thread starts in the member initializer; m_thread is declared last, so the mutex, containers
// and flag exist before run() begins.
SerialThread::SerialThread()
    : m_thread([this] { run(); })
{
}

SerialThread::~SerialThread()
{
    stop();
}

void SerialThread::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_one();
}

void SerialThread::after(std::chrono::steady_clock::duration delay, std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_delayed.emplace(std::chrono::steady_clock::now() + delay, std::move(task));
    }
    m_changed.notify_one();
}

void SerialThread::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
        m_delayed.clear();
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialThread::run()
{
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            while (!m_stopping) {
                auto now = std::chrono::steady_clock::now();
                // Moves every delayed task whose deadline has passed to the back of the ready
                // queue, earliest first and equal deadlines in insertion order.
                for (auto due = m_delayed.begin(); due != m_delayed.end() && due->first <= now; due = m_delayed.erase(due))
                    m_tasks.push_back(std::move(due->second));
                if (!m_tasks.empty())
                    break;
                if (m_delayed.empty()) {
                    m_changed.wait(lock);
                } else {
                    // A copy: stop() may clear the map while this waits.
                    auto due = m_delayed.begin()->first;
                    m_changed.wait_until(lock, due);
                }
            }
            // Reached on stop even with tasks ready, because stop() has cleared them.
            if (m_stopping)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Runs outside the lock, so async(), after() or stop() from other threads are not held up.
        task();
    }
}

}
