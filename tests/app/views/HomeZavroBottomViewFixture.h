#pragma once

#include "app/views/HomeZavroBottomView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace test {

// Puts a device profile in place for a test's lifetime.
struct DeviceProfileScope {
    explicit DeviceProfileScope(const std::string& name) { foundation::Device::setCurrent(*foundation::Device::profileNamed(name)); }
    ~DeviceProfileScope() { foundation::Device::setCurrent(std::nullopt); }
    DeviceProfileScope(const DeviceProfileScope&) = delete;
    DeviceProfileScope& operator=(const DeviceProfileScope&) = delete;
};

// The 375 x 667 design on a screen of the current profile, written out independently of the
// panel's own helper.
struct Design {
    double W;
    double H;
    double B;

    static Design current()
    {
        const auto& profile = foundation::Device::current();
        return { profile.screenWidth, profile.screenHeight, profile.bottomSafeAreaInset };
    }
    double w(double k) const { return k / 375 * W; }
    double h(double k) const { return k / 667 * H; }
    // Where the home screen puts its panel: at the bottom, 320 design units plus the inset.
    ui::Rect panelFrame() const { return { 0, H - h(320) - B, W, h(320) + B }; }
};

inline testing::AssertionResult sameFrame(const ui::Rect& actual, const ui::Rect& expected)
{
    constexpr double tolerance = 1e-9;
    auto near = [](double a, double b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.x(), expected.x()) && near(actual.y(), expected.y()) && near(actual.width(), expected.width())
        && near(actual.height(), expected.height()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "frame (" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
                                       << actual.height() << "), expected (" << expected.x() << ", " << expected.y()
                                       << ", " << expected.width() << ", " << expected.height() << ")";
}

}
