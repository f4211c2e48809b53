#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class ViewController;

// The root of a view tree on the screen. It shows its root screen and the screens and
// overlays laid over it, and turns touches at window points into events for its views.
class Window final : public View {
public:
    explicit Window(const Rect& frame);

    std::shared_ptr<ViewController> rootViewController() const { return m_rootViewController; }
    // Replaces the root screen at once, with no transition.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    EdgeInsets safeAreaInsets() const;
    Rect statusBarFrame() const;

    // Touch injection for the simulator and tests.
    void touchDown(Point point);
    void touchMove(Point point);
    void touchUp(Point point);
    void tap(Point point);

private:
    std::shared_ptr<ViewController> m_rootViewController;
    bool m_visible { false };
    std::shared_ptr<View> m_touchTarget;
    std::vector<std::shared_ptr<GestureRecognizer>> m_trackingRecognizers;
};

}
