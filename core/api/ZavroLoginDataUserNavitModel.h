#pragma once

#include "core/api/ZavroLoginUserFields.h"

// The user of a stored record; the identifier is read from "userZavroId", not "id".
class ZavroLoginDataUserNavitModel final : public ZavroLoginUserFields {
public:
    std::span<const ZavroRecordProperty> properties() const override;
};
