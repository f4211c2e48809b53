/*
 * Checks the application object's URL opening, termination and keyboard handling. URLs go through
 * a replaceable opener. A recording fake shows that completions are queued for the dispatcher. The
 * desktop opener is run against a fake launcher program to show how addresses reach it and how
 * refusals are logged. Because Application is shared by the whole process, each test that installs
 * an opener, handler or defaults file puts it back afterwards.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/URLOpener.h"
#include "platform/ui/Window.h"
#include "platform/ui/XdgURLOpener.h"
#include "support/FakeXdgOpen.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Accepts every URL except exactly "refused:", and records each open attempt whether it is
// accepted or not.
struct Recorder final : ui::URLOpener {
    bool canOpen(const std::string& url) const override { return url != "refused:"; }
    bool open(const std::string& url) override
    {
        opened.push_back(url);
        return canOpen(url);
    }
    std::vector<std::string> opened;
};

TEST(Application, OpenURLGoesThroughTheOpenerAndCompletesLater)
{
    test::ManualDispatch dispatch;
    auto recorder = std::make_shared<Recorder>();
    ui::Application::shared().setURLOpener(recorder);
    std::vector<bool> results;
    ui::Application::shared().openURL("https://example.test/voys.html", [&](bool ok) { results.push_back(ok); });
    ui::Application::shared().openURL("refused:", [&](bool ok) { results.push_back(ok); });
    // Completions are not called during openURL; they wait for the dispatcher.
    EXPECT_TRUE(results.empty());
    dispatch.runUntilIdle();
    // Results come back in call order, with false for the URL the recorder refuses.
    EXPECT_EQ(results, (std::vector<bool> { true, false }));
    EXPECT_EQ(recorder->opened, (std::vector<std::string> { "https://example.test/voys.html", "refused:" }));
    // The recorder accepts anything but "refused:", so the settings URL counts as openable.
    EXPECT_TRUE(ui::Application::shared().canOpenURL(ui::Application::openSettingsURLString()));
    ui::Application::shared().setURLOpener(nullptr);
}

// Which schemes reach the desktop is told through the side panel's contact link; these cases
// are about how they get there.
TEST(XdgURLOpener, AnAddressReachesTheDesktopAsOneArgumentWithoutAShell)
{
    test_support::FakeXdgOpen desktop;
    ui::XdgURLOpener opener(desktop.program());
    // The address is full of shell syntax. It must arrive as one unchanged argument, which happens
    // only if no shell interprets it.
    const std::string address = "https://zavro.example/?a=$(touch${IFS}x)&b=`id`;c|d>e'f\"g";
    EXPECT_TRUE(opener.canOpen(address));
    EXPECT_TRUE(opener.open(address));
    // The launch happens after open returns, so the test waits for the fake to record it.
    ASSERT_TRUE(desktop.waitForLaunches(1));
    EXPECT_EQ(desktop.launches(), (std::vector<std::vector<std::string>> { { address } }));
}

TEST(XdgURLOpener, ARefusalIsOneLogLineNamingNoMoreThanTheSchemeAndCompletesAsAFailure)
{
    test::ManualDispatch dispatch;
    test_support::FakeXdgOpen desktop;
    ui::Application::shared().setURLOpener(std::make_shared<ui::XdgURLOpener>(desktop.program()));
    // Unlike the recorder, the desktop opener does not accept the settings URL.
    EXPECT_FALSE(ui::Application::shared().canOpenURL(ui::Application::openSettingsURLString()));

    test_support::LogCapture log;
    std::vector<bool> results;
    // A newline in the URL gives the short "not an address" line, so the text after the newline
    // never appears as a log line of its own.
    ui::Application::shared().openURL("javascript:alert(1)\nforged line", [&](bool ok) { results.push_back(ok); });
    ui::Application::shared().openURL("javascript:alert(1)", [&](bool ok) { results.push_back(ok); });
    dispatch.runUntilIdle();
    EXPECT_EQ(results, (std::vector<bool> { false, false }));
    // There is exactly one line per refusal, and it names at most the scheme.
    EXPECT_EQ(log.lines(), (std::vector<std::string> {
        "open-URL refused: not an address", "open-URL refused: the scheme \"javascript\", which the desktop is not given" }));
    ui::Application::shared().setURLOpener(nullptr);
}

TEST(XdgURLOpener, AMissingDesktopProgramIsAFailure)
{
    test_support::TemporaryDirectory directory;
    ui::XdgURLOpener opener((directory / "no-such-program").string());
    test_support::LogCapture log;
    // A program that does not exist makes open report failure and write one log line.
    EXPECT_FALSE(opener.open("https://zavro.example/"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Application, TerminateFlushesTheUserDefaultsBeforeTheHandler)
{
    test_support::TemporaryDirectory directory;
    auto file = directory / "defaults.json";
    // Points the standard defaults at a temporary file; the last line of the test points them back
    // at the data directory.
    foundation::UserDefaults::resetStandard(file);
    foundation::UserDefaults::standard().setInteger(7, "appOpenZavroNumber");
    std::string onDisk;
    int status = -1;
    // The handler reads the file while it runs, so the key is found only if terminate flushed the
    // defaults before calling it.
    ui::Application::shared().setTerminationHandler([&](int code) {
        status = code;
        std::ifstream in(file);
        onDisk.assign(std::istreambuf_iterator<char>(in), {});
    });
    ui::Application::shared().terminate(0);
    // Clears the handler, because its captures refer to locals of this test.
    ui::Application::shared().setTerminationHandler({});
    EXPECT_EQ(status, 0);
    EXPECT_NE(onDisk.find("appOpenZavroNumber"), std::string::npos);
    foundation::UserDefaults::resetStandard(foundation::dataDirectory() / "defaults.json");
}

TEST(Application, EndEditingInTheKeyWindowDismissesTheKeyboard)
{
    std::vector<std::string> posted;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto shown = center.addObserver(ui::keyboardWillShowNotification, nullptr, [&](const auto& n) { posted.push_back(n.name); });
    auto hidden = center.addObserver(ui::keyboardWillHideNotification, nullptr, [&](const auto& n) { posted.push_back(n.name); });

    auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    auto other = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    auto view = std::make_shared<ui::View>(ui::Rect { 0, 0, 10, 10 });
    window->addSubview(view);
    window->makeKeyAndVisible();
    ui::Application::shared().showKeyboard();
    // The second show must not post another will-show notification.
    ui::Application::shared().showKeyboard();
    // The other window is not the key window, so it has no editing to end.
    EXPECT_FALSE(other->endEditing(ui::EndEditing::Force));
    EXPECT_TRUE(view->endEditing(ui::EndEditing::Force));
    // The keyboard is already hidden, so a second end reports false and posts nothing.
    EXPECT_FALSE(view->endEditing(ui::EndEditing::Force));
    EXPECT_EQ(posted, (std::vector<std::string> { ui::keyboardWillShowNotification, ui::keyboardWillHideNotification }));
    center.removeObserver(shown);
    center.removeObserver(hidden);
}

}
