/*
 * Holds one task as seven optional texts, each with a const-reference getter and a moving setter,
 * and names them through properties(). Every value, completed, score and times included, stays as
 * received text and is never converted to a number.
 */
#pragma once

#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// A task that earns points.
class ZavroFreeTaskModel final : public ZavroRecord {
public:
    // Text like every member here; nothing turns it into a boolean.
    const std::optional<std::string>& completed() const { return m_completed; }
    void setCompleted(std::optional<std::string> completed) { m_completed = std::move(completed); }
    const std::optional<std::string>& describe() const { return m_describe; }
    void setDescribe(std::optional<std::string> describe) { m_describe = std::move(describe); }
    // Read from the answer's "id" key, per the property table.
    const std::optional<std::string>& zavroTaskId() const { return m_zavroTaskId; }
    void setZavroTaskId(std::optional<std::string> zavroTaskId) { m_zavroTaskId = std::move(zavroTaskId); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    const std::optional<std::string>& score() const { return m_score; }
    void setScore(std::optional<std::string> score) { m_score = std::move(score); }
    // Text, so comparing it as a number means parsing it first.
    const std::optional<std::string>& times() const { return m_times; }
    void setTimes(std::optional<std::string> times) { m_times = std::move(times); }
    const std::optional<std::string>& type() const { return m_type; }
    void setType(std::optional<std::string> type) { m_type = std::move(type); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::string> m_completed;
    std::optional<std::string> m_describe;
    std::optional<std::string> m_zavroTaskId;
    std::optional<std::string> m_name;
    std::optional<std::string> m_score;
    std::optional<std::string> m_times;
    std::optional<std::string> m_type;
};
