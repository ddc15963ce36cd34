// A grid over more rows than its model holds: the window of rows, the scroll bar that spans
// every row, and every way of moving the current cell reaching any row.

#include "FlexGridFixtures.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <numeric>

using vemak::datalib::FlexGrid;
using vemak::test::FakeHandler;
using vemak::test::HugeSource;

namespace {

// Tests a FlexGrid whose model holds at most kWindowRows rows at a time, a window over a source
// that may be far larger. The grid's own row scroll bar spans every data row, while the view
// scrolls only inside the window. The tests move the current row from code, by key, wheel, click
// and drag, then check that the window follows, that the shown text matches TextMatrix, and that
// only the rows near the view are read. Rows put in or taken out, an open editor, an arriving row
// count, and settings given to rows outside the window must keep the current record and the shown
// rows right. The helpers below map model rows to grid rows with gridRow and compare the view with
// TextMatrix.
constexpr int kWindow = FlexGrid::kWindowRows;
const QStringList kListKeys{QStringLiteral("Name"), QStringLiteral("N")};

// Rows that can be put in and taken out: row i shows "r<id>" and the id.
class ListSource : public vemak::datalib::GridSource {
public:
    // Ids start as 0, 1, 2 and so on. Tests then put in or take out ids and report the change to
    // the grid with sourceRowsInserted or sourceRowsRemoved.
    explicit ListSource(int rows) : ids(rows) { std::iota(ids.begin(), ids.end(), 0); }
    // While shown is 0 or more, the source reports only that many rows. Setting it back to -1 then
    // lets the full count arrive later.
    qint64 sourceRowCount() override { return shown >= 0 ? shown : ids.size(); }
    QVariant sourceValue(qint64 row, int column) override { return sourceText(row, column); }
    QString sourceText(qint64 row, int column) override
    {
        const int id = ids.at(int(row));
        return column == 0 ? QStringLiteral("r%1").arg(id) : QString::number(id);
    }

    QVector<int> ids;
    int shown = -1;  // rows known before the count arrives; -1: all
};

QString hugeName(int gridRow)
{
    // Grid row r shows HugeSource row r-1, so row 1 reads "r0".
    return QStringLiteral("r%1").arg(gridRow - 1);
}

// The first grid row the model holds.
int windowFirst(const FlexGrid &grid)
{
    // Model row 0 is the top of the window, and gridRow turns it into a grid row.
    return grid.gridRow(grid.gridModel()->index(0, 0));
}

// The first grid row the table shows whole (at the end of the rows the one above it may show
// in part, as the last row ends at the bottom).
int topRow(const FlexGrid &grid)
{
    QTableView *view = grid.tableView();
    const int row = view->rowAt(0);
    // If the top row is partly scrolled above the viewport, the next row is the first one shown
    // whole. Column 1 is used for the index because only the row matters.
    return grid.gridRow(view->model()->index(view->rowViewportPosition(row) < 0 ? row + 1 : row, 1));
}

// Every row the table shows says what TextMatrix says of it.
void expectShownRowsAgree(const FlexGrid &grid, int col = 1)
{
    QTableView *view = grid.tableView();
    const int first = view->rowAt(0);
    const int last = view->rowAt(view->viewport()->height() - 1);
    ASSERT_GE(first, 0);
    // When the rows end above the bottom of the viewport, rowAt gives -1, so the loop runs to the
    // model's last row.
    for (int r = first; r <= (last < 0 ? view->model()->rowCount() - 1 : last); ++r) {
        const QModelIndex index = view->model()->index(r, col);
        EXPECT_EQ(index.data().toString(), grid.TextMatrix(grid.gridRow(index), col)) << "model row " << r;
    }
}

// The current cell as the user sees it: the view's current index is the grid's Row and Col,
// selected, on the screen, showing the cell's text.
void expectCurrentShown(const FlexGrid &grid, bool selected = true)
{
    QTableView *view = grid.tableView();
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(grid.gridRow(current), grid.Row());
    EXPECT_EQ(current.column(), grid.Col());
    EXPECT_EQ(current.data().toString(), grid.TextMatrix(grid.Row(), grid.Col()));
    // The current cell has to be in the window and also scrolled into the viewport.
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(current))) << "row " << grid.Row();
    // A move with Ctrl, or to a neighbour of a row taken out, leaves the selection as it was,
    // as the view does.
    if (selected) {
        EXPECT_TRUE(view->selectionModel()->isSelected(current));
    }
}

class FlexGridWindow : public ::testing::Test {
protected:
    // Makes the grid the active window and gives it focus, so later key clicks reach it. It then
    // waits and processes events so the first layout is done before a test starts.
    void open(vemak::datalib::GridSource &source, int height = 400)
    {
        grid.resize(500, height);
        grid.setSource(&source, kListKeys, {}, {});
        grid.show();
        QApplication::setActiveWindow(&grid);
        grid.SetFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        QCoreApplication::processEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        // Keys go to whatever has focus, which may be an open cell editor, and otherwise to the
        // table view.
        QTest::keyClick(focus ? focus : grid.tableView(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void type(const QString &text)
    {
        // Each character is sent as a key click but no events are processed, so the text reaches
        // an editor the first key opened.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid.tableView(), c.toLatin1());
    }
    // As the user drags the thumb.
    void scrollTo(int value)
    {
        QScrollBar *bar = grid.rowScrollBar();
        // Pressing, moving and releasing the slider takes the same path as a drag by the user, not
        // a direct setValue.
        bar->setSliderDown(true);
        bar->setSliderPosition(value);
        bar->setSliderDown(false);
        QCoreApplication::processEvents();
    }

    FlexGrid grid;
};

// --- moves from code ---------------------------------------------------------------------------

TEST_F(FlexGridWindow, SetRowReachesAnyRowAndTheModelHoldsOneWindow)
{
    HugeSource source;
    auto tester = vemak::test::testModel(grid);
    open(source);
    // Even over a million rows, the model and the vertical header hold exactly one window.
    EXPECT_EQ(grid.gridModel()->rowCount(), kWindow);
    EXPECT_EQ(grid.tableView()->verticalHeader()->count(), kWindow);
    // The sequence mixes far jumps with moves to rows already inside the window, ending where it
    // began, at row 1000000.
    for (const int row : {1000000, 1, 500000, kWindow + 1, kWindow / 2 + 3, 999990, 2, 1000000}) {
        SCOPED_TRACE(row);
        grid.setRow(row);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.Row(), row);
        EXPECT_EQ(grid.TextMatrix(row, 1), hugeName(row));
        expectCurrentShown(grid);
        expectShownRowsAgree(grid);
        EXPECT_EQ(grid.gridModel()->rowCount(), kWindow);
        EXPECT_EQ(grid.tableView()->verticalHeader()->count(), kWindow);
        const QScrollBar *bar = grid.rowScrollBar();
        // The bar's maximum plus one page equals the data rows: 1000001 - 1 = 1000000.
        EXPECT_EQ(bar->maximum() + bar->pageStep(), grid.Rows() - grid.FixedRows()) << "the bar spans every row";
        // Value 0 means grid row 1 is at the top, so the value is the top row minus the one fixed
        // row.
        EXPECT_EQ(bar->value(), topRow(grid) - grid.FixedRows());
    }
    EXPECT_EQ(grid.Rows(), 1000001);
    // Eight moves and their windows together may read at most 1000 source rows.
    EXPECT_LE(source.touched.size(), 1000) << "only the rows shown are read";
}

TEST_F(FlexGridWindow, AFarRowIsShownEvenWhenTheCurrentColumnIsHidden)
{
    HugeSource source;
    open(source);
    grid.setColHidden(1, true);  // the current column: the view cannot scroll to its cell
    // Far rows move the window; the later ones lie inside it, above and below the rows in view.
    for (const int row : {700000, 1000000, 300000, 300040, 299960, 300000}) {
        SCOPED_TRACE(row);
        source.touched.clear();
        grid.setRow(row);
        grid.tableView()->viewport()->repaint();
        QTableView *view = grid.tableView();
        // Column 2 is visible, so its model row gives the position of the current row even though
        // the current cell is in a hidden column.
        const int modelRow = grid.modelIndex(row, 2).row();
        EXPECT_GE(modelRow, view->rowAt(0));
        // A rowAt of -1 at the bottom means the rows end above it, so there is no lower limit.
        EXPECT_LE(modelRow, view->rowAt(view->viewport()->height() - 1) < 0 ? INT_MAX : view->rowAt(view->viewport()->height() - 1));
        for (const qint64 read : std::as_const(source.touched))
            EXPECT_LT(std::abs(read - (row - 1)), 100) << "only the rows around it are read";
    }
}

TEST_F(FlexGridWindow, CountArrivingFillsTheWindowAndKeepsTheCurrentRow)
{
    const struct {
        const char *name;
        bool entryRow;
        int current;  // -1: the entry row
    } cases[] = {{"DataRow", false, 5}, {"DataRowWithEntry", true, 5}, {"OnTheEntryRow", true, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ListSource source(300000);
        // Only 200 of the 300000 rows are known at first, so the model holds 200 rows, plus the
        // entry row.
        source.shown = 200;
        FlexGrid grid;
        auto tester = vemak::test::testModel(grid);
        grid.resize(500, 300);
        grid.setEntryRow(c.entryRow);
        grid.setSource(&source, kListKeys, {}, {});
        grid.show();
        // With the entry row on, knownRows()-1 is the entry row: 200 + 1 + 1 - 1 = 201.
        grid.setRow(c.current < 0 ? grid.knownRows() - 1 : c.current);
        QSignalSpy moves(&grid, &FlexGrid::rowChanged);
        EXPECT_EQ(grid.gridModel()->rowCount(), 200 + (c.entryRow ? 1 : 0));

        source.shown = -1;
        // The count arrives as a plain insertion of the rows beyond the first 200, source rows 200
        // to 299999.
        grid.sourceRowsInserted(200, 299999);
        // Once all 300000 rows are known, the entry row moves from 201 to 300001. A data row keeps
        // its number.
        const int expectedRow = c.current < 0 ? 300001 : c.current;
        EXPECT_EQ(grid.Rows(), 300001 + (c.entryRow ? 1 : 0));
        EXPECT_EQ(grid.Row(), expectedRow);
        EXPECT_EQ(moves.count(), 0) << "rows counted are no move";
        EXPECT_EQ(grid.gridModel()->rowCount(), kWindow);
        EXPECT_EQ(grid.tableView()->verticalHeader()->count(), kWindow);
        EXPECT_EQ(grid.gridRow(grid.tableView()->currentIndex()), expectedRow) << "the current cell stays in the window";
        EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, 1), c.entryRow ? QString() : QStringLiteral("r299999"));
        // Checks every 499th model row across the filled window rather than every one of them.
        for (int r = 0; r < kWindow; r += 499) {
            const QModelIndex index = grid.gridModel()->index(r, 1);
            ASSERT_EQ(index.data().toString(), grid.TextMatrix(grid.gridRow(index), 1)) << r;
        }
    }
}

// --- the scroll bar ----------------------------------------------------------------------------

TEST_F(FlexGridWindow, ScrollBarShowsTheRowsAtItsValueWithoutMovingTheCurrentRow)
{
    HugeSource source;
    auto tester = vemak::test::testModel(grid);
    open(source);
    QSignalSpy moves(&grid, &FlexGrid::rowChanged);
    const QScrollBar *bar = grid.rowScrollBar();
    const int max = bar->maximum();
    // HugeSource's million rows, which are all data rows.
    ASSERT_EQ(max + bar->pageStep(), 1000000);
    // The values include 0, the maximum, max - 3 just before the end, and far jumps both ways.
    for (const int value : {500000, max, 123456, 0, 777, max - 3, max / 2}) {
        SCOPED_TRACE(value);
        scrollTo(value);
        EXPECT_EQ(bar->value(), value);
        // Scrolling puts the row at value + 1 at the top without touching the current row, which
        // stays 1.
        EXPECT_EQ(topRow(grid), value + grid.FixedRows());
        expectShownRowsAgree(grid);
        EXPECT_EQ(grid.Row(), 1);
        // At the end of the rows the window may hold fewer than kWindow rows, hence at most.
        EXPECT_LE(grid.gridModel()->rowCount(), kWindow);
    }
    EXPECT_EQ(moves.count(), 0);

    // Far from the current row, a key brings it back before it moves it.
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    expectCurrentShown(grid);
}

// The rows read again (the grid laid out afresh around its current row) and the place the
// reader had put back, far outside the window the layout made: the window goes there, and the
// current row stays where it is, out of view.
TEST_F(FlexGridWindow, AKeptPlaceFarFromTheCurrentRowTakesTheWindowThere)
{
    HugeSource source;
    open(source);
    for (const int top : {700000, 12345, 1000000 - 3})
    {
        SCOPED_TRACE(top);
        // setSource lays the grid out afresh, with its window starting at the first data row.
        grid.setSource(&source, kListKeys, {}, {});
        ASSERT_EQ(windowFirst(grid), grid.FixedRows());
        grid.keepTopRow(top);
        QCoreApplication::processEvents();
        // keepTopRow is clamped to the bar's maximum, so 1000000 - 3 reads back as the maximum.
        EXPECT_EQ(grid.scrolledTop(), std::min(top, grid.rowScrollBar()->maximum()));
        if (top < grid.rowScrollBar()->maximum())
            EXPECT_EQ(topRow(grid), top + grid.FixedRows());
        expectShownRowsAgree(grid);
        EXPECT_EQ(grid.Row(), 1);
        // The current row stays 1. The view keeps it as its current index only while the new
        // window still holds row 1, that is when top is below kWindow.
        EXPECT_EQ(grid.tableView()->currentIndex().isValid(), top < kWindow) << "held while the window holds it";
    }
}

TEST_F(FlexGridWindow, TheWheelScrollsAndTheWindowFollowsTheShownRows)
{
    HugeSource source;
    open(source);
    grid.setRow(500000);
    QCoreApplication::processEvents();
    QTableView *view = grid.tableView();
    QSignalSpy moves(&grid, &FlexGrid::rowChanged);
    int before = topRow(grid);
    const QPoint at = view->viewport()->rect().center();
    for (int turn = 1; turn <= 4; ++turn) {
        // An angle delta of -120 is one notch of the wheel, which scrolls toward later rows.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        QCoreApplication::processEvents();
        EXPECT_GT(topRow(grid), before);
        before = topRow(grid);
        // After each notch, the grid's bar follows the view: value = top row - 1.
        EXPECT_EQ(grid.rowScrollBar()->value(), before - 1);
    }

    // Scrolled near the window's end, the window moves to have the shown rows in its middle.
    const int firstBefore = windowFirst(grid);
    QScrollBar *windowBar = view->verticalScrollBar();
    // Scrolling the view's own bar to two steps before its end puts the shown rows near the end of
    // the window, which makes the window move.
    windowBar->setValue(windowBar->maximum() - 2);
    const int shown = topRow(grid);
    QCoreApplication::processEvents();
    EXPECT_GT(windowFirst(grid), firstBefore);
    // The window moves but the same rows stay at the top, so the view's scroll position is
    // adjusted by the shift.
    EXPECT_EQ(topRow(grid), shown) << "the same rows stay on the screen";
    EXPECT_EQ(grid.rowScrollBar()->value(), shown - 1);
    expectShownRowsAgree(grid);
    EXPECT_EQ(grid.Row(), 500000);
    EXPECT_EQ(moves.count(), 0);
}

struct Placement {
    const char *name;
    Qt::LayoutDirection direction;
};

class FlexGridWindowBar : public ::testing::TestWithParam<Placement> {};

TEST_P(FlexGridWindowBar, TakesTheViewsBarPlaceOnTheReadingEnd)
{
    HugeSource source;
    FlexGrid grid;
    grid.setLayoutDirection(GetParam().direction);
    grid.resize(500, 300);
    grid.setSource(&source, kListKeys, {}, {});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    QTableView *view = grid.tableView();
    QScrollBar *bar = grid.rowScrollBar();
    // When the grid is windowed, its own bar is shown and the view's bar is hidden.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    const QRect barRect(bar->mapTo(&grid, QPoint()), bar->size());
    const QRect cells(view->viewport()->mapTo(&grid, QPoint()), view->viewport()->size());
    // It is as wide as the view's own bar would be.
    EXPECT_EQ(bar->width(), view->verticalScrollBar()->sizeHint().width());
    EXPECT_GE(barRect.height(), cells.height()) << "the bar runs along the rows";
    // The bar sits on the left of the cells in right-to-left layouts and on the right of them in
    // left-to-right ones.
    if (GetParam().direction == Qt::RightToLeft)
        EXPECT_LE(barRect.right(), cells.left());
    else
        EXPECT_GE(barRect.left(), cells.right());
    // The bar lies inside the table view's rectangle, so it does not take room outside the table.
    EXPECT_TRUE(view->rect().contains(QRect(bar->mapTo(view, QPoint()), bar->size()))) << "inside the table's frame";
}

INSTANTIATE_TEST_SUITE_P(Directions, FlexGridWindowBar,
                         ::testing::Values(Placement{"RightToLeft", Qt::RightToLeft},
                                           Placement{"LeftToRight", Qt::LeftToRight}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the keyboard and the mouse ----------------------------------------------------------------

struct GridKeyCase {
    const char *name;
    int start;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int expected;
};

class FlexGridWindowKeys : public FlexGridWindow, public ::testing::WithParamInterface<GridKeyCase> {};

TEST_P(FlexGridWindowKeys, KeysReachRowsOutsideTheWindow)
{
    const GridKeyCase &c = GetParam();
    HugeSource source;
    auto tester = vemak::test::testModel(grid);
    open(source);
    grid.setRow(c.start);
    for (const auto &[key, modifiers] : c.keys)
        press(key, modifiers);
    EXPECT_EQ(grid.Row(), c.expected);
    // A move whose last key held Ctrl leaves the selection as it was, so selection is checked only
    // for the others.
    expectCurrentShown(grid, !(c.keys.back().second & Qt::ControlModifier));
    expectShownRowsAgree(grid);
    EXPECT_EQ(grid.gridModel()->rowCount(), kWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FlexGridWindowKeys,
    ::testing::Values(GridKeyCase{"CtrlEndGoesToTheLastRow", 1, {{Qt::Key_End, Qt::ControlModifier}}, 1000000},
                      GridKeyCase{"CtrlHomeGoesToTheFirstRow", 1000000, {{Qt::Key_Home, Qt::ControlModifier}}, 1},
                      GridKeyCase{"CtrlEndThenUp", 3, {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}}}, 999998},
                      GridKeyCase{"CtrlHomeThenDown", 700000, {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, {}}}, 2},
                      GridKeyCase{"CtrlEndTwiceStays", 5, {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier}}, 1000000}),
    [](const auto &info) { return std::string(info.param.name); });

struct EdgeCase {
    const char *name;
    // A comment on a field may not restate it, so this line is left for the field below.
    int anchor;  // setRow here first places the window
    int start;   // then the current row, inside that window near its inner edge
    Qt::Key key;
    int sign;
};

class FlexGridWindowEdges : public FlexGridWindow, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FlexGridWindowEdges, KeysCrossTheWindowsInnerEdge)
{
    const EdgeCase &c = GetParam();
    HugeSource source;
    auto tester = vemak::test::testModel(grid);
    open(source);
    grid.setRow(c.anchor);
    const int first = windowFirst(grid);
    // Window rows run from first to first + kWindow - 1. For anchor 1, that is rows 1 to kWindow.
    const int last = first + kWindow - 1;
    grid.setRow(c.start);
    ASSERT_EQ(windowFirst(grid), first) << "the start row is inside the window";
    // Typed ahead: the keys come before the event loop turns, so each key has to reach the
    // rows it moves to by itself.
    int step = 0;
    // Eight presses are enough to carry Down from kWindow - 3 to kWindow + 5, past the window's
    // last row, and PageUp from 20 below its first row past that row.
    for (int presses = 0; presses < 8; ++presses) {
        const int before = grid.Row();
        QTest::keyClick(grid.tableView(), c.key);
        // Each press must move by the same step. A press crossing the window's edge must neither
        // stop there nor jump past its target.
        const int moved = grid.Row() - before;
        if (step == 0)
            step = moved;
        EXPECT_EQ(moved, step) << "from row " << before;
        EXPECT_GT(moved * c.sign, 0);
        // The view's current index has to show the new row's text right after each key, before any
        // event is processed.
        EXPECT_EQ(grid.tableView()->currentIndex().data().toString(), hugeName(grid.Row()));
        EXPECT_EQ(grid.gridModel()->rowCount(), kWindow);
    }
    EXPECT_TRUE(c.sign > 0 ? grid.Row() > last : grid.Row() < first) << "past the window it started in";
    QCoreApplication::processEvents();
    expectCurrentShown(grid);
    expectShownRowsAgree(grid);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FlexGridWindowEdges,
    ::testing::Values(EdgeCase{"PageDown", 1, kWindow - 20, Qt::Key_PageDown, 1},
                      EdgeCase{"Down", 1, kWindow - 3, Qt::Key_Down, 1},
                      EdgeCase{"PageUp", 1000000, 1000001 - kWindow + 20, Qt::Key_PageUp, -1},
                      EdgeCase{"Up", 1000000, 1000001 - kWindow + 3, Qt::Key_Up, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FlexGridWindow, AClickAfterScrollingFarMovesTheCurrentRowThere)
{
    HugeSource source;
    FakeHandler handler;
    grid.setCellEditHandler(&handler);
    open(source);
    scrollTo(700000);
    QTableView *view = grid.tableView();
    const int modelRow = view->rowAt(view->viewport()->height() / 2);
    ASSERT_GE(modelRow, 0);
    const QModelIndex target = view->model()->index(modelRow, 2);
    const int row = grid.gridRow(target);
    // Grid row 1 is current and far away, so clicking the middle of the view at 700000 lands on a
    // row beyond 700000.
    EXPECT_GT(row, 700000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(target).center());
    EXPECT_EQ(grid.Row(), row);
    EXPECT_EQ(grid.Col(), 2);
    // The handler must see one leave call, carrying 1 and the clicked row.
    EXPECT_EQ(handler.leaving, (QVector<QPair<int, int>>{{1, row}}));
    expectCurrentShown(grid);
}

// --- editing -----------------------------------------------------------------------------------

TEST_F(FlexGridWindow, AnOpenEditorKeepsTheWindowUntilCodeMovesTheCurrentRow)
{
    HugeSource source;
    FakeHandler handler;
    // The cell edit handler is given {1} before typing opens an editor in column 1.
    handler.editable = {1};
    grid.setCellEditHandler(&handler);
    open(source);
    grid.setRow(500000);
    grid.setCol(1);
    type(QStringLiteral("x"));
    ASSERT_NE(grid.cellEditor(), nullptr);

    const int first = windowFirst(grid);
    scrollTo(0);
    // While an editor is open, dragging the bar scrolls only inside the current window, so the bar
    // stops at the window's first row.
    EXPECT_EQ(windowFirst(grid), first) << "the user's scrolling stays inside the window";
    EXPECT_EQ(grid.rowScrollBar()->value(), first - 1);
    ASSERT_NE(grid.cellEditor(), nullptr);
    EXPECT_TRUE(handler.commits.isEmpty());

    // A move from code commits the open edit, shown as "row,col=text", closes the editor and then
    // moves.
    grid.setRow(10);
    EXPECT_EQ(handler.commits, QStringList{QStringLiteral("500000,1=x")}) << "a move from code commits first";
    EXPECT_EQ(grid.cellEditor(), nullptr);
    EXPECT_EQ(grid.Row(), 10);
    expectCurrentShown(grid);
}

TEST_F(FlexGridWindow, TheEntryRowFollowsTheLastRowOfAWindowedGrid)
{
    HugeSource source;
    FakeHandler handler;
    handler.editable = {1};
    grid.setCellEditHandler(&handler);
    grid.setEntryRow(true);
    auto tester = vemak::test::testModel(grid);
    open(source);
    // One million data rows, the title row and the entry row.
    ASSERT_EQ(grid.Rows(), 1000002);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 1000001);
    EXPECT_EQ(grid.TextMatrix(1000001, 1), QString());
    expectCurrentShown(grid, false);
    press(Qt::Key_Home);
    EXPECT_EQ(grid.Col(), 1);
    type(QStringLiteral("n"));
    ASSERT_NE(grid.cellEditor(), nullptr);
    // Return commits the text typed into the entry row's first column.
    press(Qt::Key_Return);
    EXPECT_EQ(handler.commits, QStringList{QStringLiteral("1000001,1=n")});

    QSignalSpy moves(&grid, &FlexGrid::rowChanged);
    // Turning the entry row off while it is current moves to the last data row. The first
    // rowChanged argument is the row left, 1000001.
    grid.setEntryRow(false);
    EXPECT_EQ(grid.Row(), 1000000);
    ASSERT_GE(moves.count(), 1);
    EXPECT_EQ(moves.first().at(0).toInt(), 1000001);
    expectCurrentShown(grid, false);
}

// --- rows put in and taken out -----------------------------------------------------------------

struct ChangeCase {
    const char *name;
    int current;      // grid row; the window holds rows 1 .. kWindow before it is made current
    bool scrollAway;  // the current row outside the window when the rows change
    bool insert;
    int first;  // source row
    int count;
};

class FlexGridWindowChanges : public FlexGridWindow, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FlexGridWindowChanges, KeepTheWindowFullAndTheCurrentRecord)
{
    const ChangeCase &c = GetParam();
    ListSource source(60000);
    auto tester = vemak::test::testModel(grid);
    open(source);
    grid.setRow(c.current);
    if (c.scrollAway)
        scrollTo(0);
    ASSERT_EQ(grid.tableView()->currentIndex().isValid(), !c.scrollAway);
    // Grid row c.current shows ListSource index c.current - 1, whose id starts out equal to that
    // index.
    const int record = c.current - 1;
    QSignalSpy moves(&grid, &FlexGrid::rowChanged);

    if (c.insert) {
        QVector<int> added(c.count);
        // The new ids start at 100000, above any id already in the 60000 rows, so a new row can't
        // be taken for an old one.
        std::iota(added.begin(), added.end(), 100000);
        source.ids.insert(c.first, c.count, 0);
        std::copy(added.begin(), added.end(), source.ids.begin() + c.first);
        grid.sourceRowsInserted(c.first, c.first + c.count - 1);
    } else {
        source.ids.remove(c.first, c.count);
        grid.sourceRowsRemoved(c.first, c.first + c.count - 1);
    }

    const int rows = int(source.ids.size());
    EXPECT_EQ(grid.Rows(), rows + 1);
    // The window stays full unless fewer than kWindow rows remain, and it never runs past the last
    // row.
    EXPECT_EQ(grid.gridModel()->rowCount(), std::min(rows, kWindow));
    EXPECT_LE(windowFirst(grid) + grid.gridModel()->rowCount(), grid.Rows());
    for (int r = 0; r < grid.gridModel()->rowCount(); r += 97) {
        const QModelIndex index = grid.gridModel()->index(r, 1);
        ASSERT_EQ(index.data().toString(), grid.TextMatrix(grid.gridRow(index), 1)) << r;
    }
    // Example: RemoveTheCurrentRow takes out indices 29995 to 30004, which include the record at
    // index 29999, so the current row has to move.
    const bool gone = !c.insert && record >= c.first && record < c.first + c.count;
    if (gone) {
        ASSERT_GE(moves.count(), 1);
        // After the removal, index first - 1 holds the record just above the removed block. When
        // the block started at 0, the record below it has moved up to index 0.
        const int expected = c.first > 0 ? c.first - 1 : c.first;  // the record above, else below
        EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), QString::number(source.ids.at(expected)));
    } else {
        EXPECT_EQ(moves.count(), 0) << "renumbered, not moved";
        // Ids that stayed keep their values, so the current row still shows the old record's id.
        EXPECT_EQ(grid.TextMatrix(grid.Row(), 2), QString::number(record));
    }
    // A current row the view showed stays in the model.
    const QModelIndex current = grid.tableView()->currentIndex();
    EXPECT_EQ(current.isValid(), !c.scrollAway);
    if (current.isValid()) {
        EXPECT_EQ(grid.gridRow(current), grid.Row());
    }

    // The next key starts from the same record.
    const int row = grid.Row();
    press(Qt::Key_Down);
    // The next Down starts from the record's new grid row, even when the current row was out of
    // the window.
    EXPECT_EQ(grid.Row(), row + 1);
    expectCurrentShown(grid);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FlexGridWindowChanges,
    ::testing::Values(ChangeCase{"InsertAboveTheWindow", 30000, false, true, 100, 10},
                      ChangeCase{"InsertAboveTheCurrentRow", 30000, false, true, 25000, 10},
                      ChangeCase{"InsertBelowTheCurrentRow", 30000, false, true, 35000, 10},
                      ChangeCase{"InsertBelowTheWindow", 30000, false, true, 50000, 10},
                      ChangeCase{"InsertPushingTheCurrentRowPastTheWindow", 30000, false, true, 25000, 30000},
                      ChangeCase{"InsertPushingTheCurrentRowOutOfAFullWindow", kWindow - 2, false, true, 100, 10},
                      ChangeCase{"RemoveAboveTheWindow", 30000, false, false, 100, 10},
                      ChangeCase{"RemoveAcrossTheWindowsFirstRow", 30000, false, false, 19990, 20},
                      ChangeCase{"RemoveAboveTheCurrentRow", 30000, false, false, 25000, 10},
                      ChangeCase{"RemoveTheCurrentRow", 30000, false, false, 29995, 10},
                      ChangeCase{"RemoveBelowTheWindow", 30000, false, false, 50000, 10},
                      ChangeCase{"RemoveDownToOneWindow", 30000, false, false, 35000, 25000},
                      ChangeCase{"RemoveMostRowsWithTheCurrentOne", 30000, false, false, 1000, 58000},
                      ChangeCase{"AwayInsertAboveTheCurrentRow", 30000, true, true, 25000, 10},
                      ChangeCase{"AwayInsertInTheWindow", 30000, true, true, 5000, 10},
                      ChangeCase{"AwayRemoveInTheWindow", 30000, true, false, 5000, 10},
                      ChangeCase{"AwayRemoveTheCurrentRow", 30000, true, false, 29999, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// --- within one window -------------------------------------------------------------------------

struct SizeCase {
    const char *name;
    int rows;
};

class FlexGridWindowSizes : public FlexGridWindow, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FlexGridWindowSizes, AGridWithinOneWindowHoldsEveryRowAndTheViewsScrolling)
{
    const int n = GetParam().rows;
    ListSource source(n);
    auto tester = vemak::test::testModel(grid);
    open(source);
    grid.setRow(n / 2);
    QCoreApplication::processEvents();
    const QScrollBar *own = grid.tableView()->verticalScrollBar();
    const QScrollBar *bar = grid.rowScrollBar();
    // With n = kWindow the window holds every row. Only kWindow + 1 rows or more make the grid
    // windowed.
    const bool windowed = n > kWindow;
    EXPECT_EQ(grid.gridModel()->rowCount(), windowed ? kWindow : n);
    if (!windowed) {
        EXPECT_EQ(windowFirst(grid), 1);
    }
    // When windowed, the grid's bar adds the rows outside the window to the view's range. For 3 ·
    // kWindow rows, that is 2 · kWindow more.
    EXPECT_EQ(bar->maximum(), own->maximum() + (windowed ? n - kWindow : 0));
    // The grid's bar value is the view's value moved by the rows above the window.
    EXPECT_EQ(bar->value(), own->value() + windowFirst(grid) - 1);
    EXPECT_EQ(bar->pageStep(), own->pageStep());
    expectCurrentShown(grid);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlexGridWindowSizes,
                         ::testing::Values(SizeCase{"Hundred", 100}, SizeCase{"OneWindow", kWindow},
                                           SizeCase{"OneMoreThanAWindow", kWindow + 1},
                                           SizeCase{"ThreeWindows", 3 * kWindow}),
                         [](const auto &info) { return std::string(info.param.name); });

// --- totals, merges and row looks far from the window ------------------------------------------

TEST_F(FlexGridWindow, TotalsMergesAndRowLooksFollowTheWindow)
{
    const int groups = 30;
    QVector<QVector<QVariant>> values;
    // 30 groups of 1000 rows each, named g0 to g29, each with a quantity of 1.
    for (int i = 0; i < groups * 1000; ++i)
        values.append({QStringLiteral("g%1").arg(i / 1000), 1});
    grid.setSource(nullptr, {QStringLiteral("Group"), QStringLiteral("Qty")}, {}, {});
    auto tester = vemak::test::testModel(grid);
    grid.LoadArray(values);
    grid.resize(500, 400);
    grid.show();
    grid.setSubtotalPosition(1);
    grid.Subtotal(FlexGrid::SubtotalSum, 1, 2);
    // A total row is added to each group: 1 + 30 · 1001 = 30031 rows.
    ASSERT_EQ(grid.Rows(), 1 + groups * 1001);

    const int lastTotal = grid.Rows() - 1;
    grid.setRow(lastTotal);
    EXPECT_TRUE(grid.IsSubtotal(lastTotal));
    // The last group's total sums 1000 ones.
    EXPECT_EQ(grid.TextMatrix(lastTotal, 2), QStringLiteral("1000"));
    EXPECT_EQ(grid.modelIndex(lastTotal, 2).data().toString(), QStringLiteral("1000"));
    // After the move to the last total, the window has left the first rows, so row 5 has no model
    // index.
    ASSERT_FALSE(grid.modelIndex(5, 1).isValid()) << "the first rows are outside the window";

    // Set while their rows are outside the window.
    grid.setRowHeight(5, 600);
    grid.setRowHidden(7, true);
    // The first group takes rows 1 to 1000 with its total on 1001, so the second group's total is
    // on 2002.
    grid.setIsCollapsed(2002, FlexGrid::OutlineCollapsed);  // the second group's total
    grid.setMergeCells(FlexGrid::MergeFree);
    grid.setMergeCol(1, true);

    grid.setRow(3);
    QCoreApplication::processEvents();
    QTableView *view = grid.tableView();
    auto modelRow = [&](int row) { return grid.modelIndex(row, 1).row(); };
    // 600 twips are 40 pixels at 15 twips a pixel. The height set while row 5 was outside the
    // window has to be applied once the window holds it again.
    EXPECT_EQ(view->rowHeight(modelRow(5)), 40);
    EXPECT_TRUE(view->isRowHidden(modelRow(7)));
    // Row 1500 is one of the second group's rows, hidden by collapsing that group's total on 2002.
    // The total itself stays visible.
    EXPECT_TRUE(view->isRowHidden(modelRow(1500)));
    EXPECT_FALSE(view->isRowHidden(modelRow(2002)));
    int r1, c1, r2, c2;
    grid.GetMergedRange(3, 1, r1, c1, r2, c2);
    EXPECT_EQ(r1, 1);
    // All of the first group's rows read "g0", so the merge in column 1 starts at row 1 and
    // reaches at least row 1000.
    EXPECT_GE(r2, 1000);
    // The view's row span has to cover the whole merged range given in grid rows.
    EXPECT_EQ(view->rowSpan(modelRow(r1), 1), r2 - r1 + 1);
    EXPECT_EQ(grid.Row(), 3);
    expectCurrentShown(grid);
}


// Row -1: one height for every row, rows outside the window and rows given their own height
// before included; a row hidden by a height of 0 stays hidden.
TEST_F(FlexGridWindow, OneHeightForEveryRowReachesRowsOutsideTheWindow)
{
    QVector<QVector<QVariant>> values;
    for (int i = 0; i < 3 * kWindow; ++i)
        values.append({QStringLiteral("r%1").arg(i), i});
    grid.setSource(nullptr, {QStringLiteral("Name"), QStringLiteral("Qty")}, {}, {});
    grid.LoadArray(values);
    grid.resize(500, 400);
    grid.show();
    grid.setRowHeight(10, 900);
    grid.setRowHeight(12, 0);
    // Row -1 gives every row 600 twips, replacing the 900 set on row 10 but not the height of 0
    // that hides row 12.
    grid.setRowHeight(-1, 600);
    // A height set after the -1 call on the title row applies to that row only.
    grid.setRowHeight(0, 750);
    const int last = grid.Rows() - 1;
    EXPECT_EQ(grid.RowHeight(0), 750);
    for (const int row : {1, 10, kWindow + 5, last})
        EXPECT_EQ(grid.RowHeight(row), 600) << row;
    EXPECT_EQ(grid.RowHeight(12), 0);
    QTableView *view = grid.tableView();
    auto modelRow = [&](int row) { return grid.modelIndex(row, 1).row(); };
    EXPECT_EQ(view->rowHeight(modelRow(10)), 40);
    EXPECT_TRUE(view->isRowHidden(modelRow(12)));
    grid.setRow(last);
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid.modelIndex(last, 1).isValid());
    // The last row, outside the window when the height was set, gets the 40-pixel height once the
    // window holds it.
    EXPECT_EQ(view->rowHeight(modelRow(last)), 40);
}

}  // namespace
