#include "sim/SdlLibrary.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

TEST(SdlLibrary, ALibraryThatCannotServeTheWindowIsNamedWithTheReason)
{
    struct Case {
        const char* soname;
        // Parts of the complaint besides the library's name.
        std::vector<std::string> says;
    };
    const Case cases[] = {
        { "libzavro-no-such-sdl.so.0", { "cannot load", "No such file" } },
        // Loads, but is not SDL: the first function it lacks is named.
        { "libm.so.6", { "has no SDL_Init" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        auto opened = sim::SdlLibrary::open(c.soname);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened));
        const auto& error = std::get<std::string>(opened);
        EXPECT_NE(error.find(c.soname), std::string::npos) << error;
        for (const auto& part : c.says)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

// In a child process: this program checks elsewhere that a headless run leaves SDL unloaded.
TEST(SdlLibrary, FindsEveryFunctionInTheInstalledLibrary)
{
    test_support::ChildProcess child([] {
        auto opened = sim::SdlLibrary::open();
        if (auto* error = std::get_if<std::string>(&opened))
            std::cerr << *error << "\n";
        // Past the parent's exit handlers: a store flush would wait for a thread only the parent has.
        std::_Exit(std::holds_alternative<sim::SdlLibrary>(opened) ? 0 : 1);
        return 1;
    });
    EXPECT_EQ(child.wait(), 0);
}

}
