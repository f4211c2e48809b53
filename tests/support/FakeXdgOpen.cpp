/*
 * Writes a shell script named xdg-open into its own temporary folder. Each launch writes its
 * arguments to launch-PID.part and then renames it to launch-PID, so a reader sees either no file
 * or a whole one. launches reads back every finished file, and waitForLaunches runs the main queue
 * until enough of them exist.
 */
#include "support/FakeXdgOpen.h"

#include "support/MainQueueWait.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace test_support {

namespace {

// Each argument ends with a NUL, which no argument can hold; the file appears whole.
constexpr const char* kScript = R"(#!/bin/sh
record="$(dirname "$0")/launch-$$"
printf '%s\0' "$@" > "$record.part" && mv "$record.part" "$record"
)";

std::vector<std::string> recordedArguments(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string content(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> arguments;
    // Each NUL ends one argument: the bytes a, NUL, b, NUL give the two arguments a and b.
    for (std::size_t start = 0, end; (end = content.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(content.substr(start, end - start));
    return arguments;
}

}

FakeXdgOpen::FakeXdgOpen()
{
    std::ofstream(program()) << kScript;
    std::filesystem::permissions(program(), std::filesystem::perms::owner_all);
}

std::string FakeXdgOpen::program() const
{
    return (m_directory / "xdg-open").string();
}

std::vector<std::vector<std::string>> FakeXdgOpen::launches() const
{
    std::vector<std::vector<std::string>> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_directory.path())) {
        auto name = entry.path().filename().string();
        // Files still ending in .part are skipped, as their launch has not finished writing.
        if (name.starts_with("launch-") && entry.path().extension() != ".part")
            found.push_back(recordedArguments(entry.path()));
    }
    return found;
}

bool FakeXdgOpen::waitForLaunches(std::size_t count) const
{
    return runMainQueueUntil([&] { return launches().size() >= count; });
}

}
