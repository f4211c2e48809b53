/*
 * Maps a refresh reply into a login answer and, when its code is 200, stores the answer's record
 * under the user or the visitor entry.
 */
#include "app/screens/ZavroRefreshedRecord.h"

#include "core/api/ZavroLoginModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ModelZavroTransformDiction.h"
#include "core/store/ZavroUserDataManager.h"

bool zavroStoreRefreshedRecord(const std::optional<foundation::Value>& reply)
{
    auto answer = reply ? ZavroRecordMapper::recordFromValue<ZavroLoginModel>(*reply) : nullptr;
    // An absent reply, one that does not map, or any other code leaves both stored records
    // unchanged.
    if (!answer || answer->code() != ZavroNumber(200))
        return false;
    // An accepted answer without its record must not wipe the one that names the user.
    if (!answer->data())
        return true;
    auto record = ModelZavroTransformDiction().dicZavroFromObject(answer->data());
    // The choice depends only on whether a user record is stored at this moment.
    if (ZavroUserDataManager::getZavroUserData())
        ZavroUserDataManager::saveZavroUserDataWithData(record);
    else
        ZavroUserDataManager::saveZavroTouristDataWithData(record);
    return true;
}
