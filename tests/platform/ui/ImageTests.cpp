#include "platform/foundation/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

enum class Asset { File, None, Folder };

struct ImageCase {
    const char* name;
    Asset asset;
    const char* svg;
    // What named() gives: a picture (drawable or not) or nothing.
    bool named;
    ui::Size size;
    // The one log line the picture causes, from naming it or first using it; none when empty.
    const char* logged;
};

constexpr const char* kRedSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                R"(<rect width="40" height="20" fill="#FF0000"/></svg>)";
constexpr const char* kViewBoxOnlySvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10">)"
                                        R"(<rect width="30" height="10" fill="#FF0000"/></svg>)";
constexpr const char* kSizelessSvg = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10" fill="#FF0000"/></svg>)";

const ImageCase kCases[] = {
    { "Picture", Asset::File, kRedSvg, true, { 40, 20 }, "" },
    { "ViewBoxGivesTheSize", Asset::File, kViewBoxOnlySvg, true, { 30, 10 }, "" },
    { "NotSvg", Asset::File, "<html>no picture</html>", true, {}, "image asset could not be drawn: " },
    { "EmptyFile", Asset::File, "", true, {}, "image asset could not be drawn: " },
    { "NoUsableSize", Asset::File, kSizelessSvg, true, {}, "image asset could not be drawn: " },
    { "Missing", Asset::None, "", false, {}, "image asset missing or unreadable: " },
    { "Unreadable", Asset::Folder, "", false, {}, "image asset missing or unreadable: " },
};

class ImageLoading : public testing::TestWithParam<ImageCase> {
};

// Naming a picture only reads its file; it is parsed when it is first drawn or measured, so a
// file that is no picture is named like any other, then draws nothing and is logged once.
TEST_P(ImageLoading, ReadsWhenNamedAndParsesWhenFirstUsed)
{
    const auto& c = GetParam();
    // Pictures are kept per name for the whole process: each case has a name of its own.
    const std::string name = std::string("image case ") + c.name;
    test_support::TemporaryDirectory resources;
    std::filesystem::create_directory(resources / "images");
    // The application's resources but for the picture: drawing sets the text fonts up from them.
    std::filesystem::copy_file(foundation::resourcesDirectory() / "fonts.conf", resources / "fonts.conf");
    auto file = resources / "images" / (name + ".svg");
    if (c.asset == Asset::File)
        std::ofstream(file) << c.svg;
    if (c.asset == Asset::Folder)
        std::filesystem::create_directory(file);
    test_support::ScopedEnvironment environment;
    environment.set("ZAVRO_RESOURCES_DIR", resources.path().string());
    test_support::LogCapture log;

    auto image = ui::Image::named(name);
    EXPECT_EQ(ui::Image::named(name), image);
    std::vector<std::string> expectedLog;
    if (*c.logged)
        expectedLog.push_back(c.logged + name);
    if (!c.named) {
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(log.lines(), expectedLog);
        return;
    }
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    auto root = std::make_shared<ui::View>(ui::Rect { 0, 0, 40, 20 });
    auto view = std::make_shared<ui::ImageView>(root->bounds());
    view->setImage(image);
    root->addSubview(view);
    bool drawable = c.size != ui::Size {};
    for (int round = 0; round < 2; ++round) {
        auto surface = ui::Renderer(1).render(*root);
        EXPECT_EQ(surface.pixel(20, 10).alpha > 0, drawable) << "round " << round;
        EXPECT_EQ(image->size(), c.size) << "round " << round;
    }
    EXPECT_EQ(log.lines(), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Image, ImageLoading, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}
