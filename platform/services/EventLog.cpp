/*
 * Implements the JSON-lines log. The constructor opens the file once for appending, and each line
 * is built as one whole string and passed to writeAll. appendTo and the two statics take a bare
 * descriptor, so the crash reports can use them without an EventLog.
 */
#include "platform/services/EventLog.h"

#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace services {

// O_CLOEXEC keeps the descriptor out of launched programs; 0600 makes a new file readable and
// writable by its owner only.
EventLog::EventLog(std::filesystem::path file)
    : m_file(std::move(file))
    , m_descriptor(::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
{
    if (!m_descriptor.valid())
        foundation::systemLog("Cannot open the event log " + m_file.string() + ": " + std::strerror(errno));
}

bool EventLog::append(std::string_view event, const foundation::Value& fields) const
{
    return m_descriptor.valid() && appendTo(m_descriptor.get(), event, fields);
}

bool EventLog::appendTo(int descriptor, std::string_view event, const foundation::Value& fields)
{
    foundation::Value line = foundation::Value::object();
    line["event"] = event;
    line["time"] = epochMilliseconds();
    // Fields are copied after event and time, so a field named "event" or "time" replaces them.
    for (const auto& [key, value] : fields.items())
        line[key] = value;
    // Replacing invalid UTF-8 keeps a bad page name from throwing out of the dump.
    std::string text = line.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) + '\n';
    return writeAll(descriptor, text.data(), text.size());
}

std::int64_t EventLog::epochMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // For example, 12 s and 345678901 ns give 12000 + 345 = 12345 ms.
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool EventLog::writeAll(int descriptor, const char* data, std::size_t length)
{
    while (length > 0) {
        ssize_t written = ::write(descriptor, data, length);
        // An interrupted write retries, and a short write goes on from where it stopped; a zero
        // result or any other error returns false.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

}
