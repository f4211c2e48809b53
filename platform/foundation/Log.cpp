#include "platform/foundation/Log.h"

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/TimeStamp.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::function<void(std::string_view)> sink;
    FileDescriptor file;
    LogEcho echo { LogEcho::StandardError };
};

// Never destroyed: stores and other static objects log from their destructors at exit.
LogState& logState()
{
    static auto* state = new LogState;
    return *state;
}

std::string formatLine(std::string_view message)
{
    std::string line = localTimeStamp("%Y-%m-%d %H:%M:%S") + " " + program_invocation_short_name + "[" + std::to_string(getpid()) + "] ";
    for (char c : message)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    return line;
}

// One write(2) per line, so lines of concurrent processes sharing the terminal stay whole.
void writeLine(int fd, std::string_view rest)
{
    while (!rest.empty()) {
        ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

}

// The sink runs under the lock, so a capture that removes itself never sees a late call.
void systemLog(std::string_view message)
{
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(message);
        return;
    }
    std::string line = formatLine(message);
    if (state.file.valid())
        writeLine(state.file.get(), line);
    if (state.echo == LogEcho::StandardError)
        writeLine(STDERR_FILENO, line);
}

std::optional<std::string> setLogFile(const std::filesystem::path& file, LogEcho echo)
{
    FileDescriptor opened(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600));
    if (!opened.valid())
        return "cannot write " + file.string() + ": " + std::strerror(errno);
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.file = std::move(opened);
    state.echo = echo;
    return std::nullopt;
}

void setLogSink(std::function<void(std::string_view)> sink)
{
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

}
