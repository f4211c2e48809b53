/*
 * Tests the points history screen, which fetches the log from "api/ZWscorelog" through canned
 * answers. Each row shows a name, a signed amount and a formatted time, and the screen falls back
 * to an empty state when there are no entries. The fixture points the standard defaults at a
 * per-process temp file. Its show sets the answer, pushes a fresh history over a plain root, and
 * waits until the request is recorded and the view is no longer busy, before any check runs. The
 * other tests cover sign rules, time units, scrolling, hostile text, failure messages and the
 * member centre's button.
 */
#include "support/CannedAnswers.h"
#include "support/HostileTexts.h"
#include "support/LogCapture.h"
#include "support/MainQueueWait.h"
#include "support/ManualDispatch.h"
#include "support/ShownOverlays.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/screens/IntegralZavroViewController.h"
#include "app/screens/MemberZavroViewController.h"
#include "app/views/IntegralZavroTableCell.h"
#include "core/api/ZavroIntegralDataModel.h"
#include "core/store/ZavroTools.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using test_support::CannedAnswer;

// The points history pushed over a plain root screen, with the log answered as the test sets it.
class PointsHistoryTest : public testing::Test {
protected:
    PointsHistoryTest()
    {
        // Keeps the defaults the screen reads and writes in this test's own file. The destructor
        // deletes it, ignoring any error, such as the file never having been written.
        foundation::UserDefaults::resetStandard(m_defaultsFile);
    }
    ~PointsHistoryTest() override
    {
        std::error_code ignored;
        std::filesystem::remove(m_defaultsFile, ignored);
    }

    void show(CannedAnswer answer)
    {
        // Set before the screen is made, because the request must find its answer as soon as the
        // screen asks for it.
        answers.set("api/ZWscorelog", std::move(answer));
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        screen = std::make_shared<IntegralZavroViewController>();
        navigation->pushViewController(screen, ui::Animated::No);
        // Waits until the request has been recorded and the busy indicator is gone, then drains
        // the manual dispatch queue, so rows and empty state are final.
        ASSERT_TRUE(test_support::runMainQueueUntil([&] {
            return !test_support::CannedAnswers::requestsTo("api/ZWscorelog").empty() && !test_support::isBusy(*screen->view());
        }));
        dispatch.runUntilIdle();
    }

    std::shared_ptr<IntegralZavroTableCell> row(int index) const
    {
        // Assumes the table builds only IntegralZavroTableCell rows. A row with no cell in view
        // gives null, which the tests assert against.
        return std::static_pointer_cast<IntegralZavroTableCell>(screen->tableZavroView()->cellForRow(index));
    }
    bool showsEmptyState() const
    {
        // The empty-state image and label must always hide and show together; every call checks
        // this.
        EXPECT_EQ(screen->zavroNoImageView()->isHidden(), screen->zavroNoLabel()->isHidden());
        return !screen->zavroNoLabel()->isHidden();
    }

    test::ManualDispatch dispatch;
    test_support::LogCapture logCapture;
    test_support::CannedAnswers answers;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<IntegralZavroViewController> screen;

private:
    // The process id in the name keeps test processes running side by side from sharing one file.
    std::filesystem::path m_defaultsFile { std::filesystem::temp_directory_path()
        / ("zavro-history-defaults-" + std::to_string(getpid()) + ".json") };
};

// Wraps comma-separated entry objects in a success envelope; an empty string gives an empty data
// list.
CannedAnswer pointsLog(const std::string& entries)
{
    return { 200, "application/json", R"({"code":200,"msg":"成功","data":[)" + entries + "]}" };
}

TEST_F(PointsHistoryTest, ListsTheEntriesInTheAnswersOrderWithTheirSigns)
{
    // Only type "1" is shown as plus: "2" and "01" both give minus. The second entry's time is in
    // milliseconds.
    show(pointsLog(R"({"id":"3","name":"1天会员","score":"20","type":"2","addtime":"1700000300"},
                {"id":"2","name":"观看视频","score":"10","type":"1","addtime":"1700000200000"},
                {"id":"1","name":"签到","score":"5","type":"01","addtime":"1700000100"})"));

    ASSERT_EQ(screen->tableZavroView()->numberOfRows(), 3);
    EXPECT_FALSE(showsEmptyState());
    struct Expected {
        const char* title;
        const char* amount;
    } expected[] = { { "1天会员", "-20" }, { "观看视频", "+10" }, { "签到", "-5" } };
    auto units = ZavroDesignUnits::current();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto cell = row(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->zavroTitleLabel()->text(), expected[i].title);
        EXPECT_EQ(cell->zavroInteLabel()->text(), expected[i].amount);
        EXPECT_EQ(cell->zavroNumberLabel()->text(), expected[i].amount);
        // The amount's right edge stays 24/375 W from the screen's right edge, whatever its width.
        double n = ui::sizeWithAttributes(expected[i].amount, ui::Font::boldSystemFont(units.h(16))).width;
        EXPECT_DOUBLE_EQ(cell->zavroNumberLabel()->width(), n);
        EXPECT_DOUBLE_EQ(cell->zavroNumberLabel()->right(), units.screenWidth() - units.w(24));
        EXPECT_EQ(cell->zavroNumberLabel()->textColor(), ui::Color::hex("#5B94EF")) << "one colour for both signs";
    }
    // Compared with ZavroTools' own output rather than a literal string, so the expected time is
    // formatted exactly as the tool formats it.
    EXPECT_EQ(row(0)->zavroInfoLabel()->text(), ZavroTools::shareInstance().getZavroTimeWithSeconds("1700000300", "yyyy-MM-dd HH:mm:ss"));
}

// Dragging the list brings entries into view, each row showing its own entry, and only the
// rows the list shows have views.
TEST_F(PointsHistoryTest, DraggingBringsEntriesIntoViewWithTheirOwnContent)
{
    std::string entries;
    // Entry i has name "记录" + i and score i with type "1", so row i must read "+i".
    for (int i = 0; i < 2000; ++i) {
        std::string n = std::to_string(i);
        entries += std::string(i > 0 ? "," : "") + R"({"name":"记录)" + n + R"(","score":")" + n + R"(","type":"1","addtime":"0"})";
    }
    show(pointsLog(entries));

    const auto& table = *screen->tableZavroView();
    for (int drag = 0; drag <= 4; ++drag) {
        SCOPED_TRACE(drag);
        if (drag > 0) {
            // The finger travels 500 points up the screen, and the offset must grow by exactly
            // that much on each drag.
            window->touchDown({ 100, 600 });
            window->touchMove({ 100, 350 });
            window->touchMove({ 100, 100 });
            window->touchUp({ 100, 100 });
        }
        ASSERT_DOUBLE_EQ(table.contentOffset().y, drag * 500.0);
        // For example, with 50-point rows and a 600-point table at offset 500, the first visible
        // row is 10 and the last is ceil(1100 / 50) - 1 = 21.
        int first = static_cast<int>(std::floor(table.contentOffset().y / table.rowHeight()));
        int last = static_cast<int>(std::ceil((table.contentOffset().y + table.height()) / table.rowHeight())) - 1;
        // One subview for each visible row means cells scrolled out of view are not kept.
        EXPECT_EQ(table.subviews().size(), static_cast<std::size_t>(last - first + 1));
        for (int index = first; index <= last; ++index) {
            auto cell = row(index);
            ASSERT_TRUE(cell) << index;
            EXPECT_EQ(cell->zavroTitleLabel()->text(), "记录" + std::to_string(index));
            EXPECT_EQ(cell->zavroNumberLabel()->text(), "+" + std::to_string(index));
        }
    }
}

// The entries only ever grow, and the table reloads with them, so the table is made to count
// past them, as a table does whose data shrank without a reload: rows there stay empty.
TEST_F(PointsHistoryTest, RowsPastTheEntriesStayEmpty)
{
    show(pointsLog(R"({"name":"记录0","score":"0","type":"1","addtime":"0"},{"name":"记录1","score":"1","type":"1","addtime":"0"})"));
    auto& table = *screen->tableZavroView();
    // Reports 40 rows while the data holds only 2, imitating a table whose count is out of step
    // with its data.
    table.setNumberOfRows([](ui::TableView&) { return 40; });
    table.reloadData();

    window->touchDown({ 100, 600 });
    window->touchMove({ 100, 350 });
    window->touchMove({ 100, 100 });
    window->touchUp({ 100, 100 });
    ASSERT_DOUBLE_EQ(table.contentOffset().y, 500);
    // The rows in view after the drag all lie past the two entries, and none of them gets a cell
    // view.
    EXPECT_TRUE(table.subviews().empty());
    EXPECT_EQ(screen->dataZavroArray().size(), 2u);
}

struct EntryCase {
    const char* name;
    std::string entry;
    std::string sameTimeAs; // addtime of an entry that must show the same date and time
    const char* amount;
};

class PointsHistoryEntry : public PointsHistoryTest, public testing::WithParamInterface<EntryCase> { };

// Besides the sign and time, the time label's width must be fitted to its formatted text.
TEST_P(PointsHistoryEntry, ShowsTheSignAndTheTime)
{
    show(pointsLog(GetParam().entry));
    auto cell = row(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->zavroNumberLabel()->text(), GetParam().amount);
    EXPECT_EQ(cell->zavroInfoLabel()->text(), ZavroTools::shareInstance().getZavroTimeWithSeconds(GetParam().sameTimeAs, "yyyy-MM-dd HH:mm:ss"));
    EXPECT_DOUBLE_EQ(cell->zavroInfoLabel()->width(),
        ui::sizeWithAttributes(cell->zavroInfoLabel()->text(), cell->zavroInfoLabel()->font()).width);
}

// A 13-digit addtime shows the same time as its 10-digit seconds value, and a missing addtime
// shows the epoch. A type with a leading blank, or no type at all, is shown as minus.
INSTANTIATE_TEST_SUITE_P(History, PointsHistoryEntry,
    testing::Values(EntryCase { "TenDigitsAreSeconds", R"({"name":"a","score":"1","type":"1","addtime":"1700000000"})", "1700000000", "+1" },
        EntryCase { "ThirteenDigitsAreMilliseconds", R"({"name":"a","score":"1","type":"1","addtime":"1700000000000"})", "1700000000", "+1" },
        EntryCase { "NoAddtimeIsTheEpoch", R"({"name":"a","score":"1","type":"1"})", "0", "+1" },
        EntryCase { "BlankBeforeOneIsMinus", R"({"name":"a","score":"3","type":" 1","addtime":"0"})", "0", "-3" },
        EntryCase { "NoTypeIsMinus", R"({"name":"a","score":"3","addtime":"0"})", "0", "-3" }),
    [](const auto& info) { return std::string(info.param.name); });

class PointsHistoryHostileText : public PointsHistoryTest, public testing::WithParamInterface<test_support::HostileText> { };

// A hostile name or score is laid out and shown only as far as its start, and the widths
// fitted to them are those of that start.
TEST_P(PointsHistoryHostileText, AsEntryNameAndScore)
{
    const auto& hostile = GetParam();
    // The hostile text is escaped into a JSON string and used as both the name and the score of
    // one type "1" entry.
    std::string text = test_support::jsonString(hostile.text);
    show(pointsLog(R"({"id":"1","name":)" + text + R"(,"score":)" + text + R"(,"type":"1","addtime":"1700000000"})"));

    auto cell = row(0);
    ASSERT_TRUE(cell);
    const auto& title = *cell->zavroTitleLabel();
    EXPECT_TRUE(test_support::laysOutTheStartOf(title, hostile));
    EXPECT_DOUBLE_EQ(title.width(), test_support::widthOfStart(hostile, title.font()));
    const auto& amount = *cell->zavroNumberLabel();
    // The amount label shows "+" followed by the score. It is checked against the part the helper
    // reports as laid out after the "+" prefix.
    EXPECT_TRUE(test_support::laysOutTheStartOf(amount, "+" + hostile.text, hostile.laidOutCodePointsAfter("+")));
    EXPECT_DOUBLE_EQ(amount.width(), ui::TextLayout(test_support::laidOutStart("+" + hostile.text, hostile.laidOutCodePointsAfter("+")), amount.font(), ui::LineMode::SingleLine).size().width);
}

INSTANTIATE_TEST_SUITE_P(History, PointsHistoryHostileText, testing::ValuesIn(test_support::hostileTexts()),
    [](const auto& info) { return std::string(info.param.name); });

struct EmptyCase {
    const char* name;
    CannedAnswer answer;
    std::vector<std::string> messages;
};

class PointsHistoryEmpty : public PointsHistoryTest, public testing::WithParamInterface<EmptyCase> { };

TEST_P(PointsHistoryEmpty, ShowsTheEmptyStateAfterTheAnswer)
{
    show(GetParam().answer);
    EXPECT_EQ(screen->tableZavroView()->numberOfRows(), 0);
    EXPECT_TRUE(showsEmptyState());
    EXPECT_EQ(screen->zavroNoLabel()->text(), "暂无内容");
    EXPECT_EQ(test_support::shownMessages(*window), GetParam().messages);
}

// An empty list shows no message, and a 503 shows the connection message. A refusal with code 401
// shows the server's msg, and an empty body shows one message with empty text.
INSTANTIATE_TEST_SUITE_P(History, PointsHistoryEmpty,
    testing::Values(EmptyCase { "EmptyList", pointsLog(""), {} },
        EmptyCase { "TransportFailure", { 503, "text/html", "busy" }, { "连接服务器失败,请检查您的网络" } },
        EmptyCase { "Refused", { 200, "application/json", R"({"code":401,"msg":"用户不存在"})" }, { "用户不存在" } },
        EmptyCase { "EmptyBodyShowsAMessageWithoutText", { 200, "application/json", "" }, { "" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointsHistoryTest, TheEmptyStateWaitsForTheAnswer)
{
    // Holds the server's answers, so the empty state can be checked before any answer arrives.
    // After release, the test waits for the empty state to appear.
    test_support::apiServer().hold();
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    screen = std::make_shared<IntegralZavroViewController>();
    window->setRootViewController(screen);
    dispatch.runUntilIdle();
    EXPECT_FALSE(showsEmptyState());
    test_support::apiServer().release();
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return showsEmptyState(); }));
}

// Each press of "积分明细" pushes a fresh history with its own request; its back button pops it.
TEST_F(PointsHistoryTest, TheCentresButtonPushesAFreshHistoryEachTime)
{
    answers.set("api/ZWscorelog", pointsLog(""));
    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto centre = std::make_shared<MemberZavroViewController>();
    navigation = ui::NavigationController::create(centre);
    window->setRootViewController(navigation);
    // Waits until the centre's own loading is done, so the button tap below is not taken while it
    // is still busy.
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return !test_support::isBusy(*centre->view()); }));

    std::shared_ptr<ui::ViewController> first;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        window->tap(centre->zavroIntegralButton()->convertToWindow(centre->zavroIntegralButton()->bounds().center()));
        dispatch.runUntilIdle();
        auto history = std::dynamic_pointer_cast<IntegralZavroViewController>(navigation->topViewController());
        ASSERT_TRUE(history);
        // first starts null. On the second visit it holds the first history, so the two pushes
        // must give different screens.
        EXPECT_NE(history, first);
        first = history;
        ASSERT_TRUE(test_support::runMainQueueUntil([&] {
            // The request count must equal the visit number, proving that each pushed history
            // makes its own request.
            return test_support::CannedAnswers::requestsTo("api/ZWscorelog").size() == static_cast<std::size_t>(visit)
                && !test_support::isBusy(*history->view());
        }));
        dispatch.runUntilIdle();
        // Tapping the history's back button must pop it and leave the centre on top before the
        // next press.
        window->tap(history->zavroBackButton()->convertToWindow(history->zavroBackButton()->bounds().center()));
        EXPECT_EQ(navigation->topViewController(), centre);
    }
}

}
