#include "platform/foundation/Random.h"

#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <sys/random.h>

namespace foundation {

// Requests of up to 256 bytes are never cut short; only a signal interrupts them.
std::uint32_t random32()
{
    for (;;) {
        std::uint32_t value = 0;
        ssize_t count = getrandom(&value, sizeof value, 0);
        if (count == static_cast<ssize_t>(sizeof value))
            return value;
        if (count < 0 && errno != EINTR) {
            systemLog(std::string("getrandom failed: ") + std::strerror(errno));
            return std::random_device {}();
        }
    }
}

}
