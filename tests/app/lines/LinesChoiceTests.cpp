/*
 * Tests the line-list screen: which mode is reported and highlighted at setup, how mode taps and
 * row taps are reported, the redraw and exit timed after a row tap, taps on rows past a list that
 * shrank, the back button, and the analytics page events. Each test opens the screen through the
 * fixture and taps through the window. It then advances the manual dispatch clock to reach each
 * timed step.
 */
#include "LinesScreenFixture.h"

#include "platform/services/Analytics.h"

#include <fstream>

namespace lines_test {
namespace {

// Background of whichever mode button shows as chosen. The other button is white with a black
// title.
constexpr ui::Color kChosen = ui::Color::hex("#5B94EF");

// One setup case: the mode handed to the screen, and whether the all button rather than the max
// button should show as chosen.
struct ModeCase {
    const char* name;
    std::int64_t handedIn;
    bool globalShown;
};

class ModeShownAtSetUp : public LinesScreenTest, public testing::WithParamInterface<ModeCase> { };

TEST_P(ModeShownAtSetUp, ReportsTheModeHandedInOnceAndColoursItsButton)
{
    open(GetParam().handedIn);

    EXPECT_EQ(modes, std::vector<std::int64_t> { GetParam().handedIn });
    EXPECT_TRUE(chosenLines.empty());
    // Mode 1 highlights the all button. Every other value, 7 included, highlights the max button.
    const auto& chosen = GetParam().globalShown ? screen->zavroAllButton() : screen->zavroMaxButton();
    const auto& other = GetParam().globalShown ? screen->zavroMaxButton() : screen->zavroAllButton();
    EXPECT_EQ(chosen->backgroundColor(), kChosen);
    EXPECT_EQ(chosen->titleColor(ui::ControlState::Normal), ui::Color::white());
    EXPECT_EQ(other->backgroundColor(), ui::Color::white());
    EXPECT_EQ(other->titleColor(ui::ControlState::Normal), ui::Color::hex("#000000"));
}

INSTANTIATE_TEST_SUITE_P(Lines, ModeShownAtSetUp,
    testing::Values(ModeCase { "GlobalShowsGlobal", 1, true }, ModeCase { "SpeedShowsSpeed", 2, false },
        ModeCase { "AnyOtherValueShowsSpeed", 7, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinesScreenTest, EveryModeTapIsReportedAtOnceAlsoForTheModeAlreadyShown)
{
    open(1);
    tapView(*screen->zavroAllButton());
    tapView(*screen->zavroMaxButton());
    tapView(*screen->zavroMaxButton());

    // Opening reports mode 1 once, and every tap reports again, even a second tap on the max
    // button that is already chosen. So three taps give four entries.
    EXPECT_EQ(modes, (std::vector<std::int64_t> { 1, 1, 2, 2 }));
    EXPECT_EQ(screen->zavroMaxButton()->backgroundColor(), kChosen);
    EXPECT_TRUE(chosenLines.empty());
    // Mode taps leave the stored marks alone, so the first record keeps the 1 the fixture gave it.
    EXPECT_EQ(storedMarks(), (std::vector<std::int64_t> { 1, 0, 0 }));
}

TEST_F(LinesScreenTest, RowTapMarksOneRecordReportsAtOnceRedrawsAfterHalfASecondAndLeavesAfterOne)
{
    open(1);
    tapView(*screen->zavroMaxButton());
    tapRow(2);

    // The owner's own records carry the mark at once; the line is reported with the mode shown.
    EXPECT_EQ(storedMarks(), (std::vector<std::int64_t> { 0, 0, 1 }));
    ASSERT_EQ(chosenLines.size(), 1u);
    EXPECT_EQ(chosenLines[0].first, 2);
    EXPECT_EQ(chosenLines[0].second, (*lines)[2]);
    EXPECT_EQ(screen->zavroIndexPath(), 2);
    EXPECT_TRUE(busy());
    // The cells are not redrawn yet, so row 0 still shows the chosen picture.
    EXPECT_EQ(shownMarks(), (std::vector<bool> { true, false, false }));

    // At 499 ms the redraw is still pending. The final millisecond, 500 ms after the tap, drops
    // the busy indicator and moves the mark to row 2.
    dispatch.advance(499ms);
    EXPECT_TRUE(busy());
    EXPECT_EQ(shownMarks(), (std::vector<bool> { true, false, false }));
    dispatch.advance(1ms);
    EXPECT_FALSE(busy());
    EXPECT_EQ(shownMarks(), (std::vector<bool> { false, false, true }));
    EXPECT_EQ(navigation->topViewController(), screen);

    // The exit comes a further 500 ms after the redraw, one second after the tap, and returns to
    // the owner without animation.
    dispatch.advance(499ms);
    EXPECT_EQ(navigation->topViewController(), screen);
    dispatch.advance(1ms);
    EXPECT_EQ(navigation->topViewController(), owner);
    EXPECT_EQ(owner->reappearances, std::vector<ui::Animated> { ui::Animated::No });
    // Leaving reports no further line.
    EXPECT_EQ(chosenLines.size(), 1u);
}

// A tap after the list was dragged chooses the row under the finger.
TEST_F(LinesScreenTest, ATapAfterDraggingChoosesTheRowUnderIt)
{
    // Fills the list to 60 rows so there is content to scroll.
    for (int i = 4; i <= 60; ++i)
        lines->push_back(line(("线路 " + std::to_string(i)).c_str(), "日本", 0, 60));
    open(1);
    const auto& table = *screen->tableZavroView();
    ui::Point top = table.convertToWindow(table.bounds().origin);
    window->touchDown({ 100, top.y + 400 });
    window->touchMove({ 100, top.y + 200 });
    window->touchMove({ 100, top.y + 10 });
    window->touchUp({ 100, top.y + 10 });
    // The finger moved from 400 to 10 points below the table top, so the content scrolled 390
    // points.
    ASSERT_DOUBLE_EQ(table.contentOffset().y, 390);

    // The row 390 + 100 points down the list.
    int row = static_cast<int>((390 + 100) / table.rowHeight());
    ASSERT_TRUE(cell(row));
    EXPECT_EQ(cell(row)->zavroCountryLabel()->text(), (*lines)[static_cast<std::size_t>(row)]->xianlu().value_or(""));
    window->tap({ 100, top.y + 100 });
    dispatch.runUntilIdle();
    ASSERT_EQ(chosenLines.size(), 1u);
    EXPECT_EQ(chosenLines[0].second, (*lines)[static_cast<std::size_t>(row)]);
}

// The home screen may shorten the shared list while the table still counts the rows of its last
// reload; rows dragged into view past the list stay empty and a tap there chooses nothing.
TEST_F(LinesScreenTest, RowsPastAListThatShrankWithoutAReloadStayEmptyAndTheirTapsDoNothing)
{
    // The list is filled to 20 rows and loaded, then cut to two below, so the table still counts
    // 20.
    for (int i = 4; i <= 20; ++i)
        lines->push_back(line(("线路 " + std::to_string(i)).c_str(), "日本", 0, 60));
    open(1);
    lines->erase(lines->begin() + 2, lines->end());
    const auto& table = *screen->tableZavroView();
    ASSERT_EQ(table.numberOfRows(), 20);
    ui::Point top = table.convertToWindow(table.bounds().origin);
    auto drag = [&](double from, double to) {
        window->touchDown({ 100, top.y + from });
        window->touchMove({ 100, top.y + (from + to) / 2 });
        window->touchMove({ 100, top.y + to });
        window->touchUp({ 100, top.y + to });
    };

    // Far enough that every row made before the list shrank has left the view.
    drag(410, 10);
    drag(410, 10);
    // Two drags of 400 points reach an offset of 800. The rows there lie past the two records
    // left, so no cells are made.
    ASSERT_DOUBLE_EQ(table.contentOffset().y, 800);
    EXPECT_TRUE(table.subviews().empty());
    window->tap({ 100, top.y + 100 });
    dispatch.advance(2s);
    EXPECT_TRUE(chosenLines.empty());
    EXPECT_FALSE(busy());
    EXPECT_FALSE(screen->zavroIndexPath());
    // The marks stay as the fixture set them on the two remaining records.
    EXPECT_EQ(storedMarks(), (std::vector<std::int64_t> { 1, 0 }));
    EXPECT_EQ(navigation->topViewController(), screen);

    // Dragging back to the top brings the two remaining rows into view again, with their data.
    drag(10, 410);
    drag(10, 410);
    ASSERT_DOUBLE_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(table.subviews().size(), 2u);
    ASSERT_TRUE(cell(1));
    EXPECT_EQ(cell(1)->zavroCountryLabel()->text(), "日本 02");
}

TEST_F(LinesScreenTest, BackTapBeforeTheDelayedExitLeavesAtOnceAndTheExitThenDoesNothing)
{
    auto other = std::make_shared<ui::ViewController>();
    open(1);
    tapRow(1);
    // 600 ms is past the redraw at 500 ms but before the exit at one second.
    dispatch.advance(600ms);
    tapView(*screen->zavroBackButton());
    EXPECT_EQ(navigation->topViewController(), owner);
    EXPECT_EQ(owner->reappearances, std::vector<ui::Animated> { ui::Animated::Yes });

    // A screen pushed meanwhile is not the one the delayed exit was meant for.
    navigation->pushViewController(other, ui::Animated::No);
    // The delayed exit's time passes here, and the screen pushed meanwhile stays on top.
    dispatch.advance(1s);
    EXPECT_EQ(navigation->topViewController(), other);
    // The row tap's mark stays on record 1.
    EXPECT_EQ(storedMarks(), (std::vector<std::int64_t> { 0, 1, 0 }));
}

TEST_F(LinesScreenTest, EmptyListShowsNoRowsAndTheModesStillReport)
{
    lines->clear();
    // Even with no records, the handed-in mode is reported at open and each tap still reports.
    open(2);
    EXPECT_EQ(screen->tableZavroView()->numberOfRows(), 0);
    tapView(*screen->zavroAllButton());
    EXPECT_EQ(modes, (std::vector<std::int64_t> { 2, 1 }));
}

TEST_F(LinesScreenTest, BackButtonLeavesWithAnimationAndReportsNothingMore)
{
    open(1);
    tapView(*screen->zavroMaxButton());
    tapView(*screen->zavroBackButton());
    EXPECT_EQ(navigation->topViewController(), owner);
    EXPECT_EQ(owner->reappearances, std::vector<ui::Animated> { ui::Animated::Yes });
    EXPECT_EQ(modes, (std::vector<std::int64_t> { 1, 2 }));
    EXPECT_TRUE(chosenLines.empty());
}

// Reads the analytics file line by line, parses each line, and keeps the `event` field of entries
// whose page is the line screen's page. Entries for other pages are skipped.
std::vector<foundation::Value> pageEvents()
{
    std::ifstream file(services::Analytics::shared().file());
    std::vector<foundation::Value> events;
    for (std::string text; std::getline(file, text);) {
        auto event = foundation::Value::parse(text);
        if (event.value("page", "") == "扎沃加速器-线路")
            events.push_back(event["event"]);
    }
    return events;
}

TEST_F(LinesScreenTest, AppearingTurnsTheEdgeSwipeAndThePageOnLeavingTurnsThemOff)
{
    // Counted before opening, because the file may already hold events from earlier tests.
    auto before = pageEvents().size();
    open(1);
    EXPECT_TRUE(screen->isCanZavroUseSideBack());
    // While shown, the screen is the navigation's delegate and the bar is hidden.
    EXPECT_EQ(navigation->delegate().get(), static_cast<ui::NavigationControllerDelegate*>(screen.get()));
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_EQ(pageEvents().size(), before + 1);
    EXPECT_EQ(pageEvents().back(), "pageBegin");

    tapView(*screen->zavroBackButton());
    // Leaving turns the edge swipe off and logs pageEnd as the page's latest event.
    EXPECT_FALSE(screen->isCanZavroUseSideBack());
    ASSERT_EQ(pageEvents().size(), before + 2);
    EXPECT_EQ(pageEvents().back(), "pageEnd");
}

}
}
