/*
 * Checks the home screen's connection timer, speed label, page analytics and layout through the
 * HomeScreenTest fixture, whose manual dispatch queue lets each test move time forward by exact
 * amounts. The timer tests first bring a tunnel up over Wi‑Fi and then read the time label after
 * each advance. The analytics tests count the lines in the analytics file before and after a
 * screen change. The layout test runs once per device profile and derives every expected frame
 * from that profile's screen size.
 */
#include "HomeScreenFixture.h"

#include "app/screens/ZavroConnectionTimeText.h"

#include <fstream>

namespace home_test {
namespace {

// Compares all four frame components with an absolute tolerance of 1e-9, so the scaled layout
// arithmetic, which divides by 667 and 375, does not fail on rounding. On failure it prints the
// actual frame.
testing::AssertionResult nearFrame(const ui::Rect& actual, const ui::Rect& expected)
{
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9; };
    if (near(actual.x(), expected.x()) && near(actual.y(), expected.y()) && near(actual.width(), expected.width())
        && near(actual.height(), expected.height()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                       << actual.height() << ")";
}

// Worked cases: 3661 ticks is 1 hour, 1 minute and 1 second, giving "01:01:01". 360000 ticks is
// 100 hours, so the hour part takes three digits instead of wrapping.
TEST(ZavroConnectionTimeText, PadsEachPartToTwoDigitsAndLetsHoursGrow)
{
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    for (const auto& [ticks, text] : std::vector<Case> {
             { 0, "00:00:00" }, { 9, "00:00:09" }, { 59, "00:00:59" }, { 60, "00:01:00" }, { 3599, "00:59:59" },
             { 3661, "01:01:01" }, { 36000, "10:00:00" }, { 360000, "100:00:00" } })
        EXPECT_EQ(zavroConnectionTimeText(ticks), text) << ticks;
}

class ConnectionTimer : public HomeScreenTest {
protected:
    // Every test in this fixture starts connected. The screen is shown, Wi‑Fi is reported,
    // start/stop is pressed and kTunnelDelay is advanced, so the busy status holds before the body
    // runs. A failed assertion here stops the test before its body.
    void SetUp() override
    {
        show();
        ASSERT_TRUE(reachability(ReachabilityStatus::ViaWiFi));
        startStop();
        dispatch.advance(kTunnelDelay);
        ASSERT_EQ(screen->zavroOpenStatus(), HomeZavroViewController::zavroBusyStatus);
    }
};

// The advances add up to a total time since connecting: 59s plus 1s is 60 ticks, and 3601 more
// gives 3661, shown as "01:01:01".
TEST_F(ConnectionTimer, CountsTicksWhileConnected)
{
    EXPECT_EQ(timeText(), "00:00:00");
    dispatch.advance(59s);
    EXPECT_EQ(timeText(), "00:00:59");
    dispatch.advance(1s);
    EXPECT_EQ(timeText(), "00:01:00");
    dispatch.advance(3601s);
    EXPECT_EQ(timeText(), "01:01:01");
}

TEST_F(ConnectionTimer, DisconnectionResetsTheLabelAtTheNextTickAndStopsTheTimer)
{
    dispatch.advance(42s);
    ASSERT_EQ(timeText(), "00:00:42");

    // The status turns idle as soon as the queue runs, but the label still reads 42 seconds until
    // the next tick resets it.
    m_backend->dropTunnel();
    dispatch.runUntilIdle();
    EXPECT_EQ(screen->zavroOpenStatus(), HomeZavroViewController::zavroIdleStatus);
    EXPECT_EQ(timeText(), "00:00:42") << "the label keeps the last time until the next tick";

    dispatch.advance(1s);
    EXPECT_EQ(timeText(), "00:00:00");
    // Writing a marker text and then advancing 10s shows whether any later tick writes the label.
    // The marker staying in place is how the test sees that the timer stopped.
    screen->zavroTimeLabel()->setText("untouched");
    dispatch.advance(10s);
    EXPECT_EQ(timeText(), "untouched") << "the timer stopped at the tick that found the tunnel down";

    // The next connection counts from zero again.
    m_backend->connectFromOutside();
    dispatch.advance(kTunnelDelay);
    EXPECT_EQ(timeText(), "00:00:00");
    dispatch.advance(2s);
    EXPECT_EQ(timeText(), "00:00:02");
}

TEST_F(ConnectionTimer, ConnectedReportAgainReplacesTheTimer)
{
    dispatch.advance(30s);
    // A second connected report after 30s starts a new count. The label shows 3 after 3s, not 33,
    // so the earlier timer no longer writes it.
    m_backend->reassert();
    dispatch.advance(kTunnelDelay);
    EXPECT_EQ(timeText(), "00:00:00");
    dispatch.advance(3s);
    EXPECT_EQ(timeText(), "00:00:03") << "only the new timer writes the label";
}

TEST_F(HomeScreenTest, SpeedNotificationsShowTheReceivedSpeed)
{
    show();
    const auto& panel = screen->homeZavroBottomView();

    // The monitor's second tick is its first with a difference.
    dispatch.advance(2s);
    EXPECT_EQ(panel->zavroSpeedNumLabel()->text(), "12.5KB/s");

    auto& speed = ZavroNetSpeedManager::shareZavroNetworkSpeed();
    // Each speed is given as number, unit and suffix parts. Posting the send-speed notification
    // makes the panel show the received speed, joined as "0B/s", and not the send speed.
    speed.setReceivedZavroNetworkSpeed(std::vector<std::string> { "0", "B", "/s" });
    speed.setSendZavroNetworkSpeed(std::vector<std::string> { "3.0", "MB", "/s" });
    foundation::NotificationCenter::defaultCenter().post(kZavroNetworkSendSpeedNotification);
    EXPECT_EQ(panel->zavroSpeedNumLabel()->text(), "0B/s");
}

std::vector<std::string> analyticsLines()
{
    // Reads the analytics file line by line. If the file cannot be opened, getline fails at once
    // and the result is empty.
    std::ifstream file(services::Analytics::shared().file());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

bool isPageEvent(const std::string& line, const char* event)
{
    // Parses one JSON line and requires both the event name and the home page's name to match, so
    // events from other pages do not count.
    auto value = foundation::Value::parse(line);
    return value.value("event", "") == event && value.value("page", "") == "扎沃加速器-首页";
}

TEST_F(HomeScreenTest, PageBeginsWhenTheScreenAppearsAndEndsWhenItLeaves)
{
    // Counting lines before the screen is shown lets the test check that showing it adds exactly
    // one pageBegin line and that pushing another controller adds exactly one pageEnd line.
    auto before = analyticsLines().size();
    show();
    auto lines = analyticsLines();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_TRUE(isPageEvent(lines.back(), "pageBegin")) << lines.back();
    EXPECT_EQ(navigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(screen.get()));

    navigation->pushViewController(std::make_shared<ui::ViewController>(), ui::Animated::No);
    dispatch.runUntilIdle();
    lines = analyticsLines();
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_TRUE(isPageEvent(lines.back(), "pageEnd")) << lines.back();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

TEST_F(HomeScreenTest, ViewsLieWhereTheDesignPutsThemOnBothPhones)
{
    for (const char* profile : { "phone", "phone-notch" }) {
        SCOPED_TRACE(profile);
        foundation::Device::setCurrent(*foundation::Device::profileNamed(profile));
        const auto& device = foundation::Device::current();
        double W = device.screenWidth, H = device.screenHeight;
        // h scales a design height given for a screen 667 points high. On a 667-high screen h(33)
        // is 33; on a taller screen it grows in proportion. Horizontal offsets scale by 375
        // instead.
        auto h = [&](double k) { return k / 667 * H; };
        show();

        std::vector<std::shared_ptr<ui::View>> expectedOrder { screen->zavroBgImageView(), screen->zavroSetButton(),
            screen->zavroTimeLabel(), screen->zavroConnetLabel(), screen->zavroRImageView() };
        expectedOrder.push_back(screen->homeZavroBottomView());
        auto subviews = screen->view()->subviews();
        // Only the first six subviews are compared, so views added above these do not break the
        // order check. The min keeps resize from padding when there are fewer.
        subviews.resize(std::min(subviews.size(), expectedOrder.size()));
        EXPECT_EQ(subviews, expectedOrder);

        // Each top is the one above plus that view's height and a gap. The button sits 8 below the
        // status bar, and the time label sits h(33)+h(4) below the button's top.
        double buttonTop = device.statusBarHeight + 8;
        double timeTop = buttonTop + h(33) + h(4);
        double captionTop = timeTop + h(23) + h(9);
        double pictureTop = captionTop + h(15) + h(9);
        EXPECT_TRUE(nearFrame(screen->zavroBgImageView()->frame(), { 0, 0, W, H }));
        EXPECT_TRUE(nearFrame(screen->zavroSetButton()->frame(), { 25 / 375.0 * W, buttonTop, h(33), h(33) }));
        EXPECT_TRUE(nearFrame(screen->zavroTimeLabel()->frame(), { 0, timeTop, W, h(23) }));
        EXPECT_TRUE(nearFrame(screen->zavroConnetLabel()->frame(), { 0, captionTop, W, h(15) }));
        EXPECT_TRUE(nearFrame(screen->zavroRImageView()->frame(), { (W - h(175)) / 2, pictureTop, h(175), h(178) }));
        double inset = device.bottomSafeAreaInset;
        // The bottom panel reaches through the bottom safe-area inset. Its height grows by the
        // inset, while its top stays h(320) above it.
        EXPECT_TRUE(nearFrame(screen->homeZavroBottomView()->frame(), { 0, H - h(320) - inset, W, h(320) + inset }));
        EXPECT_EQ(screen->zavroTimeLabel()->text(), "00:00:00");
        EXPECT_EQ(screen->zavroConnetLabel()->text(), "连接时间");
        // Observers are removed before the next profile, so the screen shown in the first pass
        // does not react to notifications in the second.
        foundation::NotificationCenter::defaultCenter().removeAllObserversForTesting();
    }
}

}
}
