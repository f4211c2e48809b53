/*
 * Checks sim::startupProblem against one sound set-up, spoiled one setting at a time. Each case
 * gets a fresh temporary folder holding resources made by makeResources, and environment variables
 * pointing the data folder, the resources and the device into it. The case's spoil step then
 * overrides a variable, or removes or rewrites a file. An empty complaint list means the set-up
 * must be accepted and the data folder must exist afterwards; otherwise each listed part must
 * appear in the returned message.
 */
#include "sim/StartupCheck.h"

#include "platform/foundation/AtomicFile.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Holds the three keys the check reads; the spoiling cases drop the version or replace the whole
// object with an array.
const std::string kInfo = R"({"CFBundleExecutable":"Zavro","CFBundleShortVersionString":"1.0.3","CFBundleDisplayName":"扎沃加速器"})";

// A folder laid out as the resources are: Info.json and images/ with one picture.
void makeResources(const std::filesystem::path& folder, const std::string& info)
{
    std::filesystem::create_directories(folder / "images");
    foundation::writeFileAtomically(folder / "Info.json", info);
    foundation::writeFileAtomically(folder / "images" / "Zavro_Open_Image.svg", "<svg/>");
}

// Each case spoils one setting of a sound set-up; the complaint names the setting and why.
TEST(StartupCheck, NamesTheFirstSettingThatCannotBeUsed)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& work, test_support::ScopedEnvironment&)> spoil;
        std::vector<std::string> complaint;
    };
    // A case with no complaint must pass. Sound changes nothing, and DataFolderMissingIsMade
    // points two levels below folders that do not exist yet, which the check must make.
    const Case cases[] = {
        { "Sound", [](auto&, auto&) {}, {} },
        { "DataFolderIsAFile",
            [](auto& work, auto& environment) {
                // A regular file standing where the data folder should be must be refused as not a
                // folder.
                foundation::writeFileAtomically(work / "file", "");
                environment.set("ZAVRO_DATA_DIR", (work / "file").string());
            },
            { "ZAVRO_DATA_DIR", "/file", "is not a folder" } },
        // Even root cannot make a folder there.
        { "DataFolderCannotBeMade", [](auto&, auto& environment) { environment.set("ZAVRO_DATA_DIR", "/proc/zavro-data"); },
            { "cannot make the data folder /proc/zavro-data (ZAVRO_DATA_DIR)" } },
        { "DataFolderReadOnly", [](auto&, auto& environment) { environment.set("ZAVRO_DATA_DIR", "/proc/self"); },
            { "cannot write in the data folder /proc/self (ZAVRO_DATA_DIR): " } },
        { "DataFolderMissingIsMade", [](auto& work, auto& environment) { environment.set("ZAVRO_DATA_DIR", (work / "new" / "data").string()); },
            {} },
        { "ResourcesWithoutInfo",
            [](auto& work, auto&) { std::filesystem::remove(work / "resources" / "Info.json"); },
            { "ZAVRO_RESOURCES_DIR", "has no readable Info.json" } },
        { "InfoWithoutVersion",
            [](auto& work, auto&) { foundation::writeFileAtomically(work / "resources" / "Info.json", R"({"CFBundleExecutable":"Zavro","CFBundleDisplayName":"扎沃加速器"})"); },
            { "ZAVRO_RESOURCES_DIR", "Info.json gives no CFBundleShortVersionString" } },
        { "InfoThatIsNoObject",
            [](auto& work, auto&) { foundation::writeFileAtomically(work / "resources" / "Info.json", "[1]"); },
            { "Info.json gives no CFBundleExecutable" } },
        { "ResourcesWithoutPictures",
            [](auto& work, auto&) { std::filesystem::remove_all(work / "resources" / "images"); },
            { "ZAVRO_RESOURCES_DIR", "has no SVG pictures in images/" } },
        { "UnknownDevice", [](auto&, auto& environment) { environment.set("ZAVRO_DEVICE", "phone-x"); },
            { "ZAVRO_DEVICE \"phone-x\"", "phone, phone-notch, tablet, phone-old" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TemporaryDirectory work;
        makeResources(work / "resources", kInfo);
        test_support::ScopedEnvironment environment;
        environment.set("ZAVRO_DATA_DIR", (work / "data").string())
            .set("ZAVRO_RESOURCES_DIR", (work / "resources").string())
            .set("ZAVRO_DEVICE", "tablet");
        // The spoil step runs after the sound set-up, so it can replace any variable or file that
        // set-up made.
        c.spoil(work.path(), environment);

        auto problem = sim::startupProblem();
        if (c.complaint.empty()) {
            EXPECT_EQ(problem, std::nullopt) << *problem;
            // Accepted set-ups must leave the data folder in place, including one that was missing
            // before the check.
            EXPECT_TRUE(std::filesystem::is_directory(std::getenv("ZAVRO_DATA_DIR")));
            continue;
        }
        // ASSERT ends the case here, so problem is never dereferenced when it is empty.
        ASSERT_TRUE(problem);
        for (const auto& part : c.complaint)
            EXPECT_NE(problem->find(part), std::string::npos) << *problem;
    }
}

}
