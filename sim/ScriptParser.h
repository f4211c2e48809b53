#pragma once

#include "sim/ScriptStep.h"
#include "sim/StepFailure.h"

#include <string_view>
#include <variant>
#include <vector>

namespace sim {

// Reads a script: one step a line, texts in double quotes (\" and \\ inside them), blank
// lines and everything from a '#' outside quotes ignored.
//
//   tap "text" | tap X Y | wait SECONDS | wait-for "text" [TIMEOUT] | expect "text"
//   expect-not "text" | expect-opened "prefix" | screenshot NAME
class ScriptParser {
public:
    static constexpr Seconds defaultWaitForTimeout { 10 };

    // The steps, or the first line that cannot be read.
    static std::variant<std::vector<ScriptStep>, StepFailure> parse(std::string_view script);
};

}
