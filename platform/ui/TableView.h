#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableViewCell;

// A scrolling list of rows of one fixed height in one section. Only rows its window shows
// exist as views, however tall the table is: rows in its bounds, inside every ancestor that
// clips and inside the window (outside a window, a screen-sized area at the root of its tree).
// Rows are made as scrolling or moving the table or an ancestor brings them into view; rows
// that leave it or are reloaded go back to the queue of their identifier. No separators and
// no scroll indicators are drawn.
class TableView : public View {
public:
    using NumberOfRows = std::function<int(TableView&)>;
    using CellForRow = std::function<std::shared_ptr<TableViewCell>(TableView&, int row)>;
    using DidSelectRow = std::function<void(TableView&, int row)>;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    TableView();
    explicit TableView(const Rect& frame);
    ~TableView() override;

    // Data source and delegate. Owners capture themselves weakly. A row the cell handler gives
    // no view for stays empty.
    void setNumberOfRows(NumberOfRows handler) { m_numberOfRows = std::move(handler); }
    void setCellForRow(CellForRow handler) { m_cellForRow = std::move(handler); }
    void setDidSelectRow(DidSelectRow handler) { m_didSelectRow = std::move(handler); }

    // Rows of a registered identifier are made by the factory when none is free.
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    template<typename Cell>
    void registerCell(const std::string& reuseIdentifier)
    {
        registerCell(reuseIdentifier, [](const std::string& identifier) { return std::make_shared<Cell>(identifier); });
    }
    // A free row of that identifier, or a new one; nothing for an unregistered identifier
    // without a free row.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& reuseIdentifier);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    void reloadData();
    int numberOfRows() const { return m_rowCount; }
    // The row's view while it is visible.
    std::shared_ptr<TableViewCell> cellForRow(int row) const;
    std::optional<int> rowAtPoint(Point point) const;
    std::optional<int> selectedRow() const { return m_selectedRow; }

    Point contentOffset() const { return bounds().origin; }
    // Clamped to the rows' extent.
    void setContentOffset(Point offset);
    double contentHeight() const { return m_rowCount * m_rowHeight; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    void touchBegan(Point windowPoint) override;
    void touchMoved(Point windowPoint) override;
    void touchEnded(Point windowPoint) override;
    void touchCancelled() override;

protected:
    void layoutSubviews() override;
    void positionInWindowChanged() override;

private:
    // The part of the bounds that can be seen, in the table's coordinates; empty when none.
    Rect shownArea() const;
    void layoutRows();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);

    NumberOfRows m_numberOfRows;
    CellForRow m_cellForRow;
    DidSelectRow m_didSelectRow;
    std::map<std::string, CellFactory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_reusable;
    std::map<int, std::shared_ptr<TableViewCell>> m_visible;
    double m_rowHeight { 44 };
    int m_rowCount { 0 };
    std::optional<int> m_selectedRow;
    bool m_scrollEnabled { true };
    bool m_dragging { false };
    bool m_touching { false };
    Point m_touchStart;
    Point m_offsetAtTouchStart;
};

}
