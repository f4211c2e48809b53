#include "platform/foundation/Log.h"

#include "platform/foundation/TimeStamp.h"

#include <cerrno>
#include <mutex>
#include <string>
#include <unistd.h>

namespace foundation {

namespace {

struct LogState {
    std::mutex mutex;
    std::function<void(std::string_view)> sink;
};

// Never destroyed: stores and other static objects log from their destructors at exit.
LogState& logState()
{
    static auto* state = new LogState;
    return *state;
}

// One write(2) per line, so lines of concurrent processes sharing the terminal stay whole.
void writeToStandardError(std::string_view message)
{
    std::string line = localTimeStamp("%Y-%m-%d %H:%M:%S") + " " + program_invocation_short_name + "[" + std::to_string(getpid()) + "] ";
    for (char c : message)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty()) {
        ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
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
    if (state.sink)
        state.sink(message);
    else
        writeToStandardError(message);
}

void setLogSink(std::function<void(std::string_view)> sink)
{
    auto& state = logState();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

}
