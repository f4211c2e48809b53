/*
 * Picks the device profile and the preferred languages, both looked up in the environment on each
 * call. current() takes a profile put in place by setCurrent(), else the named one from a fixed
 * static table, else "phone"; that choice and the names already logged share one mutex-guarded
 * object. Languages come from a comma separated list or from the process locale through ICU.
 */
#include "platform/foundation/Device.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <unicode/uloc.h>

namespace foundation {

namespace {

// Shared by current() and setCurrent() under its mutex; reportedNames keeps each unknown name from
// being logged twice.
struct CurrentDevice {
    std::mutex mutex;
    std::optional<DeviceProfile> chosen;
    std::set<std::string> reportedNames;
};

CurrentDevice& currentDevice()
{
    static CurrentDevice device;
    return device;
}

// Trims spaces and tabs and drops blank items; looping while start <= size takes the text after
// the last comma too, so "en, de ,," gives "en" and "de".
std::vector<std::string> splitLanguages(const std::string& list)
{
    std::vector<std::string> languages;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        auto item = list.substr(start, end - start);
        auto first = item.find_first_not_of(" \t");
        if (first != std::string::npos)
            languages.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
        start = end + 1;
    }
    return languages;
}

// Languages that ICU knows in more than one script ("zh", "sr", ...): their tags keep the
// script ("zh-Hans-CN"), the others drop it ("en-US").
const std::set<std::string>& languagesWithScripts()
{
    // Built once by scanning every locale ICU has; a language goes in when any of its locales
    // carries a script. Both calls share one status, so a failure in either leaves that locale
    // out.
    static const std::set<std::string> languages = [] {
        std::set<std::string> found;
        for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
            const char* id = uloc_getAvailable(i);
            UErrorCode status = U_ZERO_ERROR;
            char script[ULOC_SCRIPT_CAPACITY] {};
            char language[ULOC_LANG_CAPACITY] {};
            uloc_getScript(id, script, sizeof script, &status);
            uloc_getLanguage(id, language, sizeof language, &status);
            if (U_SUCCESS(status) && script[0])
                found.insert(language);
        }
        return found;
    }();
    return languages;
}

// A POSIX locale name ("zh_CN.UTF-8", "de_DE@euro") as a language tag ("zh-Hans-CN", "de-DE").
std::optional<std::string> languageTagFromLocaleName(std::string name)
{
    // Cuts the codeset and modifier off. Only letters, digits and underscores pass, so "en-US",
    // "C", "POSIX" and an empty name give nothing and the caller falls back.
    name = name.substr(0, name.find_first_of(".@"));
    bool wellFormed = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!wellFormed || name == "C" || name == "POSIX")
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    char likely[ULOC_FULLNAME_CAPACITY] {};
    // Adds the likely script and region ("zh_CN" becomes "zh_Hans_CN"); the script is then kept
    // only for languages in languagesWithScripts(), giving "zh-Hans-CN" but "de-DE".
    uloc_addLikelySubtags(name.c_str(), likely, sizeof likely, &status);
    char language[ULOC_LANG_CAPACITY] {};
    char script[ULOC_SCRIPT_CAPACITY] {};
    char region[ULOC_COUNTRY_CAPACITY] {};
    uloc_getLanguage(likely, language, sizeof language, &status);
    uloc_getScript(likely, script, sizeof script, &status);
    uloc_getCountry(likely, region, sizeof region, &status);
    if (U_FAILURE(status) || !language[0])
        return std::nullopt;
    std::string tag = language;
    if (script[0] && languagesWithScripts().contains(language))
        tag += std::string("-") + script;
    if (region[0])
        tag += std::string("-") + region;
    return tag;
}

// What setlocale(LC_MESSAGES, "") would choose, read afresh so a test may change it.
std::string processLocaleName()
{
    // Same precedence as setlocale; an empty variable counts as unset, so LC_ALL="" falls through
    // to the next one.
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (auto value = environmentSetting(variable); !value.empty())
            return value;
    }
    return "C";
}

// Compares runs of digits by value, however long they are.
int compareNumbers(std::string_view left, std::string_view right)
{
    // Leading zeros go, so equal values have equal length and then compare as text; all zeros
    // becomes empty, like a missing part. "007" against "10": "7" is shorter, so -1.
    auto trim = [](std::string_view digits) {
        auto first = digits.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : digits.substr(first);
    };
    left = trim(left);
    right = trim(right);
    if (left.size() != right.size())
        return left.size() < right.size() ? -1 : 1;
    return left.compare(right);
}

// Keeps the leading digits of each dot-separated part: "14.2b.1" gives "14", "2", "1" and "1.rc"
// gives "1", "". A trailing dot adds no part.
std::vector<std::string_view> versionParts(std::string_view version)
{
    std::vector<std::string_view> parts;
    while (!version.empty()) {
        auto dot = version.find('.');
        auto part = version.substr(0, dot);
        parts.push_back(part.substr(0, part.find_first_not_of("0123456789")));
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
    }
    return parts;
}

}

// The setting is read on every call, so a test may switch profiles through the environment.
const DeviceProfile& Device::current()
{
    auto& device = currentDevice();
    std::lock_guard lock(device.mutex);
    if (device.chosen)
        return *device.chosen;
    auto name = environmentSetting("ZAVRO_DEVICE", "phone");
    if (const DeviceProfile* profile = profileNamed(name))
        return *profile;
    // insert() is true only for a new name. "phone" is in the static table, so the last lookup
    // never gives null.
    if (device.reportedNames.insert(name).second)
        systemLog("Unknown device profile \"" + name + "\", using \"phone\"; the profiles are " + profileNames());
    return *profileNamed("phone");
}

void Device::setCurrent(std::optional<DeviceProfile> profile)
{
    auto& device = currentDevice();
    std::lock_guard lock(device.mutex);
    device.chosen = std::move(profile);
}

const std::vector<DeviceProfile>& Device::profiles()
{
    static const std::vector<DeviceProfile> profiles {
        { "phone", 375, 667, 2, 20, 0, Idiom::Phone, "16.7", "iPhone10,4" },
        { "phone-notch", 375, 812, 3, 44, 34, Idiom::Phone, "17.2", "iPhone12,3" },
        { "tablet", 768, 1024, 2, 20, 0, Idiom::Tablet, "16.7", "iPad7,5" },
        { "phone-old", 375, 667, 2, 20, 0, Idiom::Phone, "13.7", "iPhone9,3" },
    };
    return profiles;
}

std::string Device::profileNames()
{
    std::string names;
    for (const auto& profile : profiles())
        names += (names.empty() ? "" : ", ") + profile.name;
    return names;
}

const DeviceProfile* Device::profileNamed(const std::string& name)
{
    for (const auto& profile : profiles()) {
        if (profile.name == name)
            return &profile;
    }
    return nullptr;
}

// Falls back to "en-US" when the locale is unset, C, POSIX or not well formed.
std::vector<std::string> Device::preferredLanguages()
{
    auto languages = splitLanguages(environmentSetting("ZAVRO_LANGUAGES"));
    if (!languages.empty())
        return languages;
    return { languageTagFromLocaleName(processLocaleName()).value_or("en-US") };
}

bool systemVersionAtLeast(const std::string& version, const std::string& minimum)
{
    auto have = versionParts(version);
    auto need = versionParts(minimum);
    // A part one side lacks compares as zero: "14.0" against "14" is equal, so true; "14.2.1"
    // against "14.3" stops at 2 < 3, so false.
    for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i) {
        int order = compareNumbers(i < have.size() ? have[i] : "", i < need.size() ? need[i] : "");
        if (order != 0)
            return order > 0;
    }
    return true;
}

}
