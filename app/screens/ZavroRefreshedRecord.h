#pragma once

#include "platform/foundation/Value.h"

#include <optional>

// Stores the record of a successful refresh answer ("api/ZWyouke"): as the user record when
// one is stored at that moment, else as the visitor record. Answers whether the answer was a
// success (code 200); anything else stores nothing.
bool zavroStoreRefreshedRecord(const std::optional<foundation::Value>& reply);
