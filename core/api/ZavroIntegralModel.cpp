/*
 * Lists the points-history answer's code, message and data, each read from the key of the same
 * name.
 */
#include "core/api/ZavroIntegralModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroIntegralModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroIntegralModel::m_code>("code"),
        zavroProperty<&ZavroIntegralModel::m_msg>("msg"),
        zavroProperty<&ZavroIntegralModel::m_data>("data"),
    };
    return table;
}
