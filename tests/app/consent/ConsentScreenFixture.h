#pragma once

#include "app/screens/YsXyZavroViewController.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/ManualDispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace consent_test {

// The consent screen shown as the launch screen shows it: handed the window, the root of a new
// navigation controller at the window's root, on a chosen device profile.
class ConsentScreenFixture : public testing::Test {
protected:
    ~ConsentScreenFixture() override { foundation::Device::setCurrent(std::nullopt); }

    void show(const std::string& profile)
    {
        const auto* device = foundation::Device::profileNamed(profile);
        ASSERT_NE(device, nullptr) << profile;
        foundation::Device::setCurrent(*device);
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        screen = std::make_shared<YsXyZavroViewController>([this] {
            ++nextScreensMade;
            return nextScreen;
        });
        screen->setWindow(window);
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void tap(const ui::View& view) { window->tap(view.convertToWindow(view.bounds().center())); }

    test::ManualDispatch dispatch;
    // What the factory hands out: the screen that agreeing leads to.
    std::shared_ptr<ui::ViewController> nextScreen = std::make_shared<ui::ViewController>();
    int nextScreensMade { 0 };
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<YsXyZavroViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

// Test names from profile names, which may hold a dash.
inline std::string profileTestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::erase(name, '-');
    return name;
}

}
