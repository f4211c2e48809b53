#include "EndToEnd.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

enum class Library { Installed, Broken };

struct PictureLibraryCase {
    const char* name;
    std::string script;
    Library library;
    // The loader was asked for librsvg.
    bool loaded;
    // The one log line of pictures that cannot be drawn, naming the library; else none.
    bool reasonLogged;
};

const std::string kStartToTheLines = "wait-for \"同意并继续\" 120\n"
                                     "tap \"同意并继续\"\n"
                                     "wait-for \"中国线路1\" 120\n";

const PictureLibraryCase kCases[] = {
    // The home screen builds pictures it does not show yet (the side panel's); none is drawn.
    { "StartToTheLinesDrawsNothing", kStartToTheLines, Library::Installed, false, false },
    { "AScreenshotDrawsThePictures", kStartToTheLines + "screenshot home\n", Library::Installed, true, false },
    // A broken file found first on the library path: the pictures draw nothing, the run goes
    // on, and the reason is logged once for all of them.
    { "ABrokenLibraryLeavesThePicturesBlank", kStartToTheLines + "screenshot home\n", Library::Broken, true, true },
};

class PictureLibrary : public testing::TestWithParam<PictureLibraryCase> {
};

// librsvg and what it pulls in are loaded by the first picture drawn, not at the start. The
// dynamic loader lists every library it loads when LD_DEBUG asks it to.
TEST_P(PictureLibrary, IsLoadedOnlyByAPictureDrawn)
{
    const auto& c = GetParam();
    test_support::TemporaryDirectory work;
    auto service = startLocalService(work.path());
    ASSERT_FALSE(service.port.empty()) << contents(work / "service.log");
    test_support::ScopedEnvironment environment;
    prepareSimulatorEnvironment(environment, work.path(), service.port, work / "data");
    environment.set("LD_DEBUG", "files");
    if (c.library == Library::Broken) {
        std::filesystem::create_directory(work / "libraries");
        std::ofstream(work / "libraries" / "librsvg-2.so.2") << "not a library";
        environment.set("LD_LIBRARY_PATH", (work / "libraries").string());
    }
    std::ofstream(work / "script.txt") << c.script;

    SpawnedProcess simulator(simulatorCommand(work / "script.txt", work / "shots"), work / "sim.log");
    ASSERT_EQ(simulator.wait(), 0) << contents(work / "sim.log");
    std::string log = contents(work / "sim.log");
    ASSERT_NE(log.find("file=libpango-1.0.so.0"), std::string::npos) << "the loader listed nothing:\n" << log;
    EXPECT_EQ(log.find("file=librsvg-2.so.2") != std::string::npos, c.loaded);

    std::string systemLog = contents(work / "data" / "system.log");
    std::vector<std::string> undrawn;
    for (const auto& line : linesOf(systemLog)) {
        if (line.find(" drawn") != std::string::npos)
            undrawn.push_back(line);
    }
    ASSERT_EQ(undrawn.size(), c.reasonLogged ? 1u : 0u) << systemLog;
    if (c.reasonLogged) {
        EXPECT_NE(undrawn.front().find("librsvg-2.so.2"), std::string::npos) << undrawn.front();
    }
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, PictureLibrary, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}
}
