#pragma once

#include "sim/SimulatorOptions.h"

#include <functional>

namespace ui {
class Application;
}

namespace sim {

// Hosts an application: `launch` builds its key window, then the simulator shows it in a
// window or runs a script against it headless.
class Simulator {
public:
    using Launch = std::function<void(ui::Application&)>;

    static constexpr int exitSuccess = 0;
    // A step failed, or the window could not be opened.
    static constexpr int exitFailure = 1;
    static constexpr int exitUsage = 2;

    // Reads the command line and the environment, runs, and answers the exit status.
    static int main(int argc, char** argv, const Launch& launch);
    static int run(const SimulatorOptions& options, const Launch& launch);

private:
    static int runWindow(const Launch& launch);
    static int runHeadless(const SimulatorOptions& options, const Launch& launch);
};

}
