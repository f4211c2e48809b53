/*
 * Checks that an atomic write replaces a file's contents with the requested permission bits, and
 * that on success or failure only the target is left in its folder. It also checks that the
 * failing step is logged and that reading a missing path or a folder gives nothing. Each test
 * works in its own temporary directory, and the folder listing is how a leftover temporary file
 * would show up.
 */
#include "platform/foundation/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

// Lists the names directly inside dir in sorted order, so a test can compare the whole folder with
// one exact list whatever order the directory gives.
std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesContentsWithTheGivenModeAndLeavesNoTemporaryFile)
{
    struct Case {
        std::string contents;
        mode_t mode;
    };
    const char binary[] = "bytes\0with\xff\xfe nul";
    // The cases run in order on one path, so each write replaces the one before. The binary case
    // keeps its inner NUL by taking sizeof minus the terminator, and the last case checks that an
    // empty write still replaces a non-empty file.
    const Case cases[] = {
        { "first", 0644 },
        { std::string(binary, sizeof binary - 1), 0600 },
        { std::string(3 * 1024 * 1024, 'x'), 0640 },
        { "", 0600 },
    };
    test_support::TemporaryDirectory dir;
    auto path = dir / "file.json";
    for (const auto& c : cases) {
        ASSERT_TRUE(foundation::writeFileAtomically(path, c.contents, c.mode));
        EXPECT_EQ(foundation::readWholeFile(path), c.contents);
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // Masking with 0777 drops the file type bits and compares only the permissions.
        EXPECT_EQ(info.st_mode & 0777, c.mode);
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "file.json" });
    }
}

TEST(AtomicFile, FailedRenameKeepsTheTargetAndRemovesTheTemporaryFile)
{
    test_support::TemporaryDirectory dir;
    // A folder that is not empty cannot be replaced by a file: the last step fails.
    auto target = dir / "occupied";
    std::filesystem::create_directories(target / "inside");
    test_support::LogCapture log;

    EXPECT_FALSE(foundation::writeFileAtomically(target, "new contents"));
    // The folder and its contents are untouched after the failed write.
    EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string> { "occupied" });
    EXPECT_TRUE(log.contains("rename"));
}

TEST(AtomicFile, MissingFolderIsReportedNotCreated)
{
    test_support::TemporaryDirectory dir;
    test_support::LogCapture log;
    // The target sits under a folder that does not exist, so the write could only succeed by
    // creating it.
    EXPECT_FALSE(foundation::writeFileAtomically(dir / "absent" / "file", "x"));
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
    // Exactly one line is logged for the failure.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AtomicFile, ReadingAMissingFileOrAFolderGivesNothing)
{
    test_support::TemporaryDirectory dir;
    EXPECT_EQ(foundation::readWholeFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(foundation::readWholeFile(dir.path()), std::nullopt);
}

}
