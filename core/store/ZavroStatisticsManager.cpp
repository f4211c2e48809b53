/*
 * Produces the device number and the attribution token for the statistics report. The number is
 * looked up in the user-defaults store under one key. When it is missing, it is made from the
 * current time in milliseconds plus random characters, then stored and flushed at once.
 */
#include "core/store/ZavroStatisticsManager.h"

#include "core/store/ZavroTools.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AttributionToken.h"

#include <mutex>

namespace {

constexpr const char* kDeviceNumberKey = "ZavroNormalDeviceNumber";

// Codes 0..121 are drawn and only digits and letters kept; "z" (122) can never come up.
char randomCharacter()
{
    for (;;) {
        // Of the 122 codes 0..121, 61 are accepted (10 digits, 26 capitals, 25 lowercase letters),
        // so about two draws are needed per character on average.
        auto code = foundation::random32() % 122;
        if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'y'))
            return static_cast<char>(code);
    }
}

}

std::string ZavroStatisticsManager::zavroNormalGetDeviceNumAction()
{
    // Check and creation as one step, so callers racing on a fresh store share one number.
    static std::mutex creation;
    std::lock_guard lock(creation);
    if (auto stored = foundation::UserDefaults::standard().stringForKey(kDeviceNumberKey))
        return *stored;
    // Creation runs while the lock is held. A direct call to zavroNormalSetDeviceNumAction takes
    // no lock and replaces any stored number.
    return zavroNormalSetDeviceNumAction();
}

std::string ZavroStatisticsManager::zavroNormalSetDeviceNumAction()
{
    auto number = zavroLocationGetRandomStringWithMumber(18);
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(number, kDeviceNumberKey);
    defaults.synchronize();
    return number;
}

std::string ZavroStatisticsManager::zavroLocationGetRandomStringWithMumber(int count)
{
    std::string characters;
    do {
        characters.push_back(randomCharacter());
    } while (static_cast<int>(characters.size()) < count);
    // The time text comes first and the characters follow, so the result is as long as the time
    // text plus count characters.
    return ZavroTools::shareInstance().getZavroNowTime() + characters;
}

std::string ZavroStatisticsManager::zavroNormalGetTokenAction()
{
    // The version check comes first, so older systems never call the attribution service.
    if (!foundation::systemVersionAtLeast(foundation::Device::current().systemVersion, "14.3"))
        return "iPhone版本过低";
    auto result = services::AttributionToken::request();
    if (!result.token) {
        foundation::systemLog("zavro Error = " + result.error);
        return "Token获取失败";
    }
    return *result.token;
}
