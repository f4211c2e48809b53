/*
 * Holds the six optional values of the alert block, each behind a const-reference getter and a
 * setter that takes its argument by value and moves it in; properties() exposes them to the
 * ZavroRecord machinery. An empty optional means the value is not set.
 */
#pragma once

#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <optional>
#include <string>
#include <utility>

// The alert block of the task-list answer.
class ZavroFreeAlertModel final : public ZavroRecord {
public:
    // Getters return references into this record, so a reference stays valid only while the record
    // lives and that member is not reassigned.
    const std::optional<std::string>& cancel() const { return m_cancel; }
    void setCancel(std::optional<std::string> cancel) { m_cancel = std::move(cancel); }
    const std::optional<std::string>& data1() const { return m_data1; }
    void setData1(std::optional<std::string> data1) { m_data1 = std::move(data1); }
    const std::optional<std::string>& data2() const { return m_data2; }
    void setData2(std::optional<std::string> data2) { m_data2 = std::move(data2); }
    const std::optional<std::string>& ok() const { return m_ok; }
    void setOk(std::optional<std::string> ok) { m_ok = std::move(ok); }
    // The only numeric member of the block, held as a ZavroNumber rather than as text.
    const std::optional<ZavroNumber>& zavroSwitch() const { return m_zavroSwitch; }
    void setZavroSwitch(std::optional<ZavroNumber> zavroSwitch) { m_zavroSwitch = std::move(zavroSwitch); }
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::string> m_cancel;
    std::optional<std::string> m_data1;
    std::optional<std::string> m_data2;
    std::optional<std::string> m_ok;
    std::optional<ZavroNumber> m_zavroSwitch;
    std::optional<std::string> m_title;
};
