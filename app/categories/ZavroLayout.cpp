/*
 * Answers layout heights from the application's first window. When no window exists yet, the
 * safe-area inset and the newer status-bar path give 0. The bottom band builds on the inset.
 */
#include "app/categories/ZavroLayout.h"

#include "core/store/ZavroTools.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<ui::Window> firstWindow()
{
    auto windows = ui::Application::shared().windows();
    // The first listed window is taken; an empty list gives null.
    return windows.empty() ? nullptr : windows.front();
}

}

double ZavroStatusBarHeight()
{
    // Before 13.0 the application itself reports the status bar frame.
    if (!foundation::systemVersionAtLeast(ui::Screen::main().systemVersion(), "13.0"))
        return ui::Application::shared().statusBarFrame().height();
    // From 13.0 on the status bar belongs to the first window's scene.
    auto window = firstWindow();
    return window ? window->statusBarFrame().height() : 0;
}

double ZavroBottomBarHeight()
{
    double inset = ZavroSafeAreaBottom();
    if (ZavroTools::shareInstance().deviceZavroIsIpad())
        return inset > 0 ? inset + 50 : 49;
    return inset + 49;
}

double ZavroSafeAreaBottom()
{
    auto window = firstWindow();
    return window ? window->safeAreaInsets().bottom : 0;
}
