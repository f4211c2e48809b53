/*
 * Checks the layout and behaviour of the points-task row, the exchange-offer row, the rate prompt
 * and the points-history row. Each test builds a view directly, feeds it a record with setModel
 * where one applies, and reads back its subviews. Expected frames are computed from the scaled
 * units of Design::current(): w, h, W and H. The parameterised suites run one check per type
 * string or per device profile. The DeviceProfileScope is created before Design::current() is
 * read, so the tablet cases measure some sizes from the height and not the width.
 */
#include "HomeZavroBottomViewFixture.h"

#include "app/views/IntegralZavroTableCell.h"
#include "app/views/MemberZavroAlertView.h"
#include "app/views/MemberZavroBTableCell.h"
#include "app/views/MemberZavroTTableCell.h"
#include "core/api/ZavroFreeDataModel.h"
#include "core/api/ZavroFreeExchangeModel.h"
#include "core/api/ZavroFreeTaskModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

namespace {

using test::Design;
using test::DeviceProfileScope;

// Builds a task with a fixed id, description and score "10"; only the type and the name vary. The
// name defaults to a non-empty text, and passing std::nullopt gives a task with no name at all.
std::shared_ptr<ZavroFreeTaskModel> task(std::optional<std::string> type, std::optional<std::string> name = "观看视频")
{
    auto made = std::make_shared<ZavroFreeTaskModel>();
    made->setZavroTaskId("1");
    made->setName(std::move(name));
    made->setDescribe("看完一段视频即可获得积分");
    made->setScore("10");
    made->setType(std::move(type));
    return made;
}

// The name labels the generated test. The type is the raw string handed to the row. The
// advertisement flag says whether the picture background should show in place of the logo and the
// button read "去完成".
struct TypeCase {
    const char* name;
    std::optional<std::string> type;
    bool advertisement;
};

class TaskRowType : public testing::TestWithParam<TypeCase> { };

// Only "1" exactly is the advertisement task; a reused row keeps nothing of its earlier task.
TEST_P(TaskRowType, BadgeOrPictureAndTheButtonsTitle)
{
    MemberZavroTTableCell row("MemberZavroTTableCell");
    // The row first gets a task of the other kind, so the second setModel must overwrite the
    // visibility and the title. For "One" the row sees type "2" first and then "1".
    row.setModel(task(GetParam().advertisement ? std::optional<std::string>("2") : std::optional<std::string>("1")));
    row.setModel(task(GetParam().type));

    EXPECT_EQ(row.zavroImgBgView()->isHidden(), !GetParam().advertisement);
    EXPECT_EQ(row.zavroLogoImageBView()->isHidden(), GetParam().advertisement);
    EXPECT_EQ(row.zavroButton()->title(ui::ControlState::Normal), GetParam().advertisement ? "去完成" : "去评分");
    // The interest label is the helper's score "10" with a leading plus.
    EXPECT_EQ(row.zavroInteLabel()->text(), "+10");
}

// Only exactly "1" takes the advertisement branch. "01", " 1" and an absent type all fall to the
// other branch, so the row compares the string as it is rather than as a number.
INSTANTIATE_TEST_SUITE_P(Rows, TaskRowType,
    testing::Values(TypeCase { "One", "1", true }, TypeCase { "Two", "2", false }, TypeCase { "LeadingZero", "01", false },
        TypeCase { "LeadingBlank", " 1", false }, TypeCase { "Absent", std::nullopt, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskRows, TextsAreNeverCutAndAMissingNameIsZeroWide)
{
    MemberZavroTTableCell row("MemberZavroTTableCell");
    // A fresh row's title label is 2 wide before any task has set its text.
    EXPECT_DOUBLE_EQ(row.zavroTitleLabel()->width(), 2) << "before the first task";
    std::string longName = "一个非常非常非常非常非常非常非常长的任务名称";
    row.setModel(task("1", longName));
    auto design = Design::current();
    // The label is exactly as wide as the whole name in the bold font at h(14), so a long name is
    // never shortened.
    EXPECT_DOUBLE_EQ(row.zavroTitleLabel()->width(), ui::sizeWithAttributes(longName, ui::Font::boldSystemFont(design.h(14))).width);
    // The label is not clipped at the button: its right edge lies past the button's left edge.
    EXPECT_GT(row.zavroTitleLabel()->right(), row.zavroButton()->x()) << "runs under the button";
    // A task without a name empties the label and shrinks it to zero width.
    row.setModel(task("1", std::nullopt));
    EXPECT_EQ(row.zavroTitleLabel()->text(), "");
    EXPECT_DOUBLE_EQ(row.zavroTitleLabel()->width(), 0);
}

struct ButtonCase {
    const char* profile;
    bool tablet; // tablets take the right margin and the padding from the height
};

class RowButtons : public testing::TestWithParam<ButtonCase> { };

// Both rows' buttons share one width measured on "去完成", whatever their titles.
TEST_P(RowButtons, OneWidthForBothListsAndTheRightMargin)
{
    DeviceProfileScope scope(GetParam().profile);
    auto design = Design::current();
    // b is the width of "去完成" in the system font at h(13). Both buttons use it, although the offer
    // row shows "去兑换" and a type "2" task shows "去评分".
    double b = ui::sizeWithAttributes("去完成", ui::Font::systemFont(design.h(13))).width;
    MemberZavroTTableCell taskRow("MemberZavroTTableCell");
    taskRow.setModel(task("2"));
    MemberZavroBTableCell offerRow("MemberZavroBTableCell");

    // Both rows' buttons go through the same checks; SCOPED_TRACE marks any failure with that
    // button's title.
    for (const auto& button : { taskRow.zavroButton(), offerRow.zavroButton() }) {
        SCOPED_TRACE(button->title(ui::ControlState::Normal));
        // The margin is w(25) on phones and h(25) on tablets. It both widens the button past b and
        // sets its gap to the screen's right edge W, while y and height always come from h.
        double margin = GetParam().tablet ? design.h(25) : design.w(25);
        EXPECT_DOUBLE_EQ(button->width(), b + margin);
        EXPECT_DOUBLE_EQ(button->right(), design.W - margin);
        EXPECT_DOUBLE_EQ(button->y(), design.h(25));
        EXPECT_DOUBLE_EQ(button->height(), design.h(26));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowButtons, testing::Values(ButtonCase { "phone", false }, ButtonCase { "tablet", true }),
    [](const auto& info) { return std::string(info.param.profile); });

TEST(Rows, AButtonReportsItsRecordEachPressAndNothingWithoutOne)
{
    MemberZavroBTableCell row("MemberZavroBTableCell");
    std::vector<std::shared_ptr<ZavroFreeExchangeModel>> reported;
    row.setZavroFreeTaskBlock([&](std::shared_ptr<ZavroFreeExchangeModel> offer) { reported.push_back(offer); });
    // Without a record the press reaches no one, even though a block is set.
    row.zavroButtonClick();
    EXPECT_TRUE(reported.empty());

    auto offer = std::make_shared<ZavroFreeExchangeModel>();
    offer->setName("7天会员");
    offer->setScore("120");
    row.setModel(offer);
    row.zavroButtonClick();
    row.zavroButtonClick();
    // Each press reports the same record pointer, so two presses give two equal entries.
    EXPECT_EQ(reported, (std::vector<std::shared_ptr<ZavroFreeExchangeModel>> { offer, offer }));
    // The info label is the score followed by "积分".
    EXPECT_EQ(row.zavroInfoLabel()->text(), "120积分");
    EXPECT_EQ(row.zavroButton()->title(ui::ControlState::Normal), "去兑换");
}

struct PromptCase {
    const char* profile;
    bool tablet;
};

class RatePrompt : public testing::TestWithParam<PromptCase> { };

// The card is centred on the screen; on tablets its size and the logo, header and buttons come
// from the height.
TEST_P(RatePrompt, CardCentredWithItsPhoneOrTabletFrames)
{
    DeviceProfileScope scope(GetParam().profile);
    auto design = Design::current();
    auto prompt = MemberZavroAlertView::initWithFrame({ 0, 0, design.W, design.H });
    // u scales by the height on tablets and by the width on phones, for the sizes that switch
    // between the two.
    auto u = [&](double k) { return GetParam().tablet ? design.h(k) : design.w(k); };

    const auto& card = *prompt->zavroBgView();
    EXPECT_DOUBLE_EQ(card.width(), u(300));
    // On phones the height is h(213) plus w(137). The w(137) matches the background image's phone
    // height u(137), so the image part follows the width and the rest follows the height.
    EXPECT_DOUBLE_EQ(card.height(), GetParam().tablet ? design.h(350) : design.h(213) + design.w(137));
    EXPECT_DOUBLE_EQ(card.centerX(), design.W / 2);
    EXPECT_DOUBLE_EQ(card.centerY(), design.H / 2);
    // The logo starts u(32) above the card's top edge, so it overhangs the card.
    EXPECT_EQ(prompt->zavroLogoImageView()->frame(), (ui::Rect { u(24), card.y() - u(32), u(267), u(138) }));
    EXPECT_DOUBLE_EQ(prompt->zavroBgImageView()->height(), u(137));
    // The button frames are relative to the card. Go sits u(14) in from the card's right edge and
    // cancel u(14) in from its left edge, both u(130) wide. Their top is h(59) above the card's
    // bottom and their height is h(44), both from the height on every profile.
    EXPECT_EQ(prompt->zavroGoButton()->frame(), (ui::Rect { card.width() - u(14) - u(130), card.height() - design.h(59), u(130), design.h(44) }));
    EXPECT_EQ(prompt->zavroCancelButton()->frame(), (ui::Rect { u(14), card.height() - design.h(59), u(130), design.h(44) }));
    EXPECT_DOUBLE_EQ(prompt->zavroTitleLabel()->y(), prompt->zavroBgImageView()->bottom() + design.h(20));
    // The prompt's own background dims the screen with black at 0.4 alpha.
    EXPECT_EQ(prompt->backgroundColor(), ui::Color::rgba(0, 0, 0, 0.4));
}

INSTANTIATE_TEST_SUITE_P(Prompt, RatePrompt, testing::Values(PromptCase { "phone", false }, PromptCase { "tablet", true }),
    [](const auto& info) { return std::string(info.param.profile); });

TEST(RatePrompt, EachButtonHidesThePromptBeforeReportingItsCode)
{
    auto prompt = MemberZavroAlertView::initWithFrame({ 0, 0, 375, 667 });
    // Creating the prompt does not hide it.
    EXPECT_FALSE(prompt->isHidden()) << "its owner hides it";
    EXPECT_EQ(prompt->zavroTitleLabel()->text(), "");
    std::vector<std::pair<std::int64_t, bool>> reported;
    // Each entry records the code and whether the prompt was already hidden at that moment. { 1,
    // true } therefore shows that the go button hides before it reports.
    prompt->setMemberZavroAlertBlock([&](std::int64_t code) { reported.emplace_back(code, prompt->isHidden()); });

    prompt->zavroGoButtonClick();
    // The prompt is shown again so that the second entry proves the cancel button does its own
    // hiding.
    prompt->setHidden(false);
    prompt->zavroCancelButtonClick();
    EXPECT_EQ(reported, (std::vector<std::pair<std::int64_t, bool>> { { 1, true }, { 2, true } }));

    auto data = std::make_shared<ZavroFreeDataModel>();
    data->setTitle("标题");
    data->setContentred("红字");
    // The title goes to the title label and contentred goes to the time label, while the info
    // label stays empty. The prompt is still hidden from the cancel press, and setModel does not
    // show it.
    prompt->setModel(data);
    EXPECT_EQ(prompt->zavroTitleLabel()->text(), "标题");
    EXPECT_EQ(prompt->zavroInfoLabel()->text(), "");
    EXPECT_EQ(prompt->zavroTimeLabel()->text(), "红字");
    EXPECT_TRUE(prompt->isHidden()) << "texts change nothing else";
}

TEST(PointsHistoryRow, SampleTextsSizeTheLabelsUntilTheFirstEntry)
{
    IntegralZavroTableCell row("IntegralZavroTableCell");
    auto design = Design::current();
    // Before any entry the row shows sample texts, "+100" and a sample title, which size the
    // labels.
    EXPECT_EQ(row.zavroNumberLabel()->text(), "+100");
    EXPECT_DOUBLE_EQ(row.zavroNumberLabel()->right(), design.W - design.w(24));
    EXPECT_DOUBLE_EQ(row.zavroTitleLabel()->width(), ui::sizeWithAttributes("观看广告领取积分", ui::Font::boldSystemFont(design.h(14))).width);
    // The title starts after a w(25) margin, an h(44) space and a w(16) gap.
    EXPECT_DOUBLE_EQ(row.zavroTitleLabel()->x(), design.w(25) + design.h(44) + design.w(16));
    // The line sits one point above h(75).
    EXPECT_DOUBLE_EQ(row.zavroLineView()->y(), design.h(75) - 1);
}

}
