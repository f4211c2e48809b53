#pragma once

#include <string>

namespace sim {

// Why a script line could not be read, or why its step did not hold.
struct StepFailure {
    int line { 0 };
    std::string source;
    std::string reason;

    // "line 3 (expect "已点"): not on screen"
    std::string describe() const;
    bool operator==(const StepFailure&) const = default;
};

}
