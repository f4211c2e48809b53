/*
 * Checks navigation from the home screen. The line list is opened through the lower panel's
 * callback and shares the home array; its mode and line choices reach the home screen and panel at
 * once. It also covers the side panel's hidden start, its hit-testing and hiding, and the
 * free-acceleration row, which pushes whatever the factory builds. HomeNavigationTest adds taps
 * through the window that run queued work, so each check sees the settled screen.
 */
#include "HomeScreenFixture.h"

#include "app/screens/LinesZavroViewController.h"
#include "app/views/HomeZavroSetView.h"
#include "core/api/ZavroLinesDataInfoModel.h"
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

    // Fails the test if the side panel's table has no cell at that row.
    void tapPanelRow(int row)
    {
        auto cell = screen->homeZavroSetView()->tableZavroView()->cellForRow(row);
        ASSERT_TRUE(cell);
        tapView(*cell);
    }

    // The mode card, as the lower panel reports it; answers the line list it pushed.
    std::shared_ptr<LinesZavroViewController> openLineList()
    {
        screen->homeZavroBottomView()->homeZavroBottomBlock()(HomeZavroBottomView::zavroChooseActionCode);
        dispatch.runUntilIdle();
        // Null when the top screen is not a line list, which the tests assert against.
        return std::dynamic_pointer_cast<LinesZavroViewController>(navigation->topViewController());
    }

    std::string panelLineText() const { return screen->homeZavroBottomView()->zavroCountryLabel()->text(); }
    std::string panelModeText() const { return screen->homeZavroBottomView()->zavroChooseTitleLabel()->text(); }

    // Every centre the factory built, kept so the test can compare their identities.
    std::vector<std::shared_ptr<StandInCentre>> made;
};

TEST_F(HomeNavigationTest, LineListGetsTheHomeArrayItselfAndItsChoiceReachesTheLowerPanelAtOnce)
{
    show();
    auto first = screen->zavroSelectLineModel();
    auto figures = *(*screen->dataZavroArray())[1]->zavroPingNum();
    auto lines = openLineList();
    ASSERT_TRUE(lines);
    // The line list holds the home screen's own array pointer, not a copy.
    EXPECT_EQ(lines->dataZavroArray(), screen->dataZavroArray());
    EXPECT_EQ(lines->zavroPattern(), HomeZavroViewController::zavroGlobalPattern);

    // The max button switches the home pattern to speed and the panel's mode title at once,
    // without changing the line.
    tapView(*lines->zavroMaxButton());
    EXPECT_EQ(screen->zavroPattern(), HomeZavroViewController::zavroSpeedPattern);
    EXPECT_EQ(panelModeText(), "极速模式");
    EXPECT_EQ(screen->zavroSelectLineModel(), first);

    auto cell = lines->tableZavroView()->cellForRow(1);
    ASSERT_TRUE(cell);
    tapView(*cell);
    const auto& second = (*screen->dataZavroArray())[1];
    EXPECT_EQ(screen->zavroSelectLineModel(), second);
    EXPECT_EQ(panelLineText(), "日本 02");
    EXPECT_EQ(second->zavroPingNum(), figures);
    EXPECT_EQ(first->zavroSelect(), ZavroNumber(0));

    // After a second the list has popped itself back to the home screen.
    dispatch.advance(std::chrono::seconds(1));
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(HomeNavigationTest, LineListLeftWithoutAChoiceKeepsTheLineAndTheLastReportedMode)
{
    setAnswer("api/ZWgetServer", { 200, "application/json", kNoLines });
    show();
    // "暂无线路数据" takes every touch until it goes.
    dispatch.advance(std::chrono::seconds(2));
    auto lines = openLineList();
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->tableZavroView()->numberOfRows(), 0);
    // With no rows, only the mode changes. Leaving by the back button keeps that mode and still no
    // line.
    tapView(*lines->zavroMaxButton());
    tapView(*lines->zavroBackButton());

    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->zavroPattern(), HomeZavroViewController::zavroSpeedPattern);
    EXPECT_EQ(panelModeText(), "极速模式");
    EXPECT_FALSE(screen->zavroSelectLineModel());
}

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

    // Each opening must push a new centre, and after popping it the side panel is still shown.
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
