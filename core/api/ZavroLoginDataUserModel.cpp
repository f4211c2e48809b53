/*
 * Lists the eleven fields of a visitor or user as the service sends them.
 */
#include "core/api/ZavroLoginDataUserModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLoginDataUserModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLoginDataUserModel::m_area>("area"),
        zavroProperty<&ZavroLoginDataUserModel::m_del>("del"),
        zavroProperty<&ZavroLoginDataUserModel::m_userZavroId>("userZavroId", "id"),
        zavroProperty<&ZavroLoginDataUserModel::m_ispingjia>("ispingjia"),
        zavroProperty<&ZavroLoginDataUserModel::m_phone>("phone"),
        zavroProperty<&ZavroLoginDataUserModel::m_score>("score"),
        zavroProperty<&ZavroLoginDataUserModel::m_token>("token"),
        zavroProperty<&ZavroLoginDataUserModel::m_username>("username"),
        zavroProperty<&ZavroLoginDataUserModel::m_uuid>("uuid"),
        zavroProperty<&ZavroLoginDataUserModel::m_vip>("vip"),
        zavroProperty<&ZavroLoginDataUserModel::m_viptime>("viptime"),
    };
    return table;
}
