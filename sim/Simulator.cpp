#include "sim/Simulator.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "sim/FixedReachabilitySource.h"
#include "sim/HeadlessURLOpener.h"
#include "sim/MainLoop.h"
#include "sim/ScriptParser.h"
#include "sim/ScriptRunner.h"
#include "sim/SdlWindowHost.h"

#include <iostream>

namespace sim {

int Simulator::main(int argc, char** argv, const Launch& launch)
{
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    auto parsed = SimulatorOptions::parse(arguments, SimulatorOptions::displayFromEnvironment());
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "zavro-sim: " << *error << "\n" << SimulatorOptions::usage();
        return exitUsage;
    }
    const auto& options = std::get<SimulatorOptions>(parsed);
    if (options.helpRequested) {
        std::cout << SimulatorOptions::usage();
        return exitSuccess;
    }
    return run(options, launch);
}

int Simulator::run(const SimulatorOptions& options, const Launch& launch)
{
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
    launch(ui::Application::shared());
    std::get<std::unique_ptr<SdlWindowHost>>(opened)->run();
    return exitSuccess;
}

int Simulator::runHeadless(const SimulatorOptions& options, const Launch& launch)
{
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
    ui::Application::shared().setURLOpener(opener);
    launch(ui::Application::shared());
    dispatch::mainQueue().runPending();
    ScriptRunner runner(loop, options.screenshotFolder, std::cout, *opener);
    if (auto failure = runner.run(std::get<std::vector<ScriptStep>>(parsed))) {
        std::cerr << "zavro-sim: failed at " << failure->describe() << "\n";
        return exitFailure;
    }
    std::cout << "all steps passed" << std::endl;
    return exitSuccess;
}

}
