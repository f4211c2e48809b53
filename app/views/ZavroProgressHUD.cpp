/*
 * Shows and hides the app's progress overlays on a view. The busy form stays until it is
 * dismissed, while the text form schedules its own dismissal on the main queue. Each form first
 * compares the view with the application's key window to choose where the overlay's centre goes.
 */
#include "app/views/ZavroProgressHUD.h"

#include "app/categories/ZavroLayout.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <chrono>

namespace {

bool isKeyWindow(const std::shared_ptr<ui::View>& view)
{
    return view == ui::Application::shared().keyWindow();
}

}

void ZavroProgressHUD::showZavroProgressTo(const std::shared_ptr<ui::View>& view)
{
    auto overlay = showAddedTo<ZavroProgressHUD>(view, ui::Animated::Yes);
    // The centre moves up by half the bottom bar's height: with a view centre of 400 and a bar of
    // 50, it lands at 375.
    if (!isKeyWindow(view))
        overlay->setCenterY(view->centerY() - ZavroBottomBarHeight() / 2);
}

void ZavroProgressHUD::dismissZavroProgressTo(const std::shared_ptr<ui::View>& view)
{
    hideOverlayForView(*view, ui::Animated::Yes);
}

void ZavroProgressHUD::showZavroProgressTo(const std::shared_ptr<ui::View>& view, const std::string& canClickedText)
{
    auto overlay = showAddedTo<ZavroProgressHUD>(view, ui::Animated::Yes);
    // The text form uses the view's own centre, without the bar offset.
    if (!isKeyWindow(view))
        overlay->setCenterY(view->centerY());
    overlay->setMode(ui::ProgressOverlayMode::Text);
    overlay->setText(canClickedText);
    overlay->label()->setTextColor(ui::Color::white());
    overlay->setBackgroundColor(ui::Color::white(0.1, 0.1));
    overlay->setBoxColor(ui::Color::white(0.1, 0.7));
    // The lambda holds the view's shared pointer, so the view lives at least until the delayed
    // dismissal has run.
    dispatch::mainQueue().after(std::chrono::seconds(1), [view] { dismissZavroProgressTo(view); });
}
