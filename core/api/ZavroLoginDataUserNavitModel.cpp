/*
 * Lists the same eleven fields as the reply user, in the same order.
 */
#include "core/api/ZavroLoginDataUserNavitModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLoginDataUserNavitModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLoginDataUserNavitModel::m_area>("area"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_del>("del"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_userZavroId>("userZavroId"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_ispingjia>("ispingjia"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_phone>("phone"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_score>("score"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_token>("token"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_username>("username"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_uuid>("uuid"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_vip>("vip"),
        zavroProperty<&ZavroLoginDataUserNavitModel::m_viptime>("viptime"),
    };
    return table;
}
