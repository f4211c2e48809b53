/*
 * Checks that a table view makes cells only for the rows it shows and reuses them. It uses a
 * 20-row table that scrolls, and a million-row table that never scrolls itself but is moved,
 * clipped or scrolled by its ancestors. Cells come from registerCell and dequeueReusableCell
 * through the cellForRow callback. RowCell::made counts every cell built, so the tests can tell
 * how many were reused. Taps and drags go through the window, so they also check the table's
 * mapping from a point to a row and its selection state.
 */
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// A cell that counts its own construction and shows its row text in a label at x 10 to 210.
struct RowCell final : ui::TableViewCell {
    explicit RowCell(std::string identifier)
        : TableViewCell(std::move(identifier))
    {
        ++made;
        contentView()->addSubview(label);
    }
    // Shared by every test, so each fixture sets it back to zero before its table builds any cell.
    static inline int made = 0;
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(ui::Rect { 10, 0, 200, 40 });
};

struct TableFixture : testing::Test {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    // 200 points tall with 50-point rows: four rows visible at a time.
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect { 0, 100, 375, 200 });
    std::vector<std::string> rows;
    std::vector<int> selected;

    TableFixture()
    {
        RowCell::made = 0;
        for (int i = 0; i < 20; ++i)
            rows.push_back("row " + std::to_string(i));
        window->addSubview(table);
        table->registerCell<RowCell>("RowCell");
        // Reads rows live, so a test can replace rows and then call reloadData.
        table->setNumberOfRows([this](ui::TableView&) { return static_cast<int>(rows.size()); });
        table->setCellForRow([this](ui::TableView& t, int row) {
            // The cast relies on "RowCell" being registered with RowCell just above.
            auto cell = std::static_pointer_cast<RowCell>(t.dequeueReusableCell("RowCell"));
            cell->label->setText(rows[static_cast<std::size_t>(row)]);
            return cell;
        });
        table->setDidSelectRow([this](ui::TableView&, int row) { selected.push_back(row); });
        // Set last; the counts below assume that, once the table is in the window, it ends up with
        // 50-point rows.
        table->setRowHeight(50);
    }

    std::string textOfRow(int row) const
    {
        auto cell = std::static_pointer_cast<RowCell>(table->cellForRow(row));
        // An empty string stands for a row that has no cell at the moment.
        return cell ? cell->label->text() : "";
    }
};

TEST_F(TableFixture, OnlyVisibleRowsExistAndScrolledRowsAreReused)
{
    EXPECT_EQ(RowCell::made, 4);
    EXPECT_EQ(textOfRow(3), "row 3");
    EXPECT_EQ(table->cellForRow(4), nullptr);

    std::set<ui::TableViewCell*> first;
    for (int row = 0; row < 4; ++row)
        first.insert(table->cellForRow(row).get());
    // An offset of 400 shows content 400 to 600, which is rows 8 to 11.
    table->setContentOffset({ 0, 400 });
    EXPECT_EQ(RowCell::made, 4);
    for (int row = 8; row < 12; ++row) {
        // Scrolling on by exactly four rows reuses the four original cell objects instead of
        // making new ones.
        EXPECT_TRUE(first.contains(table->cellForRow(row).get())) << row;
        EXPECT_EQ(textOfRow(row), "row " + std::to_string(row));
    }
    EXPECT_EQ(table->cellForRow(0), nullptr);
    // Half a row scrolled: five rows show, so one more cell is made.
    table->setContentOffset({ 0, 425 });
    // Content 425 to 625 covers rows 8 to 12.
    EXPECT_EQ(RowCell::made, 5);
    // Frames are in content coordinates: row 12 starts at 12 * 50 = 600.
    EXPECT_EQ(table->cellForRow(12)->frame(), (ui::Rect { 0, 600, 375, 50 }));
}

TEST_F(TableFixture, ReloadRefillsTheSameCellsAndOffsetsStayWithinTheRows)
{
    rows = { "a", "b" };
    // Two rows are 100 points, less than the 200-point height, so no offset can be kept and it
    // falls back to 0.
    table->setContentOffset({ 0, 600 });
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(RowCell::made, 4);
    EXPECT_EQ(textOfRow(1), "b");
    EXPECT_EQ(table->cellForRow(2), nullptr);
    table->setContentOffset({ 0, 10000 });
    EXPECT_EQ(table->contentOffset().y, 0);

    rows.assign(20, "x");
    table->reloadData();
    table->setContentOffset({ 0, 10000 });
    // The largest offset is the content height less the visible height: 1000 - 200 = 800.
    EXPECT_EQ(table->contentOffset().y, 20 * 50 - 200);
}

TEST_F(TableFixture, TapSelectsTheRowUnderItEvenOnItsLabel)
{
    // Window y 175 is 75 into the table, which is row 1. The tap lands at x 20, on the cell's
    // label.
    window->tap({ 20, 100 + 75 });
    table->setContentOffset({ 0, 100 });
    // With the offset at 100, window y 110 is content 110, which is row 2. The tap lands at x 300,
    // to the right of the label.
    window->tap({ 300, 100 + 10 });
    EXPECT_EQ(selected, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(table->selectedRow(), 2);
    EXPECT_TRUE(table->cellForRow(2)->isSelected());
    EXPECT_FALSE(table->cellForRow(3)->isSelected());
    // A row scrolled away and back is made afresh from the reuse queue, unselected but for
    // the selected row.
    table->setContentOffset({ 0, 0 });
    EXPECT_FALSE(table->cellForRow(1)->isSelected());
    EXPECT_TRUE(table->cellForRow(2)->isSelected());
}

TEST_F(TableFixture, DraggingScrollsInsteadOfSelectingUnlessScrollingIsOff)
{
    window->touchDown({ 100, 250 });
    // The drag moves up 100 points in total, and the offset follows it to 100.
    window->touchMove({ 100, 200 });
    window->touchMove({ 100, 150 });
    window->touchUp({ 100, 150 });
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(table->contentOffset().y, 100);

    // With scrolling off, the same drag neither moves the offset nor selects a row.
    table->setScrollEnabled(false);
    window->touchDown({ 100, 250 });
    window->touchMove({ 100, 150 });
    window->touchUp({ 100, 150 });
    EXPECT_EQ(table->contentOffset().y, 100);
    EXPECT_TRUE(selected.empty());
}

TEST_F(TableFixture, UnregisteredIdentifierGivesNoCell)
{
    EXPECT_EQ(table->dequeueReusableCell("Other"), nullptr);
}

}

// A view whose content scrolls, as a scrolling container's does.
struct ScrollingView final : ui::View {
    using View::View;
    // Moving the bounds origin shifts everything drawn inside the view up by y, as a scroll offset
    // does.
    void scrollTo(double y) { setBoundsOrigin({ 0, y }); }
};

// Rows as tall as a million of them: the table is far taller than the window that holds it.
struct TallTableFixture : testing::Test {
    static constexpr int rowCount = 1'000'000;
    static constexpr double rowHeight = 50;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    std::shared_ptr<ScrollingView> scroller = std::make_shared<ScrollingView>(ui::Rect { 0, 67, 375, 600 });
    // Fifty million points tall: far larger than any window, so the visible part has to be worked
    // out from the ancestors' geometry.
    std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect { 0, 100, 375, rowCount * rowHeight });
    std::vector<int> selected;

    TallTableFixture()
    {
        RowCell::made = 0;
        table->registerCell<RowCell>("RowCell");
        table->setNumberOfRows([](ui::TableView&) { return rowCount; });
        table->setCellForRow([](ui::TableView& t, int row) {
            auto cell = std::static_pointer_cast<RowCell>(t.dequeueReusableCell("RowCell"));
            cell->label->setText("row " + std::to_string(row));
            return cell;
        });
        table->setDidSelectRow([this](ui::TableView&, int row) { selected.push_back(row); });
        table->setRowHeight(rowHeight);
    }

    // The rows that have views, each checked to show its own row.
    std::vector<int> rowsWithViews() const
    {
        std::vector<int> rows;
        for (const auto& view : table->subviews()) {
            auto cell = std::dynamic_pointer_cast<RowCell>(view);
            EXPECT_TRUE(cell);
            if (!cell)
                continue;
            // Cells sit at row * rowHeight in the table, so a cell at y 5000 is row 100.
            int row = static_cast<int>(cell->y() / rowHeight);
            EXPECT_EQ(cell->label->text(), "row " + std::to_string(row));
            // Each cell that has a view must also be the one that cellForRow gives for its row.
            EXPECT_EQ(table->cellForRow(row), cell);
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static std::vector<int> range(int first, int last)
    {
        std::vector<int> rows;
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
        return rows;
    }
};

TEST_F(TallTableFixture, OutsideAWindowTheRootOfItsTreeStandsForTheScreen)
{
    // Alone, the table is its own root: the default phone's 667 points from its top, rows 0
    // to 13.
    EXPECT_EQ(rowsWithViews(), range(0, 13));
    auto screen = std::make_shared<ui::View>(ui::Rect { 0, 0, 375, 667 });
    screen->addSubview(table);
    // Under a 667-point root, the table at -1025 shows its own 1025 to 1692, which is rows 20 to
    // 33.
    table->setY(-1025);
    EXPECT_EQ(rowsWithViews(), range(20, 33));
    // Moving the table reuses the cells of the earlier rows, so at most 15 are ever built.
    EXPECT_LE(RowCell::made, 15);
}

TEST_F(TallTableFixture, InAWindowOnlyTheRowsItShowsAreMadeAndMovingTheTableBringsOthers)
{
    window->addSubview(table);
    // From 100 to the window's bottom at 667: rows 0 to 11.
    EXPECT_EQ(rowsWithViews(), range(0, 11));
    table->setY(-1025);
    EXPECT_EQ(rowsWithViews(), range(20, 33));
    // Wholly off the window to the side: nothing shows.
    table->setX(375);
    EXPECT_TRUE(rowsWithViews().empty());
    table->setX(0);
    EXPECT_EQ(rowsWithViews(), range(20, 33));
    EXPECT_LE(RowCell::made, 15);
}

TEST_F(TallTableFixture, AScrollingAncestorBringsRowsIntoViewAndTapsReachThem)
{
    scroller->layer().setMasksToBounds(true);
    scroller->addSubview(table);
    window->addSubview(scroller);
    // The scroller shows 600 points, of which the table fills all but its first 100.
    EXPECT_EQ(rowsWithViews(), range(0, 9));

    // The scroller now shows its content from 5125 to 5725, which is the table's 5025 to 5625:
    // rows 100 to 112.
    scroller->scrollTo(100 + 5000 + 25);
    EXPECT_EQ(rowsWithViews(), range(100, 112));
    // Window y 97 is 30 into the scroller, content 5155, table 5055, which is row 101.
    window->tap({ 20, 67 + 30 });
    scroller->scrollTo(100 + 40'000'000);
    // The table's 40,000,000 to 40,000,600 covers rows 800,000 to 800,011. The end is exclusive,
    // so row 800,012 is not made.
    EXPECT_EQ(rowsWithViews(), range(800'000, 800'011));
    // Window y 666 is 599 into the scroller, which is table 40,000,599, in row 800,011.
    window->tap({ 20, 67 + 599 });
    EXPECT_EQ(selected, (std::vector<int> { 101, 800'011 }));
    EXPECT_TRUE(table->cellForRow(800'011)->isSelected());
    EXPECT_LE(RowCell::made, 14);
}

TEST_F(TallTableFixture, AnAncestorThatClipsLimitsTheRowsToWhatItShows)
{
    auto card = std::make_shared<ui::View>(ui::Rect { 0, 200, 375, 120 });
    card->layer().setMasksToBounds(true);
    card->addSubview(table);
    window->addSubview(card);
    // The card clips to its 120-point height, so of the table at -60 only its own 60 to 180 can
    // show.
    table->setY(-60);
    // The card shows the table from 60 to 180: rows 1 to 3.
    EXPECT_EQ(rowsWithViews(), range(1, 3));
    // Only the table's 60 to 80 stays visible, and that lies inside row 1.
    card->setHeight(20);
    EXPECT_EQ(rowsWithViews(), range(1, 1));
}
