#pragma once

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Value.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// Every line of an event log, parsed; a line that is not one JSON object comes back as a
// discarded value, so a test sees a broken line instead of losing it.
inline std::vector<foundation::Value> readJsonLines(const std::filesystem::path& file)
{
    std::vector<foundation::Value> lines;
    std::istringstream text(foundation::readWholeFile(file).value_or(""));
    for (std::string line; std::getline(text, line);) {
        auto value = foundation::Value::parse(line, nullptr, false);
        lines.push_back(value.is_object() ? value : foundation::Value(foundation::Value::value_t::discarded));
    }
    return lines;
}

}
