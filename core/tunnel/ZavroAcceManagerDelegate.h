#pragma once

class ZavroAcceManager;

// Receives the tunnel manager's reports on whatever thread they arise; an implementation moves
// its interface work to the main queue itself.
class ZavroAcceManagerDelegate {
public:
    virtual ~ZavroAcceManagerDelegate() = default;

    // 0: failed or invalid, 1: disconnected, 3: connected.
    virtual void statusZavroDidChanged(ZavroAcceManager& manager, int status) = 0;
    // Starting the tunnel failed after the configuration was saved.
    virtual void statusZavroStartFail(ZavroAcceManager& manager) = 0;
};
