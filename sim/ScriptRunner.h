#pragma once

#include "sim/ScriptStep.h"
#include "sim/StepFailure.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sim {

class EventLoop;
class HeadlessURLOpener;

// Runs script steps against the application's key window, printing each step as it starts.
// Main-queue work that falls due is run after every step. Opened addresses are checked
// against what `opener` recorded. The screen a step failed on is saved beside the screenshots.
class ScriptRunner {
public:
    ScriptRunner(EventLoop& loop, std::filesystem::path screenshotFolder, std::ostream& log, const HeadlessURLOpener& opener);

    // The first step that failed, none when all held.
    std::optional<StepFailure> run(const std::vector<ScriptStep>& steps);
    // The name of the screenshot of a step that failed, before its line number.
    static constexpr std::string_view failedScreenPrefix = "failed-line-";

private:
    // Why the step failed; none when it held.
    std::optional<std::string> perform(const StepAction& action);
    std::optional<std::string> perform(const TapText& step);
    std::optional<std::string> perform(const TapPicture& step);
    std::optional<std::string> perform(const TapPoint& step);
    std::optional<std::string> perform(const Wait& step);
    std::optional<std::string> perform(const WaitFor& step);
    std::optional<std::string> perform(const Expect& step);
    std::optional<std::string> perform(const ExpectNot& step);
    std::optional<std::string> perform(const ExpectOpened& step);
    std::optional<std::string> perform(const Remember& step);
    std::optional<std::string> perform(const ExpectChanged& step);
    std::optional<std::string> perform(const Screenshot& step);
    void saveFailedScreen(int line);
    // The key window as NAME.png in the screenshot folder: the file, or why there is none.
    std::variant<std::filesystem::path, std::string> saveWindow(const std::string& name);

    EventLoop& m_loop;
    std::filesystem::path m_screenshotFolder;
    std::ostream& m_log;
    const HeadlessURLOpener& m_opener;
    // The whole texts noted by remember, by the text they were found with.
    std::map<std::string, std::string> m_remembered;
};

}
