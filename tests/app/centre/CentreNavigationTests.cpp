#include "CentreFixture.h"

#include "app/screens/IntegralZavroViewController.h"
#include "platform/services/Analytics.h"

#include <fstream>

namespace centre_test {
namespace {

// The page events of the analytics log, "begin 会员" and the like, oldest first.
std::vector<std::string> pageEvents()
{
    std::ifstream file(services::Analytics::shared().file());
    std::vector<std::string> events;
    for (std::string text; std::getline(file, text);) {
        auto event = foundation::Value::parse(text);
        std::string page = event.value("page", "");
        if (page == "扎沃加速器-会员" || page == "扎沃加速器-积分明细")
            events.push_back(event.value("event", "") + " " + page.substr(page.find('-') + 1));
    }
    return events;
}

std::vector<std::string> since(const std::vector<std::string>& events, std::size_t start)
{
    return { events.begin() + static_cast<std::ptrdiff_t>(std::min(start, events.size())), events.end() };
}

// Each screen tracks its page and the edge swipe while it is shown, and the centre asks for
// nothing when it comes back into view.
TEST_F(CentreTest, PagesSwipeAndDelegateFollowTheScreenOnTop)
{
    auto start = pageEvents().size();
    show();
    EXPECT_TRUE(screen->isCanZavroUseSideBack());
    EXPECT_EQ(navigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(screen.get()));
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    screen->zavroIntegralButtonClick();
    dispatch.runUntilIdle();
    auto history = std::dynamic_pointer_cast<IntegralZavroViewController>(navigation->topViewController());
    ASSERT_TRUE(history);
    EXPECT_FALSE(screen->isCanZavroUseSideBack());
    EXPECT_TRUE(history->isCanZavroUseSideBack());
    EXPECT_EQ(navigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(history.get()));
    // The history's own indicator tells its answer handled; the centre's says nothing of it.
    ASSERT_TRUE(test_support::runMainQueueUntil(
        [&] { return requestsTo("api/ZWscorelog").size() == 1 && !test_support::isBusy(*history->view()); }));

    history->zavroBackButtonClick();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_FALSE(history->isCanZavroUseSideBack());
    screen->zavroBackButtonClick();
    dispatch.runUntilIdle();

    EXPECT_EQ(since(pageEvents(), start),
        (std::vector<std::string> { "pageBegin 会员", "pageEnd 会员", "pageBegin 积分明细", "pageEnd 积分明细", "pageBegin 会员",
            "pageEnd 会员" }));
    EXPECT_EQ(requestsTo("api/ZWtask").size(), 1u) << "coming back requests nothing";
}

}
}
