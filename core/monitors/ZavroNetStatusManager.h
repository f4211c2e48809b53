#pragma once

// Whether the network is reachable, as the HTTP client's shared reachability monitor last
// reported it. Used on the main queue only.
class ZavroNetStatusManager {
public:
    static ZavroNetStatusManager& shareInstance();

    // Installs this manager's handler on the shared monitor, replacing any other, and starts it.
    void beginZavroDetectionAction();

    bool netStatusZavro() const;
    void setNetStatusZavro(bool netStatusZavro);

private:
    ZavroNetStatusManager() = default;

    bool m_netStatusZavro { false };
};
