/*
 * Lists the JSON keys for the alert record's six members, in a static constexpr table whose span
 * stays valid after the call.
 */
#include "core/api/ZavroFreeAlertModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroFreeAlertModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroFreeAlertModel::m_cancel>("cancel"),
        zavroProperty<&ZavroFreeAlertModel::m_data1>("data1"),
        zavroProperty<&ZavroFreeAlertModel::m_data2>("data2"),
        zavroProperty<&ZavroFreeAlertModel::m_ok>("ok"),
        zavroProperty<&ZavroFreeAlertModel::m_zavroSwitch>("zavroSwitch", "switch"),
        zavroProperty<&ZavroFreeAlertModel::m_title>("title"),
    };
    return table;
}
