#pragma once

#include "core/api/ZavroLoginUserFields.h"

// The visitor or user as the service returns it.
class ZavroLoginDataUserModel final : public ZavroLoginUserFields {
public:
    std::span<const ZavroRecordProperty> properties() const override;
};
