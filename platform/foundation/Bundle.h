#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace foundation {

// The application bundle's information values, read from resources/Info.json
// ("CFBundleShortVersionString", "CFBundleDisplayName", "CFBundleExecutable",
// "CFBundleIdentifier").
class Bundle {
public:
    static Bundle& main();
    // Replaces the main bundle's values (tests: a bundle without a display name).
    static void setMainInfo(Value info);

    std::optional<std::string> stringForKey(const std::string& key) const;
    const Value& info() const;

private:
    explicit Bundle(Value info);
    Value m_info;
};

}
