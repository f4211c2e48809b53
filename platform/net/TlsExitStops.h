#pragma once

#include <functional>

namespace net {

// OpenSSL frees its tables from an exit handler of its own, and a thread still inside OpenSSL
// then crashes the process. Whoever runs such a thread (an HTTP client's worker, an HTTPS
// server) registers a stop that ends it: the stops still registered when the process exits
// run before OpenSSL's handler, newest first, each only in the process that registered it (not
// in a forked child that exits). A stop may also be called by its owner before
// or after, so it must be safe to call twice.
void stopBeforeTlsCleanup(const void* owner, std::function<void()> stop);
// Called by the owner before it stops the thread itself and goes; waits for a stop of it
// that the exit handler is running.
void forgetStopBeforeTlsCleanup(const void* owner);

}
