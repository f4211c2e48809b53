/*
 * Reads the visitor record first and falls back to the user record, taking a uuid only when it is
 * present and non-empty.
 */
#include "app/screens/ZavroStoredRecordUuid.h"

#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ZavroUserDataManager.h"

namespace {

std::optional<std::string> uuidOf(const std::optional<foundation::Value>& stored)
{
    if (!stored)
        return std::nullopt;
    auto record = ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(*stored);
    if (!record || !record->user())
        return std::nullopt;
    const auto& uuid = record->user()->uuid();
    // An empty uuid counts as none, so an empty visitor uuid lets the user record's uuid be used.
    if (!uuid || uuid->empty())
        return std::nullopt;
    return uuid;
}

}

std::optional<std::string> zavroStoredRecordUuid()
{
    if (auto uuid = uuidOf(ZavroUserDataManager::getZavroTouristData()))
        return uuid;
    return uuidOf(ZavroUserDataManager::getZavroUserData());
}
