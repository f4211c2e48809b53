/*
 * Draws the selection highlight of a table row and keeps its content view the size of the row.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : m_reuseIdentifier(std::move(reuseIdentifier))
    , m_contentView(std::make_shared<View>())
{
}

void TableViewCell::drawContent(cairo_t* cr) const
{
    if (!m_selected || m_selectionStyle == CellSelectionStyle::None)
        return;
    // Fills the whole row as the cell's own content, which is drawn beneath the content view.
    cairo_set_source_rgba(cr, 0.85, 0.85, 0.85, 1);
    cairo_rectangle(cr, 0, 0, width(), height());
    cairo_fill(cr);
}

void TableViewCell::layoutSubviews()
{
    m_contentView->setFrame({ 0, 0, width(), height() });
}

void TableViewCell::attachContentView()
{
    // Added only once, however often the table places the row.
    if (!m_contentView->superview())
        addSubview(m_contentView);
}

}
