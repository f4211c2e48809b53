/*
 * Declares a table row that holds its content in a separate view and records whether it is
 * selected.
 */
#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// None draws no highlight for a selected cell.
enum class CellSelectionStyle { None, Default };

// One row of a table. Its content goes into contentView, which always fills the row.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView() const { return m_contentView; }
    CellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(CellSelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    // Only stores the flag; the highlight appears when the cell is next drawn.
    void setSelected(bool selected) { m_selected = selected; }

    void drawContent(cairo_t* cr) const override;

protected:
    void layoutSubviews() override;

private:
    // The table attaches the content view when it places a row.
    friend class TableView;
    void attachContentView();

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    CellSelectionStyle m_selectionStyle { CellSelectionStyle::Default };
    bool m_selected { false };
};

}
