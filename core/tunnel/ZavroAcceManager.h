#pragma once

#include "core/tunnel/ZavroAcceManagerDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/keychain/Secret.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Drives the system's VPN service: keeps the line's key and password as keychain items,
// writes the one IPsec configuration, starts and stops the tunnel and reports its status to
// the delegate. It keeps no connection state: every answer is read from the system.
class ZavroAcceManager {
public:
    static ZavroAcceManager& shareInstance();

    // Every outcome reaches the delegate later, on the thread where it arises.
    void connectZavroWithAddress(const std::optional<std::string>& address, const std::optional<std::string>& pskZavro,
        const std::optional<std::string>& pwZavro, const std::optional<std::string>& usernameZavro);
    // Stops a connected tunnel and reports 1 at once; in any other status does nothing.
    void stopZavroConnect();
    bool isZavroConnected() const;

    // Registers for the system's VPN notifications; each call registers again.
    void addZavroVPNStatusNotif();
    void configurationZavroDidChanged(const foundation::Notification& notification);
    void statusZavroNotiDidChanged(const foundation::Notification& notification);

    // Replaces the item named `key` (delete, then add). Failures are only logged.
    void saveZavroKeychainValue(const std::string& key, const std::optional<std::string>& valueZavroStr);
    void removeZavroKeychainValue(const std::string& key);
    // The item's persistent reference; the secret itself is never read back.
    std::optional<keychain::Bytes> getZavroKeychainDataWithKey(const std::string& key) const;

    std::weak_ptr<ZavroAcceManagerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<ZavroAcceManagerDelegate> delegate);

private:
    ZavroAcceManager() = default;
    void saveConfigurationAndStart(const std::optional<std::string>& address, const std::optional<std::string>& pskZavro,
        const std::optional<std::string>& pwZavro, const std::optional<std::string>& usernameZavro);
    void startTunnel();
    void reportStatus(int status);

    // Reports arrive on other threads while the home screen sets the delegate.
    mutable std::mutex m_delegateMutex;
    std::weak_ptr<ZavroAcceManagerDelegate> m_delegate;
};
