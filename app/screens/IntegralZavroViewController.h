#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <memory>
#include <vector>

class ZavroIntegralDataModel;

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}

// The points history: the entries of the points log as the service lists them, loaded once
// when the view is set up, with "暂无内容" while the list is empty after the answer.
class IntegralZavroViewController final : public BaseZavroViewController, public ui::NavigationControllerDelegate {
public:
    void zavroGetIntegralListAction();
    // Shows the empty state exactly when the list is empty.
    void zavroShowNoUIAciton();
    void zavroBackButtonClick();

    void viewWillAppear(ui::Animated animated) override;
    void viewWillDisappear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

    const std::vector<std::shared_ptr<ZavroIntegralDataModel>>& dataZavroArray() const { return m_dataZavroArray; }

    // Each view is made, with its frame, on first read.
    const std::shared_ptr<ui::ImageView>& zavroBgImageView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Button>& zavroBackButton();
    const std::shared_ptr<ui::TableView>& tableZavroView();
    const std::shared_ptr<ui::ImageView>& zavroNoImageView();
    const std::shared_ptr<ui::Label>& zavroNoLabel();

protected:
    void viewDidLoad() override;

private:
    void zavroAcceleratorSetUI();
    std::shared_ptr<IntegralZavroViewController> strongSelf();
    std::weak_ptr<IntegralZavroViewController> weakSelf() { return strongSelf(); }

    std::shared_ptr<ui::ImageView> m_zavroBgImageView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Button> m_zavroBackButton;
    std::shared_ptr<ui::TableView> m_tableZavroView;
    std::vector<std::shared_ptr<ZavroIntegralDataModel>> m_dataZavroArray;
    std::shared_ptr<ui::ImageView> m_zavroNoImageView;
    std::shared_ptr<ui::Label> m_zavroNoLabel;
};
