/*
 * Runs the free-acceleration centre: a task-list request, made once the views are set up, fills
 * the points balance, the task table and the exchange table, and each row binds its tap back to
 * this screen. A task tap stores the task, then either loads and presents a rewarded advertisement
 * or shows the rate prompt; the advertisement's dismissal or the prompt's answer reports the
 * stored task, and success requests the task list again. An offer tap exchanges points for
 * membership time, then a second later refreshes the user record and, once that is stored, the
 * task list. Every request shows the busy indicator and holds the screen strongly until its reply,
 * while views and cells reach the screen only through weak pointers.
 */
#include "app/screens/MemberZavroViewController.h"

#include "app/categories/ZavroBackButton.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLabel.h"
#include "app/categories/ZavroLayout.h"
#include "app/categories/ZavroScreenParts.h"
#include "app/categories/ZavroShapeView.h"
#include "app/screens/IntegralZavroViewController.h"
#include "app/screens/ZavroRefreshedRecord.h"
#include "app/screens/ZavroStoreReviewURL.h"
#include "app/screens/ZavroStoredRecordUuid.h"
#include "app/views/MemberZavroAlertView.h"
#include "app/views/MemberZavroBTableCell.h"
#include "app/views/MemberZavroTTableCell.h"
#include "app/views/ZavroProgressHUD.h"
#include "core/api/ZavroAcceNetManager.h"
#include "core/api/ZavroFreeDataModel.h"
#include "core/api/ZavroFreeExchangeModel.h"
#include "core/api/ZavroFreeTaskModel.h"
#include "core/store/ZavroTools.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/services/AdError.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedAd.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasurement.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace {

// The analytics page name, begun in viewWillAppear and ended in viewWillDisappear with this same
// constant so the two calls pair.
constexpr std::string_view kPageName = "扎沃加速器-会员";
// Shown whenever a request reports an HttpError, before its reply is looked at.
constexpr const char* kTransportFailure = "连接服务器失败,请检查您的网络";
// Each identifier is both registered on its table and used to dequeue from it, so the two uses
// must match.
constexpr const char* kTaskCellIdentifier = "MemberZavroTTableCell";
constexpr const char* kExchangeCellIdentifier = "MemberZavroBTableCell";

// An absent code counts as failure; only the value 200 passes.
bool isSuccess(const std::optional<ZavroNumber>& code)
{
    return code == ZavroNumber(200);
}

// A label as wide as its fixed text in its own font.
std::shared_ptr<ui::Label> makeMeasuredLabel(double x, double height, std::string text, const ui::Font& font, const ui::Color& color,
    ui::TextAlignment alignment)
{
    // Measured once, at creation; a label whose text changes later must be measured again, as
    // zavroCreatDataWithModel does for the balance.
    double width = ui::sizeWithAttributes(text, font).width;
    return zavroLabel({ x, 0, width, height }, std::move(text), font, color, alignment);
}

// A full-width white table with 75-unit rows; its height of 1 stays until zavroCreatDataWithModel
// sizes it for the lists.
std::shared_ptr<ui::TableView> makeTable(double top)
{
    auto units = ZavroDesignUnits::current();
    auto table = std::make_shared<ui::TableView>(ui::Rect { 0, top, units.screenWidth(), 1 });
    table->setBackgroundColor(ui::Color::white());
    table->setRowHeight(units.h(75));
    return table;
}

}

// Relies on shared_from_this, so the screen must already be held by a shared_ptr before any
// request, binding or callback is set up.
std::shared_ptr<MemberZavroViewController> MemberZavroViewController::strongSelf()
{
    return std::static_pointer_cast<MemberZavroViewController>(shared_from_this());
}

void MemberZavroViewController::viewDidLoad()
{
    BaseZavroViewController::viewDidLoad();
    zavroAcceleratorSetUI();
}

// Builds the views in stacking order, later subviews drawn above earlier ones, and then asks for
// the data they show.
void MemberZavroViewController::zavroAcceleratorSetUI()
{
    view()->addSubview(zavroBgImageView());
    view()->addSubview(zavroTitleLabel());
    view()->addSubview(zavroBackButton());
    view()->addSubview(zavroIntegralButton());
    view()->addSubview(zavroIntegralView());
    // The four balance views use the band's own coordinates, which is why their frames start at a
    // y of 0.
    zavroIntegralView()->addSubview(zavroInteImageView());
    zavroIntegralView()->addSubview(zavroInteLabel());
    zavroIntegralView()->addSubview(zavroInteRLabel());
    zavroIntegralView()->addSubview(zavroInteNumLabel());
    view()->addSubview(tableZavroTView());
    view()->addSubview(zavroLineView());
    // The task table must be read before this line: the first read of the exchange table hides the
    // task table, and the hide has to come before any reply can unhide it.
    view()->addSubview(tableZavroBView());
    // Last, so the shown prompt lies above everything, the back button included.
    view()->addSubview(memberZavroAlertView());
    // Requested last, so the reply finds every view it lays out already built.
    zavroGetTaskListAction();
}

void MemberZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    // Set again on every appearance, handing over only a weak pointer to this screen.
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(weakSelf()));
    services::Analytics::shared().beginPage(kPageName);
    // Side-back is enabled while the screen is shown and cancelled in viewWillDisappear.
    vcZavroOpenSideBack();
}

void MemberZavroViewController::viewWillDisappear(ui::Animated animated)
{
    BaseZavroViewController::viewWillDisappear(animated);
    services::Analytics::shared().endPage(kPageName);
    vcZavroCancelSideBack();
}

void MemberZavroViewController::willShowViewController(ui::NavigationController& navigationController, ui::ViewController&, ui::Animated)
{
    // Hides the bar for whichever controller is about to be shown, pushed screens included, as
    // long as this screen is still the delegate.
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

void MemberZavroViewController::zavroBackButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewController(ui::Animated::Yes);
}

void MemberZavroViewController::zavroIntegralButtonClick()
{
    pushIntegralZavroViewController();
}

void MemberZavroViewController::pushIntegralZavroViewController()
{
    // A new points-history screen on each press.
    pushNextZavroViewController(std::make_shared<IntegralZavroViewController>(), ui::Animated::Yes);
}

void MemberZavroViewController::zavroGetTaskListAction()
{
    // Every path of the reply removes the indicator again.
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroGetTaskListResultZavroBlock(
        [self = strongSelf()](std::shared_ptr<ZavroFreeModel> reply, std::optional<net::HttpError> error) {
            // Queued, so the indicator goes after the rest of this answer has been handled.
            dispatch::mainQueue().async([self] { ZavroProgressHUD::dismissZavroProgressTo(self->view()); });
            if (error) {
                self->vcShowZavroMessage(kTransportFailure);
                return;
            }
            // A missing reply or a code other than 200 shows the service's message, or an empty
            // text when there is none.
            if (!reply || !isSuccess(reply->code())) {
                self->vcShowZavroMessage(reply ? reply->msg().value_or("") : "");
                return;
            }
            // The same data goes to the layout and to the rate prompt.
            self->zavroCreatDataWithModel(reply->data());
            self->memberZavroAlertView()->setModel(reply->data());
        });
}

void MemberZavroViewController::zavroCreatDataWithModel(const std::shared_ptr<ZavroFreeDataModel>& model)
{
    auto units = ZavroDesignUnits::current();
    const auto& balance = zavroInteNumLabel();
    // A missing model or score shows 0.
    balance->setText(model && model->score() ? *model->score() : "0");
    double width = ui::sizeWithAttributes(balance->text(), balance->font()).width;
    // The balance is right-aligned against the unit label: with that label at x 280, w(6) of 6 and
    // a measured width of 40, x is 234 and the right edge 274.
    balance->setFrame({ zavroInteRLabel()->x() - units.w(6) - width, 0, width, units.h(44) });

    m_dataZavroTArray.clear();
    m_dataZavroBArray.clear();
    if (model && model->task())
        m_dataZavroTArray = *model->task();
    if (model && model->exchange())
        m_dataZavroBArray = *model->exchange();
    // While the advertisement task is off, the service's last task is left out; a lone task stays.
    if (!ZavroTools::shareInstance().showZavroAdAction() && m_dataZavroTArray.size() >= 2)
        m_dataZavroTArray.pop_back();
    // Once shown, the table is not hidden again here; a later empty list leaves it visible at
    // height 0.
    if (!m_dataZavroTArray.empty())
        tableZavroTView()->setHidden(false);

    // Two tasks with h(75) of 75 give a height of 150; the band and the exchange table follow
    // below.
    tableZavroTView()->setHeight(static_cast<double>(m_dataZavroTArray.size()) * units.h(75));
    zavroLineView()->setY(tableZavroTView()->bottom());
    tableZavroBView()->setY(zavroLineView()->bottom());
    // Enough tasks push the band to the bottom; the exchange table then has no room at all.
    tableZavroBView()->setHeight(std::max(0.0, units.screenHeight() - zavroLineView()->bottom()));
    // Reloaded only after moving, so that every row is built from the new lists.
    tableZavroTView()->reloadData();
    tableZavroBView()->reloadData();
}

void MemberZavroViewController::zavroTaskTapped(const std::shared_ptr<ZavroFreeTaskModel>& task)
{
    // Stored first: the later report reads the id and score from this task, not from the tapped
    // cell.
    m_zavroModel = task;
    // Only the exact text "1" loads an advertisement.
    if (task->type() == "1")
        zavroAddRewardAdsAndShowAction();
    else
        memberZavroAlertView()->setHidden(false);
}

void MemberZavroViewController::zavroAddRewardAdsAndShowAction()
{
    ZavroProgressHUD::showZavroProgressTo(view());
    services::Advertising::shared().loadRewardedAd(
        [self = strongSelf()](std::shared_ptr<services::RewardedAd> ad, std::optional<services::AdError> error) {
            // The indicator shown before the load is removed before the result is looked at.
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            if (error || !ad) {
                self->vcShowZavroMessage("广告加载失败");
                return;
            }
            // Held in a member so the advertisement outlives this reply while on screen; the next
            // load replaces it.
            self->m_zavroRewardedAd = ad;
            // The events reach the screen only through a weak pointer: the screen owns the
            // advertisement, so a strong capture would tie the two into a cycle.
            std::weak_ptr<MemberZavroViewController> receiver = self;
            ad->setFullScreenEvents({
                [receiver](services::RewardedAd& shown) {
                    if (auto screen = receiver.lock())
                        screen->adWillPresentFullScreenContent(shown);
                },
                [receiver](services::RewardedAd& shown, const services::AdError& failure) {
                    if (auto screen = receiver.lock())
                        screen->adDidFailToPresentFullScreenContent(shown, failure);
                },
                [receiver](services::RewardedAd& shown) {
                    if (auto screen = receiver.lock())
                        screen->adDidDismissFullScreenContent(shown);
                },
            });
            // Queued onto the main queue with this screen as the presenter; the reward handler is
            // empty, so the task is reported only on dismissal.
            dispatch::mainQueue().async([self, ad] { ad->present(self, [] {}); });
        });
}

// Nothing needs doing when the advertisement appears.
void MemberZavroViewController::adWillPresentFullScreenContent(services::RewardedAd&)
{
}

void MemberZavroViewController::adDidFailToPresentFullScreenContent(services::RewardedAd&, const services::AdError&)
{
    // Removes, 100 ms later, any indicator still on the view.
    dispatch::mainQueue().after(std::chrono::milliseconds(100), [self = strongSelf()] {
        ZavroProgressHUD::dismissZavroProgressTo(self->view());
    });
}

// Reported whether or not the viewer earned the reward.
void MemberZavroViewController::adDidDismissFullScreenContent(services::RewardedAd&)
{
    // Reports the stored task with its own score.
    zavroExchangeTaskWithTaskId(zavroModelTaskId(), zavroModelScore());
}

void MemberZavroViewController::zavroRateAnswered(std::int64_t code)
{
    // On the go answer the store opens and the report is sent at once, without waiting for the
    // store page; any other answer reports a status of "0".
    if (code == MemberZavroAlertView::zavroGoActionCode) {
        zavroGoToStoreAction();
        zavroExchangeTaskWithTaskId(zavroModelTaskId(), zavroModelScore());
    } else {
        zavroExchangeTaskWithTaskId(zavroModelTaskId(), "0");
    }
}

void MemberZavroViewController::zavroGoToStoreAction()
{
    // The result of opening is ignored.
    ui::Application::shared().openURL(zavroStoreWriteReviewURL(), [](bool) {});
}

std::string MemberZavroViewController::zavroModelTaskId() const
{
    // Empty when no task was pressed or the task has no id.
    return m_zavroModel ? m_zavroModel->zavroTaskId().value_or("") : "";
}

std::string MemberZavroViewController::zavroModelScore() const
{
    return m_zavroModel ? m_zavroModel->score().value_or("") : "";
}

void MemberZavroViewController::zavroExchangeTaskWithTaskId(const std::string& taskId, const std::string& zavroStatus)
{
    // On success the task list is requested again, which redraws the balance and both tables.
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroExchangeTaskWithTaskId(taskId, zavroStatus,
        [self = strongSelf()](std::shared_ptr<ZavroStatusModel> reply, std::optional<net::HttpError> error) {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            if (error)
                self->vcShowZavroMessage(kTransportFailure);
            else if (reply && isSuccess(reply->code()))
                self->zavroGetTaskListAction();
            else
                self->vcShowZavroMessage(reply ? reply->msg().value_or("") : "");
        });
}

// Sent at once, without a confirmation.
void MemberZavroViewController::zavroExchangeTimeWithZavroId(const std::string& zavroId)
{
    ZavroProgressHUD::showZavroProgressTo(view());
    // The offer's id is sent as it is, possibly empty.
    ZavroAcceNetManager::zavroExchangeMenberTimeWithTimeId(zavroId,
        [self = strongSelf()](std::shared_ptr<ZavroStatusModel> reply, std::optional<net::HttpError> error) {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            if (error) {
                self->vcShowZavroMessage(kTransportFailure);
            } else if (reply && isSuccess(reply->code())) {
                self->vcShowZavroMessage("兑换成功");
                // The user-record refresh starts one second after the success message is shown.
                dispatch::mainQueue().after(std::chrono::seconds(1), [self] { self->zavroGetUserDataAction(); });
            } else {
                self->vcShowZavroMessage(reply ? reply->msg().value_or("") : "");
            }
        });
}

void MemberZavroViewController::zavroGetUserDataAction()
{
    // The visitor id is made only when no stored record names the user.
    auto stored = zavroStoredRecordUuid();
    // A stored id always takes precedence; only when the stored record yields none is the visitor
    // id used.
    std::string uuid = stored ? *stored : ZavroUserDataManager::getZavroUserIdWithNoPhoneNumber();
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroGetUserDataWithUUID(uuid,
        [self = strongSelf()](std::optional<foundation::Value> reply, std::optional<net::HttpError> error) {
            ZavroProgressHUD::dismissZavroProgressTo(self->view());
            // An HttpError is reported first; otherwise zavroStoreRefreshedRecord decides success,
            // and the task list is requested only after the record was stored.
            if (error)
                self->vcShowZavroMessage(kTransportFailure);
            else if (zavroStoreRefreshedRecord(reply))
                self->zavroGetTaskListAction();
            else
                self->vcShowZavroMessage("会员状态更新失败");
        });
}

const std::shared_ptr<ui::ImageView>& MemberZavroViewController::zavroBgImageView()
{
    // The background comes from the shared screen-part builder, like the title just below.
    if (!m_zavroBgImageView)
        m_zavroBgImageView = zavroScreenBackgroundView();
    return m_zavroBgImageView;
}

const std::shared_ptr<ui::Label>& MemberZavroViewController::zavroTitleLabel()
{
    if (!m_zavroTitleLabel)
        m_zavroTitleLabel = zavroScreenTitleLabel("会员");
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Button>& MemberZavroViewController::zavroBackButton()
{
    if (!m_zavroBackButton) {
        // The button is centred on the title's vertical centre, so reading the title here builds
        // it first.
        m_zavroBackButton = ::zavroBackButton(zavroTitleLabel()->centerY(), [weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroBackButtonClick();
        });
    }
    return m_zavroBackButton;
}

const std::shared_ptr<ui::Button>& MemberZavroViewController::zavroIntegralButton()
{
    if (!m_zavroIntegralButton) {
        auto units = ZavroDesignUnits::current();
        auto font = ui::Font::systemFont(units.h(13));
        // For a 375-wide screen, a text width t of 52 and tabletW(50) of 50, the frame starts at x
        // 273 with width 102.
        double t = ui::sizeWithAttributes("积分明细", font).width;
        // Its right edge is the screen's; tablets take the padding from the height.
        ui::Rect frame { units.screenWidth() - units.tabletW(50) - t, ZavroStatusBarHeight(), t + units.tabletW(50), units.h(44) };
        m_zavroIntegralButton = std::make_shared<ui::Button>(frame);
        m_zavroIntegralButton->setTitle("积分明细", ui::ControlState::Normal);
        m_zavroIntegralButton->setTitleColor(ui::Color::hex("#5B94EF"), ui::ControlState::Normal);
        m_zavroIntegralButton->setTitleFont(font);
        m_zavroIntegralButton->addTouchUpInsideAction([weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroIntegralButtonClick();
        });
    }
    return m_zavroIntegralButton;
}

const std::shared_ptr<ui::View>& MemberZavroViewController::zavroIntegralView()
{
    if (!m_zavroIntegralView) {
        auto units = ZavroDesignUnits::current();
        // Inset w(25) on both sides: with units of 1 on a 375-wide screen the band starts at 25
        // and is 325 wide.
        ui::Rect frame { units.w(25), ZavroStatusBarHeight() + units.h(51), units.screenWidth() - units.w(50), units.h(44) };
        m_zavroIntegralView = zavroShapeView(frame, ui::Color::white(), units.h(22));
    }
    return m_zavroIntegralView;
}

const std::shared_ptr<ui::ImageView>& MemberZavroViewController::zavroInteImageView()
{
    if (!m_zavroInteImageView) {
        auto units = ZavroDesignUnits::current();
        // A 33-unit image at y 6 within the 44-unit band, leaving 5 units below.
        m_zavroInteImageView = zavroImageView({ units.h(15), units.h(6), units.h(33), units.h(33) }, "Zavro_Member_Image 1");
    }
    return m_zavroInteImageView;
}

const std::shared_ptr<ui::Label>& MemberZavroViewController::zavroInteLabel()
{
    if (!m_zavroInteLabel) {
        auto units = ZavroDesignUnits::current();
        // Starts w(4) right of the image; reading the image here builds it first.
        m_zavroInteLabel = makeMeasuredLabel(zavroInteImageView()->right() + units.w(4), units.h(44), "积分余额",
            ui::Font::systemFont(units.h(13)), ui::Color::hex("#000000"), ui::TextAlignment::Left);
    }
    return m_zavroInteLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroViewController::zavroInteRLabel()
{
    if (!m_zavroInteRLabel) {
        auto units = ZavroDesignUnits::current();
        m_zavroInteRLabel = makeMeasuredLabel(0, units.h(44), "积分", ui::Font::systemFont(units.h(13)), ui::Color::hex("#000000"),
            ui::TextAlignment::Right);
        // Placed w(17) inside the band's right end: a band 325 wide, w(17) of 17 and a label 26
        // wide give x 282.
        m_zavroInteRLabel->setX(zavroIntegralView()->width() - units.w(17) - m_zavroInteRLabel->width());
    }
    return m_zavroInteRLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroViewController::zavroInteNumLabel()
{
    if (!m_zavroInteNumLabel) {
        auto units = ZavroDesignUnits::current();
        m_zavroInteNumLabel = makeMeasuredLabel(0, units.h(44), "0", ui::Font::boldSystemFont(units.h(24)), ui::Color::hex("#5B94EF"),
            ui::TextAlignment::Right);
        // The same placement rule that zavroCreatDataWithModel repeats each time the balance text
        // changes.
        m_zavroInteNumLabel->setX(zavroInteRLabel()->x() - units.w(6) - m_zavroInteNumLabel->width());
    }
    return m_zavroInteNumLabel;
}

const std::shared_ptr<ui::TableView>& MemberZavroViewController::tableZavroTView()
{
    if (!m_tableZavroTView) {
        auto units = ZavroDesignUnits::current();
        // Starts h(21) below the balance band.
        m_tableZavroTView = makeTable(zavroIntegralView()->bottom() + units.h(21));
        // Scrolling is off because zavroCreatDataWithModel makes the table tall enough for every
        // row.
        m_tableZavroTView->setScrollEnabled(false);
        // Only the top corners are rounded; masksToBounds clips the rows to them.
        m_tableZavroTView->layer().setCornerRadius(units.h(25));
        m_tableZavroTView->layer().setMaskedCorners(ui::Corner::Top);
        m_tableZavroTView->layer().setMasksToBounds(true);
        m_tableZavroTView->registerCell<MemberZavroTTableCell>(kTaskCellIdentifier);
        m_tableZavroTView->setNumberOfRows([weakSelf = weakSelf()](ui::TableView&) {
            auto self = weakSelf.lock();
            // Counted from the current list, and 0 once the screen is gone.
            return self ? static_cast<int>(self->m_dataZavroTArray.size()) : 0;
        });
        m_tableZavroTView->setCellForRow([weakSelf = weakSelf()](ui::TableView& table, int row) -> std::shared_ptr<ui::TableViewCell> {
            auto cell = std::static_pointer_cast<MemberZavroTTableCell>(table.dequeueReusableCell(kTaskCellIdentifier));
            auto self = weakSelf.lock();
            // A new list moves and resizes the tables before it reloads them: a row of the
            // previous list can come into view meanwhile, to be replaced by the reload.
            if (!self || static_cast<std::size_t>(row) >= self->m_dataZavroTArray.size())
                return cell;
            cell->setModel(self->m_dataZavroTArray.at(static_cast<std::size_t>(row)));
            // Rebound on every dequeue because cells are reused across rows.
            cell->setZavroFreeTaskBlock([weakSelf](std::shared_ptr<ZavroFreeTaskModel> task) {
                if (auto screen = weakSelf.lock())
                    screen->zavroTaskTapped(task);
            });
            return cell;
        });
    }
    return m_tableZavroTView;
}

const std::shared_ptr<ui::View>& MemberZavroViewController::zavroLineView()
{
    if (!m_zavroLineView) {
        auto units = ZavroDesignUnits::current();
        // A 10-unit band at the task table's bottom; zavroCreatDataWithModel moves it whenever the
        // list changes.
        m_zavroLineView = std::make_shared<ui::View>(ui::Rect { 0, tableZavroTView()->bottom(), units.screenWidth(), units.h(10) });
        m_zavroLineView->setBackgroundColor(ui::Color::hex("#EDEEF2"));
    }
    return m_zavroLineView;
}

const std::shared_ptr<ui::TableView>& MemberZavroViewController::tableZavroBView()
{
    if (!m_tableZavroBView) {
        m_tableZavroBView = makeTable(zavroLineView()->bottom());
        m_tableZavroBView->registerCell<MemberZavroBTableCell>(kExchangeCellIdentifier);
        m_tableZavroBView->setNumberOfRows([weakSelf = weakSelf()](ui::TableView&) {
            auto self = weakSelf.lock();
            return self ? static_cast<int>(self->m_dataZavroBArray.size()) : 0;
        });
        m_tableZavroBView->setCellForRow([weakSelf = weakSelf()](ui::TableView& table, int row) -> std::shared_ptr<ui::TableViewCell> {
            auto cell = std::static_pointer_cast<MemberZavroBTableCell>(table.dequeueReusableCell(kExchangeCellIdentifier));
            auto self = weakSelf.lock();
            // As for the tasks.
            if (!self || static_cast<std::size_t>(row) >= self->m_dataZavroBArray.size())
                return cell;
            cell->setModel(self->m_dataZavroBArray.at(static_cast<std::size_t>(row)));
            cell->setZavroFreeTaskBlock([weakSelf](std::shared_ptr<ZavroFreeExchangeModel> offer) {
                auto screen = weakSelf.lock();
                // An offer without an id sends an empty id.
                if (screen && offer)
                    screen->zavroExchangeTimeWithZavroId(offer->zavroExchangeId().value_or(""));
            });
            return cell;
        });
        // The task table waits hidden for the first list that has a task.
        tableZavroTView()->setHidden(true);
    }
    return m_tableZavroBView;
}

const std::shared_ptr<MemberZavroAlertView>& MemberZavroViewController::memberZavroAlertView()
{
    if (!m_memberZavroAlertView) {
        auto units = ZavroDesignUnits::current();
        // Covers the whole screen and starts hidden; a task tap other than type "1" shows it.
        m_memberZavroAlertView = MemberZavroAlertView::initWithFrame({ 0, 0, units.screenWidth(), units.screenHeight() });
        m_memberZavroAlertView->setHidden(true);
        // Every answer from the prompt goes to zavroRateAnswered with its code.
        m_memberZavroAlertView->setMemberZavroAlertBlock([weakSelf = weakSelf()](std::int64_t code) {
            if (auto self = weakSelf.lock())
                self->zavroRateAnswered(code);
        });
    }
    return m_memberZavroAlertView;
}
