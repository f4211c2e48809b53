/*
 * Lists the stored record's openad and user members under the same names the reply record uses.
 */
#include "core/api/ZavroLoginDataNavitModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLoginDataNavitModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLoginDataNavitModel::m_openad>("openad"),
        zavroProperty<&ZavroLoginDataNavitModel::m_user>("user"),
    };
    return table;
}
