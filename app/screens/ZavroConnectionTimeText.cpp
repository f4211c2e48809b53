/*
 * Formats seconds as hours:minutes:seconds with two-digit parts: 3725 gives "01:02:05", and 360000
 * gives "100:00:00".
 */
#include "app/screens/ZavroConnectionTimeText.h"

std::string ZavroTransitionNumberToNumString(std::int32_t number)
{
    return number < 10 ? "0" + std::to_string(number) : std::to_string(number);
}

std::string zavroConnectionTimeText(std::int64_t ticks)
{
    auto part = [](std::int64_t value) { return ZavroTransitionNumberToNumString(static_cast<std::int32_t>(value)); };
    return part(ticks / 3600) + ":" + part(ticks % 3600 / 60) + ":" + part(ticks % 60);
}
