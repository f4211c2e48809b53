/*
 * Mirrors the visitor-record data for reading back a stored copy; it differs from the reply record
 * only in holding the stored user type.
 */
#pragma once

#include "core/api/ZavroLoginDataUserNavitModel.h"
#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <optional>
#include <utility>

// A stored visitor or user record read back; its keys are the property names.
class ZavroLoginDataNavitModel final : public ZavroRecord {
public:
    const std::optional<ZavroNumber>& openad() const { return m_openad; }
    void setOpenad(std::optional<ZavroNumber> openad) { m_openad = std::move(openad); }
    // Null if the stored record had no user, so test it before use.
    const std::shared_ptr<ZavroLoginDataUserNavitModel>& user() const { return m_user; }
    void setUser(std::shared_ptr<ZavroLoginDataUserNavitModel> user) { m_user = std::move(user); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<ZavroNumber> m_openad;
    std::shared_ptr<ZavroLoginDataUserNavitModel> m_user;
};
