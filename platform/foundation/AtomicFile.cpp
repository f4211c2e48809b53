/*
 * Writes a file through a hidden temporary beside it, which is filled, synced, given its mode,
 * closed and renamed over the target, and then syncs the folder. Also reads a whole file in fixed
 * chunks. Each write failure is logged with the step and the errno text.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

bool writeAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool syncDirectory(const std::filesystem::path& dir)
{
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

void logFailure(const char* step, const std::filesystem::path& path)
{
    systemLog(std::string("Cannot write ") + path.string() + " (" + step + "): " + std::strerror(errno));
}

}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents, mode_t mode)
{
    // A bare file name uses the current folder, keeping the temporary on the target's file system
    // so rename can replace the target.
    auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // mkostemp replaces the six X's with a unique suffix; the leading dot hides the temporary in
    // the folder.
    std::string temporary = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        logFailure("temporary file", path);
        return false;
    }

    const char* failedStep = nullptr;
    // The chain stops at the first failing step, and errno still holds that step's error.
    if (!writeAll(fd.get(), contents))
        failedStep = "write";
    else if (::fsync(fd.get()) != 0)
        failedStep = "fsync";
    else if (::fchmod(fd.get(), mode) != 0)
        failedStep = "fchmod";
    else if (!fd.close())
        failedStep = "close";
    else if (::rename(temporary.c_str(), path.c_str()) != 0)
        failedStep = "rename";
    if (failedStep) {
        // errno is saved across unlink so the log reports the failed step, not the cleanup.
        int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        logFailure(failedStep, path);
        return false;
    }

    // Without this the rename itself may be lost in a power cut.
    if (!syncDirectory(dir)) {
        logFailure("fsync of the folder", path);
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return std::nullopt;
    std::string contents;
    char buffer[65536];
    // EINTR is retried. Any other read error returns nothing, even after data was read, and a zero
    // count marks the end.
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return contents;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

}
