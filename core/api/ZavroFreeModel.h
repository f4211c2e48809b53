/*
 * Wraps the task-list answer in a status code, a message and a shared data block; the code is a
 * ZavroNumber, so both whole and fractional values fit.
 */
#pragma once

#include "core/api/ZavroFreeDataModel.h"
#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

// The task-list answer ("api/ZWtask").
class ZavroFreeModel final : public ZavroRecord {
public:
    const std::optional<ZavroNumber>& code() const { return m_code; }
    void setCode(std::optional<ZavroNumber> code) { m_code = std::move(code); }
    const std::optional<std::string>& msg() const { return m_msg; }
    void setMsg(std::optional<std::string> msg) { m_msg = std::move(msg); }
    // Null when no data block was set, so test it before reading offers or tasks.
    const std::shared_ptr<ZavroFreeDataModel>& data() const { return m_data; }
    void setData(std::shared_ptr<ZavroFreeDataModel> data) { m_data = std::move(data); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<ZavroNumber> m_code;
    std::optional<std::string> m_msg;
    std::shared_ptr<ZavroFreeDataModel> m_data;
};
