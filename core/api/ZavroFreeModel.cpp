/*
 * Lists the answer envelope's status code, message and data block, each read from the key of the
 * same name.
 */
#include "core/api/ZavroFreeModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroFreeModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroFreeModel::m_code>("code"),
        zavroProperty<&ZavroFreeModel::m_msg>("msg"),
        zavroProperty<&ZavroFreeModel::m_data>("data"),
    };
    return table;
}
