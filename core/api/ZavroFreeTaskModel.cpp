/*
 * Lists a task's seven members, in declaration order, for the record machinery.
 */
#include "core/api/ZavroFreeTaskModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroFreeTaskModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroFreeTaskModel::m_completed>("completed"),
        zavroProperty<&ZavroFreeTaskModel::m_describe>("describe"),
        zavroProperty<&ZavroFreeTaskModel::m_zavroTaskId>("zavroTaskId", "id"),
        zavroProperty<&ZavroFreeTaskModel::m_name>("name"),
        zavroProperty<&ZavroFreeTaskModel::m_score>("score"),
        zavroProperty<&ZavroFreeTaskModel::m_times>("times"),
        zavroProperty<&ZavroFreeTaskModel::m_type>("type"),
    };
    return table;
}
