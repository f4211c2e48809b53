#include "platform/dispatch/SerialThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

using namespace std::chrono_literals;

namespace {

// What the thread's tasks wrote, in the order they ran.
class Trace {
public:
    std::function<void()> append(char mark)
    {
        return [this, mark] {
            {
                std::lock_guard lock(m_mutex);
                m_text += mark;
            }
            m_changed.notify_all();
        };
    }
    std::string waitForLength(std::size_t length)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_text.size() >= length; });
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_text;
};

TEST(SerialThread, DelayedTasksJoinTheQueueWhenDueInTheOrderTheyAreDue)
{
    Trace trace;
    dispatch::SerialThread thread;
    thread.after(200ms, trace.append('3'));
    thread.after(100ms, trace.append('2'));
    thread.async(trace.append('a'));
    thread.async(trace.append('b'));
    EXPECT_EQ(trace.waitForLength(4), "ab23");
    // A task that comes while a later one waits runs at once.
    thread.after(1h, trace.append('x'));
    thread.async(trace.append('c'));
    EXPECT_EQ(trace.waitForLength(5), "ab23c");
}

TEST(SerialThread, StopDropsDelayedTasksWithoutWaitingForThem)
{
    Trace trace;
    dispatch::SerialThread thread;
    // Each task holds a share of this token for as long as the thread keeps the task.
    auto token = std::make_shared<int>();
    auto holding = [&](char mark) { return [token, task = trace.append(mark)] { task(); }; };
    thread.after(1h, holding('x'));
    thread.async(trace.append('a'));
    EXPECT_EQ(trace.waitForLength(1), "a");
    // Returns at once: an hour-long wait would outlast the test's own time limit.
    thread.stop();
    EXPECT_EQ(token.use_count(), 1) << "the delayed task is still kept";
    // The thread has ended: what comes now is dropped at once, never kept to run.
    thread.after(0ms, holding('y'));
    thread.async(holding('z'));
    EXPECT_EQ(token.use_count(), 1) << "a task given after the stop is kept";
}

}
