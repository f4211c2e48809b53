/*
 * Lists the JSON keys "code", "msg" and "data" and the members they fill. The returned span points
 * into a static constexpr table, so it stays valid after the call.
 */
#include "core/api/ZavroContactModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroContactModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroContactModel::m_code>("code"),
        zavroProperty<&ZavroContactModel::m_msg>("msg"),
        zavroProperty<&ZavroContactModel::m_data>("data"),
    };
    return table;
}
