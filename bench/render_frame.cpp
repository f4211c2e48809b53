/*
 * Times the rendering of a view tree laid out like the home screen, with its lower panel and the
 * side column drawn on top. The label, picture and card helpers each create a view, style it,
 * attach it to a parent and return it, so later frames can be worked out from earlier ones. Both
 * benchmarks build the tree and a 2x surface once and time only render(). One of them first sets
 * every label's text again, so the gap between the two isolates the cost of those updates. The
 * view count is reported as a counter, and ZAVRO_BENCH_PNG optionally saves the last frame.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// W and H are the logical screen size. The surface is twice this in pixels, 750 x 1334.
constexpr double W = 375;
constexpr double H = 667;

// h and w turn design numbers into screen units. With H = 667 and W = 375 both are identity, e.g.
// h(33) = 33, but changing H or W rescales every measure. Many widths go through h, so they scale
// with height.
double h(double k) { return k / 667 * H; }
double w(double k) { return k / 375 * W; }

// The label helper applies text, font, colour and alignment before attaching the label. It returns
// the label so callers can read its frame, as the caption centring does.
std::shared_ptr<ui::Label> label(const std::shared_ptr<ui::View>& parent, ui::Rect frame, const std::string& text, ui::Font font, ui::Color color, ui::TextAlignment alignment)
{
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setFont(font);
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    parent->addSubview(made);
    return made;
}

// The picture helper loads the image by name through ui::Image::named and attaches the new view to
// the parent.
std::shared_ptr<ui::ImageView> picture(const std::shared_ptr<ui::View>& parent, ui::Rect frame, const std::string& name)
{
    auto made = std::make_shared<ui::ImageView>(frame);
    made->setImage(ui::Image::named(name));
    parent->addSubview(made);
    return made;
}

// The card helper rounds the corners and turns on masksToBounds, so a card's children are clipped
// to its rounded shape. It also sets a border width and colour; a width of 0 draws no border.
std::shared_ptr<ui::View> card(const std::shared_ptr<ui::View>& parent, ui::Rect frame, ui::Color color, double radius, double border, ui::Color borderColor)
{
    auto made = std::make_shared<ui::View>(frame);
    made->setBackgroundColor(color);
    made->layer().setCornerRadius(radius);
    made->layer().setMasksToBounds(true);
    made->layer().setBorderWidth(border);
    made->layer().setBorderColor(borderColor);
    parent->addSubview(made);
    return made;
}

// A tree shaped like the home screen with its lower panel and the side panel's list behind
// it: about forty views with text and pictures.
std::shared_ptr<ui::Window> homeLikeScreen()
{
    const ui::Color blue = ui::Color::hex("#5B94EF");
    const ui::Color navy = ui::Color::hex("#2A3B75");
    const ui::Color grey = ui::Color::hex("#999999");
    // The window holds one full-size screen view, and every other view hangs below that.
    auto window = std::make_shared<ui::Window>(ui::Rect { 0, 0, W, H });
    window->setBackgroundColor(ui::Color::white());
    auto screen = std::make_shared<ui::View>(ui::Rect { 0, 0, W, H });
    screen->setBackgroundColor(ui::Color::white());
    window->addSubview(screen);

    // The full-screen background is added first, before all of its siblings.
    picture(screen, { 0, 0, W, H }, "Zavro_Home_Image 1");
    auto set = std::make_shared<ui::Button>(ui::Rect { w(25), 28, h(33), h(33) });
    set->setBackgroundImage(ui::Image::named("Zavro_Home_Image 2"), ui::ControlState::Normal);
    screen->addSubview(set);
    // Both texts span the full width and are centred. They sit 4 and 36 units below the button's
    // bottom edge, so they follow the button if it moves.
    label(screen, { 0, set->bottom() + h(4), W, h(23) }, "00:12:34", ui::Font::boldSystemFont(h(20)), ui::Color::black(), ui::TextAlignment::Center);
    label(screen, { 0, set->bottom() + h(36), W, h(15) }, "连接时间", ui::Font::systemFont(h(14)), grey, ui::TextAlignment::Center);
    // Centred horizontally: x = (375 - 175) / 2 = 100.
    picture(screen, { (W - h(175)) / 2, h(150), h(175), h(178) }, "Zavro_Home_Image 3");

    // The panel covers the lowest 320 units, starting at y = 347. The white card inside begins 45
    // units lower, so the top of the pill ring rises above the white area.
    auto panel = std::make_shared<ui::View>(ui::Rect { 0, H - h(320), W, h(320) });
    screen->addSubview(panel);
    auto white = card(panel, { 0, h(45), W, h(275) }, ui::Color::white(), 0, 0, ui::Color::clear());
    // The rings nest with radius equal to half their height, so each end is fully round. The ring
    // is 90 tall with radius 45, the line is inset by 10 and is 70 tall with radius 35, and the
    // pill is inset by 5 and is 60 tall with radius 30.
    auto pillRing = card(panel, { W / 2 - h(85), 0, h(170), h(90) }, ui::Color::white(), h(45), 0, ui::Color::clear());
    auto pillLine = card(pillRing, { h(10), h(10), h(150), h(70) }, ui::Color::white(), h(35), 1, navy);
    auto pill = card(pillLine, { h(5), h(5), h(140), h(60) }, blue, h(30), 5, navy);
    auto iconBg = card(pill, { h(13), h(12), h(36), h(36) }, ui::Color::hex("#5887E3"), h(18), 0, ui::Color::clear());
    picture(iconBg, { h(7), h(7), h(22), h(22) }, "Zavro_Home_Image 11");
    // The label is exactly as wide as its text measured in the same font. At x = 69 it starts 20
    // units right of the icon background, which ends at 13 + 36 = 49.
    label(pill, { h(69), 0, ui::sizeWithAttributes("断开", ui::Font::boldSystemFont(h(18))).width, h(60) }, "断开", ui::Font::boldSystemFont(h(18)), ui::Color::white(), ui::TextAlignment::Left);
    // This button is added last and covers the pill's whole 140 x 60 area, over the icon and the
    // label.
    pill->addSubview(std::make_shared<ui::Button>(ui::Rect { 0, 0, h(140), h(60) }));

    // The three arrays are indexed together: entry i gives one figure, its caption and its left
    // edge.
    const char* figures[] = { "53ms", "27%", "12.5KB/s" };
    const char* captions[] = { "延迟", "丢包率", "流量速度" };
    const double lefts[] = { 25, 136, 231 };
    for (int i = 0; i < 3; ++i) {
        ui::Font font = ui::Font::boldSystemFont(h(14));
        auto figure = label(white, { w(lefts[i]), h(60), ui::sizeWithAttributes(figures[i], font).width, h(16) }, figures[i], font, ui::Color::hex("#F41A0D"), ui::TextAlignment::Left);
        // The caption is created at x = 0 and then centred under its figure, since the two texts
        // have different widths.
        auto caption = label(white, { 0, h(91), ui::sizeWithAttributes(captions[i], ui::Font::systemFont(h(13))).width, h(14) }, captions[i], ui::Font::systemFont(h(13)), grey, ui::TextAlignment::Center);
        caption->setCenterX(figure->centerX());
    }
    // Right-aligned with a margin of 24: x = 375 - 24 - 35 = 316.
    auto update = std::make_shared<ui::Button>(ui::Rect { W - w(24) - h(35), h(65), h(35), h(35) });
    update->setBackgroundImage(ui::Image::named("Zavro_Home_Image 6"), ui::ControlState::Normal);
    white->addSubview(update);

    // Width W - h(50) = 325 starting at 25, which leaves equal 25-unit margins on both sides.
    auto lineCard = card(white, { w(25), h(125), W - h(50), h(50) }, ui::Color::white(), h(25), 1, navy);
    picture(lineCard, { h(15), h(13), h(25), h(25) }, "Zavro_Lines_Image 6");
    label(lineCard, { h(40) + w(4), 0, ui::sizeWithAttributes("香港 高速线路 01", ui::Font::systemFont(h(14))).width, h(50) }, "香港 高速线路 01", ui::Font::systemFont(h(14)), ui::Color::black(), ui::TextAlignment::Left);
    // The position is in card coordinates, so the trailing icon sits at 325 - 18 - 15 = 292.
    picture(lineCard, { lineCard->width() - w(18) - h(15), h(18), h(15), h(15) }, "Zavro_Home_Image 9");

    auto modeCard = card(white, { w(25), h(193), W - h(50), h(50) }, blue, h(25), 0, ui::Color::clear());
    picture(modeCard, { h(15), h(13), h(25), h(25) }, "Zavro_Home_Image 7");
    label(modeCard, { h(40) + w(4), 0, ui::sizeWithAttributes("全局模式", ui::Font::systemFont(h(14))).width, h(50) }, "全局模式", ui::Font::systemFont(h(14)), ui::Color::white(), ui::TextAlignment::Left);
    // 325 - 15 - 25 = 285 puts the icon 15 from the right edge. A y of 12.5 centres its 25-unit
    // height in the 50-unit card.
    picture(modeCard, { modeCard->width() - w(15) - h(25), h(12.5), h(25), h(25) }, "Zavro_Home_Image 10");
    // This button spans the whole mode card.
    modeCard->addSubview(std::make_shared<ui::Button>(ui::Rect { 0, 0, modeCard->width(), h(50) }));

    // The side panel's column, drawn as though it were shown.
    auto column = std::make_shared<ui::View>(ui::Rect { 0, 0, 0.6 * W, H });
    // The column is 0.6 x 375 = 225 wide and is added after the panel, as the screen's last child.
    column->setBackgroundColor(blue);
    screen->addSubview(column);
    picture(column, { 0, 0, 0.6 * W, H }, "Zavro_Set_Image 1");
    picture(column, { w(25), h(100), h(75), h(75) }, "Zavro_Set_Image 6");
    label(column, { w(25), h(183), 0.6 * W - w(50), h(17) }, "ID:zavro_1024", ui::Font::systemFont(h(15)), ui::Color::white(), ui::TextAlignment::Left);
    label(column, { w(25), h(208), 150, h(15) }, "有效期：2026-12-31", ui::Font::systemFont(h(13)), ui::Color::white(), ui::TextAlignment::Left);
    const char* rows[] = { "免费加速", "隐私政策", "服务条款", "版本号", "联系我们" };
    const char* icons[] = { "Zavro_Set_Image 9", "Zavro_Set_Image 3", "Zavro_Set_Image 4", "Zavro_Set_Image 5", "Zavro_Set_Image 7" };
    // Rows are 61 tall from 238, so row 4 starts at 238 + 4 x 61 = 482. Each icon sits 18 below
    // its row top, and 18 + 25 + 18 = 61 centres it.
    for (int i = 0; i < 5; ++i) {
        double top = h(238) + i * h(61);
        picture(column, { w(19), top + h(18), h(25), h(25) }, icons[i]);
        label(column, { w(19) + h(25) + w(10), top, ui::sizeWithAttributes(rows[i], ui::Font::systemFont(h(14))).width, h(61) }, rows[i], ui::Font::systemFont(h(14)), ui::Color::white(), ui::TextAlignment::Left);
    }
    return window;
}

// Counts the view itself plus all its descendants, recursively. Called on the window, the total
// includes the window.
std::size_t countViews(const ui::View& view)
{
    std::size_t count = 1;
    for (const auto& child : view.subviews())
        count += countViews(*child);
    return count;
}

// The tree, the renderer and the surface are built before the loop, so only render() is timed.
// ClobberMemory keeps the writes to the surface from being optimised away.
void RenderHomeScreenFrame(benchmark::State& state)
{
    auto window = homeLikeScreen();
    ui::Renderer renderer(2);
    ui::Surface surface(static_cast<int>(W * 2), static_cast<int>(H * 2));
    for (auto _ : state) {
        renderer.render(*window, surface);
        benchmark::ClobberMemory();
    }
    // The counter is set once, after timing, from the finished tree.
    state.counters["views"] = static_cast<double>(countViews(*window));
    // When the variable is set, the last rendered frame is written to the named file after the
    // run.
    if (const char* file = std::getenv("ZAVRO_BENCH_PNG"))
        surface.writePng(file);
}
BENCHMARK(RenderHomeScreenFrame)->Unit(benchmark::kMillisecond);

// Every label is given its text again each frame, so each one is shaped again as well.
void RenderHomeScreenFrameWithNewTexts(benchmark::State& state)
{
    auto window = homeLikeScreen();
    std::vector<std::shared_ptr<ui::Label>> labels;
    // A std::function lets the lambda call itself. It walks depth-first from the window and keeps
    // every view that casts to ui::Label.
    std::function<void(const std::shared_ptr<ui::View>&)> collect = [&](const std::shared_ptr<ui::View>& view) {
        if (auto found = std::dynamic_pointer_cast<ui::Label>(view))
            labels.push_back(found);
        for (const auto& child : view->subviews())
            collect(child);
    };
    collect(window);
    ui::Renderer renderer(2);
    ui::Surface surface(static_cast<int>(W * 2), static_cast<int>(H * 2));
    for (auto _ : state) {
        // Each label gets back the same text, so the pixels match RenderHomeScreenFrame. Only the
        // cost of setting and reshaping the text is added.
        for (const auto& each : labels)
            each->setText(std::string(each->text()));
        renderer.render(*window, surface);
        benchmark::ClobberMemory();
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}
BENCHMARK(RenderHomeScreenFrameWithNewTexts)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
