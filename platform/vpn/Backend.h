#pragma once

#include "platform/vpn/Configuration.h"
#include "platform/vpn/Error.h"
#include "platform/vpn/Status.h"

#include <functional>
#include <optional>

namespace vpn {

struct LoadResult {
    // Nothing when no configuration was saved yet.
    std::optional<Configuration> configuration;
    std::optional<Error> error;
};

// The system underneath the manager: where the configuration is kept and what brings the
// tunnel up. Calls may block briefly; the manager makes them off the main queue where the
// system would answer asynchronously.
class Backend {
public:
    virtual ~Backend() = default;

    virtual LoadResult load() = 0;
    virtual std::optional<Error> save(const Configuration& configuration) = 0;
    // Starts the tunnel of the saved configuration; the error tells why it cannot start.
    virtual std::optional<Error> startTunnel() = 0;
    virtual void stopTunnel() = 0;
    virtual Status status() const = 0;
    // Called, from any thread, at every change of status.
    virtual void setStatusHandler(std::function<void(Status)> handler) = 0;
};

}
