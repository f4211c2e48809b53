#pragma once

namespace services {

// Process-wide reports of an unplanned death, each one JSON line appended to `descriptor`
// (an O_APPEND descriptor that stays open while the reports are on). Both keep the death
// itself as it was: the reports only add a line before it.

// An uncaught exception: a terminate handler appends an "exception" line with the exception's
// type and what(), then hands over to the terminate handler that was in place before.
void installExceptionReports(int descriptor);

// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL: an async-signal-safe handler appends a "signal"
// line prepared in advance, puts the default action back and raises the signal again. The
// installing thread gets an alternate signal stack, so a stack overflow is reported too.
void installSignalReports(int descriptor);

// Stops both kinds of report from writing to `descriptor`, which its owner is about to close.
void stopCrashReports(int descriptor);

}
