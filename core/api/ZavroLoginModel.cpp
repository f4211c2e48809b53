/*
 * Lists the visitor-record answer's code, message and data, each read from the key of the same
 * name.
 */
#include "core/api/ZavroLoginModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLoginModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLoginModel::m_code>("code"),
        zavroProperty<&ZavroLoginModel::m_msg>("msg"),
        zavroProperty<&ZavroLoginModel::m_data>("data"),
    };
    return table;
}
