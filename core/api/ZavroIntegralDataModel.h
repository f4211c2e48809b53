/*
 * Holds one points-history entry as seven optional texts with const-reference getters and moving
 * setters; properties() lists them. Times, amounts and identifiers all stay as received text.
 */
#pragma once

#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// One points-history entry.
class ZavroIntegralDataModel final : public ZavroRecord {
public:
    // No date parsing happens here; callers get the string as received.
    const std::optional<std::string>& addtime() const { return m_addtime; }
    void setAddtime(std::optional<std::string> addtime) { m_addtime = std::move(addtime); }
    // Filled from the entry's "id" key.
    const std::optional<std::string>& zavroIntegralId() const { return m_zavroIntegralId; }
    void setZavroIntegralId(std::optional<std::string> zavroIntegralId) { m_zavroIntegralId = std::move(zavroIntegralId); }
    // Filled from the "name" key under the property name zavroName.
    const std::optional<std::string>& zavroName() const { return m_zavroName; }
    void setZavroName(std::optional<std::string> zavroName) { m_zavroName = std::move(zavroName); }
    const std::optional<std::string>& pid() const { return m_pid; }
    void setPid(std::optional<std::string> pid) { m_pid = std::move(pid); }
    // Kept as text, so summing entries means parsing each one first.
    const std::optional<std::string>& score() const { return m_score; }
    void setScore(std::optional<std::string> score) { m_score = std::move(score); }
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> type) { m_type = std::move(type); }
    const std::optional<std::string>& uid() const { return m_uid; }
    void setUid(std::optional<std::string> uid) { m_uid = std::move(uid); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::string> m_addtime;
    std::optional<std::string> m_zavroIntegralId;
    std::optional<std::string> m_zavroName;
    std::optional<std::string> m_pid;
    std::optional<std::string> m_score;
    std::optional<std::string> m_type;
    std::optional<std::string> m_uid;
};
