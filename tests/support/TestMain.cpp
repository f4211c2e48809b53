#include "platform/dispatch/GlobalQueue.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Fontconfig keeps a small allocation it never frees once Pango has loaded fonts; the
// sanitizer build would report it from every program that draws text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

// Made first thing in main(), so named after the program's own process.
const std::filesystem::path& dataDirectory()
{
    static const auto dir = std::filesystem::temp_directory_path() / ("zavro-test-" + std::to_string(getpid()));
    return dir;
}

// An exit handler, so it runs after the destructors of what was made during the tests: the
// user defaults write what is pending from theirs. A forked child of a test leaves it alone.
void removeDataDirectory()
{
    if (test_support::isForkedChild())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory(), ignored);
}

}

// A forked child of a test holds the heap of every thread its parent ran, and none of the
// threads that refer to it: the leak check at its exit would report the parent's live objects.
extern "C" int __lsan_is_turned_off()
{
    return test_support::isForkedChild();
}

// Every test program gets its own throw-away data directory, so nothing touches a user's home.
int main(int argc, char** argv)
{
    std::filesystem::create_directories(dataDirectory());
    std::atexit(removeDataDirectory);
    setenv("ZAVRO_DATA_DIR", dataDirectory().c_str(), 1);
    setenv("ZAVRO_DEVICE", "phone", 0);
    if (const char* source = std::getenv("ZAVRO_SOURCE_DIR"))
        setenv("ZAVRO_RESOURCES_DIR", (std::filesystem::path(source) / "resources").c_str(), 0);

    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    // As the simulator does: a worker still running a task would touch what static
    // destruction frees.
    dispatch::globalQueue().stop();
    return result;
}
