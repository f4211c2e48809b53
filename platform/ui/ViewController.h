#pragma once

#include "platform/ui/Animated.h"

#include <functional>
#include <memory>

namespace ui {

class NavigationController;
class View;

// Owns one screen's view, made on first access, and takes part in navigation and
// presentation. Made with std::make_shared: the view and navigation keep weak references.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view on first access (loadView, then viewDidLoad).
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // The navigation controller whose stack holds this screen, if any.
    std::shared_ptr<NavigationController> navigationController() const { return m_navigationController.lock(); }
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }

    // Shows another screen over this one's window. Refused while this screen already presents
    // one. The completion runs on a later turn of the main queue.
    void present(const std::shared_ptr<ViewController>& controller, Animated animated,
        std::function<void()> completion = {});
    // Dismisses what this screen presents, or this screen when it is presented; nothing when
    // neither holds.
    void dismiss(Animated animated, std::function<void()> completion = {});

    virtual void viewWillAppear(Animated animated);
    virtual void viewWillDisappear(Animated animated);

protected:
    // Makes the view: a plain view as large as the screen unless a subclass makes another.
    virtual void loadView();
    virtual void viewDidLoad();
    void setView(std::shared_ptr<View> view) { m_view = std::move(view); }

private:
    friend class NavigationController;

    std::shared_ptr<View> m_view;
    std::weak_ptr<NavigationController> m_navigationController;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
};

}
