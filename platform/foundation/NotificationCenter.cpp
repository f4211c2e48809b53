/*
 * Keeps a list of observers, each a shared object carrying its token, name, sender filter,
 * optional queue and handler. post() copies the matching observers under the mutex and delivers to
 * them after releasing it, directly or through each observer's queue. A queued delivery holds its
 * own references to the observer and the notification, so both outlive removal.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace foundation {

namespace {

using Handler = std::function<void(const Notification&)>;

struct Observer {
    ObserverToken token { 0 };
    std::string name;
    const void* sender { nullptr };
    dispatch::Queue* queue { nullptr };
    Handler handler;
    // Cleared on removal, so a delivery already on its way is dropped.
    std::atomic<bool> registered { true };

    bool matches(const std::string& postedName, const void* postedSender) const
    {
        return name == postedName && (!sender || sender == postedSender);
    }

    void deliver(const Notification& notification) const
    {
        if (registered)
            handler(notification);
    }
};

}

struct NotificationCenter::State {
    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
    ObserverToken nextToken { 1 };

    // The observer is filled in before the lock is taken; only the token and the list need it.
    // Tokens start at 1 and only grow, so a token is never reused and 0 never names an observer.
    ObserverToken add(std::string name, const void* sender, dispatch::Queue* queue, Handler handler)
    {
        auto observer = std::make_shared<Observer>();
        observer->name = std::move(name);
        observer->sender = sender;
        observer->queue = queue;
        observer->handler = std::move(handler);
        std::lock_guard lock(mutex);
        observer->token = nextToken++;
        observers.push_back(observer);
        return observer->token;
    }
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: other threads may still post while the process exits.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::NotificationCenter()
    : m_state(std::make_unique<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

ObserverToken NotificationCenter::addObserver(std::string name, const void* sender,
    std::function<void(const Notification&)> handler)
{
    return m_state->add(std::move(name), sender, nullptr, std::move(handler));
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* sender, dispatch::Queue& queue,
    std::function<void(const Notification&)> handler)
{
    return m_state->add(std::move(name), sender, &queue, std::move(handler));
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    // Declared before the lock guard, so if this is the last reference, the handler and what it
    // captured are freed only after the mutex is released. An unknown token does nothing.
    std::shared_ptr<Observer> removed;
    std::lock_guard lock(m_state->mutex);
    auto& observers = m_state->observers;
    auto found = std::find_if(observers.begin(), observers.end(),
        [token](const auto& observer) { return observer->token == token; });
    if (found == observers.end())
        return;
    removed = *found;
    // Cleared before erasing, so a queued delivery that has not yet reached its check skips the
    // handler.
    removed->registered = false;
    observers.erase(found);
}

void NotificationCenter::post(std::string name, const void* sender, std::any object)
{
    // One shared notification serves every queued delivery, so its object is moved in once rather
    // than copied per observer.
    auto notification = std::make_shared<const Notification>(Notification { std::move(name), sender, std::move(object) });
    // Handlers run outside the lock, so they may add and remove observers as they please.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto& observer : m_state->observers) {
            if (observer->matches(notification->name, sender))
                matching.push_back(observer);
        }
    }
    // Plain observers run here in the order they were added, before post() returns; queued ones
    // run whenever their queue gets to them.
    for (const auto& observer : matching) {
        if (observer->queue)
            observer->queue->async([observer, notification] { observer->deliver(*notification); });
        else
            observer->deliver(*notification);
    }
}

void NotificationCenter::removeAllObserversForTesting()
{
    // Swapped out and flagged under the lock, then freed after it is released, as in
    // removeObserver().
    std::vector<std::shared_ptr<Observer>> removed;
    std::lock_guard lock(m_state->mutex);
    removed.swap(m_state->observers);
    for (const auto& observer : removed)
        observer->registered = false;
}

}
