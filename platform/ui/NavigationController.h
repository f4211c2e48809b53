#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class NavigationControllerDelegate;
class View;

// A stack of screens of which the top one is shown. Animations finish at once.
class NavigationController final : public ViewController {
    // Construction goes through create(), which hands the root its navigation controller.
    struct Token { };

public:
    static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root);
    explicit NavigationController(Token);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<ViewController> topViewController() const;

    // A screen already on the stack is not pushed again.
    void pushViewController(const std::shared_ptr<ViewController>& controller, Animated animated);
    // Answers the screen taken off; nothing when only the root is left.
    std::shared_ptr<ViewController> popViewController(Animated animated);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden, Animated animated);

    // The edge swipe that pops the top screen. Without a delegate it acts whenever a screen
    // lies below the top one; a delegate may refuse it.
    const std::shared_ptr<GestureRecognizer>& interactivePopGestureRecognizer() const { return m_popRecognizer; }

    void viewWillAppear(Animated animated) override;
    void viewWillDisappear(Animated animated) override;

protected:
    void loadView() override;

private:
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, Animated animated);
    void notifyWillShow(ViewController& controller, Animated animated);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::weak_ptr<NavigationControllerDelegate> m_delegate;
    std::shared_ptr<GestureRecognizer> m_popRecognizer;
    std::shared_ptr<View> m_navigationBar;
    bool m_navigationBarHidden { false };
    bool m_appeared { false };
};

}
