/*
 * Connects through the system VPN service as a chain of callbacks. Connect loads the stored
 * preferences. saveConfigurationAndStart then writes the key and password as keychain items and an
 * IPsec configuration that refers to them. The save callback starts the tunnel. Load and save
 * failures report status 0 to the delegate, while a refused start calls statusZavroStartFail.
 * Later changes come through the notification observers, which map the system status to 0, 1 or 3.
 */
#include "core/tunnel/ZavroAcceManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpn/Manager.h"
#include "platform/vpn/Notifications.h"

namespace {

constexpr const char* kPskItem = "ZavroPsk";
constexpr const char* kPasswordItem = "ZavroPw";

// The name fills both identifying fields of the query, so the same query finds, deletes and adds
// the one item for a key.
keychain::ItemQuery itemNamed(const std::string& key)
{
    keychain::Bytes name(key.begin(), key.end());
    return { keychain::ItemClass::GenericPassword, name, name };
}

}

ZavroAcceManager& ZavroAcceManager::shareInstance()
{
    static ZavroAcceManager manager;
    return manager;
}

void ZavroAcceManager::connectZavroWithAddress(const std::optional<std::string>& address,
    const std::optional<std::string>& pskZavro, const std::optional<std::string>& pwZavro,
    const std::optional<std::string>& usernameZavro)
{
    // The configuration must be loaded before it is changed and saved. The lambda copies the
    // arguments because it runs after this call returns.
    vpn::Manager::shared().loadFromPreferences([=, this](std::optional<vpn::Error> error) {
        if (error) {
            foundation::systemLog("Zavro 加载失败 = " + error->description());
            reportStatus(0);
            return;
        }
        saveConfigurationAndStart(address, pskZavro, pwZavro, usernameZavro);
    });
}

void ZavroAcceManager::saveConfigurationAndStart(const std::optional<std::string>& address,
    const std::optional<std::string>& pskZavro, const std::optional<std::string>& pwZavro,
    const std::optional<std::string>& usernameZavro)
{
    // Both items are written before their references are read, so the configuration points at the
    // values just stored. An absent string is passed on as no secret.
    saveZavroKeychainValue(kPskItem, pskZavro);
    saveZavroKeychainValue(kPasswordItem, pwZavro);

    vpn::IPSecProtocol protocol;
    protocol.username = usernameZavro;
    // The protocol receives persistent references, never the secret text itself.
    protocol.sharedSecretReference = getZavroKeychainDataWithKey(kPskItem);
    protocol.passwordReference = getZavroKeychainDataWithKey(kPasswordItem);
    protocol.serverAddress = address;
    protocol.authenticationMethod = vpn::AuthenticationMethod::SharedSecret;
    protocol.useExtendedAuthentication = true;
    protocol.disconnectOnSleep = false;

    // The on-demand switch stays as stored (off), so the connect rule never acts on its own.
    auto& system = vpn::Manager::shared();
    system.setOnDemandRules({ vpn::OnDemandRule {} });
    system.setProtocolConfiguration(std::move(protocol));
    // Falls back to "VPN" when the bundle has no display name.
    system.setLocalizedDescription(foundation::Bundle::main().stringForKey("CFBundleDisplayName").value_or("VPN"));
    system.setEnabled(true);
    // The tunnel is started only from this callback, after the enabled configuration has been
    // saved successfully.
    system.saveToPreferences([this](std::optional<vpn::Error> error) {
        foundation::systemLog("Zavro 保存配置信息");
        if (error) {
            foundation::systemLog("Zavro 保存配置信息失败: " + error->description());
            reportStatus(0);
            return;
        }
        startTunnel();
    });
}

void ZavroAcceManager::startTunnel()
{
    // Only this path calls statusZavroStartFail; load and save failures report status 0 instead.
    if (auto error = vpn::Manager::shared().connection().startVPNTunnel()) {
        foundation::systemLog("Zavro 使用当前VPN配置启动VPN隧道 失败 " + error->localizedDescription);
        if (auto delegate = this->delegate().lock())
            delegate->statusZavroStartFail(*this);
        return;
    }
    // Connected arrives later through the status notification.
    foundation::systemLog("Zavro nb连接成功");
}

void ZavroAcceManager::stopZavroConnect()
{
    auto connection = vpn::Manager::shared().connection();
    // Connecting, Reasserting and Disconnecting all return early here, so only a connected tunnel
    // is stopped.
    if (connection.status() != vpn::Status::Connected)
        return;
    connection.stopVPNTunnel();
    // Reports 1 right after requesting the stop, without waiting for the status notification. If
    // observers are registered, the Disconnected notification can report 1 again.
    reportStatus(1);
}

bool ZavroAcceManager::isZavroConnected() const
{
    // Every status other than Connected, transitional ones included, counts as not connected.
    return vpn::Manager::shared().connection().status() == vpn::Status::Connected;
}

void ZavroAcceManager::addZavroVPNStatusNotif()
{
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observers capture this, which is the process-wide instance from shareInstance.
    center.addObserver(vpn::kConfigurationChangeNotification, nullptr,
        [this](const foundation::Notification& notification) { configurationZavroDidChanged(notification); });
    center.addObserver(vpn::kStatusDidChangeNotification, nullptr,
        [this](const foundation::Notification& notification) { statusZavroNotiDidChanged(notification); });
}

void ZavroAcceManager::configurationZavroDidChanged(const foundation::Notification&)
{
    foundation::systemLog("Zavro VPN本地配置信息变化");
}

void ZavroAcceManager::statusZavroNotiDidChanged(const foundation::Notification&)
{
    foundation::systemLog("Zavro VPN状态改变");
    // Transitional statuses report nothing. For example, Connecting followed by Connected gives
    // the delegate a single 3.
    switch (vpn::Manager::shared().connection().status()) {
    case vpn::Status::Connected:
        reportStatus(3);
        break;
    case vpn::Status::Disconnected:
        reportStatus(1);
        break;
    case vpn::Status::Invalid:
        reportStatus(0);
        break;
    case vpn::Status::Connecting:
    case vpn::Status::Reasserting:
    case vpn::Status::Disconnecting:
        break;
    }
}

void ZavroAcceManager::saveZavroKeychainValue(const std::string& key, const std::optional<std::string>& valueZavroStr)
{
    // Deleting first means add never meets an existing item, so saving the same key twice replaces
    // the item instead of failing.
    removeZavroKeychainValue(key);
    std::optional<keychain::Secret> value;
    if (valueZavroStr)
        value = keychain::Secret::fromText(*valueZavroStr);
    if (keychain::Keychain::shared().add(itemNamed(key), value) != keychain::Status::Success)
        foundation::systemLog("Zavro saveKeychainValue Error");
}

void ZavroAcceManager::removeZavroKeychainValue(const std::string& key)
{
    if (keychain::Keychain::shared().deleteItem(itemNamed(key)) != keychain::Status::Success)
        foundation::systemLog("Zavro deleteKeychainValue Error");
}

std::optional<keychain::Bytes> ZavroAcceManager::getZavroKeychainDataWithKey(const std::string& key) const
{
    // The lookup's status is not checked; only its value is returned.
    return keychain::Keychain::shared().copyMatchingPersistentReference(itemNamed(key)).value;
}

std::weak_ptr<ZavroAcceManagerDelegate> ZavroAcceManager::delegate() const
{
    // Hands out a copy of the weak pointer. Callers lock it after the mutex is released, so no
    // delegate call runs while the mutex is held.
    std::lock_guard lock(m_delegateMutex);
    return m_delegate;
}

void ZavroAcceManager::setDelegate(std::weak_ptr<ZavroAcceManagerDelegate> delegate)
{
    std::lock_guard lock(m_delegateMutex);
    m_delegate = std::move(delegate);
}

void ZavroAcceManager::reportStatus(int status)
{
    // Once the delegate has been destroyed, the report is dropped.
    if (auto delegate = this->delegate().lock())
        delegate->statusZavroDidChanged(*this, status);
}
