/*
 * A row of the score history: a badge with logo and amount on the left, a title and a time beside
 * it, the amount again at the right edge, and a bottom line. The constructor attaches the
 * subviews, each made on first read by its getter. setModel fills the texts from the record and
 * places the right-hand amount again, since its width follows its text. Placeholder texts show
 * until a model is set.
 */
#include "app/views/IntegralZavroTableCell.h"

#include "app/categories/LabelZavroFitting.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroLabel.h"
#include "app/views/ZavroRowParts.h"
#include "core/api/ZavroIntegralDataModel.h"
#include "core/store/ZavroTools.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

IntegralZavroTableCell::IntegralZavroTableCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier))
{
    setBackgroundColor(ui::Color::white());
    // Taps leave no highlight on the row.
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The badge goes into the content view before the logo and badge label are added to it.
    contentView()->addSubview(zavroImgBgView());
    zavroImgBgView()->addSubview(zavroLogoImageView());
    zavroImgBgView()->addSubview(zavroInteLabel());
    contentView()->addSubview(zavroTitleLabel());
    contentView()->addSubview(zavroInfoLabel());
    contentView()->addSubview(zavroNumberLabel());
    contentView()->addSubview(zavroLineView());
}

void IntegralZavroTableCell::setModel(std::shared_ptr<ZavroIntegralDataModel> model)
{
    m_model = std::move(model);
    // A null model returns before touching any label, so a reused cell keeps the texts of its
    // previous record.
    if (!m_model)
        return;
    zavroShowFittedText(*zavroTitleLabel(), m_model->zavroName().value_or(""));
    // An absent time counts as the epoch's first second.
    zavroShowFittedText(*zavroInfoLabel(), ZavroTools::shareInstance().getZavroTimeWithSeconds(m_model->addtime().value_or("0"), "yyyy-MM-dd HH:mm:ss"));
    // Only "1" exactly earns the plus sign; the colours stay the same for both signs.
    std::string amount = (m_model->type() == "1" ? "+" : "-") + m_model->score().value_or("");
    zavroInteLabel()->setText(amount);
    zavroNumberLabel()->setText(amount);
    // Needed after every text change; otherwise the frame keeps the old width and the right edge
    // drifts.
    zavroPlaceNumberLabel();
}

// The amount's right edge stays 24/375 W from the screen's right edge.
void IntegralZavroTableCell::zavroPlaceNumberLabel()
{
    auto units = ZavroDesignUnits::current();
    const auto& label = zavroNumberLabel();
    // Width measured with the label's own font. Example: on a 375-wide screen where w(24) is 24, a
    // 40-wide text gives x = 375 - 24 - 40 = 311.
    double n = ui::sizeWithAttributes(label->text(), label->font()).width;
    label->setFrame({ units.screenWidth() - units.w(24) - n, 0, n, units.h(75) });
}

const std::shared_ptr<ui::View>& IntegralZavroTableCell::zavroImgBgView()
{
    if (!m_zavroImgBgView)
        m_zavroImgBgView = zavroRowBadgeView();
    return m_zavroImgBgView;
}

const std::shared_ptr<ui::ImageView>& IntegralZavroTableCell::zavroLogoImageView()
{
    if (!m_zavroLogoImageView)
        m_zavroLogoImageView = zavroRowBadgeLogoView();
    return m_zavroLogoImageView;
}

const std::shared_ptr<ui::Label>& IntegralZavroTableCell::zavroInteLabel()
{
    if (!m_zavroInteLabel)
        m_zavroInteLabel = zavroRowBadgeLabel("+1");
    return m_zavroInteLabel;
}

const std::shared_ptr<ui::Label>& IntegralZavroTableCell::zavroTitleLabel()
{
    // Starts 16 units right of the badge; the info label uses the same x and sits directly under
    // the title.
    if (!m_zavroTitleLabel)
        m_zavroTitleLabel = zavroRowTitleLabel(zavroImgBgView()->right() + ZavroDesignUnits::current().w(16), "观看广告领取积分");
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::Label>& IntegralZavroTableCell::zavroInfoLabel()
{
    if (!m_zavroInfoLabel)
        m_zavroInfoLabel = zavroRowInfoLabel(zavroImgBgView()->right() + ZavroDesignUnits::current().w(16), zavroTitleLabel()->bottom(), "2023-02-20 12:22:00");
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::Label>& IntegralZavroTableCell::zavroNumberLabel()
{
    if (!m_zavroNumberLabel) {
        auto units = ZavroDesignUnits::current();
        m_zavroNumberLabel = zavroLabel({}, "+100", ui::Font::boldSystemFont(units.h(16)), ui::Color::hex("#5B94EF"), ui::TextAlignment::Right);
        // The label is stored before it is placed. Placing reads it back through this getter,
        // which would recurse if the field were still empty; placing here also gives the
        // placeholder a frame.
        zavroPlaceNumberLabel();
    }
    return m_zavroNumberLabel;
}

const std::shared_ptr<ui::View>& IntegralZavroTableCell::zavroLineView()
{
    if (!m_zavroLineView)
        m_zavroLineView = zavroRowLineView();
    return m_zavroLineView;
}
