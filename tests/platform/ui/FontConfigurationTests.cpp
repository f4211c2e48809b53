/*
 * Checks that the application's fontconfig file can be made current and then resolves the text
 * family in regular and bold weights. It also checks that unusable files are rejected and the
 * current configuration is kept.
 */
#include "platform/foundation/Settings.h"
#include "platform/ui/FontConfiguration.h"
#include "platform/ui/FontPreparation.h"
#include "support/TemporaryDirectory.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The file the current configuration gives for the text family in a weight.
std::string matchedFile(int weight)
{
    // Builds a query for ui::fontFamily at the given weight and applies the configuration's
    // substitutions and defaults, as a normal match does. It returns the matched file's path, or
    // an empty string when nothing matches, and frees both patterns before returning.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ui::fontFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    // nullptr selects the current configuration, the one that useFontConfiguration replaces.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* found = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch)
        file = reinterpret_cast<const char*>(found);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

TEST(FontConfiguration, TheApplicationsConfigurationFindsTheTextFamilyInBothWeights)
{
    ASSERT_TRUE(ui::useFontConfiguration(foundation::resourcesDirectory() / "fonts.conf"));
    EXPECT_NE(matchedFile(FC_WEIGHT_REGULAR).find("NotoSansCJK-Regular"), std::string::npos);
    EXPECT_NE(matchedFile(FC_WEIGHT_BOLD).find("NotoSansCJK-Bold"), std::string::npos);
}

TEST(FontConfiguration, AnUnusableFileLeavesTheCurrentConfiguration)
{
    test_support::TemporaryDirectory folder;
    std::filesystem::create_directory(folder / "no-fonts");
    // The tags are left unclosed, so the file is not valid XML.
    std::ofstream(folder / "not-xml.conf") << "<fontconfig><dir>";
    // This file is valid XML, but its only font directory is empty.
    std::ofstream(folder / "empty.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "no-fonts").string()
                                         << "</dir><cachedir>" << (folder / "cache").string() << "</cachedir></fontconfig>\n";
    const char* files[] = { "absent.conf", "not-xml.conf", "empty.conf" };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        FcConfig* before = FcConfigGetCurrent();
        EXPECT_FALSE(ui::useFontConfiguration(folder / file));
        // A refused file must leave the same configuration object current, and that configuration
        // must still resolve the regular file.
        EXPECT_EQ(FcConfigGetCurrent(), before);
        EXPECT_NE(matchedFile(FC_WEIGHT_REGULAR).find("NotoSansCJK-Regular"), std::string::npos);
    }
}

}
