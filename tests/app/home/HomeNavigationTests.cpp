#include "HomeScreenFixture.h"

#include "app/views/HomeZavroSetView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace home_test {
namespace {

// What the home screen is given in place of the free-acceleration centre.
class StandInCentre final : public ui::ViewController { };

class HomeNavigationTest : public HomeScreenTest {
protected:
    void tapView(const ui::View& view)
    {
        window->tap(view.convertToWindow(view.bounds().center()));
        dispatch.runUntilIdle();
    }

    void tapPanelRow(int row)
    {
        auto cell = screen->homeZavroSetView()->tableZavroView()->cellForRow(row);
        ASSERT_TRUE(cell);
        tapView(*cell);
    }

    std::vector<std::shared_ptr<StandInCentre>> made;
};

TEST_F(HomeNavigationTest, SidePanelStartsHiddenAsTheTopmostViewAndTheSettingsButtonShowsIt)
{
    show();
    const auto& panel = screen->homeZavroSetView();
    EXPECT_EQ(screen->view()->subviews().back(), panel);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->frame(), ui::Screen::main().bounds());

    tapView(*screen->zavroSetButton());
    EXPECT_FALSE(panel->isHidden());
    // The shown panel takes the touches meant for the lower panel below it.
    auto hit = window->hitTest(screen->homeZavroBottomView()->convertToWindow({ 10, 10 }));
    EXPECT_TRUE(hit && hit->isDescendantOf(*panel));

    tapView(*panel->zavroHiddenButton());
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(HomeNavigationTest, FreeAccelerationPushesANewCentreEachTimeAndThePanelIsStillShownOnReturn)
{
    memberScreenFactory = [this] {
        made.push_back(std::make_shared<StandInCentre>());
        return made.back();
    };
    show();
    tapView(*screen->zavroSetButton());

    for (std::size_t opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        tapPanelRow(0);
        ASSERT_EQ(made.size(), opening);
        EXPECT_EQ(navigation->topViewController(), made.back());
        navigation->popViewController(ui::Animated::Yes);
        dispatch.runUntilIdle();
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_FALSE(screen->homeZavroSetView()->isHidden());
    }
    EXPECT_NE(made[0], made[1]);
}

}
}
