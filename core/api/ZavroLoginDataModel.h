/*
 * Holds the visitor-record data as an optional ZavroNumber and a shared user record whose
 * identifier is read from the "id" key.
 */
#pragma once

#include "core/api/ZavroLoginDataUserModel.h"
#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <optional>
#include <utility>

// The data of the visitor-record answer, stored whole as the visitor or user record.
class ZavroLoginDataModel final : public ZavroRecord {
public:
    const std::optional<ZavroNumber>& openad() const { return m_openad; }
    void setOpenad(std::optional<ZavroNumber> openad) { m_openad = std::move(openad); }
    // Null when no user block was set, so test it before reading its fields.
    const std::shared_ptr<ZavroLoginDataUserModel>& user() const { return m_user; }
    void setUser(std::shared_ptr<ZavroLoginDataUserModel> user) { m_user = std::move(user); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<ZavroNumber> m_openad;
    std::shared_ptr<ZavroLoginDataUserModel> m_user;
};
