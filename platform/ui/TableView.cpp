/*
 * Keeps as subviews only the rows that can be seen, each placed in content coordinates under a
 * bounds origin that serves as the scroll offset. Each change in offset, size, position or data
 * ends in layoutRows. That call returns rows that left the shown area to per-identifier queues and
 * asks the cell handler for rows that came in. A touch that moves past a threshold scrolls; any
 * other touch selects.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// A touch that moves further than this scrolls instead of selecting.
constexpr double dragThreshold = 10;

}

TableView::TableView()
    : TableView(Rect {})
{
}

TableView::TableView(const Rect& frame)
    : View(frame)
{
    // Clips rows that are only partly inside the bounds.
    layer().setMasksToBounds(true);
}

TableView::~TableView() = default;

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory)
{
    m_factories[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier)
{
    // An unknown identifier gets an empty queue here. The cell queued most recently is reused
    // first.
    auto& queue = m_reusable[reuseIdentifier];
    if (!queue.empty()) {
        auto cell = std::move(queue.back());
        queue.pop_back();
        return cell;
    }
    auto factory = m_factories.find(reuseIdentifier);
    if (factory == m_factories.end())
        return nullptr;
    return factory->second(reuseIdentifier);
}

void TableView::setRowHeight(double height)
{
    m_rowHeight = height;
    reloadData();
}

void TableView::reloadData()
{
    for (auto& [row, cell] : m_visible)
        enqueue(cell);
    m_visible.clear();
    // A missing handler or a negative count means no rows.
    m_rowCount = m_numberOfRows ? std::max(0, m_numberOfRows(*this)) : 0;
    if (m_selectedRow && *m_selectedRow >= m_rowCount)
        m_selectedRow.reset();
    // Re-clamps the offset to the new content height and builds the rows afresh.
    setContentOffset(contentOffset());
}

std::shared_ptr<TableViewCell> TableView::cellForRow(int row) const
{
    auto found = m_visible.find(row);
    return found == m_visible.end() ? nullptr : found->second;
}

std::optional<int> TableView::rowAtPoint(Point point) const
{
    if (m_rowHeight <= 0 || point.y < 0)
        return std::nullopt;
    // The point is in bounds coordinates, which include the offset: with 44-point rows, y 100 is
    // row 2.
    int row = static_cast<int>(std::floor(point.y / m_rowHeight));
    if (row >= m_rowCount)
        return std::nullopt;
    return row;
}

void TableView::setContentOffset(Point offset)
{
    // With 10 rows of 44 points in a 200-point table the offset runs from 0 to 240. Content
    // shorter than the table pins the offset at 0.
    double maximum = std::max(0.0, contentHeight() - height());
    setBoundsOrigin({ 0, std::clamp(offset.y, 0.0, maximum) });
    layoutRows();
}

void TableView::layoutSubviews()
{
    setContentOffset(contentOffset());
}

void TableView::positionInWindowChanged()
{
    layoutRows();
    View::positionInWindowChanged();
}

Rect TableView::shownArea() const
{
    // The area is carried up the tree in each ancestor's coordinates, then back down.
    Rect area = bounds();
    Point shift;
    const View* view = this;
    std::shared_ptr<View> holder;
    while (auto parent = view->superview()) {
        // A frame origin minus the bounds origin converts a position from a view's coordinates to
        // its parent's.
        double dx = view->x() - view->bounds().x();
        double dy = view->y() - view->bounds().y();
        area.origin = { area.x() + dx, area.y() + dy };
        shift = { shift.x + dx, shift.y + dy };
        holder = std::move(parent);
        view = holder.get();
        if (view->layer().masksToBounds())
            area = area.intersection(view->bounds());
    }
    Rect limit = view->bounds();
    if (!dynamic_cast<const Window*>(view))
        limit = limit.intersection({ limit.origin, Screen::main().bounds().size });
    area = area.intersection(limit);
    if (area.isEmpty())
        return {};
    return { area.x() - shift.x, area.y() - shift.y, area.width(), area.height() };
}

void TableView::layoutRows()
{
    if (m_rowHeight <= 0)
        return;
    Rect shown = shownArea();
    // Clamped before it becomes a row number, so a far offset cannot overflow one.
    auto rowAt = [&](double y) { return std::clamp(y / m_rowHeight, -1.0, static_cast<double>(m_rowCount)); };
    int first = 0;
    int last = -1;
    // An empty area leaves first above last, so every row is recycled and none is made.
    if (!shown.isEmpty()) {
        // With 44-point rows, a shown area from y 50 to 250 gives rows 1 to 5. An area ending
        // exactly at 264 also stops at row 5, because a row that only touches the bottom edge is
        // not shown.
        first = std::max(0, static_cast<int>(std::floor(rowAt(shown.y()))));
        last = std::min(m_rowCount - 1, static_cast<int>(std::ceil(rowAt(shown.bottom()))) - 1);
    }
    // Rows are recycled before new ones are made, so the cell handler's dequeue can reuse the rows
    // that just left.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it->first < first || it->first > last) {
            enqueue(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = first; row <= last; ++row) {
        if (m_visible.contains(row) || !m_cellForRow)
            continue;
        auto cell = m_cellForRow(*this, row);
        if (!cell)
            continue;
        cell->setFrame({ 0, row * m_rowHeight, width(), m_rowHeight });
        cell->attachContentView();
        // A reused or new cell takes its highlight from the row the table remembers as selected.
        cell->setSelected(m_selectedRow == row);
        addSubview(cell);
        m_visible.emplace(row, std::move(cell));
    }
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    // Cleared so that a reused cell does not come back highlighted.
    cell->removeFromSuperview();
    cell->setSelected(false);
    m_reusable[cell->reuseIdentifier()].push_back(cell);
}

void TableView::touchBegan(Point windowPoint)
{
    m_touching = true;
    m_dragging = false;
    m_touchStart = windowPoint;
    m_offsetAtTouchStart = contentOffset();
}

void TableView::touchMoved(Point windowPoint)
{
    if (!m_touching)
        return;
    double travel = windowPoint.y - m_touchStart.y;
    // Once past the threshold, the touch stays a drag until it ends, even if the finger comes
    // back.
    if (!m_dragging && std::hypot(windowPoint.x - m_touchStart.x, travel) > dragThreshold)
        m_dragging = true;
    // Moving the finger up 30 points raises the offset by 30. A drag still prevents selection when
    // scrolling is disabled.
    if (m_dragging && m_scrollEnabled)
        setContentOffset({ 0, m_offsetAtTouchStart.y - travel });
}

void TableView::touchEnded(Point windowPoint)
{
    if (!m_touching)
        return;
    m_touching = false;
    if (m_dragging)
        return;
    auto row = rowAtPoint(convertFromWindow(windowPoint));
    if (!row)
        return;
    if (m_selectedRow) {
        if (auto previous = cellForRow(*m_selectedRow))
            previous->setSelected(false);
    }
    // The row is remembered even when its cell is not visible, so it is highlighted once laid out.
    // Tapping the selected row again calls the handler again.
    m_selectedRow = row;
    if (auto cell = cellForRow(*row))
        cell->setSelected(true);
    if (m_didSelectRow)
        m_didSelectRow(*this, *row);
}

void TableView::touchCancelled()
{
    m_touching = false;
    m_dragging = false;
}

}
