/*
 * Carries out parsed steps one at a time against the application's key window, fetched afresh by
 * each step. Each step yields an optional failure message. run logs the step, performs it and runs
 * pending main-queue work, and on the first failure saves the window and stops. Waiting steps hand
 * control to the event loop, while expectations read the screen as it stands. remember and
 * expect-changed share the map the runner keeps.
 */
#include "sim/ScriptRunner.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Surface.h"
#include "platform/ui/Window.h"
#include "sim/EventLoop.h"
#include "sim/HeadlessURLOpener.h"
#include "sim/ScreenPictures.h"
#include "sim/ScreenText.h"

#include <sstream>
#include <system_error>

namespace sim {

namespace {

const std::string noWindow = "no key window";

dispatch::TimePoint after(Seconds duration)
{
    // duration_cast truncates toward zero, so any fraction finer than the clock's unit is dropped.
    return dispatch::clock().now() + std::chrono::duration_cast<dispatch::Duration>(duration);
}

std::string notShown(const std::string& text)
{
    return "no visible view shows \"" + text + "\"";
}

std::string secondsText(Seconds duration)
{
    std::ostringstream text;
    // Prints 2.5 as "2.5 s" and 10 as "10 s", for the wait-for timeout message.
    text << duration.count() << " s";
    return text.str();
}

bool isShown(std::string_view text)
{
    auto window = ui::Application::shared().keyWindow();
    // No key window counts as not shown, so expect-not holds then while expect fails.
    return window && ScreenText::find(*window, text);
}

// The whole text of the topmost view showing `text`.
std::optional<std::string> shownText(std::string_view text)
{
    auto window = ui::Application::shared().keyWindow();
    auto found = window ? ScreenText::find(*window, text) : std::nullopt;
    if (!found)
        return std::nullopt;
    return found->text;
}

}

ScriptRunner::ScriptRunner(EventLoop& loop, std::filesystem::path screenshotFolder, std::ostream& log,
    const HeadlessURLOpener& opener)
    : m_loop(loop)
    , m_screenshotFolder(std::move(screenshotFolder))
    , m_log(log)
    , m_opener(opener)
{
}

std::optional<StepFailure> ScriptRunner::run(const std::vector<ScriptStep>& steps)
{
    for (const auto& step : steps) {
        m_log << step.line << ": " << step.source << std::endl;
        auto failure = perform(step.action);
        // Runs before the failure is checked, so work queued by a failing step is done before its
        // screen is saved.
        dispatch::mainQueue().runPending();
        if (failure) {
            saveFailedScreen(step.line);
            return StepFailure { step.line, step.source, *failure };
        }
    }
    return std::nullopt;
}

void ScriptRunner::saveFailedScreen(int line)
{
    auto saved = saveWindow(std::string(failedScreenPrefix) + std::to_string(line));
    if (auto* error = std::get_if<std::string>(&saved))
        m_log << "no screenshot of the failed step: " << *error << std::endl;
    else
        m_log << "the screen the step failed on: " << std::get<std::filesystem::path>(saved).string() << std::endl;
}

std::variant<std::filesystem::path, std::string> ScriptRunner::saveWindow(const std::string& name)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return noWindow;
    std::error_code error;
    // With an error_code, create_directories reports failure there instead of throwing, makes
    // missing parents, and an existing folder is no error.
    std::filesystem::create_directories(m_screenshotFolder, error);
    if (error)
        return "cannot make " + m_screenshotFolder.string() + ": " + error.message();
    auto file = m_screenshotFolder / (name + ".png");
    if (!ui::Renderer(ui::Screen::main().scale()).render(*window).writePng(file))
        return "cannot write " + file.string();
    return file;
}

std::optional<std::string> ScriptRunner::perform(const StepAction& action)
{
    // std::visit picks the overload below that matches the step's type.
    return std::visit([this](const auto& step) { return perform(step); }, action);
}

std::optional<std::string> ScriptRunner::perform(const TapText& step)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return noWindow;
    // The anchor is checked on its own first, so its absence gives a message naming the anchor.
    if (step.beside && !isShown(*step.beside))
        return notShown(*step.beside);
    auto found = step.beside ? ScreenText::findBeside(*window, step.text, *step.beside) : ScreenText::find(*window, step.text);
    // For tap "OK" beside "Row 2" the message reads: no visible view shows "OK" beside "Row 2".
    if (!found)
        return notShown(step.text) + (step.beside ? " beside \"" + *step.beside + "\"" : "");
    auto point = found->frame.center();
    m_log << "tapped \"" << step.text << "\" at " << point.x << "," << point.y << std::endl;
    window->tap(point);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const TapPicture& step)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return noWindow;
    auto found = ScreenPictures::find(*window, step.name);
    if (found.empty())
        return "no visible view shows the picture \"" + step.name + "\"";
    // Several matches fail rather than guess, listing each centre, as in: 2 visible views show the
    // picture "close", at 20,30, 300,30.
    if (found.size() > 1) {
        std::ostringstream places;
        for (const auto& picture : found)
            places << (&picture == &found.front() ? "" : ", ") << picture.frame.center().x << "," << picture.frame.center().y;
        return std::to_string(found.size()) + " visible views show the picture \"" + step.name + "\", at " + places.str();
    }
    auto point = found.front().frame.center();
    m_log << "tapped the picture \"" << step.name << "\" at " << point.x << "," << point.y << std::endl;
    window->tap(point);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const TapPoint& step)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window)
        return noWindow;
    window->tap(step.point);
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const Wait& step)
{
    // With an empty done the loop runs until the deadline, and its answer is ignored.
    m_loop.runUntil(after(step.duration), {});
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const WaitFor& step)
{
    // The text is checked after each batch of main-queue work, so the step ends as soon as the
    // text shows rather than at the timeout.
    if (m_loop.runUntil(after(step.timeout), [&] { return isShown(step.text); }))
        return std::nullopt;
    return "\"" + step.text + "\" did not appear within " + secondsText(step.timeout);
}

std::optional<std::string> ScriptRunner::perform(const Expect& step)
{
    if (isShown(step.text))
        return std::nullopt;
    return notShown(step.text);
}

std::optional<std::string> ScriptRunner::perform(const ExpectNot& step)
{
    if (!isShown(step.text))
        return std::nullopt;
    return "a visible view shows \"" + step.text + "\"";
}

std::optional<std::string> ScriptRunner::perform(const ExpectOpened& step)
{
    if (m_opener.hasOpenedWithPrefix(step.prefix))
        return std::nullopt;
    return "no address starting with \"" + step.prefix + "\" was opened";
}

std::optional<std::string> ScriptRunner::perform(const Remember& step)
{
    auto shown = shownText(step.text);
    if (!shown)
        return notShown(step.text);
    // Keyed by the search text, so a later remember of the same text replaces the note, and
    // expect-changed must use the very same text.
    m_remembered[step.text] = *shown;
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const ExpectChanged& step)
{
    // Fails with its own message when no remember came first, before looking at the screen.
    auto remembered = m_remembered.find(step.text);
    if (remembered == m_remembered.end())
        return "nothing was remembered for \"" + step.text + "\"";
    auto shown = shownText(step.text);
    if (!shown)
        return notShown(step.text);
    // Compares whole texts: remembering "Total" while the label reads Total: 3 and later seeing
    // Total: 4 passes.
    if (*shown == remembered->second)
        return "\"" + *shown + "\" has not changed";
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::perform(const Screenshot& step)
{
    auto saved = saveWindow(step.name);
    if (auto* error = std::get_if<std::string>(&saved))
        return *error;
    m_log << "saved " << std::get<std::filesystem::path>(saved).string() << std::endl;
    return std::nullopt;
}

}
