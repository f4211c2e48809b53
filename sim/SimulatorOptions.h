#pragma once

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
    // The steps to run headless; a window ignores it.
    std::optional<std::filesystem::path> script;
    std::filesystem::path screenshotFolder { "out/screenshots" };

    // The options, or why the arguments (without the program name) make none.
    static std::variant<SimulatorOptions, std::string> parse(const std::vector<std::string>& arguments,
        DisplayAvailable display);
    // Whether DISPLAY or WAYLAND_DISPLAY names a display.
    static DisplayAvailable displayFromEnvironment();
    static std::string usage();
};

}
