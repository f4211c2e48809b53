/*
 * Checks that the main bundle's info is the Info.json file in the resources folder, and that
 * string lookup gives text only for keys whose value is a JSON string.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Settings.h"

#include <gtest/gtest.h>

namespace {

using foundation::Bundle;
using foundation::Value;

TEST(Bundle, MainBundleReadsInfoFromTheResourcesFolder)
{
    auto file = foundation::readWholeFile(foundation::resourcesDirectory() / "Info.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(Bundle::main().info(), Value::parse(*file));
    EXPECT_TRUE(Bundle::main().stringForKey("CFBundleShortVersionString"));
    EXPECT_TRUE(Bundle::main().stringForKey("CFBundleDisplayName"));
}

TEST(Bundle, OnlyTextValuesAreTexts)
{
    // The info is replaced for the whole process, so it is saved here. EXPECT carries on after a
    // failure, so the restore at the end still runs.
    Value original = Bundle::main().info();
    Bundle::setMainInfo(Value { { "CFBundleShortVersionString", "2.0" }, { "CFBundleVersion", 12 }, { "CFBundleDisplayName", nullptr } });
    EXPECT_EQ(Bundle::main().stringForKey("CFBundleShortVersionString"), "2.0");
    EXPECT_EQ(Bundle::main().stringForKey("CFBundleVersion"), std::nullopt);
    EXPECT_EQ(Bundle::main().stringForKey("CFBundleDisplayName"), std::nullopt);
    EXPECT_EQ(Bundle::main().stringForKey("CFBundleIdentifier"), std::nullopt);
    // An array as the whole info has no keys, so every lookup gives nothing.
    Bundle::setMainInfo(Value::array());
    EXPECT_EQ(Bundle::main().stringForKey("CFBundleShortVersionString"), std::nullopt);
    Bundle::setMainInfo(original);
}

}
