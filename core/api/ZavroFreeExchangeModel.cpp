/*
 * Lists an offer's four members for the ZavroRecord machinery.
 */
#include "core/api/ZavroFreeExchangeModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroFreeExchangeModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        // The identifier's property name differs from its key: it is read from "id".
        zavroProperty<&ZavroFreeExchangeModel::m_zavroExchangeId>("zavroExchangeId", "id"),
        zavroProperty<&ZavroFreeExchangeModel::m_name>("name"),
        zavroProperty<&ZavroFreeExchangeModel::m_reward>("reward"),
        zavroProperty<&ZavroFreeExchangeModel::m_score>("score"),
    };
    return table;
}
