#pragma once

#include "sim/ScriptStep.h"
#include "sim/StepFailure.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sim {

// Reads a script: one step a line, texts in double quotes (\" and \\ inside them), blank
// lines and everything from a '#' outside quotes ignored. usage() lists the steps.
class ScriptParser {
public:
    static constexpr Seconds defaultWaitForTimeout { 10 };

    // The steps, or the first line that cannot be read.
    static std::variant<std::vector<ScriptStep>, StepFailure> parse(std::string_view script);
    // Every way of writing a step with what it does, a line each, from the table parse() reads.
    static std::string usage();
};

}
