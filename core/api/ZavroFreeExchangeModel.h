/*
 * Holds one offer as four optional texts with getters and setters; properties() names them for the
 * record machinery.
 */
#pragma once

#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// An offer of membership time for points.
class ZavroFreeExchangeModel final : public ZavroRecord {
public:
    // Filled from the answer's "id" key, as the property table maps it.
    const std::optional<std::string>& zavroExchangeId() const { return m_zavroExchangeId; }
    void setZavroExchangeId(std::optional<std::string> zavroExchangeId) { m_zavroExchangeId = std::move(zavroExchangeId); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    // Reward and cost are both kept exactly as received text; nothing here parses or checks them.
    const std::optional<std::string>& reward() const { return m_reward; }
    void setReward(std::optional<std::string> reward) { m_reward = std::move(reward); }
    const std::optional<std::string>& score() const { return m_score; }
    void setScore(std::optional<std::string> score) { m_score = std::move(score); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::string> m_zavroExchangeId;
    std::optional<std::string> m_name;
    std::optional<std::string> m_reward;
    std::optional<std::string> m_score;
};
