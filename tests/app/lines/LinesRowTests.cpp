/*
 * Checks how a line row cell fills its name, info, flag and mark from a record, and the frames of
 * the cell and the line screen on phone and tablet. Label widths are compared with the measured
 * text at a font scaled by screen height over 667. Frames are compared with design values that
 * test::Design scales for each dimension separately.
 */
#include "LinesScreenFixture.h"

#include "app/categories/ZavroLayout.h"
#include "app/views/HomeZavroBottomViewFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

namespace lines_test {
namespace {

// Text width at a design font size scaled by the screen height over 667. On a 667-point-high
// screen, size 14 stays 14.
double textWidth(const std::string& text, double designSize)
{
    double H = ui::Screen::main().bounds().height();
    return ui::sizeWithAttributes(text, ui::Font::systemFont(designSize / 667 * H)).width;
}

struct RowCase {
    const char* name;
    const char* xianlu;
    const char* country;
    std::int64_t select;
    std::int64_t ping;
    const char* flag; // "" for none
    const char* info;
};

class RowFill : public testing::TestWithParam<RowCase> { };

TEST_P(RowFill, ShowsNameFlagLatencyAndMarkWithLabelsAsWideAsTheirTexts)
{
    const auto& row = GetParam();
    LinesZavroTableCell cell("LinesZavroTableCell");
    cell.setModel(line(row.xianlu, row.country, row.select, row.ping));

    EXPECT_EQ(cell.zavroCountryLabel()->text(), row.xianlu);
    EXPECT_DOUBLE_EQ(cell.zavroCountryLabel()->width(), textWidth(row.xianlu, 14));
    EXPECT_EQ(cell.zavroInfoLabel()->text(), row.info);
    EXPECT_DOUBLE_EQ(cell.zavroInfoLabel()->width(), textWidth(row.info, 12));
    const auto& flag = cell.zavroLogoImgView()->image();
    // An empty flag name stands for a country with no flag image, so the view must show none.
    if (*row.flag)
        EXPECT_EQ(flag, ui::Image::named(row.flag));
    else
        EXPECT_FALSE(flag);
    // A select value of 1 shows the chosen picture, and any other value shows the unchosen one.
    auto mark = row.select == 1 ? "Zavro_Lines_Image 3" : "Zavro_Lines_Image 2";
    EXPECT_EQ(cell.zavroSelectImgView()->image(), ui::Image::named(mark));
}

// The long-name case checks that the label grows to its text's full width, even past the screen.
INSTANTIATE_TEST_SUITE_P(Lines, RowFill,
    testing::Values(RowCase { "ChosenLineInTheFlagTable", "日本 02", "日本", 1, 53, "Zavro_Lines_Image 11", "流畅 53ms" },
        RowCase { "CountryOutsideTheTableShowsNoFlag", "火星 09", "火星", 0, 59, "", "流畅 59ms" },
        RowCase { "LongNameWidensItsLabelWithoutLimit", "新加坡 高速专线 特别长的线路名称 超出屏幕宽度的部分 01", "新加坡", 0, 50,
            "Zavro_Lines_Image 5", "流畅 50ms" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinesLayout, PhoneFramesAsTheDesignListsThem)
{
    LinesZavroTableCell cell("LinesZavroTableCell");
    EXPECT_TRUE(test::sameFrame(cell.zavroLineView()->frame(), { 25, 74, 325, 1 }));
    EXPECT_TRUE(test::sameFrame(cell.zavroLogoImgView()->frame(), { 25, 21, 33, 33 }));
    // Before any model is set, both labels are 10 points wide.
    EXPECT_TRUE(test::sameFrame(cell.zavroCountryLabel()->frame(), { 84, 19, 10, 15 }));
    EXPECT_TRUE(test::sameFrame(cell.zavroInfoLabel()->frame(), { 84, 43, 10, 13 }));
    EXPECT_TRUE(test::sameFrame(cell.zavroSelectImgView()->frame(), { 336, 30, 15, 15 }));
    EXPECT_TRUE(test::sameFrame(cell.zavroSignalImgView()->frame(), { 308, 30, 15, 15 }));

    auto screen = std::make_shared<LinesZavroViewController>();
    screen->setLinesZavroPatternBlock([](std::int64_t) { });
    screen->setLinesZavroBlock([](std::int64_t, std::shared_ptr<ZavroLinesDataInfoModel>) { });
    screen->view();
    // The screen's rows start 8 points below the status bar.
    double top = ZavroStatusBarHeight() + 8;
    EXPECT_TRUE(test::sameFrame(screen->zavroBackButton()->frame(), { 25, top, 33, 33 }));
    EXPECT_TRUE(test::sameFrame(screen->zavroChooseBgView()->frame(), { 25, top + 43, 325, 44 }));
    EXPECT_TRUE(test::sameFrame(screen->zavroAllButton()->frame(), { 6, 5, 156.5, 34 }));
    EXPECT_TRUE(test::sameFrame(screen->zavroMaxButton()->frame(), { 162.5, 5, 156.5, 34 }));
    // The white view runs from below the mode bar to the bottom of the 667-point screen, and the
    // table fills it from its own origin.
    EXPECT_TRUE(test::sameFrame(screen->zavroWhiteView()->frame(), { 0, top + 108, 375, 667 - top - 108 }));
    EXPECT_EQ(screen->zavroWhiteView()->layer().maskedCorners(), ui::Corner::Top);
    EXPECT_TRUE(test::sameFrame(screen->tableZavroView()->frame(), { 0, 0, 375, 667 - top - 108 }));
    EXPECT_DOUBLE_EQ(screen->tableZavroView()->rowHeight(), 75);
}


// On the phone both design fractions are 1, so only a taller screen shows a size taken from
// the wrong dimension.
TEST(LinesLayout, TabletScalesEachSizeByItsOwnDimension)
{
    test::DeviceProfileScope scope("tablet");
    auto d = test::Design::current();
    LinesZavroTableCell cell("LinesZavroTableCell");
    // Horizontal offsets and widths use w(). Heights and the square image sizes use h(), so on a
    // tablet the two give different numbers.
    EXPECT_TRUE(test::sameFrame(cell.zavroLineView()->frame(), { d.w(25), d.h(75) - 1, d.w(325), 1 }));
    EXPECT_TRUE(test::sameFrame(cell.zavroCountryLabel()->frame(), { d.w(25) + d.h(33) + d.h(26), d.h(19), 10, d.h(15) }));
    // The select mark ends w(24) from the right edge: its x is W minus w(24) minus its own h(15)
    // width. The signal image sits a further w(13) plus h(15) to the left.
    EXPECT_TRUE(test::sameFrame(cell.zavroSelectImgView()->frame(), { d.W - d.w(24) - d.h(15), d.h(30), d.h(15), d.h(15) }));
    EXPECT_TRUE(test::sameFrame(cell.zavroSignalImgView()->frame(),
        { d.W - d.w(24) - d.h(15) - d.w(13) - d.h(15), d.h(30), d.h(15), d.h(15) }));

    auto screen = std::make_shared<LinesZavroViewController>();
    EXPECT_TRUE(test::sameFrame(screen->zavroChooseBgView()->frame(),
        { d.w(25), ZavroStatusBarHeight() + 8 + 33 + d.h(10), d.w(325), d.h(44) }));
    // The two mode buttons split the w(325) bar in halves, and the right one is shortened by w(6).
    EXPECT_TRUE(test::sameFrame(screen->zavroMaxButton()->frame(), { d.w(325) / 2, d.h(5), d.w(325) / 2 - d.w(6), d.h(34) }));
}
}
}
