/*
 * Lists a points-history entry's seven members for the record machinery.
 */
#include "core/api/ZavroIntegralDataModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroIntegralDataModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroIntegralDataModel::m_addtime>("addtime"),
        zavroProperty<&ZavroIntegralDataModel::m_zavroIntegralId>("zavroIntegralId", "id"),
        zavroProperty<&ZavroIntegralDataModel::m_zavroName>("zavroName", "name"),
        zavroProperty<&ZavroIntegralDataModel::m_pid>("pid"),
        zavroProperty<&ZavroIntegralDataModel::m_score>("score"),
        zavroProperty<&ZavroIntegralDataModel::m_type>("type"),
        zavroProperty<&ZavroIntegralDataModel::m_uid>("uid"),
    };
    return table;
}
