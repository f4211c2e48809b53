#pragma once

#include "sim/ScriptStep.h"
#include "sim/StepFailure.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

namespace sim {

class EventLoop;
class HeadlessURLOpener;

// Runs script steps against the application's key window, printing each step as it starts.
// Main-queue work that falls due is run after every step. Opened addresses are checked
// against what `opener` recorded.
class ScriptRunner {
public:
    ScriptRunner(EventLoop& loop, std::filesystem::path screenshotFolder, std::ostream& log, const HeadlessURLOpener& opener);

    // The first step that failed, none when all held.
    std::optional<StepFailure> run(const std::vector<ScriptStep>& steps);

private:
    // Why the step failed; none when it held.
    std::optional<std::string> perform(const StepAction& action);
    std::optional<std::string> perform(const TapText& step);
    std::optional<std::string> perform(const TapPoint& step);
    std::optional<std::string> perform(const Wait& step);
    std::optional<std::string> perform(const WaitFor& step);
    std::optional<std::string> perform(const Expect& step);
    std::optional<std::string> perform(const ExpectNot& step);
    std::optional<std::string> perform(const ExpectOpened& step);
    std::optional<std::string> perform(const Screenshot& step);

    EventLoop& m_loop;
    std::filesystem::path m_screenshotFolder;
    std::ostream& m_log;
    const HeadlessURLOpener& m_opener;
};

}
