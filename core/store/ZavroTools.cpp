/*
 * Gathers time conversions and device checks behind one shared instance. Times go through date
 * formatters. The current time is formatted with a seconds-precision pattern and then parsed back,
 * so its millisecond text always ends in 000.
 */
#include "core/store/ZavroTools.h"

#include "core/api/TextNumber.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Device.h"

#include <cmath>

namespace {

constexpr std::string_view kNowPattern = "yyyy-MM-dd HH:mm:ss";

// Texts are measured as the platform measures them, in UTF-16 units.
std::size_t utf16Length(std::string_view text)
{
    std::size_t length = 0;
    for (unsigned char byte : text) {
        // Each byte that is not a continuation byte starts one character. A four-byte lead byte
        // (0xF0 and up) adds a second unit for the surrogate pair, so an emoji counts as 2.
        if ((byte & 0xC0) != 0x80)
            ++length;
        if (byte >= 0xF0)
            ++length;
    }
    return length;
}

}

ZavroTools& ZavroTools::shareInstance()
{
    static ZavroTools instance;
    return instance;
}

std::string ZavroTools::getZavroNowTime() const
{
    auto now = foundation::DateFormatter(std::string(kNowPattern)).format(foundation::nowSecondsSince1970());
    return getZavroSecondsWithTime(now, kNowPattern);
}

std::string ZavroTools::getZavroSecondsWithTime(std::string_view time, std::string_view format) const
{
    auto seconds = foundation::DateFormatter(std::string(format)).parse(time);
    // Dates whose milliseconds would not fit 64 bits count as unparsable.
    constexpr double limit = 9.2e15;
    if (!seconds || !(std::fabs(*seconds) < limit))
        return "0";
    // The fraction is cut toward zero before scaling, so 12.7 seconds gives "12000".
    return std::to_string(static_cast<long long>(std::trunc(*seconds)) * 1000);
}

std::string ZavroTools::getZavroTimeWithSeconds(std::string_view seconds, std::string_view format) const
{
    auto value = textIntegerValue(seconds);
    // A text of 13 units is taken as milliseconds and cut down to seconds; a text of any other
    // length is used as seconds.
    if (utf16Length(seconds) == 13)
        value /= 1000;
    return foundation::DateFormatter(std::string(format)).format(static_cast<double>(value));
}

bool ZavroTools::deviceZavroIsIpad() const
{
    return foundation::Device::current().idiom == foundation::Idiom::Tablet;
}

bool ZavroTools::showZavroAdAction() const
{
    return false;
}
