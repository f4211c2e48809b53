/*
 * Table checks for the device-name lookup, the weighted Accept-Language header, and
 * transliteration to ASCII for request headers.
 */
#include "core/api/ZavroDeviceModelName.h"
#include "core/api/ZavroRequestHeaders.h"

#include <gtest/gtest.h>

namespace {

TEST(ZavroDeviceModelName, NamesDevicesUpTo2016AndPassesLaterOnesUnchanged)
{
    // Known identifiers map to model names, and simulator architectures map to "Simulator". Later
    // models, an empty string and a wrong letter case are returned unchanged, so the lookup is an
    // exact, case-sensitive match.
    struct Case {
        const char* identifier;
        const char* name;
    } cases[] = {
        { "iPhone9,4", "iPhone 7 Plus" }, { "iPhone8,4", "iPhone SE" }, { "iPhone1,1", "iPhone 2G" },
        { "iPad6,8", "iPad Pro 12.9" }, { "iPod7,1", "iPod Touch 6G" }, { "Watch2,4", "Apple Watch Series 2 42mm" },
        { "AppleTV5,3", "Apple TV 4" }, { "x86_64", "Simulator" }, { "arm64", "Simulator" }, { "i386", "Simulator" },
        { "iPhone10,4", "iPhone10,4" }, { "iPhone15,2", "iPhone15,2" }, { "", "" }, { "iphone9,4", "iphone9,4" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zavroDeviceModelNameForIdentifier(c.identifier), c.name) << c.identifier;
}

TEST(ZavroRequestHeaders, WeighsAtMostSixLanguages)
{
    EXPECT_EQ(zavroAcceptLanguageHeader({ "en" }), "en;q=1");
    EXPECT_EQ(zavroAcceptLanguageHeader({}), "");
    // The weight drops by 0.1 per language and only the first six are kept, so "g" is left out.
    EXPECT_EQ(zavroAcceptLanguageHeader({ "a", "b", "c", "d", "e", "f", "g" }), "a;q=1, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
}

TEST(ZavroRequestHeaders, TransliteratesToAscii)
{
    EXPECT_EQ(zavroTransliterateToAscii("扎沃加速器/1.0 (iPhone; iOS 16.7; Scale/2.00)"), "zha wo jia su qi/1.0 (iPhone; iOS 16.7; Scale/2.00)");
    // Accents are stripped and Chinese becomes spaced syllables, while ASCII is kept as it is.
    EXPECT_EQ(zavroTransliterateToAscii("Café Ünïcode"), "Cafe Unicode");
}

}
