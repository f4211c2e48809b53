/*
 * Lists the single member, the line list, read from the "server" key.
 */
#include "core/api/ZavroLinesDataModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLinesDataModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLinesDataModel::m_server>("server"),
    };
    return table;
}
