/*
 * Builds an exchange-offer row from the shared row parts and fills it from an offer record. The
 * title and info labels start w(16) right of the picture, with the info under the title, so their
 * accessors build the picture and the title first if needed. setModel fits the name, and the score
 * with "积分" appended. A press goes through zavroButtonClick to the owner's callback, along with
 * whichever record is current.
 */
#include "app/views/MemberZavroBTableCell.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/views/ZavroRowParts.h"
#include "core/api/ZavroFreeExchangeModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

MemberZavroBTableCell::MemberZavroBTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    setSelectionStyle(ui::CellSelectionStyle::None);
    // Reading each accessor here creates every view, so later calls always return the same
    // objects.
    contentView()->addSubview(zavroLogoImageBView());
    contentView()->addSubview(zavroTitleLabel());
    contentView()->addSubview(zavroInfoLabel());
    contentView()->addSubview(zavroButton());
    contentView()->addSubview(zavroLineView());
}

void MemberZavroBTableCell::setModel(std::shared_ptr<ZavroFreeExchangeModel> model)
{
    m_model = std::move(model);
    // A null record is stored, but the texts shown stay as they were.
    if (!m_model)
        return;
    zavroShowFittedText(*zavroTitleLabel(), m_model->name().value_or(""));
    // The suffix is always appended, so a missing score shows just "积分".
    zavroShowFittedText(*zavroInfoLabel(), m_model->score().value_or("") + "积分");
}

void MemberZavroBTableCell::zavroButtonClick()
{
    // A press is ignored unless both a record and a callback are set.
    if (m_model && m_zavroFreeTaskBlock)
        m_zavroFreeTaskBlock(m_model);
}

const std::shared_ptr<ui::ImageView>& MemberZavroBTableCell::zavroLogoImageBView()
{
    if (!m_zavroLogoImageBView)
        m_zavroLogoImageBView = zavroRowPictureView("Zavro_Member_Image 2");
    return m_zavroLogoImageBView;
}

const std::shared_ptr<ui::Label>& MemberZavroBTableCell::zavroTitleLabel()
{
    if (!m_zavroTitleLabel)
        m_zavroTitleLabel = zavroRowTitleLabel(zavroLogoImageBView()->right() + ZavroDesignUnits::current().w(16), "");
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Label>& MemberZavroBTableCell::zavroInfoLabel()
{
    if (!m_zavroInfoLabel)
        m_zavroInfoLabel = zavroRowInfoLabel(zavroLogoImageBView()->right() + ZavroDesignUnits::current().w(16), zavroTitleLabel()->bottom(), "");
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::Button>& MemberZavroBTableCell::zavroButton()
{
    if (!m_zavroButton) {
        m_zavroButton = zavroRowButton("去兑换");
        // The button lives in this row's tree, so it never outlives the row.
        m_zavroButton->addTouchUpInsideAction([this] { zavroButtonClick(); });
    }
    return m_zavroButton;
}

const std::shared_ptr<ui::View>& MemberZavroBTableCell::zavroLineView()
{
    if (!m_zavroLineView)
        m_zavroLineView = zavroRowLineView();
    return m_zavroLineView;
}
