/*
 * Lists the visitor-record data's two members, openad and user, read from keys of the same names.
 */
#include "core/api/ZavroLoginDataModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLoginDataModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLoginDataModel::m_openad>("openad"),
        zavroProperty<&ZavroLoginDataModel::m_user>("user"),
    };
    return table;
}
