/*
 * Formats and parses dates as seconds since 1970 through an ICU SimpleDateFormat built once from a
 * pattern, the first preferred language and the host's time zone. A mutex in the state makes calls
 * take turns. A pattern ICU refuses leaves no format, so formatting yields an empty string and
 * parsing yields nothing.
 */
#include "platform/foundation/DateFormatter.h"

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace foundation {

namespace {

icu::Locale currentLocale()
{
    auto languages = Device::preferredLanguages();
    UErrorCode status = U_ZERO_ERROR;
    // Only the first preferred language is used; a tag ICU cannot read falls back to en-US.
    auto locale = icu::Locale::forLanguageTag(languages.front(), status);
    if (U_FAILURE(status) || locale.isBogus())
        return icu::Locale("en", "US");
    return locale;
}

// ICU caches its default zone at first use; asking the host each time honours a TZ that
// changed since.
icu::TimeZone* hostTimeZone()
{
    tzset();
    return icu::TimeZone::detectHostTimeZone();
}

}

struct DateFormatter::State {
    // SimpleDateFormat keeps a calendar that formatting changes, so calls take turns.
    std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(std::string pattern)
    : m_state(std::make_unique<State>())
{
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), currentLocale(), status);
    if (U_FAILURE(status)) {
        systemLog("Date pattern \"" + pattern + "\" is not usable: " + u_errorName(status));
        return;
    }
    // The formatter takes ownership of the detected zone.
    format->adoptTimeZone(hostTimeZone());
    // Strict parsing rejects out-of-range fields instead of rolling them over.
    format->setLenient(false);
    m_state->format = std::move(format);
}

DateFormatter::~DateFormatter() = default;

std::string DateFormatter::format(double secondsSince1970) const
{
    std::string text;
    std::lock_guard lock(m_state->mutex);
    // NaN and infinities give an empty string.
    if (!m_state->format || !std::isfinite(secondsSince1970))
        return text;
    icu::UnicodeString formatted;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts milliseconds, so 1.5 seconds becomes 1500.
    m_state->format->format(secondsSince1970 * 1000.0, formatted, nullptr, status);
    if (U_SUCCESS(status))
        formatted.toUTF8String(text);
    return text;
}

std::optional<double> DateFormatter::parse(std::string_view text) const
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->format)
        return std::nullopt;
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    UDate date = m_state->format->parse(unicode, position);
    // Text left over after the date, or a parse error, gives nothing.
    if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length())
        return std::nullopt;
    return date / 1000.0;
}

double nowSecondsSince1970()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The double keeps fractions of a second.
    return std::chrono::duration<double>(now).count();
}

}
