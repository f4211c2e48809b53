/*
 * Runs the simulator from its command line. main parses the arguments, checks the startup
 * settings, sends the system log to a file and calls run, which chooses window or headless mode.
 * Window mode opens the SDL host, lets launch build the key window and runs the host's loop until
 * it closes. Headless mode first reads and parses the script, then launches the application with a
 * URL opener that writes to standard output and runs the steps. Each path answers exitSuccess,
 * exitFailure or exitUsage.
 */
#include "sim/Simulator.h"

#include "platform/dispatch/GlobalQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/TextLayout.h"
#include "sim/FixedReachabilitySource.h"
#include "sim/HeadlessURLOpener.h"
#include "sim/MainLoop.h"
#include "sim/ScriptParser.h"
#include "sim/ScriptRunner.h"
#include "sim/SdlWindowHost.h"
#include "sim/StartupCheck.h"

#include <iostream>

namespace sim {

int Simulator::main(int argc, char** argv, const Launch& launch)
{
    // Drops the program name when there is one; with argc 0, std::min keeps the range empty
    // instead of starting past the end.
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // The environment only supplies the default mode, so parse itself reads no environment
    // variable and can be given either value.
    auto parsed = SimulatorOptions::parse(arguments, SimulatorOptions::displayFromEnvironment());
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "zavro-sim: " << *error << "\n" << SimulatorOptions::usage();
        return exitUsage;
    }
    const auto& options = std::get<SimulatorOptions>(parsed);
    // Help is checked only after parsing succeeds, so an unknown argument next to --help still
    // exits with exitUsage.
    if (options.helpRequested) {
        std::cout << SimulatorOptions::usage();
        return exitSuccess;
    }
    // These checks run before the log file is set up, because the log lives in the data folder
    // that one of the checks probes.
    if (auto problem = startupProblem()) {
        std::cerr << "zavro-sim: " << *problem << "\n";
        return exitFailure;
    }
    // On a phone nobody reads the system log on a console; here it goes to a file.
    auto logFile = foundation::dataDirectory() / "system.log";
    auto echo = options.verbose ? foundation::LogEcho::StandardError : foundation::LogEcho::None;
    if (auto error = foundation::setLogFile(logFile, echo)) {
        std::cerr << "zavro-sim: " << *error << "\n";
        return exitFailure;
    }
    std::cout << "system log: " << logFile.string() << (options.verbose ? " (also printed here)" : "") << std::endl;
    int status = run(options, launch);
    // A timer of the application may still fire on a worker, such as the connection time's
    // while connected when the window is closed.
    dispatch::globalQueue().stop();
    return status;
}

int Simulator::run(const SimulatorOptions& options, const Launch& launch)
{
    // The launch screen waits for the network before the first screen with text comes.
    ui::TextLayout::prepareInBackground();
    // The fixed status is installed before launch, so the application sees it from its first
    // query.
    if (options.network)
        net::ReachabilityMonitor::shared().setSource(std::make_unique<FixedReachabilitySource>(*options.network));
    return options.mode == SimulatorMode::Window ? runWindow(launch) : runHeadless(options, launch);
}

int Simulator::runWindow(const Launch& launch)
{
    auto opened = SdlWindowHost::open("zavro-sim (" + foundation::Device::current().name + ")");
    if (auto* error = std::get_if<std::string>(&opened)) {
        std::cerr << "zavro-sim: " << *error << "\n";
        return exitFailure;
    }
    auto& host = std::get<std::unique_ptr<SdlWindowHost>>(opened);
    std::cout << "window open: " << host->pixelWidth() << "x" << host->pixelHeight() << " pixels; a mouse press and release is a touch" << std::endl;
    // launch runs only once the window exists, so a window that fails to open returns before the
    // application is built.
    launch(ui::Application::shared());
    host->run();
    std::cout << "window closed" << std::endl;
    return exitSuccess;
}

int Simulator::runHeadless(const SimulatorOptions& options, const Launch& launch)
{
    // parse already rejects headless mode without a script unless help was asked for; run is
    // public, though, and may get options built elsewhere.
    if (!options.script) {
        std::cerr << "zavro-sim: running headless needs a script\n";
        return exitUsage;
    }
    auto text = foundation::readWholeFile(*options.script);
    if (!text) {
        std::cerr << "zavro-sim: cannot read " << options.script->string() << "\n";
        return exitUsage;
    }
    auto parsed = ScriptParser::parse(*text);
    if (auto* error = std::get_if<StepFailure>(&parsed)) {
        std::cerr << "zavro-sim: " << options.script->string() << ": " << error->describe() << "\n";
        return exitUsage;
    }
    MainLoop loop;
    auto opener = std::make_shared<HeadlessURLOpener>(std::cout);
    // The opener is set before launch, so links opened while the application starts already reach
    // it.
    ui::Application::shared().setURLOpener(opener);
    launch(ui::Application::shared());
    // Work posted during launch runs here, so the first step sees the screen that work produced.
    dispatch::mainQueue().runPending();
    ScriptRunner runner(loop, options.screenshotFolder, std::cout, *opener);
    // A failure from the runner ends the run with exitFailure; its description names the line and
    // the reason.
    if (auto failure = runner.run(std::get<std::vector<ScriptStep>>(parsed))) {
        std::cerr << "zavro-sim: failed at " << failure->describe() << "\n";
        return exitFailure;
    }
    std::cout << "all steps passed" << std::endl;
    return exitSuccess;
}

}
