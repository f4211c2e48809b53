#pragma once

#include <optional>
#include <string>

namespace sim {

// The settings checked before the application launches, each of which would otherwise fail
// late and far from its cause: a data folder that cannot be written shows up as a connection
// failure, a resources folder without the bundle values as an empty User-Agent and blank
// pictures, an unknown device profile as the wrong screen size. Answers the first problem,
// none when the application can start.
std::optional<std::string> startupProblem();

}
