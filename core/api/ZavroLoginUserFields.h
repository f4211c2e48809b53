/*
 * Holds the eleven optional texts of a visitor or user, with const-reference getters and moving
 * setters, as the base of the reply record and its stored mirror. The members are protected so
 * each subclass's property table can point at them. Each subclass supplies its own properties()
 * because the two map the identifier to different keys.
 */
#pragma once

#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// The eleven texts of a visitor or user, shared by the reply record and its stored mirror;
// the two differ only in the key their identifier is read from.
class ZavroLoginUserFields : public ZavroRecord {
public:
    // A setter replaces the whole optional; passing std::nullopt clears the value.
    const std::optional<std::string>& area() const { return m_area; }
    void setArea(std::optional<std::string> area) { m_area = std::move(area); }
    const std::optional<std::string>& del() const { return m_del; }
    void setDel(std::optional<std::string> del) { m_del = std::move(del); }
    // Its key depends on the subclass: "id" in replies, "userZavroId" in stored records.
    const std::optional<std::string>& userZavroId() const { return m_userZavroId; }
    void setUserZavroId(std::optional<std::string> userZavroId) { m_userZavroId = std::move(userZavroId); }
    const std::optional<std::string>& ispingjia() const { return m_ispingjia; }
    void setIspingjia(std::optional<std::string> ispingjia) { m_ispingjia = std::move(ispingjia); }
    const std::optional<std::string>& phone() const { return m_phone; }
    void setPhone(std::optional<std::string> phone) { m_phone = std::move(phone); }
    const std::optional<std::string>& score() const { return m_score; }
    void setScore(std::optional<std::string> score) { m_score = std::move(score); }
    // All eleven values, vip and viptime included, stay as received text; nothing here converts or
    // validates them.
    const std::optional<std::string>& token() const { return m_token; }
    void setToken(std::optional<std::string> token) { m_token = std::move(token); }
    const std::optional<std::string>& username() const { return m_username; }
    void setUsername(std::optional<std::string> username) { m_username = std::move(username); }
    const std::optional<std::string>& uuid() const { return m_uuid; }
    void setUuid(std::optional<std::string> uuid) { m_uuid = std::move(uuid); }
    const std::optional<std::string>& vip() const { return m_vip; }
    void setVip(std::optional<std::string> vip) { m_vip = std::move(vip); }
    const std::optional<std::string>& viptime() const { return m_viptime; }
    void setViptime(std::optional<std::string> viptime) { m_viptime = std::move(viptime); }

protected:
    // Protected rather than private, so the subclasses' zavroProperty tables can take member
    // pointers to them.
    std::optional<std::string> m_area;
    std::optional<std::string> m_del;
    std::optional<std::string> m_userZavroId;
    std::optional<std::string> m_ispingjia;
    std::optional<std::string> m_phone;
    std::optional<std::string> m_score;
    std::optional<std::string> m_token;
    std::optional<std::string> m_username;
    std::optional<std::string> m_uuid;
    std::optional<std::string> m_vip;
    std::optional<std::string> m_viptime;
};
