#include "InkExtent.h"

#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double scale = 2;

ui::Surface drawLabel(const std::string& text, const ui::Font& font, double width, double height, int lines = 1)
{
    auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, width, height });
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(lines);
    return ui::Renderer(scale).render(*label);
}

bool samePixels(const ui::Surface& a, const ui::Surface& b, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

TEST(TextMeasurement, OneLineWidthIsTheDrawnWidth)
{
    const std::string texts[] = { "开始", "断开", "全局模式", "流畅 53ms", "00:00:00", "ID:--", "有效期：2024-01-01", "+100", "连接服务器失败,请检查您的网络" };
    const ui::Font fonts[] = { ui::Font::systemFont(14), ui::Font::boldSystemFont(18), ui::Font::systemFont(14.0 / 667 * 812), ui::Font::boldSystemFont(16) };
    for (const auto& text : texts) {
        for (const auto& font : fonts) {
            ui::Size measured = ui::sizeWithAttributes(text, font);
            ASSERT_GT(measured.width, 0) << text;
            double height = measured.height + 4;
            // A label exactly as wide as measured draws what a far wider one draws: nothing is
            // cut, and all ink lies within the measured width.
            auto fitted = drawLabel(text, font, measured.width, height);
            auto wide = drawLabel(text, font, measured.width + 100, height);
            EXPECT_TRUE(samePixels(fitted, wide, fitted.width(), fitted.height())) << text << " at " << font.size();
            auto ink = test::inkExtent(wide);
            ASSERT_TRUE(ink) << text;
            EXPECT_LE(ink->right, std::ceil(measured.width * scale)) << text << " at " << font.size();
            // The ink reaches close to the measured end: the measurement is not too generous.
            EXPECT_GE(ink->right, measured.width * scale - font.size() * scale * 0.5) << text;
        }
    }
}

TEST(TextMeasurement, BoldIsWiderAndEmptyTextIsNothing)
{
    // Chinese characters are one em wide in both weights; Latin letters widen in bold.
    EXPECT_EQ(ui::sizeWithAttributes("全局模式", ui::Font::boldSystemFont(14)).width, 56);
    EXPECT_GT(ui::sizeWithAttributes("Accelerator", ui::Font::boldSystemFont(14)).width,
        ui::sizeWithAttributes("Accelerator", ui::Font::systemFont(14)).width);
    EXPECT_EQ(ui::sizeWithAttributes("", ui::Font::systemFont(14)), (ui::Size {}));
    // Width grows with the size in proportion: nothing is rounded to whole points (Pango
    // keeps 1/1024 of a point).
    double small = ui::sizeWithAttributes("流畅 53ms", ui::Font::systemFont(12)).width;
    double large = ui::sizeWithAttributes("流畅 53ms", ui::Font::systemFont(24)).width;
    EXPECT_NEAR(large, 2 * small, 3.0 / 1024);
}

TEST(TextMeasurement, OneLineIsCutAtItsEndAndNeverWrapped)
{
    std::string text = "一条非常非常长的线路名称一条非常非常长的线路名称";
    ui::Font font = ui::Font::systemFont(14);
    ui::Size measured = ui::sizeWithAttributes(text, font);
    auto ink = test::inkExtent(drawLabel(text, font, 100, 60));
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->right, 100 * scale);
    EXPECT_LE(ink->bottom - ink->top, measured.height * scale);
}

TEST(TextMeasurement, WrappedTextHeightFollowsTheWidth)
{
    std::string text = "-隐私优先:我们不会记录或存储任何用户的个人资料，包括姓名、联系信息、设备详情等。\n\n-隐形体验:您可以享受我们提供的所有功能和服务。";
    ui::Font font = ui::Font::systemFont(13);
    double line = ui::sizeWithAttributes("隐", font).height;
    double narrow = ui::boundingHeight(text, font, 200);
    double wide = ui::boundingHeight(text, font, 300);
    EXPECT_GT(narrow, wide);
    EXPECT_GE(wide, 4 * line - 0.01);
    // A label of any number of lines at that height shows every line.
    auto ink = test::inkExtent(drawLabel(text, font, 200, narrow, 0));
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->bottom - ink->top, (narrow - line) * scale);
    EXPECT_LE(ink->right, 200 * scale);
}

}
