/*
 * Tests where the launch screen goes once a network is reported. Each test calls launch, reports a
 * status and waits for the window's root to change. It then checks the shown screen: either the
 * consent controller or the home controller from the fixture's factory. Tests combine the stored
 * counter, the consent-pending key, the server's answer and taps on the consent buttons to follow
 * the rules across several launches within one fixture.
 */
#include "LaunchFixture.h"

#include "app/ZavroConsentPendingKey.h"
#include "app/screens/YsXyZavroViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

namespace launch_test {
namespace {

using net::ReachabilityStatus;

using LaunchRouting = LaunchFixture;

// The counter before the launch, whether a consent was left open, what the delegate stores,
// and where the launch screen goes.
TEST_F(LaunchRouting, CounterDecidesBetweenConsentAndHome)
{
    // stored is the counter before launch, pending is whether the consent key is set, counted is
    // what the delegate stores, and consent is whether the consent screen is expected.
    struct Case {
        std::optional<long long> stored;
        bool pending;
        long long counted;
        bool consent;
    };
    // Absent becomes 1 and leads to consent. 1 becomes 2 and leads home. 0 becomes 1 and leads to
    // consent, like a first launch. 4 with pending becomes 5 but still leads to consent, because
    // an open consent outweighs the count.
    const Case cases[] = {
        { std::nullopt, false, 1, true },
        { 1, false, 2, false },
        { 4, false, 5, false },
        { 0, false, 1, true },
        { 4, true, 5, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.stored ? std::to_string(*c.stored) : "absent") + (c.pending ? " pending" : ""));
        storeCounter(c.stored);
        if (c.pending)
            foundation::UserDefaults::standard().setBool(true, kZavroConsentPendingKey);
        else
            foundation::UserDefaults::standard().removeObjectForKey(kZavroConsentPendingKey);
        launch();
        EXPECT_EQ(counter(), foundation::Value(c.counted));
        // Before any report, the launch screen itself is the root's first controller.
        EXPECT_EQ(shownScreen(), screen);

        reportNetwork(ReachabilityStatus::ViaWiFi);
        ASSERT_TRUE(waitForRouting());
        auto consent = std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen());
        EXPECT_EQ(consent != nullptr, c.consent);
        if (consent)
            EXPECT_EQ(consent->window(), window);
        else
            EXPECT_EQ(shownScreen(), home);
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_EQ(homeScreensMade, c.consent ? 0 : 1);
        // The fixture lasts the whole loop, so the factory count is reset for each case.
        homeScreensMade = 0;
    }
}

TEST_F(LaunchRouting, RoutingWaitsForTheReportsAnswerAndReadsTheCounterThen)
{
    storeCounter(4);
    launch();
    // Holding the server keeps the answer back. The test can then change the counter after the
    // request has arrived but before routing.
    test_support::apiServer().hold();
    reportNetwork(ReachabilityStatus::ViaWWAN);
    ASSERT_TRUE(test_support::runMainQueueUntil([] { return test_support::apiServer().arrivedCount() == 1; }));
    dispatch.runUntilIdle();
    // While the answer is held, the launch screen's navigation controller is still the root.
    EXPECT_EQ(window->rootViewController(), launchNavigation);

    // The counter is read when the answer comes, not at launch.
    storeCounter(1);
    test_support::apiServer().release();
    ASSERT_TRUE(waitForRouting());
    EXPECT_NE(std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen()), nullptr);
}

TEST_F(LaunchRouting, FailedReportRoutesAsAnAnswerDoes)
{
    // An error status, a body that is not JSON, a wrong content type and an empty body. With no
    // counter stored, each must lead to consent, just as a success would.
    const test_support::CannedAnswer failures[] = {
        { 500, "application/json", R"({"code":500})" },
        { 200, "application/json", "not json" },
        { 200, "application/octet-stream", R"({"code":200})" },
        { 200, "application/json", "" },
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(std::to_string(failure.status) + " " + failure.contentType + " " + failure.body);
        test_support::apiServer().setAnswer(failure);
        storeCounter(std::nullopt);
        launch();
        reportNetwork(ReachabilityStatus::ViaWiFi);
        ASSERT_TRUE(waitForRouting());
        EXPECT_NE(std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen()), nullptr);
    }
}

// The consent screen's refusal removes the counter, so the next launch is a first one again;
// its agreement leads to the home screen that the launch screen's factory makes.
TEST_F(LaunchRouting, AfterARefusalTheConsentScreenComesAgainAndAgreeingLeadsHome)
{
    storeCounter(std::nullopt);
    launch();
    reportNetwork(ReachabilityStatus::ViaWiFi);
    ASSERT_TRUE(waitForRouting());
    auto consent = std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen());
    ASSERT_NE(consent, nullptr);
    auto refuse = consent->zavroNoButton();
    // Taps the refuse button's centre in window coordinates, so the tap goes through hit testing
    // rather than a direct call.
    window->tap(refuse->convertToWindow(refuse->bounds().center()));
    EXPECT_EQ(terminationStatus, 0);
    // Refusal removes the counter, so the next launch below counts 1 again.
    EXPECT_EQ(counter(), std::nullopt);

    launch();
    EXPECT_EQ(counter(), foundation::Value(1));
    reportNetwork(ReachabilityStatus::ViaWiFi);
    ASSERT_TRUE(waitForRouting());
    consent = std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen());
    ASSERT_NE(consent, nullptr);
    auto agree = consent->zavroAgreeButton();
    // The local reference is dropped before the tap, so the test does not hold the consent
    // controller when it is replaced.
    consent.reset();
    window->tap(agree->convertToWindow(agree->bounds().center()));
    EXPECT_EQ(shownScreen(), home);
    EXPECT_EQ(homeScreensMade, 1);
    // Agreeing leaves the counter at the 1 stored by this launch.
    EXPECT_EQ(counter(), foundation::Value(1));
}

// Quitting on the consent screen without choosing leaves the consent open: every later
// launch shows it again until the user agrees, and only then goes home.
TEST_F(LaunchRouting, ConsentLeftWithoutAChoiceIsAskedAgainUntilAgreed)
{
    storeCounter(std::nullopt);
    launch();
    reportNetwork(ReachabilityStatus::ViaWiFi);
    ASSERT_TRUE(waitForRouting());
    ASSERT_NE(std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen()), nullptr);
    // Resetting the standard defaults to its own file starts the next launch from what the file
    // holds.
    foundation::UserDefaults::resetStandard(foundation::UserDefaults::standard().file());

    for (int later = 0; later < 2; ++later) {
        launch();
        // The counter goes to 2 and then 3 on these later launches, while the pending consent
        // keeps showing.
        EXPECT_EQ(counter(), foundation::Value(2 + later));
        reportNetwork(ReachabilityStatus::ViaWiFi);
        ASSERT_TRUE(waitForRouting());
        ASSERT_NE(std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen()), nullptr) << "launch " << 2 + later;
        EXPECT_EQ(homeScreensMade, 0);
        foundation::UserDefaults::resetStandard(foundation::UserDefaults::standard().file());
    }
    auto consent = std::dynamic_pointer_cast<YsXyZavroViewController>(shownScreen());
    auto agree = consent->zavroAgreeButton();
    consent.reset();
    window->tap(agree->convertToWindow(agree->bounds().center()));
    EXPECT_EQ(shownScreen(), home);
    foundation::UserDefaults::resetStandard(foundation::UserDefaults::standard().file());

    launch();
    reportNetwork(ReachabilityStatus::ViaWiFi);
    ASSERT_TRUE(waitForRouting());
    EXPECT_EQ(shownScreen(), home);
    // Two calls in all: one from the agree tap and one from the final launch.
    EXPECT_EQ(homeScreensMade, 2);
}

TEST_F(LaunchRouting, LaunchScreenShowsThePictureOverTheWholeScreenAndHidesTheBar)
{
    launch();
    const auto& picture = screen->zavroImageView();
    // The picture is the screen's only subview.
    EXPECT_EQ(screen->view()->subviews(), (std::vector<std::shared_ptr<ui::View>> { picture }));
    EXPECT_EQ(picture->frame(), ui::Screen::main().bounds());
    ASSERT_NE(picture->image(), nullptr);
    EXPECT_EQ(picture->image()->name(), "Zavro_Open_Image");
    EXPECT_EQ(picture->contentMode(), ui::ContentMode::AspectFill);
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::white());
    EXPECT_EQ(launchNavigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(screen.get()));
    EXPECT_TRUE(launchNavigation->isNavigationBarHidden());
}

}
}
