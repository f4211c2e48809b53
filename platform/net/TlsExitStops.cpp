#include "platform/net/TlsExitStops.h"

#include <openssl/ssl.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace net {

namespace {

struct Stop {
    const void* owner;
    // A forked child inherits the registry but not the threads: the stops of the process
    // that registered them would end what its parent still runs (a listening socket they
    // share, kept-alive connections), or wait for a thread the child does not have.
    pid_t process;
    std::function<void()> stop;
};

struct Registry {
    std::mutex mutex;
    std::vector<Stop> stops;
};

// Never destroyed: the exit handler and late owners still use it while statics go.
Registry& registry()
{
    static auto* made = new Registry;
    return *made;
}

void runStops()
{
    auto& stops = registry();
    std::lock_guard lock(stops.mutex);
    auto self = ::getpid();
    for (auto entry = stops.stops.rbegin(); entry != stops.stops.rend(); ++entry) {
        if (entry->process == self)
            entry->stop();
    }
    stops.stops.clear();
}

void registerExitHandlerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // OpenSSL registers its exit handler when it is first initialised; exit handlers run in
        // the reverse order of registration, so ours, registered after it, runs before it.
        OPENSSL_init_ssl(0, nullptr);
        std::atexit(runStops);
    });
}

}

void stopBeforeTlsCleanup(const void* owner, std::function<void()> stop)
{
    registerExitHandlerOnce();
    auto& stops = registry();
    std::lock_guard lock(stops.mutex);
    stops.stops.push_back({ owner, ::getpid(), std::move(stop) });
}

void forgetStopBeforeTlsCleanup(const void* owner)
{
    auto& stops = registry();
    std::lock_guard lock(stops.mutex);
    std::erase_if(stops.stops, [owner](const auto& entry) { return entry.owner == owner; });
}

}
