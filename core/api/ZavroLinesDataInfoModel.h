/*
 * Holds one line's connection details as optional texts, plus three client-side numbers as
 * optional ZavroNumbers, each with a const-reference getter and a moving setter. Lines are held by
 * shared pointer in the list record, so a setter call on a line is seen through every pointer to
 * that same line.
 */
#pragma once

#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// One line. The last three numbers belong to the client: the home screen sets them
// when the list arrives and the line list changes the selection in place.
class ZavroLinesDataInfoModel final : public ZavroRecord {
public:
    const std::optional<std::string>& country() const { return m_country; }
    void setCountry(std::optional<std::string> country) { m_country = std::move(country); }
    // Filled from the line's "id" key, per the property table.
    const std::optional<std::string>& serverZavroId() const { return m_serverZavroId; }
    void setServerZavroId(std::optional<std::string> serverZavroId) { m_serverZavroId = std::move(serverZavroId); }
    const std::optional<std::string>& password() const { return m_password; }
    void setPassword(std::optional<std::string> password) { m_password = std::move(password); }
    const std::optional<std::string>& psk() const { return m_psk; }
    void setPsk(std::optional<std::string> psk) { m_psk = std::move(psk); }
    // The address stays text; no parsing or validation happens here.
    const std::optional<std::string>& server_ip() const { return m_server_ip; }
    void setServer_ip(std::optional<std::string> server_ip) { m_server_ip = std::move(server_ip); }
    const std::optional<std::string>& username() const { return m_username; }
    void setUsername(std::optional<std::string> username) { m_username = std::move(username); }
    const std::optional<std::string>& xianlu() const { return m_xianlu; }
    void setXianlu(std::optional<std::string> xianlu) { m_xianlu = std::move(xianlu); }
    // These three start as empty optionals and stay that way until the client sets them.
    const std::optional<ZavroNumber>& zavroSelect() const { return m_zavroSelect; }
    void setZavroSelect(std::optional<ZavroNumber> zavroSelect) { m_zavroSelect = std::move(zavroSelect); }
    const std::optional<ZavroNumber>& zavroPingNum() const { return m_zavroPingNum; }
    void setZavroPingNum(std::optional<ZavroNumber> zavroPingNum) { m_zavroPingNum = std::move(zavroPingNum); }
    const std::optional<ZavroNumber>& zavroDiuBaoNum() const { return m_zavroDiuBaoNum; }
    void setZavroDiuBaoNum(std::optional<ZavroNumber> zavroDiuBaoNum) { m_zavroDiuBaoNum = std::move(zavroDiuBaoNum); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    // All seven service values are optional texts, empty until set.
    std::optional<std::string> m_country;
    std::optional<std::string> m_serverZavroId;
    std::optional<std::string> m_password;
    std::optional<std::string> m_psk;
    std::optional<std::string> m_server_ip;
    std::optional<std::string> m_username;
    std::optional<std::string> m_xianlu;
    // ZavroNumber holds either a whole or a fractional value; integerValue() truncates fractions
    // and clamps values outside the 64-bit range.
    std::optional<ZavroNumber> m_zavroSelect;
    std::optional<ZavroNumber> m_zavroPingNum;
    // Comparing two of these with == treats 3 and 3.0 as equal, because ZavroNumber's operator==
    // matches an integer against an exactly equal double.
    std::optional<ZavroNumber> m_zavroDiuBaoNum;
};
