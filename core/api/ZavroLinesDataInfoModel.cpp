/*
 * Lists all ten members of a line, the three client-owned numbers included, for the record
 * machinery.
 */
#include "core/api/ZavroLinesDataInfoModel.h"

#include "core/api/ZavroRecordProperty.h"

std::span<const ZavroRecordProperty> ZavroLinesDataInfoModel::properties() const
{
    static constexpr ZavroRecordProperty table[] {
        zavroProperty<&ZavroLinesDataInfoModel::m_country>("country"),
        zavroProperty<&ZavroLinesDataInfoModel::m_serverZavroId>("serverZavroId", "id"),
        zavroProperty<&ZavroLinesDataInfoModel::m_password>("password"),
        zavroProperty<&ZavroLinesDataInfoModel::m_psk>("psk"),
        zavroProperty<&ZavroLinesDataInfoModel::m_server_ip>("server_ip"),
        zavroProperty<&ZavroLinesDataInfoModel::m_username>("username"),
        zavroProperty<&ZavroLinesDataInfoModel::m_xianlu>("xianlu"),
        zavroProperty<&ZavroLinesDataInfoModel::m_zavroSelect>("zavroSelect"),
        zavroProperty<&ZavroLinesDataInfoModel::m_zavroPingNum>("zavroPingNum"),
        zavroProperty<&ZavroLinesDataInfoModel::m_zavroDiuBaoNum>("zavroDiuBaoNum"),
    };
    return table;
}
