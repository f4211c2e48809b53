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

// Every test program gets its own throw-away data directory, so nothing touches a user's home.
int main(int argc, char** argv)
{
    auto dir = std::filesystem::temp_directory_path() / ("zavro-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZAVRO_DATA_DIR", dir.c_str(), 1);
    setenv("ZAVRO_DEVICE", "phone", 0);
    if (const char* source = std::getenv("ZAVRO_SOURCE_DIR"))
        setenv("ZAVRO_RESOURCES_DIR", (std::filesystem::path(source) / "resources").c_str(), 0);

    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}
