/*
 * Keeps a replaceable token source behind a mutex. request copies the source under the lock, calls
 * it outside the lock, and falls back to ZAVRO_ATTRIBUTION_TOKEN when no source is set.
 */
#include "platform/services/AttributionToken.h"

#include "platform/foundation/Settings.h"

#include <mutex>

namespace services {

namespace {

std::mutex& sourceMutex()
{
    static std::mutex mutex;
    return mutex;
}

AttributionToken::Source& source()
{
    static AttributionToken::Source current;
    return current;
}

AttributionToken::Result fromEnvironment()
{
    auto token = foundation::environmentSetting("ZAVRO_ATTRIBUTION_TOKEN");
    if (token.empty())
        return { std::nullopt, "attribution unavailable" };
    return { token, {} };
}

}

AttributionToken::Result AttributionToken::request()
{
    Source current;
    {
        std::lock_guard lock(sourceMutex());
        current = source();
    }
    // Calling the copy after unlocking lets a source call setSource without deadlocking on the
    // non-recursive mutex.
    return current ? current() : fromEnvironment();
}

void AttributionToken::setSource(Source replacement)
{
    std::lock_guard lock(sourceMutex());
    source() = std::move(replacement);
}

}
