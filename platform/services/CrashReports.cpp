/*
 * Installs process-wide crash reports that each append one JSON line to a shared descriptor before
 * the process dies as it otherwise would. The terminate handler runs in normal context, so it
 * builds its line with EventLog::appendTo. The signal handler only copies a fixed head, the time
 * digits and a per-signal tail made at install into a stack buffer, then writes that buffer with
 * EventLog::writeAll. Both handlers read the descriptor from one atomic.
 */
#include "platform/services/CrashReports.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"
#include "platform/services/EventLog.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

namespace services {

namespace {

// Read by the handlers; a lock-free atomic is safe to read in a signal handler.
std::atomic<int> g_descriptor { -1 };
// Stops the build where an int atomic could need a lock, which a signal handler might deadlock on.
static_assert(std::atomic<int>::is_always_lock_free);

std::terminate_handler g_previousTerminate { nullptr };

struct SignalLine {
    int signal;
    const char* name;
    // The line's end after the time: ',"signal":11,"name":"SIGSEGV"}\n', made at install.
    std::array<char, 64> tail {};
    std::size_t tailLength { 0 };
};

std::array<SignalLine, 5> g_signalLines { {
    { SIGSEGV, "SIGSEGV" },
    { SIGABRT, "SIGABRT" },
    { SIGBUS, "SIGBUS" },
    { SIGFPE, "SIGFPE" },
    { SIGILL, "SIGILL" },
} };

constexpr char kSignalHead[] = "{\"event\":\"signal\",\"time\":";

// The handler may run on an overflowed stack, so it gets one of its own.
alignas(16) char g_alternateStack[64 * 1024];

std::string demangled(const char* name)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer that the caller owns, hence free; on any nonzero
    // status the mangled name is kept.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? readable.get() : name;
}

[[noreturn]] void reportTerminate()
{
    std::string name;
    std::string reason;
    // Null when terminate was called directly rather than by an uncaught exception.
    if (auto current = std::current_exception()) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        name = type ? demangled(type->name()) : "unknown";
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            reason = exception.what();
        } catch (...) {
            reason = "an exception not derived from std::exception";
        }
    } else {
        reason = "terminate called without an active exception";
    }

    int descriptor = g_descriptor.load();
    if (descriptor >= 0)
        EventLog::appendTo(descriptor, "exception", { { "name", name }, { "reason", reason } });
    // abort follows in case the previous handler returns, since a terminate handler must not
    // return.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// Writes the decimal digits of `value` (not negative) at `out` and returns how many.
std::size_t formatDecimal(std::int64_t value, char* out)
{
    char reversed[24];
    std::size_t count = 0;
    // The do-while writes a single '0' for zero; 123 is stored as 3,2,1 and copied back as 123.
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

// Only async-signal-safe calls from here on.
void handleFatalSignal(int signal)
{
    int savedErrno = errno;
    int descriptor = g_descriptor.load();
    for (const auto& line : g_signalLines) {
        // Only the caught signal's entry writes, and only while a descriptor is set; the default
        // is restored and the signal re-raised in every case.
        if (line.signal != signal || descriptor < 0)
            continue;
        char buffer[sizeof(kSignalHead) + 24 + sizeof(line.tail)];
        std::size_t length = sizeof(kSignalHead) - 1;
        std::memcpy(buffer, kSignalHead, length);
        std::int64_t now = EventLog::epochMilliseconds();
        // A clock before the epoch is written as 0, since formatDecimal handles no sign.
        length += formatDecimal(now < 0 ? 0 : now, buffer + length);
        std::memcpy(buffer + length, line.tail.data(), line.tailLength);
        length += line.tailLength;
        EventLog::writeAll(descriptor, buffer, length);
    }

    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    errno = savedErrno;
    // Blocked while this handler runs, so the signal lands with its default action on return;
    // a fault that returns re-executes the faulting instruction and dies the same way.
    raise(signal);
}

void useAlternateStack()
{
    stack_t current {};
    // A stack already set on this thread is kept; only a disabled one or a failed query installs
    // the shared buffer.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    stack_t stack {};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    if (sigaltstack(&stack, nullptr) != 0)
        foundation::systemLog(std::string("No alternate signal stack: ") + std::strerror(errno));
}

}

void installExceptionReports(int descriptor)
{
    g_descriptor.store(descriptor);
    // Leaving reportTerminate out of g_previousTerminate stops a second install from making the
    // handler call itself.
    std::terminate_handler previous = std::set_terminate(reportTerminate);
    if (previous != reportTerminate)
        g_previousTerminate = previous;
}

void installSignalReports(int descriptor)
{
    g_descriptor.store(descriptor);
    for (auto& line : g_signalLines) {
        // Tails are formatted here, outside any handler, because snprintf is not
        // async-signal-safe.
        int length = std::snprintf(line.tail.data(), line.tail.size(), ",\"signal\":%d,\"name\":\"%s\"}\n", line.signal, line.name);
        line.tailLength = length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    useAlternateStack();

    struct sigaction action {};
    action.sa_handler = handleFatalSignal;
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK puts the handler on the alternate stack of a thread that has one.
    action.sa_flags = SA_ONSTACK;
    for (const auto& line : g_signalLines) {
        if (sigaction(line.signal, &action, nullptr) != 0)
            foundation::systemLog(std::string("Cannot report ") + line.name + ": " + std::strerror(errno));
    }
}

void stopCrashReports(int descriptor)
{
    // Clears only if the stored descriptor still matches, so stopping an older log leaves reports
    // on a newer one.
    g_descriptor.compare_exchange_strong(descriptor, -1);
}

}
