#pragma once

#include "platform/net/ReachabilityMonitor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim {

enum class SimulatorMode { Window, Headless };
enum class DisplayAvailable { No, Yes };

// What the command line asks for. Without a display the simulator runs headless.
struct SimulatorOptions {
    SimulatorMode mode { SimulatorMode::Window };
    bool helpRequested { false };
    // Echo the application's system log on standard error besides its file.
    bool verbose { false };
    // The steps to run headless; a window ignores it.
    std::optional<std::filesystem::path> script;
    std::filesystem::path screenshotFolder { "out/screenshots" };
    // A network status reported for the whole run in place of the system's (tests, machines
    // without a default route); absent: the system's.
    std::optional<net::ReachabilityStatus> network;

    // The options, or why the arguments (without the program name) make none.
    static std::variant<SimulatorOptions, std::string> parse(const std::vector<std::string>& arguments,
        DisplayAvailable display);
    // Whether DISPLAY or WAYLAND_DISPLAY names a display.
    static DisplayAvailable displayFromEnvironment();
    static std::string usage();
};

}
