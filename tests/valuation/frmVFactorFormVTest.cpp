// The procurement invoice viewer driven as a user drives it, on a copy of the demo folder:
// opened for document rows with none, one and two invoices, the current invoice and invoice
// row chosen with a click on their grids, lists of keys handed in directly, and the window
// opened from another library's screen through the screen registry.

#include "basedata/BaseDataFixture.h"

#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/gui/GridTexts.h"
#include "valuation/FactorViewer.h"
#include "valuation/Screens.h"
#include "valuation/frmVFactorFormV.h"

#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace vemak;
using namespace vemak::test;
using valuation::frmVFactorFormV;

namespace {

// A screen of another library: it knows the viewer only by its registered name.
class KardexStandIn : public QWidget {
public:
    // Opens the viewer knowing only its registered name, then calls its row-key method by name
    // through the meta-object with the stored row key, so the method must be callable through Qt's
    // meta-object system with a QVariant argument.
    KardexStandIn()
    {
        button = new QPushButton(QStringLiteral("فاكتور"), this);
        connect(button, &QPushButton::clicked, this, [this] {
            QWidget *w = core::createScreen(QStringLiteral("frmVFactorFormV"));
            core::showScreen(w);
            QMetaObject::invokeMethod(w, "ShowFactor_RadifeSanadID", Q_ARG(QVariant, rowKey));
        });
    }
    QPushButton *button;
    QVariant rowKey;
};

// Each test starts from a registry holding only the valuation screens, so name lookups find no
// screen left over from an earlier test.
class FactorViewer : public BaseDataScreenTest {
protected:
    void SetUp() override
    {
        BaseDataScreenTest::SetUp();
        core::clearScreenRegistry();
        valuation::registerValuationScreens();
    }
    void TearDown() override
    {
        // Viewers a test opened are deleted here, before the registry is cleared.
        for (QWidget *w : core::loadedWindows())
            if (core::screenClassName(w) == u"frmVFactorFormV")
                delete w;
        core::clearScreenRegistry();
        BaseDataScreenTest::TearDown();
    }

    frmVFactorFormV &viewerFor(const char *radif)
    {
        // Opens the viewer for one document row key and waits for its grids to load.
        auto *w = qobject_cast<frmVFactorFormV *>(valuation::showFactorViewer(key(radif)));
        EXPECT_NE(w, nullptr);
        QApplication::processEvents();
        return *w;
    }
    // A viewer opened with no key, for tests that hand it a list of invoice keys directly.
    frmVFactorFormV &emptyViewer()
    {
        auto *w = qobject_cast<frmVFactorFormV *>(core::createScreen(QStringLiteral("frmVFactorFormV")));
        core::showScreen(w);
        QApplication::processEvents();
        return *w;
    }

    // The keys of a viewer's rows, read from its Hidden... column as the grid shows them.
    static QStringList keys(dataview::CXViewer *viewer, const char *column)
    {
        datalib::FlexGrid *grid = viewer->FlexGrid();
        QStringList list;
        const int col = grid->ColIndex(QString::fromLatin1(column));
        // The key column is required only when the grid has rows; an empty grid gives an empty
        // list whether or not the column is found.
        if (grid->Rows() > grid->FixedRows()) {
            EXPECT_GE(col, 0) << column;
        }
        for (int r = grid->FixedRows(); r < grid->Rows() && col >= 0; ++r)
            list << grid->TextMatrix(r, col);
        return list;
    }
    static QStringList invoices(frmVFactorFormV &w) { return keys(w.VFactor(), "HiddenFactorSN"); }
    static QStringList invoiceRows(frmVFactorFormV &w) { return keys(w.VFactorHa(), "HiddenFactorHaSN"); }
    static QStringList sideCosts(frmVFactorFormV &w) { return keys(w.VFactorHazineh(), "HiddenHazinehFactorSN"); }
    static QStringList duties(frmVFactorFormV &w) { return keys(w.VFactorAvarez(), "HiddenAvarezeFactorSN"); }
    static QStringList receipts(frmVFactorFormV &w) { return keys(w.VFactorHaXSanad(), "HiddenFactorHaXSanadSN"); }
    static QStringList rowCosts(frmVFactorFormV &w) { return keys(w.VFactorHaAmaliat(), "HiddenFactorHaAmaliatSN"); }

    // A click on a cell of a grid, as a user makes it.
    static void clickCell(dataview::CXViewer *viewer, int row, int shownColumn)
    {
        datalib::FlexGrid *grid = viewer->FlexGrid();
        QTableView *view = grid->tableView();
        QAbstractItemModel *model = view->model();
        int seen = -1;
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                if (grid->gridRow(index) != row || view->isColumnHidden(c) || grid->gridCol(index) < grid->FixedCols())
                    continue;
                if (++seen != shownColumn)
                    continue;
                view->scrollTo(index);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
                QApplication::processEvents();
                ASSERT_EQ(grid->Row(), row);
                return;
            }
        }
        FAIL() << "no cell " << row << "," << shownColumn;
    }

    // Records the text of every message box the viewer shows.
    os::ScriptedMessageBoxes boxes;
};

TEST_F(FactorViewer, ARowWithoutInvoicesShowsSixEmptyGridsAndNoMessage)
{
    frmVFactorFormV &w = viewerFor("11.101");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("نمايش فاكتور"));
    EXPECT_EQ(w.sstChilds->tabText(w.sstChilds->currentIndex()), QStringLiteral("رديفهاي فاكتور"));
    EXPECT_EQ(w.pFilterFactorSNs(), QString());
    // With no invoice keys, the invoice grid's filter matches nothing.
    EXPECT_EQ(w.VFactor()->SQLWhere(), QStringLiteral("1<>1"));
    for (dataview::CXViewer *v : {w.VFactor(), w.VFactorHa(), w.VFactorHazineh(), w.VFactorAvarez(), w.VFactorHaXSanad(),
                                  w.VFactorHaAmaliat()})
        EXPECT_EQ(v->DataRows(), 0) << v->ViewName().toStdString();
    // With no current invoice or invoice row, both current keys are a default Decimal.
    EXPECT_EQ(w.currentFactorKey(), Decimal());
    EXPECT_EQ(w.currentFactorHaKey(), Decimal());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(FactorViewer, TheGridsFollowTheCurrentInvoiceAndInvoiceRow)
{
    frmVFactorFormV &w = viewerFor("9.101");
    // The keys are stored comma-joined, without spaces.
    EXPECT_EQ(w.pFilterFactorSNs(), QStringLiteral("1.111,2.111"));
    EXPECT_EQ(invoices(w), (QStringList{"1.111", "2.111"}));
    // The first invoice is current: its two rows, two side costs and one duty; its first row's
    // receipt and cost.
    EXPECT_EQ(invoiceRows(w), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(sideCosts(w), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(duties(w), (QStringList{"1.111"}));
    EXPECT_EQ(receipts(w), (QStringList{"1.111"}));
    EXPECT_EQ(rowCosts(w), (QStringList{"1.111"}));

    // The second invoice row of the first invoice: its receipt, no cost.
    clickCell(w.VFactorHa(), w.VFactorHa()->FlexGrid()->FixedRows() + 1, 0);
    EXPECT_EQ(w.currentFactorHaKey(), *Decimal::parse(QStringLiteral("2.111")));
    EXPECT_EQ(receipts(w), (QStringList{"3.111"}));
    EXPECT_EQ(rowCosts(w), QStringList());

    // The second invoice: one row, no side cost or duty; the receipt row's other part.
    clickCell(w.VFactor(), w.VFactor()->FlexGrid()->FixedRows() + 1, 0);
    EXPECT_EQ(w.currentFactorKey(), *Decimal::parse(QStringLiteral("2.111")));
    EXPECT_EQ(invoiceRows(w), (QStringList{"3.111"}));
    EXPECT_EQ(sideCosts(w), QStringList());
    EXPECT_EQ(duties(w), QStringList());
    EXPECT_EQ(receipts(w), (QStringList{"2.111"}));
    EXPECT_EQ(rowCosts(w), QStringList());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // What the user reads: Persian titles, no key column shown.
    EXPECT_EQ(gridTextFaults(w, {false, true}), QStringList());
}

TEST_F(FactorViewer, AColumnChangeReFiltersNothing)
{
    frmVFactorFormV &w = viewerFor("9.101");
    const int first = w.VFactor()->FlexGrid()->FixedRows();
    clickCell(w.VFactor(), first, 0);
    // The statement count is taken after the first click, so only the column clicks that follow
    // are measured.
    const qint64 before = warehouse().statementCount();
    clickCell(w.VFactor(), first, 2);
    clickCell(w.VFactorHa(), w.VFactorHa()->FlexGrid()->FixedRows(), 2);
    EXPECT_EQ(warehouse().statementCount(), before);
    EXPECT_EQ(invoiceRows(w), (QStringList{"1.111", "2.111"}));
    // A row change does.
    clickCell(w.VFactor(), first + 1, 2);
    EXPECT_GT(warehouse().statementCount(), before);
}

TEST_F(FactorViewer, AnInvoiceWithoutRowsLeavesTheRowLevelGridsEmpty)
{
    // An invoice with a duty and no rows, written straight into the procurement database.
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) "
                                       "VALUES (900.111, 'ف-900', '040101', 5.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tAvarezeFactor (AvarezeFactorSN, FactorID, Sharh, Mablagh) "
                                       "VALUES (900.111, 900.111, N'عوارض', 1000)"));
    frmVFactorFormV &w = emptyViewer();
    w.ShowFactor_FactorSNs(QStringLiteral("900.111"));
    EXPECT_EQ(invoices(w), (QStringList{"900.111"}));
    EXPECT_EQ(duties(w), (QStringList{"900.111"}));
    EXPECT_EQ(invoiceRows(w), QStringList());
    EXPECT_EQ(w.currentFactorHaKey(), Decimal());
    EXPECT_EQ(receipts(w), QStringList());
    EXPECT_EQ(rowCosts(w), QStringList());
    // With no current invoice row the receipt grid keeps its bound filter, with its parameter,
    // rather than a text one.
    EXPECT_EQ(w.VFactorHaXSanad()->SQLWhere(), QStringLiteral("HiddenFactorHaID = ?"));
}

TEST_F(FactorViewer, ListsOfKeysAreReadAsKeys)
{
    const struct {
        const char *list;
        QStringList shown;
        bool refused;
    } cases[] = {
        {"3.111", {"3.111"}, false},
        {"1.111,3.111", {"1.111", "3.111"}, false},
        {" 2.111 , 1.111 ", {"1.111", "2.111"}, false},
        {"   ", {}, false},
        {"", {}, false},
        {"1.111) OR (1=1", {}, true},
        {"1.111,,2.111", {}, true},
        {"1.111;2.111", {}, true},
    };
    frmVFactorFormV &w = emptyViewer();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        boxes.clear();
        w.ShowFactor_FactorSNs(QString::fromUtf8(c.list));
        // The list is kept as given, even when refused.
        EXPECT_EQ(w.pFilterFactorSNs(), QString::fromUtf8(c.list));
        QStringList shown = invoices(w);
        // Sorted before comparing, so the shown order does not matter.
        shown.sort();
        EXPECT_EQ(shown, c.shown);
        // Spaces around keys are dropped and a blank list shows nothing without a message; an
        // injected clause, an empty item or a semicolon is refused with one message and no
        // invoices.
        EXPECT_EQ(boxes.texts(), c.refused ? QStringList{frmVFactorFormV::kBadList} : QStringList());
        if (c.shown.isEmpty()) {
            EXPECT_EQ(invoiceRows(w), QStringList());
        }
    }
}

TEST_F(FactorViewer, AKeyNotAboveZeroDoesNothing)
{
    frmVFactorFormV &w = emptyViewer();
    const qint64 before = warehouse().statementCount();
    // Zero, a negative key and a null key must not run a single statement.
    for (const char *k : {"0", "-9.101"})
        w.ShowFactor_RadifeSanadID(key(k));
    w.ShowFactor_RadifeSanadID(QVariant());
    EXPECT_EQ(warehouse().statementCount(), before);
    EXPECT_EQ(w.VFactor()->DataRows(), 0);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FactorViewer, TwoViewersKeepTheirOwnLists)
{
    frmVFactorFormV &first = viewerFor("9.101");
    frmVFactorFormV &second = viewerFor("55000.101");
    ASSERT_NE(&first, &second);
    EXPECT_EQ(invoices(first), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(invoices(second), (QStringList{"3.111"}));
    EXPECT_EQ(rowCosts(second), (QStringList{"2.111"}));
    // A refresh of the first viewer keeps its own list, untouched by opening the second.
    first.VFactor()->Refresh();
    EXPECT_EQ(invoices(first), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(first.pFilterFactorSNs(), QStringLiteral("1.111,2.111"));
    EXPECT_EQ(second.pFilterFactorSNs(), QStringLiteral("3.111"));
}

TEST_F(FactorViewer, AnotherLibrarysScreenOpensItThroughTheRegistry)
{
    KardexStandIn caller;
    caller.rowKey = key("10.101");
    caller.show();
    // The button opens the viewer by name and hands it row 10.101 through the meta-object call.
    QTest::mouseClick(caller.button, Qt::LeftButton);
    QApplication::processEvents();
    auto *w = qobject_cast<frmVFactorFormV *>(core::findLoadedScreen(QStringLiteral("frmVFactorFormV")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(invoices(*w), (QStringList{"1.111"}));
    EXPECT_EQ(invoiceRows(*w), (QStringList{"1.111", "2.111"}));
}

TEST_F(FactorViewer, AFailingInvoiceLevelGridIsShownAndTheOthersAreStillFiltered)
{
    // The duties' view is gone from the procurement database.
    warehouse().Execute(QStringLiteral("DROP VIEW Dededizer..vw_FactorFormV_FactorAvarez"));
    frmVFactorFormV &w = viewerFor("9.101");
    // One message for the failed grid; the other grids are still filtered for the current invoice
    // and invoice row.
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(invoiceRows(w), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(sideCosts(w), (QStringList{"1.111", "2.111"}));
    EXPECT_EQ(receipts(w), (QStringList{"1.111"}));
}

}  // namespace
