/*
 * Builds the Accept-Language and User-Agent header texts, and the ASCII transliteration the latter
 * falls back on. The language header weights the first six preferred languages in falling steps of
 * 0.1. The agent text is assembled from the main bundle's name and version keys and from the
 * current device's idiom, system version and scale.
 */
#include "core/api/ZavroRequestHeaders.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

std::string zavroAcceptLanguageHeader(const std::vector<std::string>& languages)
{
    std::string header;
    std::size_t count = std::min<std::size_t>(languages.size(), 6);
    for (std::size_t i = 0; i < count; ++i) {
        char weighted[64];
        // %0.1g keeps one significant digit, so 1.0 prints as "1", and 1.0 - 0.3, slightly below
        // 0.7, still prints "0.7". Two languages give "en;q=1, fr;q=0.9".
        std::snprintf(weighted, sizeof weighted, ";q=%0.1g", 1.0 - 0.1 * static_cast<double>(i));
        if (!header.empty())
            header += ", ";
        header += languages[i] + weighted;
    }
    return header;
}

std::string zavroTransliterateToAscii(const std::string& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // A new transliterator is made on each call. If ICU cannot create it, the text comes back
    // unchanged.
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII; [:^ASCII:] Remove", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator)
        return text;
    auto unicode = icu::UnicodeString::fromUTF8(text);
    transliterator->transliterate(unicode);
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

std::string zavroUserAgentHeader()
{
    const auto& bundle = foundation::Bundle::main();
    const auto& device = foundation::Device::current();
    std::string executable = bundle.stringForKey("CFBundleExecutable").value_or(bundle.stringForKey("CFBundleIdentifier").value_or(""));
    std::string version = bundle.stringForKey("CFBundleShortVersionString").value_or(bundle.stringForKey("CFBundleVersion").value_or(""));
    // The generic model text of the device, as the platform names its kind of device.
    std::string model = device.idiom == foundation::Idiom::Tablet ? "iPad" : "iPhone";
    char scale[32];
    std::snprintf(scale, sizeof scale, "%0.2f", device.scale);
    std::string agent = executable + "/" + version + " (" + model + "; iOS " + device.systemVersion + "; Scale/" + scale + ")";
    // Bytes are tested as unsigned, so any UTF-8 multibyte sequence marks the text as non-ASCII
    // and sends it through transliteration.
    bool ascii = std::all_of(agent.begin(), agent.end(), [](unsigned char c) { return c < 0x80; });
    return ascii ? agent : zavroTransliterateToAscii(agent);
}
