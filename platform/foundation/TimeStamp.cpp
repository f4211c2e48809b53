/*
 * Formats the current local time with strftime and appends milliseconds from the same clock
 * reading, so "%H:%M:%S" gives something like "12:00:05.042".
 */
#include "platform/foundation/TimeStamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace foundation {

std::string localTimeStamp(const char* format)
{
    auto now = std::chrono::system_clock::now();
    auto seconds = std::chrono::system_clock::to_time_t(now);
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[64];
    std::size_t length = std::strftime(text, sizeof text, format, &local);
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(milliseconds));
    return text;
}

}
