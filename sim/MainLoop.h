#pragma once

#include "sim/EventLoop.h"

#include <memory>

namespace sim {

// Runs the main queue on the calling thread in real time, sleeping until its next deadline
// or until work is posted. Owns the main queue's wake-up handler while it lives.
class MainLoop final : public EventLoop {
public:
    MainLoop();
    ~MainLoop() override;
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    bool runUntil(dispatch::TimePoint deadline, const std::function<bool()>& done) override;

private:
    struct Wake;
    // Shared with the wake-up handler, which another thread may still be running.
    std::shared_ptr<Wake> m_wake;
};

}
