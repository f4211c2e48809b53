/*
 * Signs each request by adding the common fields and an MD5 signature computed over the language,
 * time, version, device kind, system version and action, with a salt appended.
 */
#include "core/api/ZavroNetEncryptManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Settings.h"

#include <unicode/unistr.h>

namespace {

// The first preferred language as listed; "en" when it has fewer than two characters.
std::string languageField()
{
    auto languages = foundation::Device::preferredLanguages();
    std::string first = languages.empty() ? std::string() : languages.front();
    // ICU counts UTF-16 units, not bytes, so any single-character tag maps to "en", as does an
    // empty list, while "ja" (length 2) is kept as is.
    return icu::UnicodeString::fromUTF8(first).length() < 2 ? "en" : first;
}

}

foundation::Value& ZavroNetEncryptManager::getZavroEncryptedInformation(foundation::Value& fields)
{
    const auto& device = foundation::Device::current();
    std::string language = languageField();
    // Whole seconds since 1970, so two requests in the same second carry the same time.
    std::string time = std::to_string(static_cast<long long>(foundation::nowSecondsSince1970()));
    std::string version = foundation::Bundle::main().stringForKey("CFBundleShortVersionString").value_or("");
    // Any idiom other than phone or unspecified reports "ipad".
    std::string system = device.idiom == foundation::Idiom::Phone || device.idiom == foundation::Idiom::Unspecified ? "iphone" : "ipad";
    std::string systemVersion = device.systemVersion;

    // The fields are joined with no separators in this fixed order and the salt goes last, so
    // changing the order or any value changes the signature.
    std::string signedPart = language + time + version + system + systemVersion + "getdata";
    std::string sign = foundation::md5Hex(signedPart + foundation::signingSalt());
    // The salt is a secret: the log shows where it goes, never what it is.
    foundation::systemLog(signedPart + "<salt>");

    fields["_a"] = "getdata";
    fields["_l"] = language;
    fields["_t"] = time;
    fields["_v"] = version;
    fields["_s"] = system;
    fields["_sv"] = systemVersion;
    fields["_sign"] = sign;
    return fields;
}
