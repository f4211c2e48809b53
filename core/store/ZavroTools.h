#pragma once

#include <string>
#include <string_view>

// The process-wide utility object: epoch and date texts, the tablet test of view layout and
// the rewarded-advertisement task switch.
class ZavroTools {
public:
    // The one instance, made on first use.
    static ZavroTools& shareInstance();

    ZavroTools(const ZavroTools&) = delete;
    ZavroTools& operator=(const ZavroTools&) = delete;

    // Epoch milliseconds of the current whole second, so the text always ends in "000".
    std::string getZavroNowTime() const;
    // Epoch milliseconds (despite the name) of a date text read with `format` in the local
    // time zone; "0" when the text does not match.
    std::string getZavroSecondsWithTime(std::string_view time, std::string_view format) const;
    // The date text, by `format` in the local time zone, of an epoch text: exactly 13
    // characters are milliseconds, anything else seconds.
    std::string getZavroTimeWithSeconds(std::string_view seconds, std::string_view format) const;
    bool deviceZavroIsIpad() const;
    // The rewarded-advertisement task stays off.
    bool showZavroAdAction() const;

private:
    ZavroTools() = default;
};
