/*
 * Builds the home screen's bottom panel: a white card whose top edge is overlapped by a rounded
 * white view holding the start pill, a row of latency, loss and speed figures with captions, a
 * line row with a flag and a name, and a mode row. initWithFrame must be used, because it makes
 * the panel shared-owned before any getter binds a button, and it calls every getter so the whole
 * tree exists from the start. The setters store their value and refit the matching labels. The
 * three tappable controls hand an action code to m_homeZavroBottomBlock; the update button does
 * nothing.
 */
#include "app/views/HomeZavroBottomView.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroNumberText.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageButton.h"
#include "app/categories/ZavroImageView.h"
#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr ui::Color zavroNavyColor = ui::Color::hex("#2A3B75");
constexpr ui::Color zavroBlueColor = ui::Color::hex("#5B94EF");
constexpr ui::Color zavroFigureColor = ui::Color::hex("#F41A0D");
constexpr ui::Color zavroCaptionColor = ui::Color::hex("#999999");

// First match wins, so the order is part of the table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> zavroFlagTable { {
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
} };

// A rounded shape that clips its content; a border width of 0 goes with a clear border.
std::shared_ptr<ui::View> makeShape(const ui::Rect& frame, const ui::Color& background, double radius,
    double borderWidth, const ui::Color& borderColor)
{
    // Masking to bounds clips the children to the rounded corners.
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(background);
    view->layer().setCornerRadius(radius);
    view->layer().setMasksToBounds(true);
    view->layer().setBorderWidth(borderWidth);
    view->layer().setBorderColor(borderColor);
    return view;
}

// Starts 10 points wide; the setters fit it to each new text.
std::shared_ptr<ui::Label> makeFittedLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// A figure starts as wide as a typical value, which is where its caption is centred for good.
std::shared_ptr<ui::Label> makeFigureLabel(double leftInDesign, std::string_view sampleText)
{
    auto units = ZavroDesignUnits::current();
    auto font = ui::Font::boldSystemFont(units.h(14));
    // The width is the sample's measured width in the figure's font; for example, the latency
    // figure starts as wide as "000ms".
    double width = ui::sizeWithAttributes(sampleText, font).width;
    // All three figures share a top of 60 and a height of 16, so they sit on one line; only their
    // left edges differ.
    return makeFittedLabel({ units.w(leftInDesign), units.h(60), width, units.h(16) }, font, zavroFigureColor);
}

// An absent number leaves the figure empty, as it is before the first refresh.
std::string figureText(const std::optional<ZavroNumber>& number, std::string_view unit)
{
    // The number's text comes first and the unit is appended, so the loss figure ends in "%" and
    // the latency figure ends in "ms".
    return number ? zavroNumberText(*number) + std::string(unit) : std::string();
}

}

std::shared_ptr<HomeZavroBottomView> HomeZavroBottomView::initWithFrame(const ui::Rect& frame)
{
    // The panel is shared-owned before any getter runs, because the button getters call
    // bindTouchUpInside, which needs weak_from_this to have an owner.
    std::shared_ptr<HomeZavroBottomView> panel(new HomeZavroBottomView(frame));
    // The card goes in first and the small view second, so the small view, which spans 0 to 90
    // while the card starts at 45, is drawn over the card's top edge.
    panel->addSubview(panel->zavroWhiteView());
    panel->addSubview(panel->zavroWhiteSmallView());

    // The nesting runs small view, then outline, then pill; inside the pill the button is added
    // last, so it lies over the circle and the label and takes taps across the whole pill.
    panel->zavroWhiteSmallView()->addSubview(panel->zavroLineView());
    panel->zavroLineView()->addSubview(panel->zavroLineBoldView());
    panel->zavroLineBoldView()->addSubview(panel->zavroStatusImgBgView());
    panel->zavroStatusImgBgView()->addSubview(panel->zavroStatusImgView());
    panel->zavroLineBoldView()->addSubview(panel->zavroStatusLabel());
    panel->zavroLineBoldView()->addSubview(panel->zavroButton());

    const auto& white = panel->zavroWhiteView();
    // The figures go in before their captions, which are centred on the figures' frames.
    white->addSubview(panel->zavroYanChiNumLabel());
    white->addSubview(panel->zavroDiuBaoNumLabel());
    white->addSubview(panel->zavroSpeedNumLabel());
    white->addSubview(panel->zavroYanChiLabel());
    white->addSubview(panel->zavroDiuBaoLabel());
    white->addSubview(panel->zavroSpeedLabel());
    white->addSubview(panel->zavroUpdateButton());

    // The country row is built after the update button because its top is taken from that button's
    // bottom.
    white->addSubview(panel->zavroCountryBgView());
    panel->zavroCountryBgView()->addSubview(panel->zavroNetImgView());
    panel->zavroCountryBgView()->addSubview(panel->zavroCountryLabel());
    panel->zavroCountryBgView()->addSubview(panel->zavroSignalImgView());

    white->addSubview(panel->zavroChooseBgView());
    panel->zavroChooseBgView()->addSubview(panel->zavroNetWImgView());
    panel->zavroChooseBgView()->addSubview(panel->zavroChooseTitleLabel());
    panel->zavroChooseBgView()->addSubview(panel->zavroArrImgView());
    // The button is added last and covers the whole mode row, so taps anywhere on the row reach
    // it.
    panel->zavroChooseBgView()->addSubview(panel->zavroChooseButton());
    return panel;
}

HomeZavroBottomView::HomeZavroBottomView(const ui::Rect& frame)
    : ui::View(frame)
{
    // A clear background lets only the card and the small view show, leaving the top 45 units
    // transparent around the small view.
    setBackgroundColor(ui::Color::clear());
}

void HomeZavroBottomView::setZavroOpenStatus(std::optional<std::int64_t> zavroOpenStatus)
{
    m_zavroOpenStatus = zavroOpenStatus;
    // The value 1 shows the first title; any other value, absent included, shows the second.
    zavroShowFittedText(*zavroStatusLabel(), zavroOpenStatus == 1 ? "开始" : "断开");
}

void HomeZavroBottomView::setModel(std::shared_ptr<ZavroLinesDataInfoModel> model)
{
    m_model = std::move(model);
    const ZavroLinesDataInfoModel* line = m_model.get();
    // A null model shows no country, no name and empty figures, just as before the first line is
    // set.
    zavroNetImgView()->setImage(ui::Image::named(zavroGetCountryImgWithZavroServerCountry(line ? line->country() : std::nullopt)));
    zavroShowFittedText(*zavroCountryLabel(), line ? line->xianlu().value_or("") : "");
    zavroShowFittedText(*zavroDiuBaoNumLabel(), line ? figureText(line->zavroDiuBaoNum(), "%") : "");
    // The speed figure is left alone here; only setZavroSpeedString changes it.
    zavroShowFittedText(*zavroYanChiNumLabel(), line ? figureText(line->zavroPingNum(), "ms") : "");
}

void HomeZavroBottomView::setZavroPattern(std::optional<std::int64_t> zavroPattern)
{
    m_zavroPattern = zavroPattern;
    // As with the status, 1 picks the first title and anything else, absent included, picks the
    // other.
    zavroShowFittedText(*zavroChooseTitleLabel(), zavroPattern == 1 ? "全局模式" : "极速模式");
}

void HomeZavroBottomView::setZavroSpeedString(std::optional<std::string> zavroSpeedString)
{
    m_zavroSpeedString = std::move(zavroSpeedString);
    zavroShowFittedText(*zavroSpeedNumLabel(), m_zavroSpeedString.value_or(""));
}

std::string HomeZavroBottomView::zavroGetCountryImgWithZavroServerCountry(const std::optional<std::string>& country)
{
    if (!country)
        return {};
    // Names must match exactly and the first match is returned; an absent or unlisted country
    // gives an empty image name.
    for (const auto& [name, image] : zavroFlagTable) {
        if (*country == name)
            return std::string(image);
    }
    return {};
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroWhiteView()
{
    if (!m_zavroWhiteView) {
        auto units = ZavroDesignUnits::current();
        // The height comes from the panel's frame at the first read, minus the 45 units left above
        // the card for the small view.
        m_zavroWhiteView = std::make_shared<ui::View>(ui::Rect { 0, units.h(45), units.screenWidth(), height() - units.h(45) });
        m_zavroWhiteView->setBackgroundColor(ui::Color::white());
    }
    return m_zavroWhiteView;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroWhiteSmallView()
{
    if (!m_zavroWhiteSmallView) {
        auto units = ZavroDesignUnits::current();
        // The x position is half the screen width minus half of the 170-unit width, which centres
        // the small view.
        ui::Rect frame { units.screenWidth() / 2 - units.h(85), 0, units.h(170), units.h(90) };
        // A radius of 45 is half of the 90-unit height, so both ends are round.
        m_zavroWhiteSmallView = makeShape(frame, ui::Color::white(), units.h(45), 0, ui::Color::clear());
    }
    return m_zavroWhiteSmallView;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroLineView()
{
    if (!m_zavroLineView) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { units.h(10), units.h(10), units.h(150), units.h(70) };
        // Inset by 10 on each side, the outline fills the small view exactly (10 + 150 + 10 = 170,
        // 10 + 70 + 10 = 90), and its radius of 35 is half of its height.
        m_zavroLineView = makeShape(frame, ui::Color::white(), units.h(35), 1, zavroNavyColor);
    }
    return m_zavroLineView;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroLineBoldView()
{
    if (!m_zavroLineBoldView) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { units.h(5), units.h(5), units.h(140), units.h(60) };
        // Again inset by 5 on each side (5 + 140 + 5 = 150, 5 + 60 + 5 = 70), with a radius of 30
        // that is half of its 60-unit height.
        m_zavroLineBoldView = makeShape(frame, zavroBlueColor, units.h(30), 5, zavroNavyColor);
    }
    return m_zavroLineBoldView;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroStatusImgBgView()
{
    if (!m_zavroStatusImgBgView) {
        auto units = ZavroDesignUnits::current();
        // A top of 12 centres the 36-unit circle in the 60-unit pill (12 + 36 + 12), and a radius
        // of 18 makes it round.
        ui::Rect frame { units.h(13), units.h(12), units.h(36), units.h(36) };
        m_zavroStatusImgBgView = makeShape(frame, ui::Color::hex("#5887E3"), units.h(18), 0, ui::Color::clear());
    }
    return m_zavroStatusImgBgView;
}

const std::shared_ptr<ui::ImageView>& HomeZavroBottomView::zavroStatusImgView()
{
    if (!m_zavroStatusImgView) {
        auto units = ZavroDesignUnits::current();
        // A 22-unit icon inset by 7 is centred in the 36-unit circle (7 + 22 + 7).
        m_zavroStatusImgView = zavroImageView({ units.h(7), units.h(7), units.h(22), units.h(22) }, "Zavro_Home_Image 11");
    }
    return m_zavroStatusImgView;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroStatusLabel()
{
    if (!m_zavroStatusLabel) {
        auto units = ZavroDesignUnits::current();
        // The label starts 20 units right of the circle and spans the pill's full height.
        ui::Rect frame { zavroStatusImgBgView()->right() + units.h(20), 0, 10, zavroLineBoldView()->height() };
        m_zavroStatusLabel = makeFittedLabel(frame, ui::Font::boldSystemFont(units.h(18)), ui::Color::white());
    }
    return m_zavroStatusLabel;
}

const std::shared_ptr<ui::Button>& HomeZavroBottomView::zavroButton()
{
    if (!m_zavroButton) {
        const auto& pill = zavroLineBoldView();
        // The button covers the pill from its origin to its full size.
        m_zavroButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, pill->width(), pill->height() });
        bindTouchUpInside(*m_zavroButton, &HomeZavroBottomView::zavroButtonClick);
    }
    return m_zavroButton;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroYanChiNumLabel()
{
    if (!m_zavroYanChiNumLabel)
        m_zavroYanChiNumLabel = makeFigureLabel(25, "000ms");
    return m_zavroYanChiNumLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroDiuBaoNumLabel()
{
    if (!m_zavroDiuBaoNumLabel)
        m_zavroDiuBaoNumLabel = makeFigureLabel(136, "00%");
    return m_zavroDiuBaoNumLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroSpeedNumLabel()
{
    if (!m_zavroSpeedNumLabel)
        m_zavroSpeedNumLabel = makeFigureLabel(231, "000kb/s");
    return m_zavroSpeedNumLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroYanChiLabel()
{
    if (!m_zavroYanChiLabel)
        m_zavroYanChiLabel = makeCaptionLabel("延迟", *zavroYanChiNumLabel());
    return m_zavroYanChiLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroDiuBaoLabel()
{
    if (!m_zavroDiuBaoLabel)
        m_zavroDiuBaoLabel = makeCaptionLabel("丢包率", *zavroDiuBaoNumLabel());
    return m_zavroDiuBaoLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroSpeedLabel()
{
    if (!m_zavroSpeedLabel)
        m_zavroSpeedLabel = makeCaptionLabel("流量速度", *zavroSpeedNumLabel());
    return m_zavroSpeedLabel;
}

const std::shared_ptr<ui::Button>& HomeZavroBottomView::zavroUpdateButton()
{
    if (!m_zavroUpdateButton) {
        auto units = ZavroDesignUnits::current();
        double side = units.h(35);
        // The button is right-aligned, its right edge 24 units from the screen's edge, and it sits
        // 65 units below the card's top.
        m_zavroUpdateButton = zavroImageButton({ units.screenWidth() - units.w(24) - side, units.h(65), side, side }, "Zavro_Home_Image 6");
        bindTouchUpInside(*m_zavroUpdateButton, &HomeZavroBottomView::zavroUpdateButtonClick);
    }
    return m_zavroUpdateButton;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroCountryBgView()
{
    if (!m_zavroCountryBgView) {
        auto units = ZavroDesignUnits::current();
        // The row starts 25 units below the update button.
        ui::Rect frame { units.w(25), zavroUpdateButton()->bottom() + units.h(25), units.screenWidth() - units.h(50), units.h(50) };
        m_zavroCountryBgView = makeShape(frame, ui::Color::white(), units.h(25), 1, zavroNavyColor);
    }
    return m_zavroCountryBgView;
}

const std::shared_ptr<ui::ImageView>& HomeZavroBottomView::zavroNetImgView()
{
    if (!m_zavroNetImgView) {
        auto units = ZavroDesignUnits::current();
        // No flag until a line is set.
        m_zavroNetImgView = std::make_shared<ui::ImageView>(ui::Rect { units.h(15), units.h(13), units.h(25), units.h(25) });
        m_zavroNetImgView->setContentMode(ui::ContentMode::ScaleToFill);
    }
    return m_zavroNetImgView;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroCountryLabel()
{
    if (!m_zavroCountryLabel) {
        auto units = ZavroDesignUnits::current();
        // The name starts 4 units right of the flag and spans the row's full 50-unit height.
        ui::Rect frame { zavroNetImgView()->right() + units.w(4), 0, 10, units.h(50) };
        m_zavroCountryLabel = makeFittedLabel(frame, ui::Font::systemFont(units.h(14)), ui::Color::hex("#000000"));
    }
    return m_zavroCountryLabel;
}

const std::shared_ptr<ui::ImageView>& HomeZavroBottomView::zavroSignalImgView()
{
    if (!m_zavroSignalImgView) {
        auto units = ZavroDesignUnits::current();
        double side = units.h(15);
        // The icon is right-aligned inside the row, 18 units from the row's right edge.
        ui::Rect frame { zavroCountryBgView()->width() - units.w(18) - side, units.h(18), side, side };
        m_zavroSignalImgView = zavroImageView(frame, "Zavro_Home_Image 9");
    }
    return m_zavroSignalImgView;
}

const std::shared_ptr<ui::View>& HomeZavroBottomView::zavroChooseBgView()
{
    if (!m_zavroChooseBgView) {
        auto units = ZavroDesignUnits::current();
        // The mode row sits 18 units below the country row, so the country row is built first.
        ui::Rect frame { units.w(25), zavroCountryBgView()->bottom() + units.h(18), units.screenWidth() - units.h(50), units.h(50) };
        m_zavroChooseBgView = makeShape(frame, zavroBlueColor, units.h(25), 0, ui::Color::clear());
    }
    return m_zavroChooseBgView;
}

const std::shared_ptr<ui::ImageView>& HomeZavroBottomView::zavroNetWImgView()
{
    if (!m_zavroNetWImgView) {
        auto units = ZavroDesignUnits::current();
        m_zavroNetWImgView = zavroImageView({ units.h(15), units.h(13), units.h(25), units.h(25) }, "Zavro_Home_Image 7");
    }
    return m_zavroNetWImgView;
}

const std::shared_ptr<ui::Label>& HomeZavroBottomView::zavroChooseTitleLabel()
{
    if (!m_zavroChooseTitleLabel) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { zavroNetWImgView()->right() + units.w(4), 0, 10, units.h(50) };
        m_zavroChooseTitleLabel = makeFittedLabel(frame, ui::Font::systemFont(units.h(14)), ui::Color::white());
    }
    return m_zavroChooseTitleLabel;
}

const std::shared_ptr<ui::ImageView>& HomeZavroBottomView::zavroArrImgView()
{
    if (!m_zavroArrImgView) {
        auto units = ZavroDesignUnits::current();
        double side = units.h(25);
        // A top of 12.5 centres the 25-unit arrow in the 50-unit row (12.5 + 25 + 12.5).
        ui::Rect frame { zavroChooseBgView()->width() - units.w(15) - side, units.h(12.5), side, side };
        m_zavroArrImgView = zavroImageView(frame, "Zavro_Home_Image 10");
    }
    return m_zavroArrImgView;
}

const std::shared_ptr<ui::Button>& HomeZavroBottomView::zavroChooseButton()
{
    if (!m_zavroChooseButton) {
        const auto& card = zavroChooseBgView();
        // The button covers the whole mode row from its origin.
        m_zavroChooseButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, card->width(), card->height() });
        bindTouchUpInside(*m_zavroChooseButton, &HomeZavroBottomView::zavroChooseButtonClick);
    }
    return m_zavroChooseButton;
}

void HomeZavroBottomView::zavroButtonClick()
{
    report(zavroOpenActionCode);
}

void HomeZavroBottomView::zavroChooseButtonClick()
{
    report(zavroChooseActionCode);
}

void HomeZavroBottomView::zavroUpdateButtonClick()
{
    // The figures follow the speed monitor and the line list on their own; the button has
    // nothing to ask for.
}

void HomeZavroBottomView::report(std::int64_t code) const
{
    // When no block is set, a tap does nothing.
    if (m_homeZavroBottomBlock)
        m_homeZavroBottomBlock(code);
}

void HomeZavroBottomView::bindTouchUpInside(ui::Button& button, void (HomeZavroBottomView::*action)())
{
    // The weak capture keeps the button from holding the panel. Before a shared_ptr owns the
    // panel, weak_from_this is empty and taps would do nothing, which is why initWithFrame takes
    // ownership first.
    std::weak_ptr<ui::View> weakPanel = weak_from_this();
    button.addTouchUpInsideAction([weakPanel, action] {
        // weak_from_this yields a view pointer, so it is cast down to reach the member function.
        if (auto panel = std::static_pointer_cast<HomeZavroBottomView>(weakPanel.lock()))
            (panel.get()->*action)();
    });
}

std::shared_ptr<ui::Label> HomeZavroBottomView::makeCaptionLabel(const char* text, const ui::Label& figure)
{
    auto units = ZavroDesignUnits::current();
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::systemFont(units.h(13)));
    label->setTextColor(zavroCaptionColor);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    // Every caption uses the same top, 15 units below the speed figure, and this builds that
    // figure if it does not exist yet.
    double top = zavroSpeedNumLabel()->bottom() + units.h(15);
    // The width is the caption's own measured width, so centring it below centres the text itself.
    label->setFrame({ 0, top, ui::sizeWithAttributes(text, label->font()).width, units.h(14) });
    // The caption is centred on the figure's centre as it is now; later refits of the figure do
    // not move it.
    label->setCenterX(figure.centerX());
    return label;
}
