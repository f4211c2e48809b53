/*
 * Checks the status bar, bottom bar and safe-area bottom heights for each simulated device profile
 * with a key window shown, and checks them again with no window at all. ProfileScope installs a
 * profile for one case and clears it when the case ends, so no profile carries over to the next
 * case.
 */
#include "app/categories/ZavroLayout.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ProfileScope {
    explicit ProfileScope(foundation::DeviceProfile profile) { foundation::Device::setCurrent(std::move(profile)); }
    // Resetting to nullopt on destruction keeps one case's profile from leaking into the next loop
    // pass or test.
    ~ProfileScope() { foundation::Device::setCurrent(std::nullopt); }
};

foundation::DeviceProfile profile(const char* name)
{
    // The optional is dereferenced without a check, so the name must be one of the known profiles.
    return *foundation::Device::profileNamed(name);
}

foundation::DeviceProfile changed(foundation::DeviceProfile base, double inset, const char* version)
{
    base.bottomSafeAreaInset = inset;
    base.systemVersion = version;
    return base;
}

TEST(ZavroLayout, EachDeviceProfile)
{
    struct Case {
        const char* name;
        foundation::DeviceProfile profile;
        double statusBar;
        double bottomBar;
        double safeBottom;
    };
    const Case cases[] = {
        { "phone", profile("phone"), 20, 49, 0 },
        { "phone-notch", profile("phone-notch"), 44, 83, 34 },
        { "tablet", profile("tablet"), 20, 49, 0 },
        { "tablet with an inset of 20", changed(profile("tablet"), 20, "16.7"), 20, 70, 20 },
        { "phone-old", profile("phone-old"), 20, 49, 0 },
        { "phone before 13.0", changed(profile("phone-notch"), 34, "12.4"), 44, 83, 34 },
    };
    for (const auto& c : cases) {
        ProfileScope scope(c.profile);
        auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        EXPECT_EQ(ZavroStatusBarHeight(), c.statusBar) << c.name;
        EXPECT_EQ(ZavroBottomBarHeight(), c.bottomBar) << c.name;
        EXPECT_EQ(ZavroSafeAreaBottom(), c.safeBottom) << c.name;
    }
}

// Without a window the notched profile reports a safe bottom of 0. The bottom bar falls back to 49
// and the status bar to 0.
TEST(ZavroLayout, WithoutAWindowTheInsetIsZeroAndTheSceneHasNoStatusBar)
{
    ProfileScope scope(profile("phone-notch"));
    EXPECT_EQ(ZavroSafeAreaBottom(), 0);
    EXPECT_EQ(ZavroBottomBarHeight(), 49);
    EXPECT_EQ(ZavroStatusBarHeight(), 0);
}

}
