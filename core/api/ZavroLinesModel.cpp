/*
 * Lists the line-list answer's code, message and data, each read from the key of the same name.
 */
#include "core/api/ZavroLinesModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLinesModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLinesModel::m_code>("code"),
        zavroProperty<&ZavroLinesModel::m_msg>("msg"),
        zavroProperty<&ZavroLinesModel::m_data>("data"),
    };
    return table;
}
