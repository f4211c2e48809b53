/*
 * Builds the settings side panel. The constructor fills the row list, and initWithFrame then reads
 * each lazily made view to build the tree; later getter calls return the same views. Frames chain
 * from one view to the one before (back button, logo, name line, validity line, table), so reading
 * a later getter builds the earlier ones first. Showing reads the stored record into the name and
 * validity lines, and a row tap dispatches on the row's id. Table and button callbacks hold the
 * panel weakly, but a contact request holds it strongly until the reply arrives.
 */
#include "app/views/HomeZavroSetView.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroImageButton.h"
#include "app/categories/ZavroImageView.h"
#include "app/categories/ZavroLayout.h"
#include "app/categories/ZavroServicePage.h"
#include "app/views/ZavroProgressHUD.h"
#include "app/views/ZavroSetTableCell.h"
#include "core/api/ZavroAcceNetManager.h"
#include "core/api/ZavroLoginDataNavitModel.h"
#include "core/api/ZavroRecordMapper.h"
#include "core/store/ZavroTools.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/foundation/AbsoluteAddress.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace {

constexpr const char* kCellIdentifier = "ZavroSetTableCell";
constexpr const char* kValidityPrefix = "有效期：";
// An empty validity line keeps a sliver of width rather than none.
constexpr double kEmptyValidityWidth = 2;

// One row dictionary; zavroSelectRowAction picks the action by its "ZavroId" key.
foundation::Value row(int id, const char* title, const char* image)
{
    return { { "ZavroId", id }, { "ZavroTitle", title }, { "ZavroImg", image } };
}

// The user record when one is stored, else the visitor record; none when neither maps.
std::shared_ptr<ZavroLoginDataNavitModel> storedRecord()
{
    auto stored = ZavroUserDataManager::getZavroUserData();
    if (!stored)
        stored = ZavroUserDataManager::getZavroTouristData();
    // The visitor record is tried only when no user record is stored, so a stored user record that
    // fails to map gives none, even when a visitor record exists.
    return stored ? ZavroRecordMapper::recordFromValue<ZavroLoginDataNavitModel>(*stored) : nullptr;
}

// Shared by the name and validity lines: a left-aligned white system-font label at the given
// frame.
std::shared_ptr<ui::Label> makeWhiteLabel(const ui::Rect& frame, double fontSize)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

}

std::shared_ptr<HomeZavroSetView> HomeZavroSetView::initWithFrame(const ui::Rect& frame)
{
    // The constructor is private, so the panel is owned here. The views are attached only after
    // ownership exists, because the getters that bind callbacks take a weak reference to the
    // panel.
    std::shared_ptr<HomeZavroSetView> panel(new HomeZavroSetView(frame));
    panel->addSubview(panel->zavroBlueView());
    panel->addSubview(panel->zavroHiddenButton());
    const auto& blue = panel->zavroBlueView();
    // Added first so the background image lies beneath everything else in the column.
    blue->addSubview(panel->zavroBgImgView());
    blue->addSubview(panel->zavroBackButton());
    blue->addSubview(panel->zavroLogoImgView());
    blue->addSubview(panel->zavroNameLabel());
    blue->addSubview(panel->zavroTimeLabel());
    blue->addSubview(panel->tableZavroView());
    return panel;
}

HomeZavroSetView::HomeZavroSetView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white(0, 0.4));
    // The table's height is taken from the rows when it is made, so they come first.
    m_dataZavroArray = foundation::Value::array({
        row(zavroFreeRowId, "免费加速", "Zavro_Set_Image 9"),
        row(zavroPrivacyRowId, "隐私政策", "Zavro_Set_Image 3"),
        row(zavroTermsRowId, "服务条款", "Zavro_Set_Image 4"),
        row(zavroVersionRowId, "版本号", "Zavro_Set_Image 5"),
        row(zavroContactRowId, "联系我们", "Zavro_Set_Image 7"),
    });
}

std::weak_ptr<HomeZavroSetView> HomeZavroSetView::weakSelf()
{
    // Needs the panel to be owned by a shared_ptr already, which initWithFrame ensures before any
    // callback is bound.
    return std::static_pointer_cast<HomeZavroSetView>(shared_from_this());
}

void HomeZavroSetView::homeZavroSetShowAction()
{
    setHidden(false);
    auto record = storedRecord();
    // A record can map without a user. The validity line is then the prefix plus the date for
    // "000", and the name falls back to "--".
    const auto* user = record ? record->user().get() : nullptr;

    std::string validity;
    if (record) {
        // The stored validity is in seconds; with three zeros it reads as milliseconds.
        std::string milliseconds = (user ? user->viptime().value_or("") : "") + "000";
        validity = kValidityPrefix + ZavroTools::shareInstance().getZavroTimeWithSeconds(milliseconds, "yyyy-MM-dd");
    }
    const auto& timeLabel = zavroTimeLabel();
    timeLabel->setText(validity);
    // An empty text would fit to nothing, so the line keeps the fixed sliver width instead.
    if (validity.empty())
        timeLabel->setWidth(kEmptyValidityWidth);
    else
        zavroFitLabelWidth(*timeLabel);

    const std::optional<std::string>& name = user ? user->username() : std::nullopt;
    zavroNameLabel()->setText("ID:" + name.value_or("--"));
}

void HomeZavroSetView::zavroBackButtonClick()
{
    // Hides without clearing the lines; the next show rewrites them.
    setHidden(true);
}

bool HomeZavroSetView::holdsRow(int index) const
{
    // The sign is checked before the cast, so an index of -1 fails here rather than wrapping to a
    // huge unsigned value.
    return index >= 0 && static_cast<std::size_t>(index) < m_dataZavroArray.size();
}

void HomeZavroSetView::zavroSelectRowAction(int index)
{
    if (!holdsRow(index))
        return;
    // The action is chosen by the stored id, so reordering the rows in the constructor keeps each
    // row's action.
    const auto& id = m_dataZavroArray[static_cast<std::size_t>(index)]["ZavroId"];
    if (id == zavroPrivacyRowId) {
        zavroOpenServicePage("voys.html");
    } else if (id == zavroTermsRowId) {
        zavroOpenServicePage("vofw.html");
    } else if (id == zavroVersionRowId) {
        auto version = foundation::Bundle::main().stringForKey("CFBundleShortVersionString");
        // The version toast goes on the whole panel; an absent version shows an empty toast.
        ZavroProgressHUD::showZavroProgressTo(shared_from_this(), version.value_or(""));
    } else if (id == zavroContactRowId) {
        zavroContactUsAction();
    } else if (id == zavroFreeRowId) {
        // Without an owner callback, the free row does nothing.
        if (m_zavroSetFreeBlock)
            m_zavroSetFreeBlock();
    }
}

void HomeZavroSetView::zavroContactUsAction()
{
    // The spinner covers only the blue column, and the reply dismisses it before showing any
    // message.
    ZavroProgressHUD::showZavroProgressTo(zavroBlueView());
    // The strong capture keeps the panel alive until the reply arrives, even if its owner lets it
    // go.
    auto self = std::static_pointer_cast<HomeZavroSetView>(shared_from_this());
    ZavroAcceNetManager::zavroGetContactInformationResultZavroBlock(
        [self](std::shared_ptr<ZavroContactModel> reply, std::optional<net::HttpError> error) {
            const auto& blue = self->zavroBlueView();
            ZavroProgressHUD::dismissZavroProgressTo(blue);
            // A transport error shows the network message, whatever the reply holds.
            if (error) {
                ZavroProgressHUD::showZavroProgressTo(blue, "连接服务器失败,请检查您的网络");
                return;
            }
            // A missing reply, or a code other than 200, shows the server's message, or an empty
            // toast when there is none.
            if (!reply || reply->code() != ZavroNumber(200)) {
                ZavroProgressHUD::showZavroProgressTo(blue, reply ? reply->msg().value_or("") : "");
                return;
            }
            // Any address goes to the platform, which decides what it opens; text that is no
            // address is no contact.
            const auto& link = reply->data();
            if (link && foundation::parseAbsoluteAddress(*link))
                ui::Application::shared().openURL(*link);
            else
                ZavroProgressHUD::showZavroProgressTo(blue, "暂无联系方式");
        });
}

const std::shared_ptr<ui::View>& HomeZavroSetView::zavroBlueView()
{
    if (!m_zavroBlueView) {
        auto units = ZavroDesignUnits::current();
        // The column takes 60% of the screen width at full height; the background image uses the
        // same frame so it matches the column.
        m_zavroBlueView = std::make_shared<ui::View>(ui::Rect { 0, 0, units.screenWidth() * 0.6, units.screenHeight() });
        m_zavroBlueView->setBackgroundColor(ui::Color::hex("#5B94EF"));
    }
    return m_zavroBlueView;
}

const std::shared_ptr<ui::Button>& HomeZavroSetView::zavroHiddenButton()
{
    if (!m_zavroHiddenButton) {
        auto units = ZavroDesignUnits::current();
        double left = zavroBlueView()->right();
        // The veil covers the rest of the width, from the column's right edge. Example: a 375-wide
        // screen gives a 225-wide column and a veil at x 225, 150 wide.
        m_zavroHiddenButton = std::make_shared<ui::Button>(ui::Rect { left, 0, units.screenWidth() - zavroBlueView()->width(), units.screenHeight() });
        bindClose(*m_zavroHiddenButton);
    }
    return m_zavroHiddenButton;
}

const std::shared_ptr<ui::ImageView>& HomeZavroSetView::zavroBgImgView()
{
    if (!m_zavroBgImgView) {
        auto units = ZavroDesignUnits::current();
        m_zavroBgImgView = zavroImageView({ 0, 0, units.screenWidth() * 0.6, units.screenHeight() }, "Zavro_Set_Image 1");
    }
    return m_zavroBgImgView;
}

const std::shared_ptr<ui::Button>& HomeZavroSetView::zavroBackButton()
{
    if (!m_zavroBackButton) {
        auto units = ZavroDesignUnits::current();
        // Width and height both use h units, so the button stays square; it sits 8 points below
        // the status bar.
        ui::Rect frame { units.w(25), ZavroStatusBarHeight() + 8, units.h(33), units.h(33) };
        m_zavroBackButton = zavroImageButton(frame, "Zavro_Set_Image 2");
        bindClose(*m_zavroBackButton);
    }
    return m_zavroBackButton;
}

const std::shared_ptr<ui::ImageView>& HomeZavroSetView::zavroLogoImgView()
{
    if (!m_zavroLogoImgView) {
        auto units = ZavroDesignUnits::current();
        ui::Rect frame { units.w(25), zavroBackButton()->bottom() + units.h(31), units.h(75), units.h(75) };
        m_zavroLogoImgView = zavroImageView(frame, "Zavro_Set_Image 6");
    }
    return m_zavroLogoImgView;
}

const std::shared_ptr<ui::Label>& HomeZavroSetView::zavroNameLabel()
{
    if (!m_zavroNameLabel) {
        auto units = ZavroDesignUnits::current();
        const auto& logo = zavroLogoImgView();
        // As wide as the column less a 25-unit margin on each side, starting under the logo's left
        // edge.
        ui::Rect frame { logo->x(), logo->bottom() + units.h(8), zavroBlueView()->width() - 2 * units.w(25), units.h(17) };
        m_zavroNameLabel = makeWhiteLabel(frame, units.h(15));
        m_zavroNameLabel->setNumberOfLines(0);
    }
    return m_zavroNameLabel;
}

const std::shared_ptr<ui::Label>& HomeZavroSetView::zavroTimeLabel()
{
    if (!m_zavroTimeLabel) {
        auto units = ZavroDesignUnits::current();
        // Width 0 here; the prefix is set and fitted so the line has a width before the first
        // show.
        ui::Rect frame { units.w(25), zavroNameLabel()->bottom() + units.h(8), 0, units.h(15) };
        m_zavroTimeLabel = makeWhiteLabel(frame, units.h(13));
        m_zavroTimeLabel->setText(kValidityPrefix);
        zavroFitLabelWidth(*m_zavroTimeLabel);
    }
    return m_zavroTimeLabel;
}

const std::shared_ptr<ui::TableView>& HomeZavroSetView::tableZavroView()
{
    if (!m_tableZavroView) {
        auto units = ZavroDesignUnits::current();
        double rowHeight = units.h(61);
        ui::Rect frame { 0, zavroTimeLabel()->bottom() + units.h(15), zavroBlueView()->width(),
            static_cast<double>(m_dataZavroArray.size()) * rowHeight };
        m_tableZavroView = std::make_shared<ui::TableView>(frame);
        m_tableZavroView->setBackgroundColor(ui::Color::clear());
        m_tableZavroView->setRowHeight(rowHeight);
        m_tableZavroView->registerCell<ZavroSetTableCell>(kCellIdentifier);
        // Reads the list on each call; once the panel is gone the table reports no rows.
        m_tableZavroView->setNumberOfRows([weakPanel = weakSelf()](ui::TableView&) {
            auto panel = weakPanel.lock();
            return panel ? static_cast<int>(panel->m_dataZavroArray.size()) : 0;
        });
        // Rows are made whenever the table or an ancestor moves; past the panel's rows there is
        // none, and a tap there does nothing.
        m_tableZavroView->setCellForRow([weakPanel = weakSelf()](ui::TableView& table, int index) -> std::shared_ptr<ui::TableViewCell> {
            auto panel = weakPanel.lock();
            if (!panel || !panel->holdsRow(index))
                return nullptr;
            // The cast relies on the identifier having been registered for ZavroSetTableCell just
            // above.
            auto cell = std::static_pointer_cast<ZavroSetTableCell>(table.dequeueReusableCell(kCellIdentifier));
            cell->setModel(panel->m_dataZavroArray[static_cast<std::size_t>(index)]);
            return cell;
        });
        m_tableZavroView->setDidSelectRow([weakPanel = weakSelf()](ui::TableView&, int index) {
            if (auto panel = weakPanel.lock())
                panel->zavroSelectRowAction(index);
        });
        // Loads the rows now, so they appear without waiting for a later reload.
        m_tableZavroView->reloadData();
    }
    return m_tableZavroView;
}

void HomeZavroSetView::bindClose(ui::Button& button)
{
    // Holds the panel weakly, so the buttons don't keep it alive; after it is gone a tap does
    // nothing.
    button.addTouchUpInsideAction([weakPanel = weakSelf()] {
        if (auto panel = weakPanel.lock())
            panel->zavroBackButtonClick();
    });
}
