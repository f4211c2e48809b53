/*
 * Lists the data block's seven members, each paired with the name it is matched by.
 */
#include "core/api/ZavroFreeDataModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroFreeDataModel::properties() const
{
    // Static and constexpr, so the array is built once and the returned span stays valid for the
    // whole run of the program.
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroFreeDataModel::m_exchange>("exchange"),
        zavroProperty<&ZavroFreeDataModel::m_score>("score"),
        zavroProperty<&ZavroFreeDataModel::m_task>("task"),
        zavroProperty<&ZavroFreeDataModel::m_title>("title"),
        zavroProperty<&ZavroFreeDataModel::m_content>("content"),
        zavroProperty<&ZavroFreeDataModel::m_contentred>("contentred"),
        zavroProperty<&ZavroFreeDataModel::m_alert>("alert"),
    };
    return table;
}
