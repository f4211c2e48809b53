/*
 * Formats a failure as its line, its source text and its reason.
 */
#include "sim/StepFailure.h"

namespace sim {

std::string StepFailure::describe() const
{
    return "line " + std::to_string(line) + " (" + source + "): " + reason;
}

}
