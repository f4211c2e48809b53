/*
 * Drives `HomeZavroBottomView` through its setters and simulated taps on a phone-sized window. The
 * fixture puts the panel in a 375 x 667 window and records every code passed to the panel's
 * callback. The tests cover the status and pattern texts, the flag lookup, how a line model fills
 * the name and figure labels, and the speed text. They also check which views report which tap
 * codes, behaviour without a callback, and that buttons do not own the panel. Label widths are
 * compared with `ui::sizeWithAttributes` measurements, so the tests follow the fonts the panel
 * uses.
 */
#include "HomeZavroBottomViewFixture.h"

#include "app/views/HomeZavroBottomView.h"
#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using test::Design;

// Members initialise in declaration order, so `profile` is set before `design` and `panel` read
// the current device.
struct BottomViewFixture : testing::Test {
    test::DeviceProfileScope profile { "phone" };
    Design design = Design::current();
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    std::shared_ptr<HomeZavroBottomView> panel = HomeZavroBottomView::initWithFrame(design.panelFrame());
    // Codes in the order the callback reported them; tests clear it when checking a single tap.
    std::vector<std::int64_t> reported;

    BottomViewFixture()
    {
        window->addSubview(panel);
        // The callback captures `this`, and `reported` outlives every panel a test creates.
        panel->setHomeZavroBottomBlock([this](std::int64_t code) { reported.push_back(code); });
    }

    // Builds a line model whose fields the tests can leave absent; the name, ping and loss
    // defaults suit tests that only vary the country.
    static std::shared_ptr<ZavroLinesDataInfoModel> line(std::optional<std::string> country,
        std::optional<std::string> name = "东京01", std::optional<ZavroNumber> ping = 50,
        std::optional<ZavroNumber> loss = 34)
    {
        auto model = std::make_shared<ZavroLinesDataInfoModel>();
        model->setCountry(std::move(country));
        model->setXianlu(std::move(name));
        model->setZavroPingNum(std::move(ping));
        model->setZavroDiuBaoNum(std::move(loss));
        return model;
    }
    // Returns an empty string when no image is set, so "no flag" compares equal to an empty
    // expected name.
    static std::string flagShown(HomeZavroBottomView& shown)
    {
        const auto& image = shown.zavroNetImgView()->image();
        return image ? image->name() : std::string();
    }
    double measured(const std::string& text, const ui::Font& font) const
    {
        return ui::sizeWithAttributes(text, font).width;
    }
    // Converts the view's centre to window coordinates and taps there, so the tap goes through
    // normal hit testing of the whole tree.
    void tapCentreOf(const std::shared_ptr<ui::View>& view)
    {
        window->tap(view->convertToWindow({ view->width() / 2, view->height() / 2 }));
    }
};

// Only status 1 shows the first text; 2, 3, 0 and an absent status all show the second.
TEST_F(BottomViewFixture, OpenStatusShowsStartOnlyForIdle)
{
    struct Case {
        std::optional<std::int64_t> status;
        const char* text;
    };
    const Case cases[] = { { 1, "开始" }, { 2, "断开" }, { 3, "断开" }, { 0, "断开" }, { std::nullopt, "断开" } };
    for (const auto& c : cases) {
        panel->setZavroOpenStatus(c.status);
        const auto& label = *panel->zavroStatusLabel();
        EXPECT_EQ(label.text(), c.text);
        // The label is resized to its text in bold h(18), while x stays at h(69) and the height at
        // h(60).
        EXPECT_EQ(label.width(), measured(c.text, ui::Font::boldSystemFont(design.h(18)))) << c.text;
        EXPECT_TRUE(test::sameFrame(label.frame(), { design.h(69), 0, label.width(), design.h(60) }));
        // The getter returns what was set, including an absent value.
        EXPECT_EQ(panel->zavroOpenStatus(), c.status);
    }
}

// Only pattern 1 shows the first text; 2, 9 and absent all fall to the second.
TEST_F(BottomViewFixture, PatternShowsGlobalOnlyForOne)
{
    struct Case {
        std::optional<std::int64_t> pattern;
        const char* text;
    };
    const Case cases[] = { { 1, "全局模式" }, { 2, "极速模式" }, { 9, "极速模式" }, { std::nullopt, "极速模式" } };
    for (const auto& c : cases) {
        panel->setZavroPattern(c.pattern);
        const auto& label = *panel->zavroChooseTitleLabel();
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.width(), measured(c.text, ui::Font::systemFont(design.h(14)))) << c.text;
        EXPECT_TRUE(test::sameFrame(label.frame(), { design.h(40) + design.w(4), 0, label.width(), design.h(50) }));
        EXPECT_EQ(panel->zavroPattern(), c.pattern);
    }
}

// The flag lookup needs an exact string match. Near variants, a trailing space, an English name, a
// compound name, the empty string and an absent country all give no image.
TEST_F(BottomViewFixture, FlagByExactCountryName)
{
    struct Case {
        std::optional<std::string> country;
        const char* image;
    };
    const Case cases[] = {
        { "法国", "Zavro_Lines_Image 4" },
        { "新加坡", "Zavro_Lines_Image 5" },
        { "香港", "Zavro_Lines_Image 6" },
        { "德国", "Zavro_Lines_Image 7" },
        { "韩国", "Zavro_Lines_Image 8" },
        { "美国", "Zavro_Lines_Image 9" },
        { "中国", "Zavro_Lines_Image 1" },
        { "英国", "Zavro_Lines_Image 10" },
        { "日本", "Zavro_Lines_Image 11" },
        { "俄罗斯", "Zavro_Lines_Image 12" },
        { "菲律宾", "Zavro_Lines_Image 13" },
        { "加拿大", "" },
        { "韓國", "" },
        { "中国 ", "" },
        { "China", "" },
        { "中国香港", "" },
        { "", "" },
        { std::nullopt, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country.value_or("(absent)"));
        EXPECT_EQ(HomeZavroBottomView::zavroGetCountryImgWithZavroServerCountry(c.country), c.image);
        // A flag shown for the previous line never stays behind.
        panel->setModel(line("菲律宾"));
        panel->setModel(line(c.country));
        EXPECT_EQ(flagShown(*panel), c.image);
    }
}

TEST_F(BottomViewFixture, LineFiguresAndNameFittedAtTheirLeftEdges)
{
    struct Case {
        const char* name;
        std::optional<ZavroNumber> ping;
        std::optional<ZavroNumber> loss;
        const char* pingText;
        const char* lossText;
    };
    const Case cases[] = {
        { "two digits", 50, 34, "50ms", "34%" },
        { "wider than the samples", 12345, 100, "12345ms", "100%" },
        { "fractions", 50.5, 25.0, "50.5ms", "25%" },
        { "no numbers", std::nullopt, std::nullopt, "", "" },
    };
    const ui::Font figureFont = ui::Font::boldSystemFont(design.h(14));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->setModel(line("日本", "东京01", c.ping, c.loss));
        const auto& ping = *panel->zavroYanChiNumLabel();
        const auto& loss = *panel->zavroDiuBaoNumLabel();
        EXPECT_EQ(ping.text(), c.pingText);
        EXPECT_EQ(loss.text(), c.lossText);
        // Each figure label keeps its left edge at w(25) or w(136) and grows to the measured width
        // of its text.
        EXPECT_TRUE(test::sameFrame(ping.frame(), { design.w(25), design.h(60), measured(c.pingText, figureFont), design.h(16) }));
        EXPECT_TRUE(test::sameFrame(loss.frame(), { design.w(136), design.h(60), measured(c.lossText, figureFont), design.h(16) }));
        // The line's name goes to the line card's label, sized in the regular h(14) font.
        EXPECT_EQ(panel->zavroCountryLabel()->text(), "东京01");
        EXPECT_EQ(panel->zavroCountryLabel()->width(), measured("东京01", ui::Font::systemFont(design.h(14))));
    }
}

// Captions are centred on the sample figure widths from construction and do not move when real
// figures are wider.
TEST_F(BottomViewFixture, CaptionsStayWhereTheSampleFiguresPutThem)
{
    const ui::Font figureFont = ui::Font::boldSystemFont(design.h(14));
    // On the phone the ping caption's centre is 25 plus half the width of "000ms".
    auto sampleCentre = [&](double left, const char* sample) { return design.w(left) + measured(sample, figureFont) / 2; };

    panel->setModel(line("日本", "东京01", 123456789, 1));
    panel->setZavroSpeedString("1023.9KB/s");

    EXPECT_DOUBLE_EQ(panel->zavroYanChiLabel()->centerX(), sampleCentre(25, "000ms"));
    EXPECT_DOUBLE_EQ(panel->zavroDiuBaoLabel()->centerX(), sampleCentre(136, "00%"));
    EXPECT_DOUBLE_EQ(panel->zavroSpeedLabel()->centerX(), sampleCentre(231, "000kb/s"));
    // A ping of 123456789 makes its label far wider than the sample, so the two centres differ.
    EXPECT_NE(panel->zavroYanChiLabel()->centerX(), panel->zavroYanChiNumLabel()->centerX());
    EXPECT_EQ(panel->zavroSpeedLabel()->width(), measured("流量速度", ui::Font::systemFont(design.h(13))));
}

// Clearing the model empties the flag, the name and both figures, leaving every label 0 wide at
// its left edge.
TEST_F(BottomViewFixture, NoLineClearsFlagNameAndFigures)
{
    panel->setModel(line("中国", "上海01", 51, 26));
    panel->setModel(nullptr);

    EXPECT_EQ(panel->model(), nullptr);
    EXPECT_EQ(flagShown(*panel), "");
    for (const auto& label : { panel->zavroCountryLabel(), panel->zavroYanChiNumLabel(), panel->zavroDiuBaoNumLabel() }) {
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(label->width(), 0);
    }
    // On the phone this is 40 + 4 = 44.
    EXPECT_EQ(panel->zavroCountryLabel()->x(), design.h(40) + design.w(4));
}

// The name label is never shortened: it takes its full measured width and runs past the card. The
// card masks to its bounds, so the overflow is clipped.
TEST_F(BottomViewFixture, LongLineNameOutgrowsTheCard)
{
    std::string name = "超长线路名称超长线路名称超长线路名称超长线路名称超长线路名称";
    panel->setModel(line("美国", name));

    const auto& label = *panel->zavroCountryLabel();
    EXPECT_EQ(label.text(), name);
    EXPECT_EQ(label.width(), measured(name, ui::Font::systemFont(design.h(14))));
    EXPECT_GT(label.right(), panel->zavroCountryBgView()->width());
    EXPECT_TRUE(panel->zavroCountryBgView()->layer().masksToBounds());
}

// The speed text is shown as given, whatever its length or unit. An absent value shows as empty
// text, while the getter still reports it as absent.
TEST_F(BottomViewFixture, SpeedTextShownUnchanged)
{
    const ui::Font font = ui::Font::boldSystemFont(design.h(14));
    for (std::optional<std::string> speed : std::vector<std::optional<std::string>> {
             "0B/s", "1.5KB/s", "1023.9MB/s", "12345678901234567890GB/s", "", std::nullopt }) {
        SCOPED_TRACE(speed.value_or("(absent)"));
        panel->setZavroSpeedString(speed);
        const auto& label = *panel->zavroSpeedNumLabel();
        EXPECT_EQ(label.text(), speed.value_or(""));
        EXPECT_TRUE(test::sameFrame(label.frame(), { design.w(231), design.h(60), measured(label.text(), font), design.h(16) }));
        EXPECT_EQ(panel->zavroSpeedString(), speed);
    }
}

// The pill and its text report 2, and the mode card and its text report 1. The update button, line
// card, flag and captions report nothing.
TEST_F(BottomViewFixture, TapsReportTheirActionCodes)
{
    struct Case {
        const char* name;
        std::shared_ptr<ui::View> target;
        std::vector<std::int64_t> codes;
    };
    const Case cases[] = {
        { "the pill", panel->zavroLineBoldView(), { 2 } },
        { "the pill's text", panel->zavroStatusLabel(), { 2 } },
        { "the mode card", panel->zavroChooseBgView(), { 1 } },
        { "the mode text", panel->zavroChooseTitleLabel(), { 1 } },
        { "the update button", panel->zavroUpdateButton(), {} },
        { "the line card", panel->zavroCountryBgView(), {} },
        { "the flag", panel->zavroNetImgView(), {} },
        { "a caption", panel->zavroSpeedLabel(), {} },
    };
    // Status and pattern are set first, so every label taps at its normal size.
    panel->setZavroOpenStatus(1);
    panel->setZavroPattern(1);
    for (const auto& c : cases) {
        // Cleared per case, so each case's codes come from its own tap only.
        reported.clear();
        tapCentreOf(c.target);
        EXPECT_EQ(reported, c.codes) << c.name;
    }

    // The pill's upper half stands above the white card and still takes taps.
    reported.clear();
    // Window y 347 + 10 + 5 + 3 = 365 is 3 points into the inner pill, above the white card that
    // starts at 347 + 45 = 392.
    window->tap({ 187.5, 347 + 10 + 5 + 3 });
    EXPECT_EQ(reported, (std::vector<std::int64_t> { 2 }));
}

// An empty callback makes taps do nothing, while `setModel` still updates the labels as usual.
TEST_F(BottomViewFixture, TapsWithoutCallbackDoNothing)
{
    panel->setHomeZavroBottomBlock({});
    panel->setModel(line("中国"));
    tapCentreOf(panel->zavroLineBoldView());
    tapCentreOf(panel->zavroChooseBgView());
    EXPECT_TRUE(reported.empty());
    // The line card shows the name default from `line`.
    EXPECT_EQ(panel->zavroCountryLabel()->text(), "东京01");
}

// Holding the pill's button does not keep the panel alive. Once the window and panel are released
// the weak pointer expires. A tap at (10, 10), inside the button's 140 x 60 frame in a new window,
// then reports nothing.
TEST_F(BottomViewFixture, ButtonsDoNotKeepThePanelAlive)
{
    auto button = panel->zavroButton();
    std::weak_ptr<HomeZavroBottomView> weakPanel = panel;
    window = nullptr;
    panel = nullptr;
    EXPECT_TRUE(weakPanel.expired());

    auto spare = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    spare->addSubview(button);
    spare->tap({ 10, 10 });
    EXPECT_TRUE(reported.empty());
}

}
