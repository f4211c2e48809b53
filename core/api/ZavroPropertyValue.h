#pragma once

#include "core/api/ZavroNumber.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

using ZavroRecordList = std::vector<std::shared_ptr<const ZavroRecord>>;

// A property's value read by name: absent, a text, a number, a nested record or an array of
// records.
using ZavroPropertyValue = std::variant<std::monostate, std::string, ZavroNumber,
    std::shared_ptr<const ZavroRecord>, ZavroRecordList>;
