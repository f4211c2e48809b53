/*
 * Feeds each hostile text from the support list into a task's name and description, an offer's
 * name, and the msg of a refused completion or exchange. Each time it checks that the label lays
 * out only the text's start and is exactly as wide as that start in the label's font. For
 * messages, the width is further capped by the overlay's box.
 */
#include "CentreFixture.h"

#include "support/HostileTexts.h"

namespace centre_test {
namespace {

using test_support::HostileText;
using test_support::jsonString;
using test_support::laysOutTheStartOf;
using test_support::widthOfStart;

// Each hostile text as the service might send it: the centre lays out and shows only its start,
// and a width fitted to it is the width of that start.
class CentreHostileText : public CentreTest, public testing::WithParamInterface<HostileText> {
protected:
    // A label sized to its text must match the width of the start alone, so a label laying out the
    // whole text fails here.
    void expectFittedToTheStart(const ui::Label& label)
    {
        EXPECT_TRUE(laysOutTheStartOf(label, GetParam()));
        EXPECT_DOUBLE_EQ(label.width(), widthOfStart(GetParam(), label.font()));
    }

    // The one message shown: its label lays out the start, and its box stays inside the screen.
    void expectTheMessageShowsTheStart()
    {
        // The cap is the overlay width less four margins. For example, an overlay 300 wide with a
        // margin of 10 caps the label at min(start width, 260).
        auto overlays = test_support::shownMessageOverlays(*window);
        ASSERT_EQ(overlays.size(), 1u);
        const auto& label = *overlays[0]->label();
        EXPECT_TRUE(laysOutTheStartOf(label, GetParam()));
        EXPECT_DOUBLE_EQ(label.width(), std::min(widthOfStart(GetParam(), label.font()), overlays[0]->width() - 4 * overlays[0]->margin()));
    }
};

TEST_P(CentreHostileText, AsTaskNameAndDescription)
{
    // jsonString quotes and escapes the text so that it stays a single JSON string value inside
    // the answer.
    std::string text = jsonString(GetParam().text);
    answers.set("api/ZWtask", taskList(R"({"id":"1","name":)" + text + R"(,"describe":)" + text + R"(,"score":"10","times":"5","type":"1"})"));
    show();

    ASSERT_TRUE(taskRow(0));
    expectFittedToTheStart(*taskRow(0)->zavroTitleLabel());
    expectFittedToTheStart(*taskRow(0)->zavroInfoLabel());
}

TEST_P(CentreHostileText, AsExchangeName)
{
    // Only the ad task and the 60 balance accompany the single hostile offer, so that offer is row
    // 0.
    answers.set("api/ZWtask", taskList(kAdTask, R"("score":"60",)", R"([{"id":"1","name":)" + jsonString(GetParam().text) + R"(,"reward":"1","score":"20"}])"));
    show();

    ASSERT_TRUE(offerRow(0));
    expectFittedToTheStart(*offerRow(0)->zavroTitleLabel());
}

TEST_P(CentreHostileText, AsCompletionRefusal)
{
    show();
    answers.set("api/ZWcomplete", json(R"({"code":400,"msg":)" + jsonString(GetParam().text) + "}"));
    // Row 1 is the rating task. Its prompt's cancel button sends the completion that the hostile
    // refusal answers.
    tap(*taskRow(1)->zavroButton());
    tap(*screen->memberZavroAlertView()->zavroCancelButton());
    ASSERT_TRUE(waitForAnswers("api/ZWcomplete", 1));

    expectTheMessageShowsTheStart();
}

TEST_P(CentreHostileText, AsExchangeRefusal)
{
    show();
    answers.set("api/ZWexchange", json(R"({"code":400,"msg":)" + jsonString(GetParam().text) + "}"));
    tap(*offerRow(0)->zavroButton());
    ASSERT_TRUE(waitForAnswers("api/ZWexchange", 1));

    expectTheMessageShowsTheStart();
}

INSTANTIATE_TEST_SUITE_P(Centre, CentreHostileText, testing::ValuesIn(test_support::hostileTexts()),
    [](const auto& info) { return std::string(info.param.name); });

}
}
