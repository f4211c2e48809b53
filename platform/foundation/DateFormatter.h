#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Formats and parses dates by pattern ("yyyy-MM-dd HH:mm:ss") through ICU, in the locale of
// the first preferred language and the local time zone (TZ as it is when the formatter is
// made). Parsing is strict: the whole text must match.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern);
    ~DateFormatter();

    std::string format(double secondsSince1970) const;
    // Seconds since 1970 of the parsed date, or nothing when the text does not match.
    std::optional<double> parse(std::string_view text) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Seconds since 1970 of the current moment.
double nowSecondsSince1970();

}
