// The texts of a data view's grid as a user reads them, offscreen on the demo database: the
// captions the field-caption list declares for a column's own table, the serial keys under
// the key option (gSNOption), column widths from the texts and the widths a user drags kept
// in the user's settings, check-box fields as ticks, negative numbers read "-1" in a
// right-to-left grid, and a horizontal scroll bar that moves with the columns.

#include "core/FieldCaptions.h"
#include "core/SessionState.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGridView.h"
#include "platform/os/UserSettings.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::dataview;
using vemak::test::TestDataFolder;

namespace {

// A screen of the program: named, captioned, right to left, with a box for the grid.
struct TextsScreen {
    explicit TextsScreen(const QString &name = QStringLiteral("frmGridTexts"))
    {
        window.setObjectName(name);
        window.setWindowTitle(QStringLiteral("كالاها"));
        window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(detailGrid);
        window.resize(900, 500);
    }
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *detailGrid = new QWidget(&window);
};

class GridTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        core::resetSession();
        core::SessionState &s = core::session();
        s.gExeName = QStringLiteral("VemakGridTexts");
        s.gUserID = 1;
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        core::DefineFieldCaptions(*conn);
    }
    void TearDown() override
    {
        core::resetSession();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    std::unique_ptr<CXDataView> view(QWidget *box, const QString &table, const QStringList &fields,
                                     const QStringList &kinds = {})
    {
        auto dv = NewXDataView(*conn);
        dv->Init(box, nullptr, nullptr, nullptr, 0);
        dv->setTableName(table);
        for (qsizetype i = 0; i < fields.size(); ++i)
            dv->Fields().Add(fields[i], i < kinds.size() ? kinds[i] : QString());
        return dv;
    }
    static int column(CXDataView &dv, const QString &key) { return dv.FlexGrid()->ColIndex(key); }
    static QString title(CXDataView &dv, const QString &key) { return dv.FlexGrid()->TextMatrix(0, column(dv, key)); }

    vemak::test::TempDir config;
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> conn;
    QByteArray m_oldConfig;
};

// --- captions ----------------------------------------------------------------------------

TEST_F(GridTextsTest, AColumnTakesTheCaptionDeclaredForItsOwnTable)
{
    const struct {
        const char *table;  // empty: a statement of the screen's own
        const char *field;    // fields separated by "|", the last one's column is read
        const char *kind;
        const char *key;      // the grid column that shows the field
        const char *caption;  // what the user reads
    } cases[] = {
        {"aKala", "KalaCode", "", "KalaCode", "كد كالا"},
        {"aKala", "Dsc", "", "Dsc", "شرح كالا"},
        {"aVemak", "Dsc", "", "Dsc", "نام وماک"},
        // a look-up titled as its key column in the view's table
        {"aKala", "VahedeSanjeshID", "DataCombo", "aVahedeSanjesh_VahedeSanjeshID", "كد واحدسنجش"},
        // ... else, the key declared empty, as the column it shows
        {"aVemakTarakonesh", "TarakoneshId", "DataCombo", "aTarakonesh_TarakoneshId", "نوع سند"},
        // a qualified column of a looked-up table, as that table declares it
        {"aKalaVemak", "KalaID|aKala.IsActive AS IsActive", "DataCombo|", "IsActive", "فعال بودن"},
        // a table outside the list borrows no other table's caption (pFactory's "Name")
        {"tFilterName", "Name", "", "Name", "Name"},
        // a statement's columns: a name every table titles alike, and one they do not
        {"", "KalaCode", "", "KalaCode", "كد كالا"},
        {"", "Dsc", "", "Dsc", "Dsc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.field);
        TextsScreen s;
        std::unique_ptr<CXDataView> dv;
        if (QByteArray(c.table).isEmpty()) {
            dv = NewXDataView(*conn);
            dv->Init(s.grid, nullptr, nullptr, nullptr, 0);
            dv->setSQLSelect(QStringLiteral("SELECT TOP 3 KalaCode, Dsc FROM aKala ORDER BY KalaCode"));
        } else {
            dv = view(s.grid, QString::fromLatin1(c.table), QString::fromUtf8(c.field).split(u'|'),
                      QString::fromLatin1(c.kind).split(u'|'));
        }
        ASSERT_TRUE(dv->Refresh());
        const int col = column(*dv, QString::fromLatin1(c.key));
        ASSERT_GE(col, 0);
        EXPECT_FALSE(dv->FlexGrid()->ColHidden(col));
        EXPECT_EQ(dv->FlexGrid()->TextMatrix(0, col), QString::fromUtf8(c.caption));
    }
}

// --- serial keys -------------------------------------------------------------------------

TEST_F(GridTextsTest, SerialKeysFollowTheKeyOption)
{
    TextsScreen s;
    const struct {
        int option;
        bool keyShownMark;   // the screen marks the key as shown to everyone
        bool keyShown;       // KalaSN, added as a plain field
        bool linkShown;      // the detail's column of its master's key, a plain field
        bool boundKeyShown;  // a key given an editor kind of its own
    } cases[] = {
        {1, false, false, false, true},
        {0, false, true, true, true},
        {1, true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option * 10 + c.keyShownMark);
        core::session().gSNOption = c.option;
        auto goods = view(s.grid, QStringLiteral("aKala"), {QStringLiteral("KalaSN"), QStringLiteral("KalaCode")});
        goods->Fields()(QStringLiteral("KalaSN")).setKeyShown(c.keyShownMark);
        auto pairs = view(s.detailGrid, QStringLiteral("aKalaVemak"),
                          {QStringLiteral("KalaVemakSN"), QStringLiteral("KalaID"), QStringLiteral("Enabled")},
                          {QStringLiteral("TextBox"), QString(), QStringLiteral("CheckBox")});
        pairs->setParent(goods.get());
        ASSERT_TRUE(goods->Refresh());
        FlexGrid &g = *goods->FlexGrid();
        FlexGrid &d = *pairs->FlexGrid();
        EXPECT_EQ(!g.ColHidden(g.ColIndex(QStringLiteral("KalaSN"))), c.keyShown);
        EXPECT_FALSE(g.ColHidden(g.ColIndex(QStringLiteral("KalaCode"))));
        EXPECT_EQ(!d.ColHidden(d.ColIndex(QStringLiteral("KalaID"))), c.linkShown);
        EXPECT_EQ(!d.ColHidden(d.ColIndex(QStringLiteral("KalaVemakSN"))), c.boundKeyShown);
        EXPECT_FALSE(d.ColHidden(d.ColIndex(QStringLiteral("Enabled"))));
        // A key that is a code users read (a transaction type's number) is no serial key.
        TextsScreen other;
        auto types = view(other.grid, QStringLiteral("aTarakonesh"), {QStringLiteral("TarakoneshID"), QStringLiteral("Dsc")});
        ASSERT_TRUE(types->Refresh());
        EXPECT_FALSE(types->FlexGrid()->ColHidden(types->FlexGrid()->ColIndex(QStringLiteral("TarakoneshID"))));
        types->Done();
        pairs->Done();
        goods->Done();
    }
}

TEST_F(GridTextsTest, AListWithoutFieldsShowsItsTablesDeclaredColumnsAndItsKeyByTheOption)
{
    for (const int option : {1, 0}) {
        SCOPED_TRACE(option);
        core::session().gSNOption = option;
        TextsScreen s;
        auto dv = NewXDataView(*conn);
        dv->Init(s.grid, nullptr, nullptr, nullptr, 0);
        dv->setTableName(QStringLiteral("aNoeVemak"));
        ASSERT_TRUE(dv->Refresh());
        FlexGrid &g = *dv->FlexGrid();
        QStringList shown;
        for (int col = g.FixedCols(); col < g.Cols(); ++col) {
            if (!g.ColHidden(col))
                shown << g.ColKey(col) + u'=' + g.TextMatrix(0, col);
        }
        QStringList expected{QStringLiteral("NoeVemakCode=كد نوع وماک"), QStringLiteral("Dsc=نوع وماک"),
                             QStringLiteral("KalaCheck=كنترل كالا")};
        if (option == 0)
            expected.prepend(QStringLiteral("NoeVemakSN=NoeVemakSN"));
        EXPECT_EQ(shown, expected) << "Unqstr, a working column, stays unshown";
    }
}

// --- widths ------------------------------------------------------------------------------

TEST_F(GridTextsTest, ColumnsAreAsWideAsTheirTitleAndTheirUsualText)
{
    TextsScreen s;
    auto dv = view(s.grid, QStringLiteral("aKala"), {QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QStringLiteral("DateEjad")});
    s.window.show();
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    QHeaderView *header = g.tableView()->horizontalHeader();
    const QFontMetrics titles(header->font());
    const QFontMetrics cells(g.tableView()->font());
    for (int col = g.FixedCols(); col < g.Cols(); ++col) {
        if (g.ColHidden(col))
            continue;
        SCOPED_TRACE(g.ColKey(col).toStdString());
        EXPECT_GT(header->sectionSize(col), titles.horizontalAdvance(g.TextMatrix(0, col)));
        for (int row = 1; row < std::min(g.Rows(), 50); ++row)
            EXPECT_GT(header->sectionSize(col), cells.horizontalAdvance(g.TextMatrix(row, col))) << row;
    }
    // The user may widen a column.
    EXPECT_EQ(header->sectionResizeMode(column(*dv, QStringLiteral("Dsc"))), QHeaderView::Interactive);
}

TEST_F(GridTextsTest, ATitleNarrowerThanItsTextLosesWholeLettersAtItsEnd)
{
    TextsScreen s;
    auto dv = view(s.grid, QStringLiteral("aKala"), {QStringLiteral("KalaCode"), QStringLiteral("VahedeSanjeshID")},
                   {QString(), QStringLiteral("DataCombo")});
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    const int narrow = column(*dv, QStringLiteral("aVahedeSanjesh_VahedeSanjeshID"));
    const int wide = column(*dv, QStringLiteral("KalaCode"));
    ASSERT_GE(narrow, 0);
    g.setColWidth(narrow, 30 * 15);  // a screen's or the user's narrow column
    s.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    auto *header = qobject_cast<FlexGridHeader *>(g.tableView()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    const QFontMetrics metrics(header->font());
    const QString shown = header->shownTitle(narrow);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << "an ellipsis marks the letters left out: " << shown.toStdString();
    EXPECT_TRUE(g.TextMatrix(0, narrow).startsWith(shown.chopped(1)));
    EXPECT_LE(metrics.horizontalAdvance(shown), header->sectionSize(narrow));
    EXPECT_EQ(header->shownTitle(wide), g.TextMatrix(0, wide)) << "a title that fits is drawn whole";
    // Widened again, the whole title comes back.
    g.setColWidth(narrow, 3000);
    EXPECT_EQ(header->shownTitle(narrow), g.TextMatrix(0, narrow));
}

// Drags the left edge of a column's title (a right-to-left header) by dx pixels.
void dragTitleEdge(FlexGrid &g, int col, int dx)
{
    QHeaderView *header = g.tableView()->horizontalHeader();
    QWidget *surface = header->viewport();
    const int left = header->sectionViewportPosition(col);
    const QPoint from(left + 1, header->height() / 2);
    const QPoint to(from.x() + dx, from.y());
    QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(surface, QPoint((from.x() + to.x()) / 2, from.y()));
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

TEST_F(GridTextsTest, AWidthTheUserDragsIsKeptForTheUserWithTheColumnSettings)
{
    const QStringList fields{QStringLiteral("KalaCode"), QStringLiteral("Dsc")};
    int widened = 0;
    {
        TextsScreen s;
        auto dv = view(s.grid, QStringLiteral("aKala"), fields);
        s.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
        ASSERT_TRUE(dv->Refresh());
        FlexGrid &g = *dv->FlexGrid();
        const int col = column(*dv, QStringLiteral("Dsc"));
        const int before = g.ColWidth(col);
        dragTitleEdge(g, col, -60);  // to the left: wider in a right-to-left grid
        widened = g.ColWidth(col);
        ASSERT_GT(widened, before + 40 * 15);
        // A refresh keeps what the user chose.
        ASSERT_TRUE(dv->Refresh());
        EXPECT_EQ(g.ColWidth(col), widened);
        const QString section = os::viewerSettingsSection(1, dv->DataView().engine().ID()) + QStringLiteral("\\ColWidth");
        EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), section, QStringLiteral("Dsc")).toInt(), widened);
        dv->Done();
    }
    const struct {
        qint32 user;
        bool kept;
    } cases[] = {{1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        core::session().gUserID = c.user;
        TextsScreen s;  // the screen opened again: the same view of the same screen
        auto dv = view(s.grid, QStringLiteral("aKala"), fields);
        ASSERT_TRUE(dv->Refresh());
        EXPECT_EQ(dv->FlexGrid()->ColWidth(column(*dv, QStringLiteral("Dsc"))) == widened, c.kept);
        dv->Done();
    }
}

// --- the screen of a view ------------------------------------------------------------------

TEST_F(GridTextsTest, AViewInASubWindowBelongsToItsScreenNotToTheMainWindow)
{
    // The main window's area holds the screen in a sub-window: the view's ID, its print's
    // title and its Close command are the screen's.
    QWidget main;
    main.setObjectName(QStringLiteral("mdiMain"));
    main.setWindowTitle(QStringLiteral("سيستم وماک"));
    auto *layout = new QVBoxLayout(&main);
    auto *area = new QMdiArea(&main);
    layout->addWidget(area);
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("frmGoods"));
    screen->setWindowTitle(QStringLiteral("كالاها"));
    auto *screenLayout = new QVBoxLayout(screen);
    auto *box = new QWidget(screen);
    auto *commands = new QWidget(screen);
    screenLayout->addWidget(box);
    screenLayout->addWidget(commands);
    area->addSubWindow(screen);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto dv = NewXDataView(*conn);
    dv->Init(box, nullptr, commands, nullptr, OptClose);
    dv->setTableName(QStringLiteral("aKala"));
    dv->Fields().Add(QStringLiteral("KalaCode"));
    ASSERT_TRUE(dv->Refresh());
    EXPECT_EQ(datalib::screenOf(box), screen);
    EXPECT_TRUE(dv->ID().startsWith(QStringLiteral("frmGoods."))) << dv->ID().toStdString();
    EXPECT_EQ(dv->DataView().engine().title(), QStringLiteral("كالاها"));
    auto *close = commands->findChild<QToolButton *>(QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // The screen closes, not the main window; the registry's frame follows its screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->isVisible(); }));
    EXPECT_TRUE(main.isVisible()) << "the main window stays";
}

// --- check boxes -------------------------------------------------------------------------

TEST_F(GridTextsTest, ACheckBoxFieldShowsATickForAnyStoredValueButZero)
{
    TextsScreen s;
    auto dv = view(s.grid, QStringLiteral("aNoeVemak"), {QStringLiteral("NoeVemakCode"), QStringLiteral("KalaCheck")},
                   {QString(), QStringLiteral("CheckBox")});
    dv->setSQLOrderBy(QStringLiteral("NoeVemakCode"));
    conn->Execute(QStringLiteral("UPDATE aNoeVemak SET KalaCheck = 1 WHERE NoeVemakCode = 3"));
    ASSERT_TRUE(dv->Refresh());
    FlexGrid &g = *dv->FlexGrid();
    const int col = column(*dv, QStringLiteral("KalaCheck"));
    const struct {
        int row;
        const char *stored;
        Qt::CheckState shown;
    } cases[] = {{1, "-1", Qt::Checked}, {2, "0", Qt::Unchecked}, {3, "1", Qt::Checked}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(g.TextMatrix(c.row, col), QString::fromLatin1(c.stored));
        const QModelIndex index = g.modelIndex(c.row, col);
        EXPECT_EQ(index.data(Qt::CheckStateRole).toInt(), int(c.shown));
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString()) << "a tick, not the number";
    }
}

// --- numbers and scrolling ---------------------------------------------------------------

// The columns of the image that hold ink (dark pixels), with how many rows each.
QMap<int, int> inkColumns(const QImage &image, const QRect &area)
{
    QMap<int, int> ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 110)
                ink[x] += 1;
        }
    }
    return ink;
}

// A right-to-left window holding one grid of the given size.
struct RtlGridWindow {
    RtlGridWindow(int cols, int rows, QSize size)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->setCols(cols);
        grid->setRows(rows);
        window.resize(size);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    QWidget window;
    FlexGrid *grid = new FlexGrid(&window);
};

TEST(GridTextsNumbers, ANegativeNumberReadsWithItsSignFirstInARightToLeftGrid)
{
    RtlGridWindow w(2, 2, QSize(300, 120));
    FlexGrid *grid = w.grid;
    grid->setColWidth(1, 2000);
    grid->setTextMatrix(1, 1, QStringLiteral("-1"));
    ASSERT_TRUE(w.show());
    grid->tableView()->clearSelection();
    grid->tableView()->setCurrentIndex(QModelIndex());
    QApplication::processEvents();
    const QImage image = grid->tableView()->viewport()->grab().toImage();
    const QRect cell = grid->tableView()->visualRect(grid->modelIndex(1, 1)).adjusted(2, 2, -2, -2);
    const QMap<int, int> ink = inkColumns(image, cell);
    ASSERT_GE(ink.size(), 3);
    // Read from the left: the minus, a short flat stroke, then the one, a tall one.
    EXPECT_LE(ink.first(), 3) << "the leftmost ink is the sign";
    EXPECT_GE(ink.last(), 5) << "the rightmost ink is the digit";
    // The number stays where a number stands: at the cell's right.
    EXPECT_GT(ink.lastKey(), cell.center().x());
}

TEST(GridTextsNumbers, TheHorizontalBarOfARightToLeftGridMovesWithTheColumns)
{
    RtlGridWindow w(12, 3, QSize(500, 200));
    FlexGrid *grid = w.grid;
    for (int c = 1; c < grid->Cols(); ++c) {
        grid->setColWidth(c, 1800 + 150 * c);  // 130 pixels and more, unequal
        grid->setTextMatrix(0, c, QStringLiteral("ستون %1").arg(c));
    }
    ASSERT_TRUE(w.show());
    QTableView *table = grid->tableView();
    QScrollBar *bar = table->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int start = table->columnViewportPosition(1);
    const struct {
        int value;
    } steps[] = {{37}, {150}, {bar->maximum()}, {0}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.value);
        bar->setValue(step.value);
        QApplication::processEvents();
        // Pixel for pixel: the columns (and their titles) move right as far as the bar moved.
        EXPECT_EQ(table->columnViewportPosition(1) - start, step.value);
        EXPECT_EQ(table->horizontalHeader()->sectionViewportPosition(1), table->columnViewportPosition(1));
    }
}

}  // namespace
