/*
 * Builds a task row with two looks, chosen by the task's type. One look is the badge, a background
 * view that holds a logo and the points label; the other is a plain picture, and at most one is
 * visible after setModel. The title and info labels take their x from the badge's right edge even
 * when the badge is hidden. setModel writes the texts, the "+score" badge text, which left view
 * shows and the button title. A press reports the current record to the owner's callback.
 */
#include "app/views/MemberZavroTTableCell.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/views/ZavroRowParts.h"
#include "core/api/ZavroFreeTaskModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

MemberZavroTTableCell::MemberZavroTTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::CellSelectionStyle::None);
    contentView()->addSubview(zavroImgBgView());
    // The logo and points label sit inside the badge, so hiding the badge hides them too.
    zavroImgBgView()->addSubview(zavroLogoImageView());
    zavroImgBgView()->addSubview(zavroInteLabel());
    contentView()->addSubview(zavroLogoImageBView());
    contentView()->addSubview(zavroTitleLabel());
    contentView()->addSubview(zavroInfoLabel());
    contentView()->addSubview(zavroButton());
    contentView()->addSubview(zavroLineView());
}

void MemberZavroTTableCell::setModel(std::shared_ptr<ZavroFreeTaskModel> model)
{
    m_model = std::move(model);
    // A null record is stored, but the texts, visibility and title shown stay as they were.
    if (!m_model)
        return;
    zavroShowFittedText(*zavroTitleLabel(), m_model->name().value_or(""));
    zavroShowFittedText(*zavroInfoLabel(), m_model->describe().value_or(""));
    // Set without refitting; a missing score shows just "+".
    zavroInteLabel()->setText("+" + m_model->score().value_or(""));

    // Only type "1" counts as the advertisement task, which shows the badge and "去完成". Any other
    // value shows the picture and "去评分".
    bool advertisement = m_model->type() == "1";
    zavroImgBgView()->setHidden(!advertisement);
    zavroLogoImageBView()->setHidden(advertisement);
    zavroButton()->setTitle(advertisement ? "去完成" : "去评分", ui::ControlState::Normal);
}

void MemberZavroTTableCell::zavroButtonClick()
{
    if (m_model && m_zavroFreeTaskBlock)
        m_zavroFreeTaskBlock(m_model);
}

const std::shared_ptr<ui::View>& MemberZavroTTableCell::zavroImgBgView()
{
    if (!m_zavroImgBgView)
        m_zavroImgBgView = zavroRowBadgeView();
    return m_zavroImgBgView;
}

const std::shared_ptr<ui::ImageView>& MemberZavroTTableCell::zavroLogoImageView()
{
    if (!m_zavroLogoImageView)
        m_zavroLogoImageView = zavroRowBadgeLogoView();
    return m_zavroLogoImageView;
}

const std::shared_ptr<ui::ImageView>& MemberZavroTTableCell::zavroLogoImageBView()
{
    if (!m_zavroLogoImageBView) {
        m_zavroLogoImageBView = zavroRowPictureView("Zavro_Member_Image 4");
        // Hidden from the start, so before any record the row shows the badge, matching the
        // button's starting title "去完成".
        m_zavroLogoImageBView->setHidden(true);
    }
    return m_zavroLogoImageBView;
}

const std::shared_ptr<ui::Label>& MemberZavroTTableCell::zavroInteLabel()
{
    if (!m_zavroInteLabel)
        m_zavroInteLabel = zavroRowBadgeLabel("");
    return m_zavroInteLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroTTableCell::zavroTitleLabel()
{
    if (!m_zavroTitleLabel)
        m_zavroTitleLabel = zavroRowTitleLabel(zavroImgBgView()->right() + ZavroDesignUnits::current().w(16), "");
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroTTableCell::zavroInfoLabel()
{
    if (!m_zavroInfoLabel)
        m_zavroInfoLabel = zavroRowInfoLabel(zavroImgBgView()->right() + ZavroDesignUnits::current().w(16), zavroTitleLabel()->bottom(), "");
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::Button>& MemberZavroTTableCell::zavroButton()
{
    if (!m_zavroButton) {
        m_zavroButton = zavroRowButton("去完成");
        // The button lives in this row's tree, so it never outlives the row.
        m_zavroButton->addTouchUpInsideAction([this] { zavroButtonClick(); });
    }
    return m_zavroButton;
}

const std::shared_ptr<ui::View>& MemberZavroTTableCell::zavroLineView()
{
    if (!m_zavroLineView)
        m_zavroLineView = zavroRowLineView();
    return m_zavroLineView;
}
