// Editing in the grid, driven as a user would: through an edit handler and raw (Editable).

#include "FlexGridFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using vemak::datalib::FlexGrid;
using vemak::test::FakeHandler;
using vemak::test::MemorySource;

namespace {

// Grid rows are 0 for titles, 1–3 for the source rows and 4 for the entry row that setEntryRow
// adds after the data.
class FlexGridEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.resize(500, 300);
        grid.setEntryRow(true);
        grid.setSource(&source, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty")},
                       {QStringLiteral("كد"), QStringLiteral("نام"), QStringLiteral("تعداد")}, {});
        grid.show();
        // type() and press() send keys to the focus widget, so the grid's window must be active
        // and focused first. The ASSERT stops the test here if activation times out.
        QApplication::setActiveWindow(&grid);
        grid.SetFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    QTableView *view() const { return grid.tableView(); }
    // Keys go where the user's typing goes: the open editor, or the table.
    void type(const QString &text)
    {
        // toLatin1 gives 0 for characters outside Latin-1, so only such text can be typed with
        // this helper.
        for (const QChar c : text)
            QTest::keyClick(target(), c.toLatin1());
    }
    void press(Qt::Key key) { QTest::keyClick(target(), key); }
    QWidget *target() const
    {
        QWidget *focus = QApplication::focusWidget();
        // Falls back to the view when no widget has focus.
        return focus ? focus : view();
    }
    // Null when focus is on something other than a line edit, e.g. when no editor is open or the
    // editor is a combo box.
    QLineEdit *editor() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    void click(int row, int col, bool twice = false)
    {
        // modelIndex turns a grid row and column into the view's index, and the click lands at the
        // centre of that cell.
        const QPoint at = view()->visualRect(grid.modelIndex(row, col)).center();
        // A double click arrives after the first click's press and release.
        if (twice)
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    }

    // Source row i shows as grid row i+1 because row 0 holds the titles.
    MemorySource source{{{"1", "پيچ", "10"}, {"2", "مهره", "4"}, {"3", "واشر", "1"}}};
    // Not attached here; handler tests attach it themselves, and the others edit raw through
    // setEditable.
    FakeHandler handler;
    FlexGrid grid;
};

TEST_F(FlexGridEdit, TypingEditsAHandlerCellAndEnterCommitsAndMovesOn)
{
    // Columns 2 and 3 edit through the handler and column 1 does not, in any row.
    handler.editable = {2, 3};
    grid.setCellEditHandler(&handler);
    // Kept in a local so the model checks run until the test ends.
    auto tester = vemak::test::testModel(grid);
    grid.setRow(2);
    grid.setCol(1);
    type("7");
    EXPECT_EQ(grid.cellEditor(), nullptr) << "column 1 is not editable";
    EXPECT_EQ(handler.created, 0);

    grid.setCol(2);
    type("ab");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("ab")) << "typing replaces the cell's text";
    // Both keys went to one editor, so creation and filling happen once each.
    EXPECT_EQ(handler.created, 1);
    EXPECT_EQ(handler.filled, 1);
    // Return hands the text to commitCellEditor and then moves right to the next editable column.
    press(Qt::Key_Return);
    EXPECT_EQ(handler.commits, QStringList{QStringLiteral("2,2=ab")});
    EXPECT_EQ(grid.Col(), 3) << "on to the next editable column";
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("مهره")) << "the handler, not the grid, keeps the value";

    // Column 3 has no editable column after it, so Return asks enterPastLastColumn(2). The fake
    // allows it, the grid asks rowLeaving(2, 3), and it lands on row 3 at column 2, the first
    // editable column.
    press(Qt::Key_Return);
    EXPECT_EQ(handler.pastLast, QVector<int>{2});
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(handler.leaving, (QVector<QPair<int, int>>{{2, 3}}));
}

TEST_F(FlexGridEdit, RefusedRowChangesKeepTheCurrentCell)
{
    handler.editable = {2};
    grid.setCellEditHandler(&handler);
    grid.setRow(2);
    grid.setCol(2);
    // From here every rowLeaving answer is false.
    handler.allowLeave = false;
    QSignalSpy moves(&grid, &FlexGrid::rowChanged);

    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    click(3, 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    // The key and the click each asked once before being refused.
    EXPECT_EQ(handler.leaving.size(), 2);

    // Typing opens an editor, so the Up below must commit before it asks to leave.
    type("x");
    press(Qt::Key_Up);
    EXPECT_EQ(handler.commits, QStringList{QStringLiteral("2,2=x")}) << "the value is handed in before leaving";
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(moves.count(), 0);

    handler.allowLeave = true;
    // leaving reaches four entries: the two refusals above, Up, and this Down. setRow below is not
    // asked, yet with Down it makes two rowChanged signals.
    press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 3);
    grid.setRow(1);  // from code: not asked
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(handler.leaving.size(), 4);
    EXPECT_EQ(moves.count(), 2);
}

TEST_F(FlexGridEdit, ARefusedValueKeepsTheEditorOpenAndEscapeDropsIt)
{
    handler.editable = {2};
    grid.setCellEditHandler(&handler);
    grid.setRow(1);
    grid.setCol(2);
    // commitCellEditor now answers false.
    handler.acceptCommit = false;
    type("q");
    press(Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_NE(grid.cellEditor(), nullptr);
    EXPECT_EQ(handler.commits.size(), 1);

    // The escape is reported with the current row, 1.
    press(Qt::Key_Escape);
    EXPECT_EQ(grid.cellEditor(), nullptr);
    EXPECT_EQ(handler.escapes, QVector<int>{1});
    EXPECT_EQ(handler.commits.size(), 1) << "Escape commits nothing";
    press(Qt::Key_Escape);
    EXPECT_EQ(handler.escapes, (QVector<int>{1, 1})) << "Escape out of an editor reaches the handler too";

    // Sent to the view because the closed editor no longer holds the keys. F2 opens an editor with
    // no typed key.
    QTest::keyClick(view(), Qt::Key_F2);
    EXPECT_NE(grid.cellEditor(), nullptr) << "F2 edits";
}

TEST_F(FlexGridEdit, KeyPressEditMayReplaceOrDropKeys)
{
    // Editable 2 lets the grid edit its own cells without a handler.
    grid.setEditable(2);
    // The key is taken by reference. The connection is direct within one thread, so the slot's
    // change reaches the grid: 'a' becomes 'b', and 'x' becomes 0, which drops the key.
    QObject::connect(&grid, &FlexGrid::KeyPressEdit, [](int row, int col, int &key) {
        if (key == 'a')
            key = 'b';
        else if (key == 'x')
            key = 0;
    });
    grid.setRow(1);
    grid.setCol(2);
    // "a", "x", "a", "1" arrive as "b", nothing, "b", "1", which gives "bb1".
    type("axa1");
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("bb1"));
    press(Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("bb1"));
}

TEST_F(FlexGridEdit, RawEditingKeepsValuesInTheGridAndTicksBooleans)
{
    auto tester = vemak::test::testModel(grid);
    // Qty, column 3, holds booleans from here on.
    grid.setColDataType(3, FlexGrid::DataTypeBoolean);
    grid.setRow(1);
    grid.setCol(2);
    type("z");
    EXPECT_EQ(grid.cellEditor(), nullptr) << "Editable 0: nothing edits";

    grid.setEditable(2);
    type("zz");
    // Tab commits the raw value into the grid and moves to column 3; the source row keeps its
    // text.
    press(Qt::Key_Tab);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("zz"));
    EXPECT_EQ(source.rows[0][1], QStringLiteral("پيچ"));
    EXPECT_EQ(grid.Col(), 3);

    // "10" is non-zero, so it counts as ticked and Space clears it to "0"; the next Space sets
    // "1".
    press(Qt::Key_Space);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("0")) << "10 was ticked";
    press(Qt::Key_Space);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1"));
    // The click both moves to row 2 and toggles its boolean cell: "4" counts as ticked and becomes
    // "0".
    click(2, 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("0"));
    EXPECT_EQ(grid.source(), &source);

    // Rereading the source discards the raw "zz" written above.
    grid.sourceReset();
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("پيچ")) << "a refresh drops raw values";
}

TEST_F(FlexGridEdit, ComboListEditorStoresTheValue)
{
    grid.setEditable(2);
    // Entries are separated by '|', and each is "#value;display": the editor lists the display
    // texts while the grid stores the values.
    grid.setColComboList(3, QStringLiteral("#Blank;Blank|#1;يك|#4;چهار"));
    grid.setRow(2);
    grid.setCol(3);
    QTest::keyClick(view(), Qt::Key_F2);
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    // Row 2's Qty is "4", so the "#4" entry starts selected.
    EXPECT_EQ(combo->currentText(), QStringLiteral("چهار"));
    // Index 1 is the "#1" entry, so Return stores "1" while the cell shows that entry's display
    // text.
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("1"));
    EXPECT_EQ(grid.Cell(FlexGrid::CellTextDisplay, 2, 3).toString(), QStringLiteral("يك"));
}

TEST_F(FlexGridEdit, DoubleClicksReportTheClickedCellOrTheTitleRow)
{
    QVector<QPair<int, int>> seen;
    // Row and Col are read while the signal runs, which is when a title-row double click reports
    // row 0.
    QObject::connect(&grid, &FlexGrid::DblClick, [&] { seen.append({grid.Row(), grid.Col()}); });
    QSignalSpy clicks(&grid, &FlexGrid::Click);
    click(3, 2, true);
    QHeaderView *header = view()->horizontalHeader();
    // The point is the middle of header section 3; view columns share the grid's column numbers.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], (QPair<int, int>{3, 2}));
    EXPECT_EQ(seen[1], (QPair<int, int>{0, 3}));
    EXPECT_EQ(grid.Row(), 3) << "the title row is only reported";
    EXPECT_GE(clicks.count(), 1);
}

TEST_F(FlexGridEdit, HeaderClickSortsWithExplorerBar)
{
    QSignalSpy detached(&grid, &FlexGrid::materialized);
    QHeaderView *header = view()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(3) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(detached.count(), 0) << "ExplorerBar 0 does not sort";
    // A header click sorts with ExplorerBar 5, and that first sort detaches the grid from its
    // source.
    grid.setExplorerBar(5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(detached.count(), 1);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1"));
    EXPECT_EQ(header->sortIndicatorSection(), 3);
    // The second click reverses the order. Qty holds "10", "4" and "1", so "10" comes first only
    // when the values compare as numbers; a text order would put "4" first.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("10"));
    EXPECT_EQ(grid.Rows(), 5) << "the entry row stays";
}

}  // namespace
