#pragma once

#include "platform/dispatch/Queue.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace foundation {

struct Notification {
    std::string name;
    const void* sender { nullptr };
    std::any object;
};

using ObserverToken = std::uint64_t;

// Observers by name and sender (nullptr: any sender). Plain observers run on the posting
// thread, during post(); queue observers run on their queue. An observer removed before its
// delivery runs is not called. Observers added during a post see the next one.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();
    ~NotificationCenter();

    ObserverToken addObserver(std::string name, const void* sender, std::function<void(const Notification&)> handler);
    ObserverToken addObserver(std::string name, const void* sender, dispatch::Queue& queue,
        std::function<void(const Notification&)> handler);
    void removeObserver(ObserverToken token);

    void post(std::string name, const void* sender = nullptr, std::any object = {});

    // Drops every observer; for tests only.
    void removeAllObserversForTesting();

private:
    NotificationCenter();
    struct State;
    std::unique_ptr<State> m_state;
};

}
