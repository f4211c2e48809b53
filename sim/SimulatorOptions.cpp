/*
 * Turns the command line into SimulatorOptions and builds the usage text. parse starts from the
 * mode the environment allows and walks the arguments once, consuming the next one for each option
 * that takes a value; it returns a message at the first bad argument. displayFromEnvironment
 * supplies parse's display argument, and usage indents ScriptParser's list of steps inside the
 * help.
 */
#include "sim/SimulatorOptions.h"

#include "sim/ScriptParser.h"
#include "sim/ScriptRunner.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace sim {

namespace {

// The --network values; "system" is the absent one.
std::optional<std::optional<net::ReachabilityStatus>> networkNamed(const std::string& name)
{
    // The outer optional says whether the name is known, the inner one whether it fixes a status:
    // "system" gives a present but empty inner value, and an unknown name gives nothing at all.
    static const std::map<std::string, std::optional<net::ReachabilityStatus>> names {
        { "system", std::nullopt },
        { "wifi", net::ReachabilityStatus::ViaWiFi },
        { "cellular", net::ReachabilityStatus::ViaWWAN },
        { "none", net::ReachabilityStatus::NotReachable },
    };
    auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

}

std::variant<SimulatorOptions, std::string> SimulatorOptions::parse(const std::vector<std::string>& arguments,
    DisplayAvailable display)
{
    SimulatorOptions options;
    // Without a display the mode starts out headless, and no argument turns it back into a window.
    if (display == DisplayAvailable::No)
        options.mode = SimulatorMode::Headless;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takesValue = argument == "--script" || argument == "--out" || argument == "--network";
        // A value-taking option given as the last argument fails here, before a branch below reads
        // arguments[++i] past the end; "--script" alone gives "--script needs a value".
        if (takesValue && i + 1 == arguments.size())
            return argument + " needs a value";
        // A repeated option overwrites the earlier one, so "--out a --out b" keeps b.
        if (argument == "--headless")
            options.mode = SimulatorMode::Headless;
        else if (argument == "--help" || argument == "-h")
            options.helpRequested = true;
        else if (argument == "--verbose")
            options.verbose = true;
        else if (argument == "--script")
            options.script = arguments[++i];
        else if (argument == "--out")
            options.screenshotFolder = arguments[++i];
        else if (argument == "--network") {
            auto network = networkNamed(arguments[++i]);
            if (!network)
                return "--network takes system, wifi, cellular or none";
            // For "system" the value is empty, which undoes an earlier --network and leaves the
            // system's status in force.
            options.network = *network;
        } else
            return "unknown argument " + argument;
    }
    // --help is exempt, so help works on a machine without a display.
    if (options.mode == SimulatorMode::Headless && !options.script && !options.helpRequested)
        return std::string("running headless needs --script FILE");
    return options;
}

DisplayAvailable SimulatorOptions::displayFromEnvironment()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        const char* value = std::getenv(name);
        // An empty value counts as unset, so "DISPLAY=" alone does not select a window.
        if (value && *value)
            return DisplayAvailable::Yes;
    }
    return DisplayAvailable::No;
}

std::string SimulatorOptions::usage()
{
    std::string steps;
    std::istringstream lines(ScriptParser::usage());
    // Each line of the step list is indented by four spaces so that it nests under the "Steps"
    // line.
    for (std::string line; std::getline(lines, line);)
        steps += "    " + line + "\n";
    return "usage: zavro-sim [--headless] [--script FILE] [--out FOLDER] [--network NETWORK] [--verbose]\n"
           "  Opens a window when a display exists; a mouse press and release is a touch.\n"
           "  Headless (no display, or --headless) it runs the steps of FILE and saves screenshots\n"
           "  in FOLDER (default out/screenshots), the screen a step failed on as "
        + std::string(ScriptRunner::failedScreenPrefix) + "LINE.png.\n"
          "  Steps, one a line, texts in double quotes, '#' starts a comment:\n"
        + steps
        + "  --network system|wifi|cellular|none: the network the application sees (default: the\n"
          "  system's routing table).\n"
          "  The application's system log goes to system.log in the data folder (ZAVRO_DATA_DIR);\n"
          "  --verbose prints it here too.\n"
          "  Exit status: 0 done, 1 a step failed or the settings, the data folder, the resources\n"
          "  or the display cannot be used, 2 bad arguments or script.\n";
}

}
