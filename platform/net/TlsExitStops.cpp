#include "platform/net/TlsExitStops.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace net {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<const void*, std::function<void()>>> stops;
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
    for (auto entry = stops.stops.rbegin(); entry != stops.stops.rend(); ++entry)
        entry->second();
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
    stops.stops.emplace_back(owner, std::move(stop));
}

void forgetStopBeforeTlsCleanup(const void* owner)
{
    auto& stops = registry();
    std::lock_guard lock(stops.mutex);
    std::erase_if(stops.stops, [owner](const auto& entry) { return entry.first == owner; });
}

}
