/*
 * Reads and writes the visitor id, the visitor record and the user record under three fixed
 * user-defaults keys. Each save goes through storeAndFlush, which writes and synchronizes in one
 * step. The visitor id is made lazily: under a function-local mutex, the getter returns the stored
 * string or creates, stores and returns a new one.
 */
#include "core/store/ZavroUserDataManager.h"

#include "core/store/ZavroStatisticsManager.h"
#include "platform/foundation/UserDefaults.h"

#include <mutex>

namespace {

constexpr const char* kVisitorIdKey = "ZavroUserIdNoPhoneNumber";
constexpr const char* kTouristDataKey = "ZavroTouristData";
constexpr const char* kUserDataKey = "ZavroUserData";

// Synchronizing right after the write makes every save flush before the call returns.
void storeAndFlush(const foundation::Value& value, const char* key)
{
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(value, key);
    defaults.synchronize();
}

}

std::string ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber()
{
    // Check and creation as one step, so callers racing on a fresh store share one id.
    static std::mutex creation;
    std::lock_guard lock(creation);
    // An id once stored is returned unchanged by every later call; only a store without one
    // reaches creation.
    if (auto stored = foundation::UserDefaults::standard().stringForKey(kVisitorIdKey))
        return *stored;
    return creatZavroNoPhoneNumberUserId();
}

std::string ZavroUserDataManager::creatZavroNoPhoneNumberUserId()
{
    // 15 random characters follow the epoch-millisecond text. This function takes no lock, so
    // calling it directly replaces any stored id.
    auto userId = getZavroRandomStringWithMumber(15);
    storeAndFlush(userId, kVisitorIdKey);
    return userId;
}

std::string ZavroUserDataManager::getZavroRandomStringWithMumber(int count)
{
    // The same drawing as the device number's.
    return ZavroStatisticsManager::zavroLocationGetRandomStringWithMumber(count);
}

void ZavroUserDataManager::saveZavroTouristDataWithData(const foundation::Value& data)
{
    storeAndFlush(data, kTouristDataKey);
}

void ZavroUserDataManager::saveZavroUserDataWithData(const foundation::Value& data)
{
    storeAndFlush(data, kUserDataKey);
}

// Read from the store on each call, with no cache kept here.
std::optional<foundation::Value> ZavroUserDataManager::getZavroTouristData()
{
    return foundation::UserDefaults::standard().dictionaryForKey(kTouristDataKey);
}

std::optional<foundation::Value> ZavroUserDataManager::getZavroUserData()
{
    return foundation::UserDefaults::standard().dictionaryForKey(kUserDataKey);
}
