/*
 * Checks the simulator from its command line to its exit status. SimulatorOptions::parse is tried
 * on tables of arguments, each paired with whether a display is available, and the usage text is
 * searched for every script step. The HeadlessSimulatorTest fixture writes a script file, runs
 * Simulator::run headless with a launch callback that builds a TapScreen, and the tests read the
 * returned status, captured output, the screenshot folder and whether SDL was loaded.
 */
#include "sim/Simulator.h"
#include "sim/SdlLibrary.h"

#include "TapScreen.h"
#include "support/ManualDispatch.h"

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>

namespace {

using sim::DisplayAvailable;
using sim::SimulatorMode;
using sim::SimulatorOptions;

TEST(SimulatorOptions, ReadsTheCommandLine)
{
    struct Case {
        std::vector<std::string> arguments;
        DisplayAvailable display;
        std::optional<SimulatorMode> mode;
        // A part of the complaint when the arguments are refused.
        std::string error;
    };
    // An empty mode marks a refusal. Without a display the mode falls to Headless, which needs a
    // script: --script walk.txt gives Window with a display and Headless without one, and no
    // arguments at all are refused only when there is no display.
    const Case cases[] = {
        { {}, DisplayAvailable::Yes, SimulatorMode::Window, "" },
        { { "--script", "walk.txt" }, DisplayAvailable::Yes, SimulatorMode::Window, "" },
        { { "--script", "walk.txt" }, DisplayAvailable::No, SimulatorMode::Headless, "" },
        { { "--headless", "--script", "walk.txt", "--out", "shots" }, DisplayAvailable::Yes, SimulatorMode::Headless, "" },
        { {}, DisplayAvailable::No, std::nullopt, "needs --script" },
        { { "--headless" }, DisplayAvailable::Yes, std::nullopt, "needs --script" },
        { { "--script" }, DisplayAvailable::No, std::nullopt, "--script needs a value" },
        { { "--fast" }, DisplayAvailable::Yes, std::nullopt, "unknown argument --fast" },
        { { "--network", "wired" }, DisplayAvailable::Yes, std::nullopt, "--network takes system, wifi, cellular or none" },
        { { "--network" }, DisplayAvailable::Yes, std::nullopt, "--network needs a value" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        auto parsed = SimulatorOptions::parse(c.arguments, c.display);
        if (!c.mode) {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_NE(std::get<std::string>(parsed).find(c.error), std::string::npos) << std::get<std::string>(parsed);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SimulatorOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<SimulatorOptions>(parsed).mode, *c.mode);
    }
    // With no --network the network stays empty, just as "system" gives below, and verbose stays
    // off unless --verbose is given.
    auto withFolder = std::get<SimulatorOptions>(SimulatorOptions::parse({ "--headless", "--script", "a", "--out", "shots" }, DisplayAvailable::No));
    EXPECT_EQ(withFolder.script, std::filesystem::path("a"));
    EXPECT_EQ(withFolder.screenshotFolder, std::filesystem::path("shots"));
    EXPECT_EQ(withFolder.network, std::nullopt);
    EXPECT_FALSE(withFolder.verbose);
    auto verbose = std::get<SimulatorOptions>(SimulatorOptions::parse({ "--verbose" }, DisplayAvailable::Yes));
    EXPECT_TRUE(verbose.verbose);
}

TEST(SimulatorOptions, NetworkNamesAStatusOrTheSystem)
{
    const std::pair<const char*, std::optional<net::ReachabilityStatus>> cases[] = {
        { "system", std::nullopt },
        { "wifi", net::ReachabilityStatus::ViaWiFi },
        { "cellular", net::ReachabilityStatus::ViaWWAN },
        { "none", net::ReachabilityStatus::NotReachable },
    };
    for (const auto& [name, status] : cases) {
        auto parsed = SimulatorOptions::parse({ "--network", name }, DisplayAvailable::Yes);
        ASSERT_TRUE(std::holds_alternative<SimulatorOptions>(parsed)) << name;
        EXPECT_EQ(std::get<SimulatorOptions>(parsed).network, status) << name;
    }
}

// --help shows every step a script may use, one a line.
TEST(SimulatorOptions, UsageListsTheScriptSteps)
{
    auto usage = SimulatorOptions::usage();
    for (const char* step : { "tap \"text\"", "tap \"text\" beside", "tap X Y", "tap-picture", "wait SECONDS", "wait-for", "expect \"text\"",
             "expect-not", "expect-opened", "remember", "expect-changed", "screenshot NAME" })
        EXPECT_NE(usage.find("\n    " + std::string(step)), std::string::npos) << step << " in\n" << usage;
    EXPECT_NE(usage.find("failed-line-LINE.png"), std::string::npos) << usage;
}

// The whole headless path: a script file, the application's launch, the exit status.
class HeadlessSimulatorTest : public testing::Test {
protected:
    // Writes the script to steps.txt and runs it headless, with screenshots going to shots/. The
    // inner scope closes the stream so the file is flushed before run reads it. The callback
    // builds the TapScreen before calling afterLaunch, and `screen` lives in this frame, so the
    // window stays up for the whole script.
    int runScript(const std::string& script, const std::function<void()>& afterLaunch = {})
    {
        {
            std::ofstream file(m_folder / "steps.txt");
            file << script;
        }
        SimulatorOptions options;
        options.mode = SimulatorMode::Headless;
        options.script = m_folder / "steps.txt";
        options.screenshotFolder = m_folder / "shots";
        std::unique_ptr<test::TapScreen> screen;
        return sim::Simulator::run(options, [&](ui::Application&) {
            screen = std::make_unique<test::TapScreen>();
            if (afterLaunch)
                afterLaunch();
        });
    }

    test::ManualDispatch m_dispatch;
    std::filesystem::path m_folder { std::getenv("ZAVRO_DATA_DIR") };
};

TEST_F(HeadlessSimulatorTest, ExitStatusTellsHowTheScriptWent)
{
    struct Case {
        std::string script;
        int status;
    };
    const Case cases[] = {
        { "tap \"按钮\"\nexpect \"已点\"\nscreenshot done\n", sim::Simulator::exitSuccess },
        { "tap \"按钮\"\nexpect \"未点\"\n", sim::Simulator::exitFailure },
        { "tap \"按钮\"\nclick\n", sim::Simulator::exitUsage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runScript(c.script), c.status);
        auto errors = testing::internal::GetCapturedStderr();
        if (c.status != sim::Simulator::exitSuccess) {
            EXPECT_NE(errors.find("line 2 ("), std::string::npos) << errors;
        }
    }
    // Only the first case takes a screenshot, named done, so done.png must be in shots/ after the
    // loop.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "shots" / "done.png"));
}

TEST_F(HeadlessSimulatorTest, OpenedAddressesArePrintedAndCheckedByTheScript)
{
    testing::internal::CaptureStdout();
    int status = runScript("expect-opened \"mailto:\"\n", [] {
        auto& application = ui::Application::shared();
        EXPECT_TRUE(application.canOpenURL("mailto:help@zavro.example"));
        application.openURL("mailto:help@zavro.example");
    });
    auto output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, sim::Simulator::exitSuccess);
    // Each opened address is also printed on stdout after "open URL: " and ended with a newline.
    EXPECT_NE(output.find("open URL: mailto:help@zavro.example\n"), std::string::npos) << output;
}

// SDL and the libraries it pulls in cost every start several milliseconds; only a window needs them.
TEST_F(HeadlessSimulatorTest, ARunWithoutAWindowNeverLoadsSdl)
{
    EXPECT_EQ(runScript("tap \"按钮\"\nexpect \"已点\"\nscreenshot done\n"), sim::Simulator::exitSuccess);
    // With RTLD_NOLOAD, dlopen loads nothing and returns null unless the library is already in the
    // process, so null shows the headless run never loaded SDL.
    EXPECT_EQ(dlopen(sim::kSdlLibraryName, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(HeadlessSimulatorTest, MissingScriptIsAUsageError)
{
    SimulatorOptions options;
    options.mode = SimulatorMode::Headless;
    options.script = m_folder / "absent.txt";
    bool launched = false;
    testing::internal::CaptureStderr();
    // An unreadable script file ends run with exitUsage before the launch callback is called,
    // which `launched` records.
    EXPECT_EQ(sim::Simulator::run(options, [&](ui::Application&) { launched = true; }), sim::Simulator::exitUsage);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(launched);
}

}
