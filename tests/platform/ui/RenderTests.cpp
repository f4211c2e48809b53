/*
 * Renders view trees to pixel surfaces and samples single pixels. Renderer(n) draws n device
 * pixels per point, so sample points are scaled by n before reading. The near helper accepts
 * colours within 0.02 per channel. The tests cover backgrounds, borders, rounded and masked
 * corners, clipping of subviews, hidden views, alpha blending, views far taller than the surface,
 * and image views with their content modes.
 */
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>


namespace {

constexpr ui::Color red = ui::Color::hex("#FF0000");
constexpr ui::Color blue = ui::Color::hex("#0000FF");
constexpr ui::Color green = ui::Color::hex("#00FF00");

bool near(const ui::Color& a, const ui::Color& b)
{
    // A difference below 0.02 in every channel, alpha included, counts as the same colour.
    auto close = [](double x, double y) { return std::abs(x - y) < 0.02; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

// A white screen with a red card (rounded 20, clipping, 4-point blue border) holding a green
// square that reaches past the card's corner, a label and a hidden view.
struct Scene {
    std::shared_ptr<ui::View> root = std::make_shared<ui::View>(ui::Rect { 0, 0, 200, 200 });
    std::shared_ptr<ui::View> card = std::make_shared<ui::View>(ui::Rect { 20, 20, 160, 120 });
    // In card coordinates, so the square spans window x 120–200 and y 0–80. It passes the card's
    // top edge at y 20 and its right edge at x 180.
    std::shared_ptr<ui::View> square = std::make_shared<ui::View>(ui::Rect { 100, -20, 80, 80 });
    // The label spans window x 30–170 and y 80–120, the region searched for dark pixels below.
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(ui::Rect { 10, 60, 140, 40 });
    std::shared_ptr<ui::View> hidden = std::make_shared<ui::View>(ui::Rect { 0, 150, 200, 50 });

    Scene()
    {
        root->setBackgroundColor(ui::Color::white());
        card->setBackgroundColor(red);
        card->layer().setCornerRadius(20);
        card->layer().setMasksToBounds(true);
        card->layer().setBorderWidth(4);
        card->layer().setBorderColor(blue);
        square->setBackgroundColor(green);
        label->setText("连接成功");
        label->setFont(ui::Font::boldSystemFont(20));
        hidden->setBackgroundColor(blue);
        hidden->setHidden(true);
        root->addSubview(card);
        card->addSubview(square);
        card->addSubview(label);
        root->addSubview(hidden);
    }
};

TEST(Renderer, DrawsBackgroundsBordersClippedCornersAndText)
{
    Scene scene;
    auto surface = ui::Renderer(2).render(*scene.root);
    // 200 points at scale 2 give 400 pixels.
    ASSERT_EQ(surface.width(), 400);
    ASSERT_EQ(surface.height(), 400);
    auto at = [&](double x, double y) { return surface.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };

    EXPECT_TRUE(near(at(5, 5), ui::Color::white()));
    EXPECT_TRUE(near(at(60, 50), red));
    // The border runs inside the card's edge, straight and along the rounded corner.
    EXPECT_TRUE(near(at(22, 80), blue));
    // y 138 is 2 points above the card's bottom edge at 140, inside the 4-point border. x 27 is 7
    // points in from the left edge, past the border.
    EXPECT_TRUE(near(at(100, 138), blue));
    EXPECT_TRUE(near(at(27, 80), red));
    // The card's top-left corner is cut round: the screen shows through.
    EXPECT_TRUE(near(at(21, 21), ui::Color::white()));
    // The green square is clipped by the card: nothing above the card, none in its rounded
    // top-right corner, green inside.
    EXPECT_TRUE(near(at(150, 10), ui::Color::white()));
    // This point is a point and a half inside the top-right corner at 180,20, in the part cut away
    // by radius 20.
    EXPECT_TRUE(near(at(178.5, 21.5), ui::Color::white()));
    EXPECT_TRUE(near(at(150, 50), green));
    // The border lies above the subviews.
    EXPECT_TRUE(near(at(150, 22), blue));
    // The hidden view is not drawn.
    EXPECT_TRUE(near(at(100, 175), ui::Color::white()));

    int dark = 0;
    for (int y = 80 * 2; y < 120 * 2; ++y) {
        for (int x = 30 * 2; x < 170 * 2; ++x) {
            ui::Color c = surface.pixel(x, y);
            dark += c.red < 0.3 && c.green < 0.3 && c.blue < 0.3;
        }
    }
    // Over 200 near-black pixels in the label's area show that its text was drawn.
    EXPECT_GT(dark, 200);
}

TEST(Renderer, AlphaBlendsAndChosenCornersOnlyAreRounded)
{
    auto root = std::make_shared<ui::View>(ui::Rect { 0, 0, 100, 100 });
    root->setBackgroundColor(ui::Color::white());
    auto panel = std::make_shared<ui::View>(ui::Rect { 0, 0, 100, 100 });
    panel->setBackgroundColor(ui::Color::black());
    panel->setAlpha(0.5);
    panel->layer().setCornerRadius(30);
    panel->layer().setMaskedCorners(ui::Corner::Top);
    root->addSubview(panel);
    auto surface = ui::Renderer(1).render(*root);
    // Black at half alpha over white, compared with the expected ui::Color::white(0.5, 1).
    EXPECT_TRUE(near(surface.pixel(50, 50), ui::Color::white(0.5, 1)));
    // Radius 30 cuts only the top two corners. The bottom-left pixel at 1,98 stays square and
    // blended, even without masksToBounds.
    EXPECT_TRUE(near(surface.pixel(1, 1), ui::Color::white()));
    EXPECT_TRUE(near(surface.pixel(98, 1), ui::Color::white()));
    EXPECT_TRUE(near(surface.pixel(1, 98), ui::Color::white(0.5, 1)));
}

// Tens of millions of points, as a table of a million rows is: more than cairo's fixed-point
// path coordinates hold.
TEST(Renderer, AViewFarTallerThanTheSurfaceDrawsItsVisiblePartAndClipsItsChildren)
{
    auto root = std::make_shared<ui::View>(ui::Rect { 0, 0, 100, 100 });
    root->setBackgroundColor(ui::Color::white());
    // 75,000,000 points tall, which is 150,000,000 device pixels at scale 2.
    auto tall = std::make_shared<ui::View>(ui::Rect { 0, 20, 100, 75'000'000 });
    tall->setBackgroundColor(red);
    tall->layer().setCornerRadius(10);
    tall->layer().setMaskedCorners(ui::Corner::Top);
    tall->layer().setMasksToBounds(true);
    tall->layer().setBorderWidth(2);
    tall->layer().setBorderColor(blue);
    auto child = std::make_shared<ui::View>(ui::Rect { 20, 30, 60, 20 });
    child->setBackgroundColor(green);
    tall->addSubview(child);
    root->addSubview(tall);

    auto surface = ui::Renderer(2).render(*root);
    auto at = [&](double x, double y) { return surface.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)); };
    EXPECT_TRUE(near(at(50, 10), ui::Color::white()));
    EXPECT_TRUE(near(at(1, 21), ui::Color::white())) << "the top corner stays rounded";
    EXPECT_TRUE(near(at(50, 30), red));
    // y 99 is at the surface's bottom, far above the view's own bottom edge.
    EXPECT_TRUE(near(at(50, 99), red)) << "no border where the view goes on past the surface";
    // Half a point in from the left edge lies inside the 2-point border.
    EXPECT_TRUE(near(at(0.5, 70), blue));
    // The child at 20,30 in the tall view spans window x 20–80 and y 50–70.
    EXPECT_TRUE(near(at(50, 60), green));
}

TEST(Renderer, ImagesFillTheirViewAndMissingOnesDrawNothing)
{
    test_support::LogCapture log;
    auto image = ui::Image::named("Zavro_Home_Image 1");
    ASSERT_NE(image, nullptr);
    // Naming the same picture again returns the same pointer.
    EXPECT_EQ(ui::Image::named("Zavro_Home_Image 1"), image);
    EXPECT_EQ(ui::Image::named("no such picture"), nullptr);
    EXPECT_EQ(ui::Image::named("no such picture"), nullptr);
    EXPECT_EQ(ui::Image::named(""), nullptr);
    // There is exactly one log line: the missing name is logged once though asked for twice, and
    // the empty name adds nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no such picture"));

    auto root = std::make_shared<ui::View>(ui::Rect { 0, 0, 100, 100 });
    auto view = std::make_shared<ui::ImageView>(ui::Rect { 10, 10, 80, 80 });
    view->setImage(image);
    root->addSubview(view);
    auto surface = ui::Renderer(2).render(*root);
    // Pixel 10,10 is point 5,5, outside the view's 10–90 span. The root has no background, so
    // alpha is 0.
    EXPECT_EQ(surface.pixel(10, 10).alpha, 0);
    EXPECT_GT(surface.pixel(100, 100).alpha, 0);
    // Pixel 178 is point 89, near the view's bottom-right corner, so the picture fills the whole
    // view.
    EXPECT_GT(surface.pixel(178, 178).alpha, 0);

    view->setImage(ui::Image::named("no such picture"));
    auto empty = ui::Renderer(2).render(*root);
    // A missing name yields nullptr, and the image view then draws nothing.
    EXPECT_EQ(empty.pixel(100, 100).alpha, 0);
}

TEST(Renderer, AspectFillCoversTheViewAndOverflowsUnlessClipped)
{
    // A tall picture in a square view: filled with its aspect kept it reaches above the view.
    auto root = std::make_shared<ui::View>(ui::Rect { 0, 0, 300, 300 });
    auto view = std::make_shared<ui::ImageView>(ui::Rect { 100, 100, 100, 100 });
    view->setImage(ui::Image::named("Zavro_Open_Image"));
    ASSERT_NE(view->image(), nullptr);
    root->addSubview(view);
    auto inkAt = [&](double x, double y) { return ui::Renderer(1).render(*root).pixel(static_cast<int>(x), static_cast<int>(y)).alpha > 0; };

    EXPECT_TRUE(inkAt(150, 150));
    // Before aspect fill is set, nothing is drawn above the view's top at y 100.
    EXPECT_FALSE(inkAt(150, 70));
    view->setContentMode(ui::ContentMode::AspectFill);
    EXPECT_TRUE(inkAt(150, 70));
    // x 90 is left of the view: the tall picture overflows only vertically.
    EXPECT_FALSE(inkAt(90, 150));
    view->layer().setMasksToBounds(true);
    // With masksToBounds, the overflow is clipped while the inside still draws.
    EXPECT_FALSE(inkAt(150, 70));
    EXPECT_TRUE(inkAt(150, 150));
}

}
