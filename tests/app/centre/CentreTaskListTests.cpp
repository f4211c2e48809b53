/*
 * Tests how the centre lays out from a task-list answer. The balance label is right-aligned
 * against its unit label, and the task table's rows set its height. The line and offer table stack
 * below it down to the screen bottom. Also covered: the state before the first answer, later lists
 * that shrink, and taps outside a row's button. Every position is checked in ZavroDesignUnits so
 * the checks hold on any screen size.
 */
#include "CentreFixture.h"

#include "core/api/ZavroFreeTaskModel.h"
#include "platform/ui/TextMeasurement.h"

namespace centre_test {
namespace {

struct BalanceCase {
    const char* name;
    // Spliced verbatim into the data object with its trailing comma; an empty string means the
    // answer has no score member.
    std::string scoreMember;
    std::string shown;
};

class CentreBalance : public CentreTest, public testing::WithParamInterface<BalanceCase> { };

// The balance widens to the left; its right edge stays 6/375 W left of "积分".
TEST_P(CentreBalance, ShowsTheScoreRightAlignedAgainstTheUnit)
{
    answers.set("api/ZWtask", taskList(kAdTask, GetParam().scoreMember));
    show();

    auto units = ZavroDesignUnits::current();
    const auto& balance = *screen->zavroInteNumLabel();
    EXPECT_EQ(balance.text(), GetParam().shown);
    // The label is sized to the measured width of the shown text in a bold font of h(24). With its
    // right edge fixed, a longer score widens it leftwards.
    EXPECT_DOUBLE_EQ(balance.width(), ui::sizeWithAttributes(GetParam().shown, ui::Font::boldSystemFont(units.h(24))).width);
    // Right edges chain: the unit label ends w(17) inside the card, and the balance ends w(6) left
    // of the unit label.
    EXPECT_DOUBLE_EQ(balance.right(), screen->zavroInteRLabel()->x() - units.w(6));
    EXPECT_DOUBLE_EQ(screen->zavroInteRLabel()->right(), screen->zavroIntegralView()->width() - units.w(17));
    EXPECT_DOUBLE_EQ(balance.height(), units.h(44));
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreBalance,
    testing::Values(BalanceCase { "NoScoreShowsZero", "", "0" }, BalanceCase { "ShortScore", R"("score":"7",)", "7" },
        BalanceCase { "LongScoreWidensLeftwards", R"("score":"123456789",)", "123456789" }),
    [](const auto& info) { return std::string(info.param.name); });

struct TaskCountCase {
    const char* name;
    std::string tasks;
    std::vector<std::string> shownIds; // the last task goes while the advertisement task is off
};

class CentreTaskCount : public CentreTest, public testing::WithParamInterface<TaskCountCase> { };

TEST_P(CentreTaskCount, ListsTheTasksAndStacksBandAndOffersBelowThem)
{
    answers.set("api/ZWtask", taskList(GetParam().tasks));
    show();

    std::vector<std::string> ids;
    for (const auto& task : screen->dataZavroTArray())
        ids.push_back(task->zavroTaskId().value_or("?"));
    EXPECT_EQ(ids, GetParam().shownIds);

    auto units = ZavroDesignUnits::current();
    const auto& tasks = *screen->tableZavroTView();
    // The table is hidden only when no task is shown; its height is h(75) per shown row, so three
    // sent tasks give 2 × h(75).
    EXPECT_EQ(tasks.isHidden(), ids.empty());
    EXPECT_EQ(tasks.numberOfRows(), static_cast<int>(ids.size()));
    EXPECT_DOUBLE_EQ(tasks.y(), screen->zavroIntegralView()->bottom() + units.h(21));
    EXPECT_DOUBLE_EQ(tasks.height(), static_cast<double>(ids.size()) * units.h(75));
    // The line sits directly under the task table, and the offer table runs from the line to the
    // bottom of the screen.
    EXPECT_DOUBLE_EQ(screen->zavroLineView()->y(), tasks.bottom());
    const auto& offers = *screen->tableZavroBView();
    EXPECT_FALSE(offers.isHidden());
    EXPECT_DOUBLE_EQ(offers.y(), screen->zavroLineView()->bottom());
    EXPECT_DOUBLE_EQ(offers.bottom(), units.screenHeight());
    EXPECT_EQ(offers.numberOfRows(), 2);
    ASSERT_TRUE(offerRow(1));
    // Row 1 is the second fixture offer, score 120, shown with the "积分" unit appended.
    EXPECT_EQ(offerRow(1)->zavroInfoLabel()->text(), "120积分");
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreTaskCount,
    testing::Values(TaskCountCase { "ThreeShowTwo", std::string(kAdTask) + "," + kRateTask + "," + kThirdTask, { "1", "2" } },
        TaskCountCase { "TwoShowOne", std::string(kAdTask) + "," + kRateTask, { "1" } },
        TaskCountCase { "OneStays", kRateTask, { "2" } },
        TaskCountCase { "NoneLeavesTheTableHiddenAndTheBandBelowTheCard", "", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CentreTest, TheTaskTableWaitsHiddenAndOneTallUntilTheFirstList)
{
    // Holding the server keeps the first task-list request unanswered, so the screen can be
    // inspected before any list arrives.
    test_support::apiServer().hold();
    push();
    dispatch.runUntilIdle();

    EXPECT_TRUE(screen->tableZavroTView()->isHidden());
    // Before any list, both tables are 1 tall rather than 0, and only the task table is hidden.
    EXPECT_DOUBLE_EQ(screen->tableZavroTView()->height(), 1);
    EXPECT_DOUBLE_EQ(screen->tableZavroBView()->height(), 1);
    EXPECT_FALSE(screen->tableZavroBView()->isHidden());
    EXPECT_TRUE(screen->memberZavroAlertView()->isHidden());
    // The prompt lies above every view of the screen; only the busy indicator is above it.
    const auto& subviews = screen->view()->subviews();
    ASSERT_GE(subviews.size(), 2u);
    // The prompt is second to last among the subviews; the busy indicator is the last.
    EXPECT_EQ(subviews[subviews.size() - 2], screen->memberZavroAlertView());
    EXPECT_TRUE(busy());
    // Releasing the server lets the held answer through, after which the task table shows.
    test_support::apiServer().release();
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 1));
    EXPECT_FALSE(screen->tableZavroTView()->isHidden());
}

// A later list without tasks keeps the table shown but folds it to nothing.
TEST_F(CentreTest, AnEmptyListAfterTasksFoldsTheTaskTable)
{
    show();
    answers.set("api/ZWtask", taskList(""));
    screen->zavroGetTaskListAction();
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));

    // A zero-height table that stays visible puts the line exactly h(21) below the card, where the
    // table's top is.
    EXPECT_FALSE(screen->tableZavroTView()->isHidden());
    EXPECT_DOUBLE_EQ(screen->tableZavroTView()->height(), 0);
    EXPECT_DOUBLE_EQ(screen->zavroLineView()->y(), screen->zavroIntegralView()->bottom() + ZavroDesignUnits::current().h(21));
}

// The offers move up and grow over rows the previous list had; only the new offer shows.
TEST_F(CentreTest, AShorterListAfterALongOneShowsOnlyItsOwnOffers)
{
    std::string offers;
    // The first list has ten offers and the second has one, so row views left from the longer list
    // would show up as extra subviews.
    for (int i = 0; i < 10; ++i)
        offers += std::string(i > 0 ? "," : "") + R"({"id":"1","name":"1天会员","reward":"1","score":"20"})";
    answers.set("api/ZWtask", json(R"({"code":200,"msg":"成功","data":{"task":[)" + std::string(kAdTask) + "," + kRateTask + ","
        + kThirdTask + R"(],"exchange":[)" + offers + "]}}"));
    show();
    // This answer has no score, title, content or contentred members, and its offer has no reward.
    answers.set("api/ZWtask", json(R"({"code":200,"msg":"成功","data":{"task":[],"exchange":[{"id":"2","name":"7天会员","score":"120"}]}})"));
    screen->zavroGetTaskListAction();
    ASSERT_TRUE(waitForAnswers("api/ZWtask", 2));

    const auto& table = *screen->tableZavroBView();
    ASSERT_EQ(table.numberOfRows(), 1);
    EXPECT_EQ(table.subviews().size(), 1u);
    ASSERT_TRUE(offerRow(0));
    EXPECT_EQ(offerRow(0)->zavroInfoLabel()->text(), "120积分");
}

TEST_F(CentreTest, PressingARowOutsideItsButtonDoesNothing)
{
    show();
    // Titles lie outside the buttons. Neither tap selects a task, opens the prompt or sends
    // anything beyond the first task-list request.
    tap(*taskRow(0)->zavroTitleLabel());
    tap(*offerRow(0)->zavroTitleLabel());

    EXPECT_EQ(screen->zavroModel(), nullptr);
    EXPECT_EQ(test_support::apiServer().requests().size(), 1u);
    EXPECT_TRUE(screen->memberZavroAlertView()->isHidden());
}

}
}
