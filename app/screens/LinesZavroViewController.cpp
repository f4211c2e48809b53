/*
 * A screen where the user picks between two modes and a line. Setup copies m_zavroPattern into
 * m_zavroChooseType. Each mode tap sets that choice and calls zavroUpdateChooseButtonUIAction,
 * which repaints both buttons and reports the mode through m_linesZavroPatternBlock. A row tap
 * stores the row and calls zavroSelectLineAction, which marks that line alone as selected and
 * reports the mode and the line through m_linesZavroBlock. It then reloads the table after 500 ms
 * and pops the screen after 1 s. m_dataZavroArray is dereferenced without a check, so it must be
 * set before the table is built.
 */
#include "app/screens/LinesZavroViewController.h"

#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageButton.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLayout.h"
#include "app/categories/ZavroRoundCorners.h"
#include "app/views/LinesZavroTableCell.h"
#include "app/views/ZavroProgressHUD.h"
#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <chrono>
#include <string_view>

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kPageName = "扎沃加速器-线路";
constexpr const char* kCellIdentifier = "LinesZavroTableCell";
// Same numbers as HomeZavroViewController's zavroGlobalPattern (1) and zavroSpeedPattern (2), so a
// mode passes between the screens unchanged.
constexpr std::int64_t kGlobalMode = 1;
constexpr std::int64_t kSpeedMode = 2;
constexpr ui::Color kChosenColor = ui::Color::hex("#5B94EF");
constexpr ui::Color kTitleColor = ui::Color::hex("#000000");

// A chosen button shows a white title on blue; an unchosen one shows a black title on white.
void showMode(ui::Button& button, bool chosen)
{
    button.setTitleColor(chosen ? ui::Color::white() : kTitleColor, ui::ControlState::Normal);
    button.setBackgroundColor(chosen ? kChosenColor : ui::Color::white());
}

}

std::shared_ptr<LinesZavroViewController> LinesZavroViewController::strongSelf()
{
    return std::static_pointer_cast<LinesZavroViewController>(shared_from_this());
}

void LinesZavroViewController::viewDidLoad()
{
    BaseZavroViewController::viewDidLoad();
    zavroAcceleratorSetUI();
}

void LinesZavroViewController::zavroAcceleratorSetUI()
{
    // Starting from the opener's pattern makes the first paint and the first report match the mode
    // already in use.
    m_zavroChooseType = m_zavroPattern;
    view()->addSubview(zavroBgImageView());
    view()->addSubview(zavroBackButton());
    view()->addSubview(zavroChooseBgView());
    zavroChooseBgView()->addSubview(zavroAllButton());
    zavroChooseBgView()->addSubview(zavroMaxButton());
    view()->addSubview(zavroWhiteView());
    zavroWhiteView()->addSubview(tableZavroView());
    // This also calls m_linesZavroPatternBlock, so the opener hears the current mode once at
    // setup, without any tap. The block is called unchecked and must be set before the view loads.
    zavroUpdateChooseButtonUIAction();
}

void LinesZavroViewController::zavroUpdateChooseButtonUIAction()
{
    // Any value other than kGlobalMode shows the speed button as chosen; for example, 0 highlights
    // "极速模式".
    bool global = m_zavroChooseType == kGlobalMode;
    showMode(*zavroAllButton(), global);
    showMode(*zavroMaxButton(), !global);
    m_linesZavroPatternBlock(m_zavroChooseType);
}

void LinesZavroViewController::zavroAllButtonClick()
{
    m_zavroChooseType = kGlobalMode;
    zavroUpdateChooseButtonUIAction();
}

void LinesZavroViewController::zavroMaxButtonClick()
{
    m_zavroChooseType = kSpeedMode;
    zavroUpdateChooseButtonUIAction();
}

void LinesZavroViewController::zavroBackButtonClick()
{
    if (auto navigation = navigationController())
        navigation->popViewController(ui::Animated::Yes);
}

void LinesZavroViewController::zavroSelectLineAction()
{
    // m_zavroIndexPath has already been set by the row-tap handler, after holdsLine has checked
    // it.
    auto& lines = *m_dataZavroArray;
    auto tapped = static_cast<std::size_t>(*m_zavroIndexPath);
    // Exactly one line is marked: with 3 lines and row 1 tapped, the flags become 0, 1, 0.
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i]->setZavroSelect(i == tapped ? 1 : 0);
    ZavroProgressHUD::showZavroProgressTo(view());
    // Both steps hold the screen, so they run even after it has left the stack.
    dispatch::mainQueue().after(500ms, [self = strongSelf()] {
        ZavroProgressHUD::dismissZavroProgressTo(self->view());
        self->tableZavroView()->reloadData();
    });
    // Runs at once, before the delayed reload and pop, and passes the tapped record itself, not a
    // copy of its index.
    m_linesZavroBlock(m_zavroChooseType, lines[tapped]);
    // The unanimated pop comes 500 ms after the reload, so the newly marked row is on screen for
    // that time before the screen leaves.
    dispatch::mainQueue().after(1s, [self = strongSelf()] {
        if (auto navigation = self->navigationController())
            navigation->popViewController(ui::Animated::No);
    });
}

void LinesZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(strongSelf()));
    services::Analytics::shared().beginPage(kPageName);
    vcZavroOpenSideBack();
}

void LinesZavroViewController::viewWillDisappear(ui::Animated animated)
{
    BaseZavroViewController::viewWillDisappear(animated);
    services::Analytics::shared().endPage(kPageName);
    vcZavroCancelSideBack();
}

void LinesZavroViewController::willShowViewController(ui::NavigationController& navigationController,
    ui::ViewController&, ui::Animated)
{
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

const std::shared_ptr<ui::ImageView>& LinesZavroViewController::zavroBgImageView()
{
    if (!m_zavroBgImageView) {
        auto units = ZavroDesignUnits::current();
        m_zavroBgImageView = zavroImageView({ 0, 0, units.screenWidth(), units.screenHeight() }, "Zavro_Home_Image 1");
    }
    return m_zavroBgImageView;
}

const std::shared_ptr<ui::Button>& LinesZavroViewController::zavroBackButton()
{
    if (!m_zavroBackButton) {
        auto units = ZavroDesignUnits::current();
        // x follows w(25), but the size is a fixed 33 × 33 and is not scaled by the design units.
        m_zavroBackButton = zavroImageButton({ units.w(25), ZavroStatusBarHeight() + 8, 33, 33 }, "Zavro_Set_Image 2");
        bindTouchUpInside(*m_zavroBackButton, &LinesZavroViewController::zavroBackButtonClick);
    }
    return m_zavroBackButton;
}

const std::shared_ptr<ui::View>& LinesZavroViewController::zavroChooseBgView()
{
    if (!m_zavroChooseBgView) {
        auto units = ZavroDesignUnits::current();
        // The mode bar sits h(10) below the back button, so its position depends on the back
        // button being built first.
        ui::Rect frame { units.w(25), zavroBackButton()->bottom() + units.h(10), units.w(325), units.h(44) };
        m_zavroChooseBgView = std::make_shared<ui::View>(frame);
        m_zavroChooseBgView->setBackgroundColor(ui::Color::white());
        zavroRoundCorners(*m_zavroChooseBgView, units.h(22));
    }
    return m_zavroChooseBgView;
}

const std::shared_ptr<ui::Button>& LinesZavroViewController::zavroAllButton()
{
    if (!m_zavroAllButton) {
        auto units = ZavroDesignUnits::current();
        // If w and h returned their arguments, a 325-wide bar gives buttons 156.5 wide: "全局模式"
        // spans 6 to 162.5, leaving 6 free at each end.
        ui::Rect frame { units.w(6), units.h(5), zavroChooseBgView()->width() / 2 - units.w(6), units.h(34) };
        m_zavroAllButton = std::make_shared<ui::Button>(frame);
        m_zavroAllButton->setTitle("全局模式", ui::ControlState::Normal);
        showMode(*m_zavroAllButton, false);
        zavroRoundCorners(*m_zavroAllButton, units.h(17));
        bindTouchUpInside(*m_zavroAllButton, &LinesZavroViewController::zavroAllButtonClick);
    }
    return m_zavroAllButton;
}

const std::shared_ptr<ui::Button>& LinesZavroViewController::zavroMaxButton()
{
    if (!m_zavroMaxButton) {
        auto units = ZavroDesignUnits::current();
        // Starts at the first button's right edge; reading zavroAllButton here builds that button
        // first if needed.
        ui::Rect frame { zavroAllButton()->right(), units.h(5), zavroChooseBgView()->width() / 2 - units.w(6), units.h(34) };
        m_zavroMaxButton = std::make_shared<ui::Button>(frame);
        m_zavroMaxButton->setTitle("极速模式", ui::ControlState::Normal);
        showMode(*m_zavroMaxButton, false);
        zavroRoundCorners(*m_zavroMaxButton, units.h(17));
        bindTouchUpInside(*m_zavroMaxButton, &LinesZavroViewController::zavroMaxButtonClick);
    }
    return m_zavroMaxButton;
}

const std::shared_ptr<ui::View>& LinesZavroViewController::zavroWhiteView()
{
    if (!m_zavroWhiteView) {
        auto units = ZavroDesignUnits::current();
        double top = zavroChooseBgView()->bottom() + units.h(21);
        // Fills from h(21) below the mode bar to the screen bottom; its clipped top corners also
        // clip the table inside it.
        m_zavroWhiteView = std::make_shared<ui::View>(ui::Rect { 0, top, units.screenWidth(), units.screenHeight() - top });
        m_zavroWhiteView->setBackgroundColor(ui::Color::white());
        auto& layer = m_zavroWhiteView->layer();
        layer.setCornerRadius(units.h(25));
        layer.setMaskedCorners(ui::Corner::Top);
        layer.setMasksToBounds(true);
    }
    return m_zavroWhiteView;
}

const std::shared_ptr<ui::TableView>& LinesZavroViewController::tableZavroView()
{
    if (!m_tableZavroView) {
        auto units = ZavroDesignUnits::current();
        // The frame is in the white panel's coordinates: at the panel's origin and exactly its
        // height.
        m_tableZavroView = std::make_shared<ui::TableView>(ui::Rect { 0, 0, units.screenWidth(), zavroWhiteView()->height() });
        m_tableZavroView->setBackgroundColor(ui::Color::white());
        m_tableZavroView->setRowHeight(units.h(75));
        m_tableZavroView->registerCell<LinesZavroTableCell>(kCellIdentifier);
        m_tableZavroView->setNumberOfRows([weakSelf = weakSelf()](ui::TableView&) {
            auto self = weakSelf.lock();
            return self ? static_cast<int>(self->m_dataZavroArray->size()) : 0;
        });
        // Rows are made whenever the table or an ancestor moves, not only on a reload: past the
        // list there is no row, and a tap there does nothing.
        m_tableZavroView->setCellForRow([weakSelf = weakSelf()](ui::TableView& table, int row) -> std::shared_ptr<ui::TableViewCell> {
            auto self = weakSelf.lock();
            if (!self || !self->holdsLine(row))
                return nullptr;
            auto cell = std::static_pointer_cast<LinesZavroTableCell>(table.dequeueReusableCell(kCellIdentifier));
            cell->setModel((*self->m_dataZavroArray)[static_cast<std::size_t>(row)]);
            return cell;
        });
        m_tableZavroView->setDidSelectRow([weakSelf = weakSelf()](ui::TableView&, int row) {
            auto self = weakSelf.lock();
            if (self && self->holdsLine(row)) {
                // Stored before the call, because zavroSelectLineAction reads the row from this
                // field.
                self->m_zavroIndexPath = row;
                self->zavroSelectLineAction();
            }
        });
        // Reloaded only after all three closures are set, so the first load uses them.
        m_tableZavroView->reloadData();
    }
    return m_tableZavroView;
}

bool LinesZavroViewController::holdsLine(int row) const
{
    // With 2 lines, rows 0 and 1 pass, while -1 and 2 fail.
    return row >= 0 && static_cast<std::size_t>(row) < m_dataZavroArray->size();
}

void LinesZavroViewController::bindTouchUpInside(ui::Button& button, void (LinesZavroViewController::*action)())
{
    // Captures the screen weakly with a member pointer, so a button outliving the screen does
    // nothing when tapped.
    button.addTouchUpInsideAction([weakSelf = weakSelf(), action] {
        if (auto self = weakSelf.lock())
            (self.get()->*action)();
    });
}
