#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {
class Button;
class Label;
class RichTextLabel;
class View;
class Window;
}

// The privacy consent card of the first launch. Agreeing puts the next screen at the window's
// root; refusing forgets the launch counter and ends the process, so the next launch asks
// again.
class YsXyZavroViewController final : public BaseZavroViewController, public ui::NavigationControllerDelegate {
public:
    // Makes the screen that agreeing leads to; whoever makes this screen supplies it.
    using NextScreenFactory = std::function<std::shared_ptr<ui::ViewController>()>;

    explicit YsXyZavroViewController(NextScreenFactory nextScreenFactory);

    // The window whose root agreeing replaces. Held weakly: the window already holds this
    // screen through its root, and the application keeps the window for the process.
    std::shared_ptr<ui::Window> window() const { return m_window.lock(); }
    void setWindow(const std::shared_ptr<ui::Window>& window) { m_window = window; }

    // Each view is made, with its frame, on first read; a view's frame follows the one above.
    const std::shared_ptr<ui::View>& zavroBgView();
    const std::shared_ptr<ui::View>& zavroWhiteView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::RichTextLabel>& zavroYsXyLabel();
    const std::shared_ptr<ui::Label>& zavroInfoTitleLabel();
    const std::shared_ptr<ui::Label>& zavroInfoLabel();
    const std::shared_ptr<ui::Button>& zavroAgreeButton();
    const std::shared_ptr<ui::Button>& zavroNoButton();

    void viewWillAppear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

    void zavroAgreeButtonClick();
    void zavroNoButtonClick();
    void pushHomeZavroViewController();

protected:
    void viewDidLoad() override;

private:
    void zavroOpenSetUI();
    void zavroLinkTapped(std::size_t characterIndex);
    // Views and navigation hold the screen weakly, so it goes with the window's root.
    std::weak_ptr<YsXyZavroViewController> weakSelf();

    NextScreenFactory m_nextScreenFactory;
    std::weak_ptr<ui::Window> m_window;
    std::shared_ptr<ui::View> m_zavroBgView;
    std::shared_ptr<ui::View> m_zavroWhiteView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::RichTextLabel> m_zavroYsXyLabel;
    std::shared_ptr<ui::Label> m_zavroInfoTitleLabel;
    std::shared_ptr<ui::Label> m_zavroInfoLabel;
    std::shared_ptr<ui::Button> m_zavroAgreeButton;
    std::shared_ptr<ui::Button> m_zavroNoButton;
};
