#include "core/api/ZavroStatusModel.h"

#include "core/api/ZavroRecordProperty.h"

// The reply status table has two rows, code and msg, each read from the JSON key of the same name
// and built once as a static.
std::span<const ZavroRecordProperty> ZavroStatusModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroStatusModel::m_code>("code"),
        zavroProperty<&ZavroStatusModel::m_msg>("msg"),
    };
    return table;
}
