/*
 * Runs parsed scripts through sim::ScriptRunner against test::TapScreen and checks the steps'
 * effects, the log, failure reasons, screenshots and opened addresses. ManualEventLoop stands in
 * for the runner's event loop and jumps the hand-driven clock to each due time, so timed steps
 * finish at once and elapsed time can be compared exactly. Each `run` builds a fresh runner on the
 * same loop, log, screenshot folder and opener. The log and the opened addresses therefore carry
 * over between runs in one test, while remembered values do not.
 */
#include "sim/EventLoop.h"
#include "sim/HeadlessURLOpener.h"
#include "sim/ScriptParser.h"
#include "sim/ScriptRunner.h"

#include "TapScreen.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using namespace std::chrono_literals;

// Moves the hand-driven clock from deadline to deadline instead of sleeping.
class ManualEventLoop final : public sim::EventLoop {
public:
    explicit ManualEventLoop(test::ManualDispatch& dispatch)
        : m_dispatch(dispatch)
    {
    }

    // Drains ready work, then checks `done`. If no timer falls due by the deadline, the clock
    // jumps to the deadline, the newly due work runs and the final check decides. Otherwise the
    // clock jumps to the next timer and the loop repeats. Example: a label changing 3 s after a
    // tap, with `wait-for` 5, moves the clock to +3 s, the text appears and the call returns true
    // with 3 s elapsed.
    bool runUntil(dispatch::TimePoint deadline, const std::function<bool()>& done) override
    {
        // An empty predicate counts as never done, so a plain wait runs to its deadline.
        auto isDone = [&] { return done && done(); };
        for (;;) {
            m_dispatch.runUntilIdle();
            if (isDone())
                return true;
            auto next = dispatch::mainQueue().nextDeadline();
            if (!next || *next > deadline) {
                // std::max keeps a deadline already passed from moving the clock backwards.
                m_dispatch.clock().set(std::max(deadline, m_dispatch.now()));
                m_dispatch.runUntilIdle();
                return isDone();
            }
            m_dispatch.clock().set(std::max(*next, m_dispatch.now()));
        }
    }

private:
    test::ManualDispatch& m_dispatch;
};

class ScriptRunnerTest : public testing::Test {
protected:
    std::optional<sim::StepFailure> run(const std::string& script)
    {
        auto parsed = sim::ScriptParser::parse(script);
        EXPECT_TRUE(std::holds_alternative<std::vector<sim::ScriptStep>>(parsed));
        sim::ScriptRunner runner(m_loop, m_screenshots, m_log, m_opener);
        return runner.run(std::get<std::vector<sim::ScriptStep>>(parsed));
    }

    test::ManualDispatch m_dispatch;
    ManualEventLoop m_loop { m_dispatch };
    // Screenshots go to a "screens" folder under the ZAVRO_DATA_DIR environment variable.
    std::filesystem::path m_screenshots { std::filesystem::path(std::getenv("ZAVRO_DATA_DIR")) / "screens" };
    std::ostringstream m_log;
    sim::HeadlessURLOpener m_opener { m_log };
};

TEST_F(ScriptRunnerTest, TapByTextPressesTheButtonAndExpectReadsTheNewText)
{
    test::TapScreen screen;
    auto failure = run("expect \"未点\"\ntap \"按钮\"\nexpect \"已点\"\nexpect-not \"未点\"\n");
    EXPECT_FALSE(failure) << failure->describe();
    EXPECT_EQ(screen.label->text(), "已点");
    // Where a tap by text landed, in points, so a person (or the window test) can press there.
    EXPECT_EQ(m_log.str(), "1: expect \"未点\"\n2: tap \"按钮\"\ntapped \"按钮\" at 80,222\n3: expect \"已点\"\n4: expect-not \"未点\"\n");
}

TEST_F(ScriptRunnerTest, TapByPointHitsWhatLiesThere)
{
    test::TapScreen screen;
    // The first tap lands where nothing responds, so the label must keep its first text until the
    // tap at the button's point.
    EXPECT_FALSE(run("tap 300 600\nexpect \"未点\"\ntap 80 222\nexpect \"已点\""));
}

TEST_F(ScriptRunnerTest, TapPicturePressesTheOneViewShowingIt)
{
    test::TapScreen screen;
    auto failure = run("tap-picture \"按钮图\"\nexpect \"已点\"\n");
    EXPECT_FALSE(failure) << failure->describe();
    EXPECT_NE(m_log.str().find("\ntapped the picture \"按钮图\" at 80,222\n"), std::string::npos) << m_log.str();
}

TEST_F(ScriptRunnerTest, TapPictureFailsUnlessExactlyOneViewShowsIt)
{
    test::TapScreen screen;
    auto failure = run("tap-picture \"没有\"\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no visible view shows the picture \"没有\"");

    // Its centre is 220,320, which is the second point in the expected reason. With two matches
    // the step must fail without pressing either button.
    auto second = std::make_shared<ui::Button>(ui::Rect { 200, 300, 40, 40 });
    second->setBackgroundImage(test::namedPicture("按钮图"), ui::ControlState::Normal);
    screen.window->rootViewController()->view()->addSubview(second);
    failure = run("tap-picture \"按钮图\"\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "2 visible views show the picture \"按钮图\", at 80,222, 220,320");
    EXPECT_EQ(screen.label->text(), "未点");
}

// Rows alike but for their names, each with a button of one title, as offers are listed.
TEST_F(ScriptRunnerTest, TapBesideTakesTheViewOnTheLineOfTheOtherText)
{
    test::TapScreen screen;
    const auto& root = screen.window->rootViewController()->view();
    std::string pressed;
    for (const char* name : { "一天", "七天" }) {
        // `name` is a const char*, so it is compared as a std::string rather than by pointer.
        double top = name == std::string("一天") ? 300 : 350;
        auto title = std::make_shared<ui::Label>(ui::Rect { 20, top, 100, 20 });
        title->setText(name);
        // The button sits 5 points below its title, at a height of 30, so it overlaps that title's
        // line and not the other row's.
        auto row = std::make_shared<ui::Button>(ui::Rect { 250, top + 5, 80, 30 });
        row->setTitle("兑换", ui::ControlState::Normal);
        row->addTouchUpInsideAction([&pressed, name] { pressed = name; });
        root->addSubview(title);
        root->addSubview(row);
    }
    EXPECT_FALSE(run("tap \"兑换\" beside \"一天\"\n"));
    EXPECT_EQ(pressed, "一天");
    EXPECT_FALSE(run("tap \"兑换\" beside \"七天\"\n"));
    EXPECT_EQ(pressed, "七天");

    struct Case {
        std::string script;
        std::string reason;
    } cases[] = {
        { "tap \"兑换\" beside \"没有\"\n", "no visible view shows \"没有\"" },
        { "tap \"按钮\" beside \"一天\"\n", "no visible view shows \"按钮\" beside \"一天\"" },
        // The text's own view is not beside itself.
        { "tap \"一天\" beside \"一天\"\n", "no visible view shows \"一天\" beside \"一天\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto failure = run(c.script);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, c.reason);
    }
}

// The screen as the failed step left it, named by the step's line, and the log says where.
TEST_F(ScriptRunnerTest, AFailedStepLeavesAScreenshotOfItsScreen)
{
    {
        test::TapScreen screen;
        auto failure = run("tap \"按钮\"\n\nexpect \"未点\"\n");
        ASSERT_TRUE(failure);
        auto file = m_screenshots / "failed-line-3.png";
        EXPECT_GT(std::filesystem::file_size(file), 0u);
        EXPECT_NE(m_log.str().find("the screen the step failed on: " + file.string() + "\n"), std::string::npos) << m_log.str();
    }
    // Clears the log so the expectation below sees only the next run.
    m_log.str({});
    ASSERT_TRUE(run("tap 1 1\n"));
    EXPECT_EQ(m_log.str(), "1: tap 1 1\nno screenshot of the failed step: no key window\n");
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstFailedStepNamingItsLineAndReason)
{
    struct Case {
        std::string script;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        { "tap \"按钮\"\n# then\nexpect \"未点\"\nexpect \"已点\"\n", 3, "no visible view shows \"未点\"" },
        { "expect-not \"按钮\"\n", 1, "a visible view shows \"按钮\"" },
        { "tap \"没有\"\n", 1, "no visible view shows \"没有\"" },
        { "wait-for \"没有\" 2\n", 1, "\"没有\" did not appear within 2 s" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        test::TapScreen screen;
        m_log.str({});
        auto failure = run(c.script);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->line, c.line);
        EXPECT_EQ(failure->reason, c.reason);
        // Steps log "N:" before running, so a later step's line number in the log would mean it
        // ran.
        EXPECT_EQ(m_log.str().find(std::to_string(c.line + 1) + ":"), std::string::npos) << "a step after the failure ran";
    }
}

TEST_F(ScriptRunnerTest, ExpectOpenedLooksForAnAddressStartingWithThePrefix)
{
    test::TapScreen screen;
    // The headless opener only logs the address and returns true. The runs below then find these
    // addresses by prefix, and "help@" starts neither of them.
    EXPECT_TRUE(m_opener.open("https://127.0.0.1:8443/voys.html"));
    EXPECT_TRUE(m_opener.open("mailto:help@zavro.example"));
    EXPECT_EQ(m_log.str(), "open URL: https://127.0.0.1:8443/voys.html\nopen URL: mailto:help@zavro.example\n");

    EXPECT_FALSE(run("expect-opened \"mailto:help@\"\nexpect-opened \"https://127.0.0.1\"\n"));
    auto failure = run("expect-opened \"help@\"\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no address starting with \"help@\" was opened");
}

// A value the steps in between must change: the label's whole text, found by a part of it.
TEST_F(ScriptRunnerTest, ExpectChangedComparesWithTheRememberedWholeText)
{
    test::TapScreen screen;
    // `remember` stores the whole text of the label that contains the part, and the tap changes
    // it. The screen lives on across runs, so in the first case below the label already reads "已点"
    // at both steps.
    EXPECT_FALSE(run("remember \"点\"\ntap \"按钮\"\nexpect-changed \"点\"\n"));

    struct Case {
        std::string script;
        std::string reason;
    } cases[] = {
        { "remember \"点\"\nexpect-changed \"点\"\n", "\"已点\" has not changed" },
        { "expect-changed \"点\"\n", "nothing was remembered for \"点\"" },
        { "remember \"没有\"\n", "no visible view shows \"没有\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto failure = run(c.script);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, c.reason);
    }
}

TEST_F(ScriptRunnerTest, WaitForReturnsWhenTheTextAppearsAndNoLater)
{
    test::TapScreen screen(3s);
    auto start = m_dispatch.now();
    auto failure = run("tap \"按钮\"\nexpect-not \"已点\"\nwait-for \"已点\" 5\n");
    EXPECT_FALSE(failure) << failure->describe();
    // The clock jumps to the change at 3 s, not to the 5 s limit.
    EXPECT_EQ(m_dispatch.now() - start, 3s);
}

TEST_F(ScriptRunnerTest, WaitRunsTheMainQueueForItsWholeSpan)
{
    test::TapScreen screen(3s);
    auto start = m_dispatch.now();
    EXPECT_FALSE(run("tap \"按钮\"\nwait 2.5\nexpect \"未点\"\nwait 1\nexpect \"已点\"\n"));
    // Waits of 2.5 s and 1 s run their whole span, giving 3.5 s. The label changes at 3 s, after
    // the first wait and before the second.
    EXPECT_EQ(m_dispatch.now() - start, 3500ms);
}

TEST_F(ScriptRunnerTest, ScreenshotWritesTheKeyWindowAtTheDevicePixelSize)
{
    test::TapScreen tapScreen;
    // Taking the same name twice must overwrite the file rather than fail.
    EXPECT_FALSE(run("screenshot first\nscreenshot first\n"));

    auto file = m_screenshots / "first.png";
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> png(
        cairo_image_surface_create_from_png(file.c_str()), &cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS) << file;
    auto screen = ui::Screen::main();
    EXPECT_EQ(cairo_image_surface_get_width(png.get()), screen.bounds().width() * screen.scale());
    EXPECT_EQ(cairo_image_surface_get_height(png.get()), screen.bounds().height() * screen.scale());
    // The red button's top-left corner, clear of its title.
    const unsigned char* data = cairo_image_surface_get_data(png.get());
    int stride = cairo_image_surface_get_stride(png.get());
    std::uint32_t pixel = 0;
    // Offsets are in device pixels: row 205·scale times the stride, plus column 25·scale times the
    // four bytes of each ARGB32 pixel. Read as a native uint32, 0xFFFF0000 is opaque red.
    std::memcpy(&pixel, data + static_cast<int>(205 * screen.scale()) * stride + static_cast<int>(25 * screen.scale()) * 4, 4);
    EXPECT_EQ(pixel, 0xFFFF0000u);
}

TEST_F(ScriptRunnerTest, StepsWithoutAKeyWindowFail)
{
    // No TapScreen is built here, so no window has been made key.
    auto failure = run("tap 1 1\n");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "no key window");
}

}
