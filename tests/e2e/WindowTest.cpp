#include "EndToEnd.h"
#include "RgbImage.h"
#include "support/SpawnedProcess.h"
#include "VirtualDisplay.h"
#include "XClient.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Generous: the sanitizer build runs this too, on a shared machine.
constexpr auto kTimeout = std::chrono::seconds(60);
// The states the window is clicked through, as the headless run saves them. Each is one the
// window stays in, so a capture cannot miss it: "connected" is saved once the one-second
// "连接成功" message (timed on the same clock as the wait) has gone.
const char* const kScript = R"(wait-for "同意并继续" 120
screenshot consent
tap "同意并继续"
wait-for "中国线路1" 120
screenshot home
tap "开始"
wait-for "连接成功" 120
wait 2
expect-not "连接成功"
screenshot connected
)";
// Text is drawn by the same code in both runs; what may differ is rounding in the window's
// blending and the connection time's last digit ticking over.
constexpr int kChannelTolerance = 8;
constexpr double kDifferingShare = 0.005;

using e2e::contents;

// Where the headless run tapped a text, in points, from its "tapped "TEXT" at X,Y" line.
std::optional<std::pair<double, double>> tappedAt(const std::string& log, const std::string& text)
{
    std::string mark = "tapped \"" + text + "\" at ";
    auto at = log.find(mark);
    if (at == std::string::npos)
        return std::nullopt;
    std::istringstream point(log.substr(at + mark.size(), log.find('\n', at) - at - mark.size()));
    double x = 0;
    double y = 0;
    char comma = 0;
    if (!(point >> x >> comma >> y) || comma != ',')
        return std::nullopt;
    return std::pair { x, y };
}

class WindowTest : public testing::Test {
protected:
    // Captures the window until it shows what the headless run saved as NAME.png, within the
    // tolerance; the last capture is kept beside the work folder's screenshots.
    testing::AssertionResult showsLikeHeadless(e2e::XClient& x, e2e::XClient::WindowId window, const std::string& name)
    {
        auto expected = e2e::RgbImage::readPng(m_work / "shots" / (name + ".png"));
        if (!expected)
            return testing::AssertionFailure() << "no headless screenshot " << name;
        auto allowed = static_cast<std::size_t>(expected->pixels.size() * kDifferingShare);
        std::optional<e2e::RgbImage> captured;
        std::size_t differing = expected->pixels.size();
        auto giveUp = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < giveUp) {
            captured = x.capture(window);
            if (captured)
                differing = e2e::differingPixels(*captured, *expected, kChannelTolerance);
            if (differing <= allowed)
                break;
            // The window is drawn by another process; a capture every few frames is enough.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (captured)
            keep(*captured, *expected, name);
        if (differing > allowed)
            return testing::AssertionFailure() << name << ": " << differing << " of " << expected->pixels.size()
                                               << " pixels differ from the headless screenshot (at most " << allowed << ")";
        return testing::AssertionSuccess();
    }

    // A window capture and its headless screenshot side by side for a person to compare, in
    // ZAVRO_CAPTURE_DIR when it is set.
    void keep(const e2e::RgbImage& captured, const e2e::RgbImage& expected, const std::string& name)
    {
        auto folder = foundation::environmentSetting("ZAVRO_CAPTURE_DIR");
        if (folder.empty())
            return;
        std::filesystem::create_directories(folder);
        captured.writePng(std::filesystem::path(folder) / ("window-" + name + ".png"));
        expected.writePng(std::filesystem::path(folder) / ("headless-" + name + ".png"));
    }

    test_support::TemporaryDirectory m_work;
    test_support::ScopedEnvironment m_environment;
};

// The window as a person uses it: a real X server, pointer clicks through it on the consent
// and start buttons, and what the server shows compared with the headless run's screenshots
// of the same states. Closing the window ends the process cleanly with the store on disk.
TEST_F(WindowTest, ClicksThroughTheXServerShowWhatTheHeadlessRunShows)
{
    e2e::VirtualDisplay display(m_work / "xvfb.log");
    if (!display.name())
        GTEST_SKIP() << "Xvfb cannot start here, so the window is not tested: " << contents(m_work / "xvfb.log") << "(is the xvfb package installed?)";

    auto service = e2e::startLocalService(m_work.path());
    ASSERT_FALSE(service.port.empty()) << contents(m_work / "service.log");
    e2e::prepareSimulatorEnvironment(m_environment, m_work.path(), service.port, m_work / "headless-data");
    m_environment.unset("DISPLAY").unset("WAYLAND_DISPLAY");

    // The headless run saves each state and says where it tapped; the window starts meanwhile.
    foundation::writeFileAtomically(m_work / "states.txt", kScript);
    e2e::SpawnedProcess headless(e2e::simulatorCommand(m_work / "states.txt", m_work / "shots"), m_work / "headless.log");
    m_environment.set("ZAVRO_DATA_DIR", (m_work / "window-data").string())
        .set("DISPLAY", *display.name())
        .set("SDL_VIDEODRIVER", "x11")
        // SDL loads libX11 itself and unloads it at exit, so what libX11 keeps can no longer be
        // told from a leak of ours; the headless run above checks the application's leaks.
        .set("LSAN_OPTIONS", "detect_leaks=0");
    e2e::SpawnedProcess simulator({ ZAVRO_SIM_BINARY, "--network", "wifi" }, m_work / "window.log");

    ASSERT_EQ(headless.wait(), 0) << contents(m_work / "headless.log");
    std::string steps = contents(m_work / "headless.log");
    auto agree = tappedAt(steps, "同意并继续");
    auto start = tappedAt(steps, "开始");
    ASSERT_TRUE(agree && start) << steps;
    // The console has the simulator's own lines; the application's system log is in its file.
    auto systemLog = m_work / "headless-data" / "system.log";
    EXPECT_NE(steps.find("system log: " + systemLog.string()), std::string::npos) << steps;
    EXPECT_NE(contents(systemLog).find("扎沃加速器连接成功"), std::string::npos);
    EXPECT_EQ(steps.find("扎沃加速器连接成功"), std::string::npos) << steps;
    auto x = e2e::XClient::connect(*display.name());
    ASSERT_TRUE(x) << "cannot use the X server at " << *display.name();
    const auto& phone = *foundation::Device::profileNamed("phone");
    auto window = x->awaitWindow("zavro-sim (phone)", kTimeout);
    ASSERT_TRUE(window) << contents(m_work / "window.log");
    auto first = x->capture(*window);
    ASSERT_TRUE(first);
    // The screen has room for the device's own scale, as the headless screenshots use.
    ASSERT_EQ(first->width, std::lround(phone.screenWidth * phone.scale));
    auto pixel = [&](std::pair<double, double> point) {
        return std::pair { static_cast<int>(point.first * phone.scale), static_cast<int>(point.second * phone.scale) };
    };

    EXPECT_TRUE(showsLikeHeadless(*x, *window, "consent"));
    x->click(*window, pixel(*agree).first, pixel(*agree).second);
    EXPECT_TRUE(showsLikeHeadless(*x, *window, "home"));
    x->click(*window, pixel(*start).first, pixel(*start).second);
    EXPECT_TRUE(showsLikeHeadless(*x, *window, "connected"));

    x->requestClose(*window);
    ASSERT_EQ(simulator.wait(), 0) << contents(m_work / "window.log");
    std::string log = contents(m_work / "window.log");
    EXPECT_NE(log.find("window closed"), std::string::npos) << log;
    // The launch counter is written without a flush of its own: on disk only through the
    // store's flush, the one at exit at the latest.
    auto defaults = e2e::storedDefaults(m_work / "window-data");
    EXPECT_EQ(defaults.value("appOpenZavroNumber", foundation::Value()), 1) << defaults.dump();
}

}
