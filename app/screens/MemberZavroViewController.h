#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <memory>
#include <string>
#include <vector>

class MemberZavroAlertView;
class ZavroFreeDataModel;
class ZavroFreeExchangeModel;
class ZavroFreeTaskModel;

namespace services {
class RewardedAd;
struct AdError;
}

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}

// The free-acceleration centre: the points balance, the tasks that earn points (a rewarded
// advertisement, a store rating) and the offers that turn points into membership time, with a
// way to the points history. Made anew for every visit; it requests the task list when its
// view is set up, after a completed task and after a refreshed record.
class MemberZavroViewController final : public BaseZavroViewController, public ui::NavigationControllerDelegate {
public:
    // The requests, each with the busy indicator and the screens' reply test.
    void zavroGetTaskListAction();
    void zavroExchangeTimeWithZavroId(const std::string& zavroId);
    void zavroGetUserDataAction();
    void zavroExchangeTaskWithTaskId(const std::string& taskId, const std::string& zavroStatus);

    void zavroBackButtonClick();
    void zavroIntegralButtonClick();
    void pushIntegralZavroViewController();
    // Shows the balance, fills both lists (less the last task while the advertisement task is
    // off) and lays the tables out for them.
    void zavroCreatDataWithModel(const std::shared_ptr<ZavroFreeDataModel>& model);
    void zavroAddRewardAdsAndShowAction();
    void zavroGoToStoreAction();

    // The rewarded advertisement's full-screen events.
    void adWillPresentFullScreenContent(services::RewardedAd& ad);
    void adDidFailToPresentFullScreenContent(services::RewardedAd& ad, const services::AdError& error);
    void adDidDismissFullScreenContent(services::RewardedAd& ad);

    void viewWillAppear(ui::Animated animated) override;
    void viewWillDisappear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

    const std::vector<std::shared_ptr<ZavroFreeTaskModel>>& dataZavroTArray() const { return m_dataZavroTArray; }
    const std::vector<std::shared_ptr<ZavroFreeExchangeModel>>& dataZavroBArray() const { return m_dataZavroBArray; }
    // The task whose button was pressed last; none before the first press.
    const std::shared_ptr<ZavroFreeTaskModel>& zavroModel() const { return m_zavroModel; }
    // The advertisement loaded last; none before the first successful load.
    const std::shared_ptr<services::RewardedAd>& zavroRewardedAd() const { return m_zavroRewardedAd; }

    // Each view is made, with its frame, on first read; a view's frame follows the ones it
    // names.
    const std::shared_ptr<ui::ImageView>& zavroBgImageView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();
    const std::shared_ptr<ui::Button>& zavroBackButton();
    const std::shared_ptr<ui::Button>& zavroIntegralButton();
    const std::shared_ptr<ui::View>& zavroIntegralView();
    const std::shared_ptr<ui::ImageView>& zavroInteImageView();
    const std::shared_ptr<ui::Label>& zavroInteLabel();
    const std::shared_ptr<ui::Label>& zavroInteRLabel();
    const std::shared_ptr<ui::Label>& zavroInteNumLabel();
    const std::shared_ptr<ui::TableView>& tableZavroTView();
    const std::shared_ptr<ui::View>& zavroLineView();
    const std::shared_ptr<ui::TableView>& tableZavroBView();
    const std::shared_ptr<MemberZavroAlertView>& memberZavroAlertView();

protected:
    void viewDidLoad() override;

private:
    void zavroAcceleratorSetUI();
    // A task's button: the advertisement for type "1", the rate prompt for anything else.
    void zavroTaskTapped(const std::shared_ptr<ZavroFreeTaskModel>& task);
    void zavroRateAnswered(std::int64_t code);
    // The reported task's id and score, or empty texts when none was pressed.
    std::string zavroModelTaskId() const;
    std::string zavroModelScore() const;
    std::shared_ptr<MemberZavroViewController> strongSelf();
    std::weak_ptr<MemberZavroViewController> weakSelf() { return strongSelf(); }

    std::shared_ptr<ui::ImageView> m_zavroBgImageView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::shared_ptr<ui::Button> m_zavroBackButton;
    std::shared_ptr<ui::Button> m_zavroIntegralButton;
    std::shared_ptr<ui::View> m_zavroIntegralView;
    std::shared_ptr<ui::ImageView> m_zavroInteImageView;
    std::shared_ptr<ui::Label> m_zavroInteLabel;
    std::shared_ptr<ui::Label> m_zavroInteRLabel;
    std::shared_ptr<ui::Label> m_zavroInteNumLabel;
    std::shared_ptr<ui::TableView> m_tableZavroTView;
    std::vector<std::shared_ptr<ZavroFreeTaskModel>> m_dataZavroTArray;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ui::TableView> m_tableZavroBView;
    std::vector<std::shared_ptr<ZavroFreeExchangeModel>> m_dataZavroBArray;
    std::shared_ptr<ZavroFreeTaskModel> m_zavroModel;
    std::shared_ptr<services::RewardedAd> m_zavroRewardedAd;
    std::shared_ptr<MemberZavroAlertView> m_memberZavroAlertView;
};
