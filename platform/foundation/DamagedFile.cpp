/*
 * Renames an unreadable file to its name plus a local-time suffix and logs the outcome either way.
 */
#include "platform/foundation/DamagedFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/TimeStamp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace foundation {

void moveDamagedFileAside(const std::filesystem::path& file, std::string_view what)
{
    auto aside = file;
    aside += localTimeStamp(".corrupt-%Y%m%d-%H%M%S");
    std::string subject = std::string(what) + " " + file.string();
    // On failure the file stays where it is, and the log line carries the errno text.
    if (std::rename(file.c_str(), aside.c_str()) == 0)
        systemLog(subject + " cannot be read; moved to " + aside.string() + ", starting empty");
    else
        systemLog(subject + " cannot be read nor moved aside (" + std::strerror(errno) + "), starting empty");
}

}
