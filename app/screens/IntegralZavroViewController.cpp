/*
 * The screen's views are made by their getters on first read and attached in viewDidLoad, which
 * also makes the one request for the points log. The reply appends entries to m_dataZavroArray,
 * reloads the table and then sets the empty state from the vector's size. The table's row-count
 * and cell closures read that same vector through a weak reference, so a released screen reports
 * no rows. Appearing makes the screen the navigation delegate and opens the analytics page that
 * disappearing closes.
 */
#include "app/screens/IntegralZavroViewController.h"

#include "app/categories/ZavroBackButton.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLabel.h"
#include "app/categories/ZavroLayout.h"
#include "app/categories/ZavroScreenParts.h"
#include "app/views/IntegralZavroTableCell.h"
#include "app/views/ZavroProgressHUD.h"
#include "core/api/ZavroAcceNetManager.h"
#include "core/api/ZavroIntegralDataModel.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <string_view>

namespace {

constexpr std::string_view kPageName = "扎沃加速器-积分明细";
constexpr const char* kCellIdentifier = "IntegralZavroTableCell";

}

std::shared_ptr<IntegralZavroViewController> IntegralZavroViewController::strongSelf()
{
    // Casts the base class's shared pointer down; this holds because the object is an
    // IntegralZavroViewController.
    return std::static_pointer_cast<IntegralZavroViewController>(shared_from_this());
}

void IntegralZavroViewController::viewDidLoad()
{
    BaseZavroViewController::viewDidLoad();
    zavroAcceleratorSetUI();
}

void IntegralZavroViewController::zavroAcceleratorSetUI()
{
    view()->addSubview(zavroBgImageView());
    view()->addSubview(zavroTitleLabel());
    view()->addSubview(zavroBackButton());
    view()->addSubview(tableZavroView());
    view()->addSubview(zavroNoImageView());
    view()->addSubview(zavroNoLabel());
    // Called from setup, not from viewWillAppear, so returning to this screen makes no new
    // request.
    zavroGetIntegralListAction();
}

void IntegralZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    // The navigation controller keeps the delegate weakly; each screen sets itself on appearing,
    // so the last screen to appear receives willShowViewController.
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(weakSelf()));
    services::Analytics::shared().beginPage(kPageName);
    vcZavroOpenSideBack();
}

void IntegralZavroViewController::viewWillDisappear(ui::Animated animated)
{
    BaseZavroViewController::viewWillDisappear(animated);
    services::Analytics::shared().endPage(kPageName);
    vcZavroCancelSideBack();
}

void IntegralZavroViewController::willShowViewController(ui::NavigationController& navigationController, ui::ViewController&, ui::Animated)
{
    // Hides the bar, animated, for whichever screen is about to be shown while this one is the
    // delegate.
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

void IntegralZavroViewController::zavroBackButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewController(ui::Animated::Yes);
}

// Once per screen; a late answer still fills a screen the user has left.
void IntegralZavroViewController::zavroGetIntegralListAction()
{
    // The indicator is removed only by the block queued inside the reply handler, on every path.
    ZavroProgressHUD::showZavroProgressTo(view());
    ZavroAcceNetManager::zavroIntegralListDataResultZavroBlock(
        [self = strongSelf()](std::shared_ptr<ZavroIntegralModel> reply, std::optional<net::HttpError> error) {
            // Queued, so the indicator goes after the rest of this answer has been handled.
            dispatch::mainQueue().async([self] { ZavroProgressHUD::dismissZavroProgressTo(self->view()); });
            if (error) {
                self->vcShowZavroMessage("连接服务器失败,请检查您的网络");
            } else if (reply && reply->code() == ZavroNumber(200)) {
                if (reply->data())
                    self->m_dataZavroArray.insert(self->m_dataZavroArray.end(), reply->data()->begin(), reply->data()->end());
                self->tableZavroView()->reloadData();
            } else {
                self->vcShowZavroMessage(reply ? reply->msg().value_or("") : "");
            }
            // Runs on every path; for example, a network error with 0 entries leaves the list
            // empty, so the image and "暂无内容" are shown.
            self->zavroShowNoUIAciton();
        });
}

void IntegralZavroViewController::zavroShowNoUIAciton()
{
    bool empty = m_dataZavroArray.empty();
    zavroNoImageView()->setHidden(!empty);
    zavroNoLabel()->setHidden(!empty);
}

const std::shared_ptr<ui::ImageView>& IntegralZavroViewController::zavroBgImageView()
{
    if (!m_zavroBgImageView)
        m_zavroBgImageView = zavroScreenBackgroundView();
    return m_zavroBgImageView;
}

const std::shared_ptr<ui::Label>& IntegralZavroViewController::zavroTitleLabel()
{
    if (!m_zavroTitleLabel)
        m_zavroTitleLabel = zavroScreenTitleLabel("积分明细");
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Button>& IntegralZavroViewController::zavroBackButton()
{
    if (!m_zavroBackButton) {
        // The button is centred vertically on the title label and captures the screen weakly, so
        // the button does not keep the screen alive.
        m_zavroBackButton = ::zavroBackButton(zavroTitleLabel()->centerY(), [weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroBackButtonClick();
        });
    }
    return m_zavroBackButton;
}

const std::shared_ptr<ui::TableView>& IntegralZavroViewController::tableZavroView()
{
    if (!m_tableZavroView) {
        auto units = ZavroDesignUnits::current();
        // If the status bar were 44 and h(68) were 68, the table would start at 112 and be
        // screenHeight - 112 tall, reaching the bottom of the screen.
        double top = ZavroStatusBarHeight() + units.h(68);
        m_tableZavroView = std::make_shared<ui::TableView>(ui::Rect { 0, top, units.screenWidth(), units.screenHeight() - top });
        m_tableZavroView->setBackgroundColor(ui::Color::white());
        m_tableZavroView->layer().setCornerRadius(units.h(25));
        // Only the top two corners are rounded, and the table's content is clipped to them.
        m_tableZavroView->layer().setMaskedCorners(ui::Corner::Top);
        m_tableZavroView->layer().setMasksToBounds(true);
        m_tableZavroView->setRowHeight(units.h(75));
        m_tableZavroView->registerCell<IntegralZavroTableCell>(kCellIdentifier);
        m_tableZavroView->setNumberOfRows([weakSelf = weakSelf()](ui::TableView&) {
            auto self = weakSelf.lock();
            // A released screen gives 0 rows instead of reading freed data.
            return self ? static_cast<int>(self->m_dataZavroArray.size()) : 0;
        });
        // Rows are made whenever the table or an ancestor moves, not only on a reload: past the
        // entries there is no row.
        m_tableZavroView->setCellForRow([weakSelf = weakSelf()](ui::TableView& table, int row) -> std::shared_ptr<ui::TableViewCell> {
            auto self = weakSelf.lock();
            if (!self || row < 0 || static_cast<std::size_t>(row) >= self->m_dataZavroArray.size())
                return nullptr;
            // The cast holds because this identifier was registered for IntegralZavroTableCell.
            auto cell = std::static_pointer_cast<IntegralZavroTableCell>(table.dequeueReusableCell(kCellIdentifier));
            cell->setModel(self->m_dataZavroArray[static_cast<std::size_t>(row)]);
            return cell;
        });
    }
    return m_tableZavroView;
}

const std::shared_ptr<ui::ImageView>& IntegralZavroViewController::zavroNoImageView()
{
    if (!m_zavroNoImageView) {
        auto units = ZavroDesignUnits::current();
        // Placed h(130) below the table's top and centred on the title label; its width also
        // scales with h, so it keeps its proportions.
        ui::Rect frame { 0, tableZavroView()->y() + units.h(130), units.h(170), units.h(102) };
        m_zavroNoImageView = zavroImageView(frame, "Zavro_Member_Image 5");
        m_zavroNoImageView->setCenterX(zavroTitleLabel()->centerX());
        m_zavroNoImageView->setHidden(true);
    }
    return m_zavroNoImageView;
}

const std::shared_ptr<ui::Label>& IntegralZavroViewController::zavroNoLabel()
{
    if (!m_zavroNoLabel) {
        auto units = ZavroDesignUnits::current();
        // Starts h(4) above the image's bottom edge, so the two overlap slightly, and spans the
        // full width with centred text.
        ui::Rect frame { 0, zavroNoImageView()->bottom() - units.h(4), units.screenWidth(), units.h(15) };
        m_zavroNoLabel = zavroLabel(frame, "暂无内容", ui::Font::systemFont(units.h(14)), ui::Color::hex("#999999"), ui::TextAlignment::Center);
        m_zavroNoLabel->setHidden(true);
    }
    return m_zavroNoLabel;
}
