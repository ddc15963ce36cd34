// The goods rows of the document screen as a user works them: the row checks and the stock
// check of the row's own store, the final-document guard, the save checks, the stock box, the
// correction window's delete and the print. Rows the tests add use keys from 900.101.

#include "DocumentScreenFixture.h"

#include "documents/RowStock.h"
#include "core/ReportManager.h"
#include "dataview/CReportMan.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/reportman/ReportTestSupport.h"
#include "server/engine/Session.h"
#include "support/ChildProcess.h"
#include "support/Golden.h"
#include "support/RecordingReports.h"
#include "support/TempDir.h"
#include "support/db/SecondClerk.h"
#include "support/gui/PreviewTools.h"

#include <sqlite3.h>
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "server/engine/Procedures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QToolBar>
#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using documents::frmAsnad_New;

namespace {

// The box every row command opens with when its document was made final behind the screen's back;
// the tests also hand these same words to the store checks as their final-document text, so a
// store refusal for that reason comes back equal to this constant.
const QString kRowsFinal = QStringLiteral("سند نهايي شده است . نمي توان آنرا اصلاح كرد");
const QString kRowsStockIs = QStringLiteral("موجودي = ");

using RowsReports = vemak::test::RecordingReports;

// Fixture for one document screen: SetUp picks two goods items, putRow and the add helpers write
// data straight to the warehouse, and addRowOnScreen types a row through the screen, after which
// boxes holds every message box the save raised and hands out any answers queued on it.
class frmAsnad_NewRows : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first so the warehouse exists before the two goods items are picked
        // from it.
        DocumentScreenTest::SetUp();
        // Fills goods and other, the two items every test works with; the tests treat them as
        // different items, each with a stock and rows of its own.
        pickFreeGoods(goods, other);
    }
    // A document written with the state 4, the same value the final-document test writes to
    // Vaziyat to make a document final, on day 030215; its rows count toward the figures the
    // screens give, as the receipt of 16.5 in the first test shows.
    void addFinal(const char *key, qint32 type, const char *noeVemak = "1.101")
    {
        addDocument(key, type, "030215", noeVemak, "1.101", 4);
    }
    // Writes a row straight into aRadifeSanad, past every screen and store check, so a test can
    // lay out stock or an over-drawn source as it likes; each value, the quantities too, goes
    // through test::key.
    void putRow(const char *rowKey, const char *sanad, const QString &kala, const char *varedeh, const char *sadereh)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, "
                                           "MeghdareSadereh) VALUES (?, ?, ?, ?, ?)"),
                            {test::key(rowKey), test::key(sanad), test::key(kala.toLatin1().constData()),
                             test::key(varedeh), test::key(sadereh)});
    }
    // Counts a document's stored rows; the tests compare it before and after a save to tell a
    // stored row from a refused one.
    qint64 rowsOf(const char *sanad)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = ?"), {test::key(sanad)}).toLongLong();
    }
    // A new row typed in: goods and the quantity of the document's side, then Save.
    void addRowOnScreen(frmAsnad_New &w, const QString &kala, const QString &quantity, bool issue)
    {
        // After a stored row the grid may already stand on a new entry row.
        if (w.DV_aRadifeSanad()->State() != 1)
            press(*w.DV_aRadifeSanad(), datalib::CmdNew);
        // A refused New leaves no entry row; the assertion then returns from this helper only, so
        // the calling test carries on and its own expectations fail with the boxes printed here.
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 1) << boxes.texts().join(u'|').toStdString();
        datalib::DataViewFields &f = w.DV_aRadifeSanad()->Fields();
        // An empty kala leaves KalaID as the new row holds it, which is how the no-goods save
        // check is reached.
        if (!kala.isEmpty())
            f(QStringLiteral("KalaID")).setValue(test::key(kala.toLatin1().constData()));
        // Only the quantity of the document's side is set; the other side's column keeps what the
        // new row holds.
        f(issue ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh")).setValue(quantity);
        // Save runs the screen's checks and then the store; whatever either refused is left in
        // boxes, and a refused row stays open for the caller to abort.
        press(*w.DV_aRadifeSanad(), datalib::CmdSave);
    }
    // Opens the screen of a family, gives it the transaction type and moves its header view onto
    // the document, which loads that document's rows into DV_aRadifeSanad.
    frmAsnad_New &openDocument(qint32 family, qint32 type, const char *sanad)
    {
        frmAsnad_New &w = openOn(family);
        // QObject::setProperty returns true only for a declared property, so this also checks that
        // the screen declares TarakoneshID; a dynamic property would make it false.
        EXPECT_TRUE(w.setProperty("TarakoneshID", type));
        showRow(*w.DV_aSanad(), test::key(sanad));
        return w;
    }
    // All box texts in the order shown, joined by '|': what the contains() checks search and what
    // a failure prints.
    QString joined() const { return boxes.texts().join(u'|'); }
    // The boxes but the repeated-code question, which a second row of one goods item asks.
    QStringList checks() const
    {
        QStringList texts = boxes.texts();
        // removeAll drops every copy, since the question comes once for each stored row of the
        // same goods, as the save-check test shows with two stored rows asking twice.
        texts.removeAll(QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟"));
        return texts;
    }

    // Filled by SetUp; other is the item a test uses where goods already has stock or rows in
    // play.
    QString goods;
    QString other;
};

// The row commands, checks and stock box the two screens share.
class DocumentRows : public OnBothDocumentScreens<frmAsnad_NewRows> {};

// Each TEST_P of DocumentRows runs once for each screen bothDocumentScreens yields, its name taken
// from documentScreenName.
INSTANTIATE_TEST_SUITE_P(BothScreens, DocumentRows, bothDocumentScreens(), documentScreenName);

// ------------------------------------------------------------------ validation and stock

TEST_P(DocumentRows, AnIssueRowDrawsNoMoreThanTheStockAndSaysTheFigure)
{
    // Stock for the loop: 16.5 received in a final receipt; the issue document 902.101 starts
    // empty, so each stored case row draws on what the ones before it left.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "16.5", "0");
    addDocument("902.101", 101, "030220");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    // Cases run in order on one document: 4 stored leaves 12.5, so 13 is refused with 12.5; 0 and
    // -2 fail the quantity check; 12.5 then takes the stock to exactly 0.
    const struct {
        const char *quantity;
        QString message;  // empty: saved
    } cases[] = {
        {"4", QString()},
        {"13", kRowsStockIs + QStringLiteral("12.5")},
        {"0", QStringLiteral("مقدار صادره نادرست است")},
        {"-2", QStringLiteral("مقدار صادره نادرست است")},
        {"12.5", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        // Rows before this save, so a refused case is told from a stored one whatever the earlier
        // cases stored.
        const qint64 before = rowsOf("902.101");
        boxes.clear();
        // A Yes for the repeated-code question, which any row of goods after the first stored one
        // on this document raises.
        boxes.answer(os::MbResultYes);
        addRowOnScreen(w, goods, QString::fromLatin1(c.quantity), true);
        if (c.message.isEmpty()) {
            // checks() rather than boxes.texts(): the repeated-code question is expected here and
            // is no refusal.
            EXPECT_TRUE(checks().isEmpty()) << joined().toStdString();
            EXPECT_EQ(rowsOf("902.101"), before + 1);
            continue;
        }
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        EXPECT_EQ(rowsOf("902.101"), before);
        // Abort drops the refused entry row, leaving state 0, so the next addRowOnScreen presses
        // New afresh.
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    }
    // A final issue elsewhere takes the stock below zero: the figure carries its sign.
    addFinal("903.101", 101);
    putRow("913.101", "903.101", goods, "0", "7.5");
    boxes.clear();
    boxes.answer(os::MbResultYes);
    // Two Yes answers: goods now has two stored rows on this document, 4 and 12.5, and the
    // repeated-code question comes once for each.
    boxes.answer(os::MbResultYes);
    addRowOnScreen(w, goods, QStringLiteral("1"), true);
    EXPECT_TRUE(joined().contains(kRowsStockIs + QStringLiteral("-7.5"))) << joined().toStdString();
    press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    // A receipt row needs a quantity above zero, and nothing else of the stock.
    addDocument("904.101", 1, "030220");
    frmAsnad_New &r = openDocument(documents::kReceipts, 1, "904.101");
    boxes.clear();
    // A receipt row of 0 meets the receipt-quantity check, not the stock.
    addRowOnScreen(r, other, QStringLiteral("0"), false);
    EXPECT_TRUE(joined().contains(QStringLiteral("مقدار وارده نادرست است"))) << joined().toStdString();
    press(*r.DV_aRadifeSanad(), datalib::CmdAbort);
    boxes.clear();
    addRowOnScreen(r, other, QStringLiteral("3"), false);
    // boxes.texts() and not checks(): nothing at all may be said here, not even the repeated-code
    // question, since other had no row on this document.
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
    EXPECT_EQ(rowsOf("904.101"), 1);
}

// A receipt's type hides the requested and issued quantities, the asset numbers and the link
// to the master data: a row saved, new or edited, leaves the grid showing the columns the type
// lays out, as they were before the save.
TEST_F(frmAsnad_NewRows, ARowSavedKeepsTheColumnsTheTypeHides)
{
    // A receipt holding one row of goods, the row the edited case changes.
    addDocument("904.101", 1, "030220");
    putRow("914.101", "904.101", goods, "2", "0");
    frmAsnad_New &w = openDocument(documents::kReceipts, 1, "904.101");
    dataview::CXDataView &rows = *w.DV_aRadifeSanad();
    datalib::FlexGrid &g = *rows.FlexGrid();
    // Keys of the grid columns now on show, in grid order, read again after each save.
    const auto shown = [&g] {
        QStringList keys;
        for (const int c : shownGridColumns(g))
            keys << g.ColKey(c);
        return keys;
    };
    const QStringList before = shown();
    for (const char *hidden : {"MeghdareDarkhasti", "MeghdareSadereh", "ShomarehAmval"})
        EXPECT_FALSE(before.contains(QLatin1String(hidden))) << hidden;
    ASSERT_TRUE(before.contains(QStringLiteral("MeghdareVaredeh")));
    // Columns neither fixed nor shown; at least four hide under this type, so the comparisons
    // below cannot pass on a grid that hides nothing.
    const int hiddenBefore = g.Cols() - g.FixedCols() - int(before.size());
    ASSERT_GE(hiddenBefore, 4);
    const struct {
        const char *name;
        std::function<void()> save;
    } saves[] = {
        {"an edited row",
         [&] {
             // Edit needs the row current first; an assertion failing inside this lambda returns
             // from the lambda only, and the loop's checks after it still run.
             showRow(rows, test::key("914.101"));
             press(rows, datalib::CmdEdit);
             ASSERT_EQ(rows.State(), 2) << joined().toStdString();
             rows.Fields()(QStringLiteral("MeghdareVaredeh")).setValue(QStringLiteral("5"));
             press(rows, datalib::CmdSave);
         }},
        {"a new row", [&] { addRowOnScreen(w, other, QStringLiteral("3"), false); }},
    };
    // Both cases run on the same open screen, so the new row follows the edited one and each must
    // leave the shown columns as they were.
    for (const auto &s : saves) {
        SCOPED_TRACE(s.name);
        boxes.clear();
        s.save();
        // Lets pending events run, so any column change the save posted has happened before the
        // columns are compared.
        QApplication::processEvents();
        EXPECT_TRUE(checks().isEmpty()) << joined().toStdString();
        // The save must have left the edit state (2), whether it ended in 0 or on a fresh entry
        // row.
        EXPECT_EQ(rows.State() == 2, false);
        EXPECT_EQ(shown(), before);
    }
    // The edited row and the new one: the edit stored no second row.
    EXPECT_EQ(rowsOf("904.101"), 2);
}

TEST_P(DocumentRows, AnEditedRowIsNotCountedAgainstItself)
{
    // 10 received; the issue 902.101 already draws 8 of it in row 912.101.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "10", "0");
    addDocument("902.101", 101, "030220");
    putRow("912.101", "902.101", goods, "0", "8");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
    press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
    // Raising the row's own 8 to 10: judged against the 10 received it passes, while counting the
    // stored 8 as well (10 + 8 > 10) would refuse it.
    w.DV_aRadifeSanad()->Fields()(QStringLiteral("MeghdareSadereh")).setValue(QStringLiteral("10"));
    boxes.clear();
    press(*w.DV_aRadifeSanad(), datalib::CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101"))),
              QStringLiteral("10"));
    // The clerk's change leaves his user on the row: what tells it from the system's own writes.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UUserId FROM aRadifeSanad WHERE RadifeSanadSN = 912.101")).toInt(), core::session().gUserID);
}

TEST_P(DocumentRows, TheRowsStoreRefusesStockAnotherSessionDrewAfterTheCheck)
{
    // 10 received in a final receipt; two empty issue documents, one for this screen and one for
    // the other client's row.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "10", "0");
    addDocument("902.101", 101, "030220");
    addDocument("903.101", 101, "030220");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    // The other client's row of the last 10 commits once this screen's check has passed.
    std::shared_ptr<datalib::Connection> otherClient = open("Vemak");
    bool drawn = false;
    // The hook runs inside the screen's own validation through a direct connection, so the other
    // row lands once the screen's check has read the stock and before its store; std::exchange
    // makes it insert once even if validation is raised again.
    QObject::connect(w.DV_aRadifeSanad(), &dataview::CXDataView::GetDataValidation, &w,
                     [&](const datalib::FieldValues &, datalib::ErrorList &) {
                         if (std::exchange(drawn, true))
                             return;
                         otherClient->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, "
                                                             "MeghdareSadereh) VALUES (923.101, 903.101, ?, 10)"),
                                              {test::key(goods.toLatin1().constData())});
                     },
                     Qt::DirectConnection);
    boxes.clear();
    addRowOnScreen(w, goods, QStringLiteral("10"), true);
    ASSERT_TRUE(drawn);
    // The store reads the stock again and finds the other client's 10 gone: 10 - 10 = 0, so it
    // refuses with 0 and stores nothing.
    EXPECT_TRUE(joined().contains(kRowsStockIs + QStringLiteral("0"))) << joined().toStdString();
    EXPECT_EQ(rowsOf("902.101"), 0);
    // A refused new row stays on screen in the New state (1) for the user to change.
    EXPECT_EQ(w.DV_aRadifeSanad()->State(), 1);
    // Only the other client's 10 was issued.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT SUM(MeghdareSadereh) FROM aRadifeSanad WHERE KalaID = ?"),
                                     {test::key(goods.toLatin1().constData())})),
              QStringLiteral("10"));
    // A document made final between the check and the store takes no row either.
    press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    otherClient->Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 923.101"));
    bool finalised = false;
    // The first hook stays connected but returns at once, since drawn is already true; only this
    // one acts, making the document final (Vaziyat 4) between check and store.
    QObject::connect(w.DV_aRadifeSanad(), &dataview::CXDataView::GetDataValidation, &w,
                     [&](const datalib::FieldValues &, datalib::ErrorList &) {
                         if (!std::exchange(finalised, true))
                             otherClient->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 902.101"));
                     },
                     Qt::DirectConnection);
    boxes.clear();
    addRowOnScreen(w, goods, QStringLiteral("2"), true);
    // The store meets a final document and refuses with kRowsFinal, though a quantity of 2 fits
    // the stock of 10.
    EXPECT_TRUE(joined().contains(kRowsFinal)) << joined().toStdString();
    EXPECT_EQ(rowsOf("902.101"), 0);
}

// An edit that changes one column of a stored issue row is judged by the row as it will
// stand: the other columns as stored. Received 10 of each goods item; the row issues 8 of
// the first. Between the screen's check and its store another clerk issues some of the goods
// the edited row will draw; the store refuses with what the row could draw there, and the
// row stays as it was. The same store check holds a write that names the one column alone.
TEST_F(frmAsnad_NewRows, AnEditOfOneColumnIsCheckedWithTheRestOfTheRowAsStored)
{
    // 10 received of each item; row 912.101 issues 8 of goods on 902.101, and 903.101 is the
    // document the other clerk issues on.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "10", "0");
    putRow("915.101", "901.101", other, "10", "0");
    addDocument("902.101", 101, "030220");
    putRow("912.101", "902.101", goods, "0", "8");
    addDocument("903.101", 101, "030220");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    std::shared_ptr<datalib::Connection> otherClient = open("Vemak");
    const struct {
        const char *name;
        const char *column;
        QString value;
        QString drawnKala;    // the goods the other clerk issues
        const char *drawn;    // and how much
        QString message;      // "موجودي = " what the edited row could draw
    } cases[] = {
        // 10 - 2 drawn by the other clerk leaves 8 for a row of 10.
        {"the quantity alone", "MeghdareSadereh", QStringLiteral("10"), goods, "2", kRowsStockIs + QStringLiteral("8")},
        // 10 - 5 of the other goods leaves 5 for the row's stored 8.
        {"the goods alone", "KalaID", other, other, "5", kRowsStockIs + QStringLiteral("5")},
    };
    // Every case edits the same stored row, so the abort and delete at its end must give back 10
    // of each and the row's 8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
        press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 2) << joined().toStdString();
        bool drawn = false;
        // The hook captures this iteration's drawn and c by reference, so it is disconnected after
        // the save, before they go out of scope and before the next case connects its own.
        const QMetaObject::Connection hook = QObject::connect(
            w.DV_aRadifeSanad(), &dataview::CXDataView::GetDataValidation, &w,
            [&](const datalib::FieldValues &, datalib::ErrorList &) {
                if (std::exchange(drawn, true))
                    return;
                otherClient->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) "
                                                    "VALUES (923.101, 903.101, ?, ?)"),
                                     {test::key(c.drawnKala.toLatin1().constData()), test::key(c.drawn)});
            },
            Qt::DirectConnection);
        // KalaID takes a key value, the quantity the typed text.
        const QVariant value = QLatin1String(c.column) == u"KalaID" ? test::key(c.value.toLatin1().constData()) : QVariant(c.value);
        w.DV_aRadifeSanad()->Fields()(QLatin1String(c.column)).setValue(value);
        boxes.clear();
        press(*w.DV_aRadifeSanad(), datalib::CmdSave);
        QObject::disconnect(hook);
        ASSERT_TRUE(drawn);
        // The refusal gives what the edited row could draw: 10 - 2 = 8 for goods, 10 - 5 = 5 for
        // other.
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        const datalib::Recordset row = warehouse().Execute(
            QStringLiteral("SELECT KalaID, MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101"));
        // The stored row is untouched: still goods, still 8.
        EXPECT_EQ(dbvalue::toText(row.rows().value(0, 0)), goods);
        EXPECT_EQ(dbvalue::toText(row.rows().value(0, 1)), QStringLiteral("8"));
        // No goods item went below zero.
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT KalaID FROM aRadifeSanad WHERE KalaID IN (?, ?) "
                                                       "GROUP BY KalaID HAVING SUM(ISNULL(MeghdareVaredeh, 0)) < "
                                                       "SUM(ISNULL(MeghdareSadereh, 0))) x"),
                                         {test::key(goods.toLatin1().constData()), test::key(other.toLatin1().constData())})),
                  QStringLiteral("0"));
        // Abort the refused edit and remove the other clerk's row, giving the next case 10 of each
        // again.
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        otherClient->Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE RadifeSanadSN = 923.101"));
    }

    // A program that stores only the changed column, past any screen: the rows' store check
    // takes the other columns as stored. 10 received of each; the row's 8 to 12 could draw
    // 10, its 8 moved to the other goods item with 5 issued there could draw 5.
    otherClient->Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareSadereh) "
                                        "VALUES (923.101, 903.101, ?, 5)"),
                         {test::key(other.toLatin1().constData())});
    // A bare RowStore over the warehouse with the rows' store check as its hook, standing for a
    // program that writes without any screen.
    datalib::LookupResolver resolver(warehouse());
    datalib::RowStore store(resolver);
    // The second argument is the text a refusal on a final document would carry; no document here
    // is final, so it never appears.
    store.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRowAtStore(call, QStringLiteral("final")); });
    // Worked: goods has 10 received and nothing else issued, so 8 to 12 can draw 10; other has 10
    // - 5 = 5, so moving the 8 there can draw 5; 8 to 10 fits and is stored.
    const struct {
        const char *name;
        const char *column;
        QVariant was, value;
        QString message;  // empty: stored
    } alone[] = {
        {"the quantity alone", "MeghdareSadereh", test::key("8"), test::key("12"), kRowsStockIs + QStringLiteral("10")},
        {"the goods alone", "KalaID", test::key(goods.toLatin1().constData()), test::key(other.toLatin1().constData()),
         kRowsStockIs + QStringLiteral("5")},
        {"the quantity within the stock", "MeghdareSadereh", test::key("8"), test::key("10"), QString()},
    };
    for (const auto &c : alone) {
        SCOPED_TRACE(std::string(c.name) + " (stored alone)");
        QString refusal;
        try {
            // Only the changed column is written, with its previous value as the last argument;
            // the check has to fetch the row's other columns itself.
            store.update(QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), test::key("912.101"),
                         {{QLatin1String(c.column), c.value}}, {{QLatin1String(c.column), c.was}});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.message);
        const datalib::Recordset row = warehouse().Execute(
            QStringLiteral("SELECT KalaID, MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101"));
        EXPECT_EQ(dbvalue::toText(row.rows().value(0, 0)), goods);
        // Only the last case stores, so the row ends at 10.
        EXPECT_EQ(dbvalue::toText(row.rows().value(0, 1)), c.message.isEmpty() ? QStringLiteral("10") : QStringLiteral("8"));
    }
}

// A header keeps what a new one may not lack: clearing an issue's warehouse type (after
// which its rows left that type's stock, and 300 went out against 200 received) is refused
// on the screen and, for a write that passes no screen, by the header's store in the
// server's words; the document stays in its type.
TEST_F(frmAsnad_NewRows, AnEditedHeaderMayNotLoseItsWarehouseType)
{
    // 200 received in a final receipt; 902.101 issues 150 of it under warehouse type 1.101.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "200", "0");
    addDocument("902.101", 101, "030220");
    putRow("912.101", "902.101", goods, "0", "150");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    press(*w.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(w.DV_aSanad()->State(), 2) << joined().toStdString();
    // An empty NoeVemakID, as a user clearing the box.
    w.DV_aSanad()->Fields()(QStringLiteral("NoeVemakID")).setValue(QVariant());
    boxes.clear();
    press(*w.DV_aSanad(), datalib::CmdSave);
    // The screen's own check answers first, as for a new header.
    EXPECT_TRUE(joined().contains(QStringLiteral("اين تراكنش در اين وماک و نوع وماک باز نيست"))) << joined().toStdString();
    // The refused save leaves the stored type unchanged.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT NoeVemakID FROM aSanad WHERE SanadSN = 902.101"))), QStringLiteral("1.101"));
    press(*w.DV_aSanad(), datalib::CmdAbort);
    // A program that writes the header past the screen meets the same store check.
    datalib::LookupResolver resolver(warehouse());
    datalib::RowStore store(resolver);
    // Header writes past any screen get checkRedatedDocument as their store hook.
    store.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRedatedDocument(call, QStringLiteral("final")); });
    // The value as read before the write, given to update beside the new one.
    const datalib::RowValues read{{QStringLiteral("NoeVemakID"), test::key("1.101")}};
    // Runs the write and yields the DbError's message, or an empty string when the store accepted
    // it.
    const QString refusal = [&] {
        try {
            store.update(QStringLiteral("aSanad"), QStringLiteral("SanadSN"), test::key("902.101"),
                         {{QStringLiteral("NoeVemakID"), QVariant()}}, read);
        } catch (const DbError &e) {
            return e.message();
        }
        return QString();
    }();
    // The store's refusal carries the server's own wording, not the screen's box text checked
    // above.
    EXPECT_EQ(refusal, QStringLiteral("نوع وماک سند مشخص نشده است"));
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT NoeVemakID FROM aSanad WHERE SanadSN = 902.101"))), QStringLiteral("1.101"));
}

// A write that moves a row or a document is judged on both sides, also through a store without
// the screens' state guard: 100 received on 03/02/15, 90 issued on 03/02/20. A row moved out of
// the final receipt by its document alone (it left -90), a temporary receipt turned into an
// issue after its row got 500 out (it left -490) and the final receipt moved to 03/02/25 (-90
// on 03/02/20) are refused with the screens' words; the stock stays at 10.
TEST_F(frmAsnad_NewRows, AMovedRowOrDocumentIsJudgedOnBothSides)
{
    // 100 received in a final receipt and 90 issued in a final issue, both of goods, leaving 10;
    // 903.101 is an empty temporary receipt and 904.101 a temporary receipt whose row sends 500
    // out.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "100", "0");
    addDocument("902.101", 101, "030220", "1.101", "1.101", 4);
    putRow("912.101", "902.101", goods, "0", "90");
    addDocument("903.101", 1, "030221");
    addDocument("904.101", 1, "030221");
    putRow("914.101", "904.101", goods, "0", "500");
    datalib::LookupResolver resolver(warehouse());
    // Two stores over one resolver: rows checked by checkRowAtStore, headers by
    // checkRedatedDocument, both given kRowsFinal as their final-document text.
    datalib::RowStore rows(resolver);
    rows.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRowAtStore(call, kRowsFinal); });
    datalib::RowStore headers(resolver);
    headers.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRedatedDocument(call, kRowsFinal); });
    const struct {
        const char *name;
        datalib::RowStore &store;
        const char *table, *keyColumn, *key, *column;
        QVariant was, value;
        QString message;
    } cases[] = {
        {"a final receipt's row moved to a temporary receipt", rows, "aRadifeSanad", "RadifeSanadSN", "911.101", "SanadID",
         test::key("901.101"), test::key("903.101"), kRowsFinal},
        {"a temporary receipt with a row out turned into an issue", headers, "aSanad", "SanadSN", "904.101", "TarakoneshID", 1, 101,
         kRowsStockIs + QStringLiteral("10")},
        {"a final receipt moved past the issue", headers, "aSanad", "SanadSN", "901.101", "Date", QStringLiteral("030215"),
         QStringLiteral("030225"), kRowsFinal},
    };
    // Stock as the rows' own SanadVaredeh and SanadNahaee flags give it: final receipts less all
    // issues, 100 - 90 = 10 before and after each refused case.
    const QString stock = QStringLiteral(
        "SELECT SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 1 THEN MeghdareVaredeh ELSE 0 END) - "
        "SUM(CASE WHEN SanadVaredeh = 0 THEN MeghdareSadereh ELSE 0 END) FROM aRadifeSanad WHERE KalaID = ?");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reads back the one column a case writes, to prove it kept its value.
        const QString read = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(c.column), QLatin1String(c.table),
                                                                                 QLatin1String(c.keyColumn));
        QString refusal;
        try {
            // Each case writes one column with its previous value, as a store would pass it.
            c.store.update(QLatin1String(c.table), QLatin1String(c.keyColumn), test::key(c.key), {{QLatin1String(c.column), c.value}},
                           {{QLatin1String(c.column), c.was}});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        EXPECT_EQ(refusal, c.message);
        // Every case is refused, so the column still holds its value from before.
        EXPECT_EQ(dbvalue::toText(scalar(read, {test::key(c.key)})), dbvalue::toText(c.was));
        EXPECT_EQ(dbvalue::toText(scalar(stock, {test::key(goods.toLatin1().constData())})), QStringLiteral("10"));
    }
}

// A product receipt's header is held to its permit as its rows are, where the warehouse asks one:
// a permit of 1, one of 10 with 8 taken by another receipt, one of 20. A receipt of 8 moved to
// the permit of 1, a receipt of 5 whose permit is emptied and a receipt of 20 re-typed to 10 on
// the permit of 10 (28 taken) are refused with the row check's message and stay as they were; a
// receipt moved to the permit with room and one of 2 re-typed within the permit of 10 are
// stored. Finalising still refuses a receipt over its permit that was written past the store.
TEST_F(frmAsnad_NewRows, AProductReceiptsHeaderIsHeldToItsPermitAsItsRowsAre)
{
    const QVariant kala = test::key(goods.toLatin1().constData());
    // Access row for warehouse 1.101, type 1.101 and transaction type 10 with Mojavez 1: the
    // setting under which a product receipt's header is held to a permit.
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Mojavez) "
                                       "VALUES (950.101, 1.101, 1.101, 10, 1)"));
    // Three final permits; their rows approve 1, 10 (of 12 asked) and 20 of goods in TedadTasvib,
    // the figures the cases are held to.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, Date, FVemakID, Vaziat) VALUES (951.101, '030201', 1.101, 4), "
                                       "(952.101, '030201', 1.101, 4), (953.101, '030201', 1.101, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                       "VALUES (951.101, 951.101, ?, 1, 1), (952.101, 952.101, ?, 12, 10), (953.101, 953.101, ?, 20, 20)"),
                        {kala, kala, kala});
    // The receipt of 8 on the permit of 10.
    addDocument("920.101", 10, "030220");
    // Receipt 920.101 takes 8 on the permit of 10, leaving 2 of it.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 952.101, TarafeSanadID = 3.101 WHERE SanadSN = 920.101"));
    putRow("930.101", "920.101", goods, "8", "0");
    datalib::LookupResolver resolver(warehouse());
    datalib::RowStore headers(resolver);
    headers.setStoreHook([](const datalib::StoreHookCall &call) { documents::checkRedatedDocument(call, kRowsFinal); });
    const QString refusedText = QStringLiteral("مجوز ثبت كالاي مورد نظر را نداريد.");
    // Worked: 8 onto the permit of 1 exceeds it; emptying the permit of a receipt of 5 is refused;
    // 20 re-typed to 10 on the permit of 10 would join 920.101's 8 for 28; 8 onto the permit of 20
    // fits; 2 with the 8 makes exactly 10.
    const struct {
        const char *name;
        qint32 type;
        const char *permit;  // null: none
        const char *quantity;
        const char *column;
        QVariant value;
        bool stored;
    } cases[] = {
        {"a receipt of 8 moved to the permit of 1", 10, "953.101", "8", "MojavezID", test::key("951.101"), false},
        {"a receipt of 5 whose permit is emptied", 10, "953.101", "5", "MojavezID", QVariant(), false},
        {"a receipt of 20 re-typed to 10 on the permit of 10", 1, "952.101", "20", "TarakoneshID", 10, false},
        {"a receipt of 8 moved to the permit of 20", 10, "951.101", "8", "MojavezID", test::key("953.101"), true},
        {"a receipt of 2 re-typed to 10 on the permit of 10", 1, "952.101", "2", "TarakoneshID", 10, true},
    };
    // Each case gets its own header, row and number (921.101 and 931.101 upward, Shomareh from
    // 9921), so cases never share a key.
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray sanad = QByteArray::number(921 + n).append(".101");
        const QByteArray row = QByteArray::number(931 + n).append(".101");
        ++n;
        addDocument(sanad.constData(), c.type, "030220");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = ?, Shomareh = ? WHERE SanadSN = ?"),
                            {c.permit ? test::key(c.permit) : QVariant(), 9920 + n, test::key(sanad.constData())});
        putRow(row.constData(), sanad.constData(), goods, c.quantity, "0");
        const QString read = QStringLiteral("SELECT %1 FROM aSanad WHERE SanadSN = ?").arg(QLatin1String(c.column));
        // The column as stored, given to update as its previous value.
        const QVariant was = scalar(read, {test::key(sanad.constData())});
        QString refusal;
        try {
            headers.update(QStringLiteral("aSanad"), QStringLiteral("SanadSN"), test::key(sanad.constData()),
                           {{QLatin1String(c.column), c.value}}, {{QLatin1String(c.column), was}});
        } catch (const DbError &e) {
            refusal = e.message();
        }
        // Refused cases carry the row check's permit text; stored ones nothing.
        EXPECT_EQ(refusal, c.stored ? QString() : refusedText);
        EXPECT_EQ(dbvalue::toText(scalar(read, {test::key(sanad.constData())})), dbvalue::toText(c.stored ? c.value : was));
        // The case's row is removed so its quantity does not count against a permit in the later
        // cases.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = ?"), {test::key(sanad.constData())});
    }
    // The older screen leaves the permit box open on a receipt with rows: its store refuses the
    // move the same, and the window tells it.
    documentScreen = "frmAsnad";
    frmAsnad_New &w = openDocument(documents::kReceipts, 10, "920.101");
    press(*w.DV_aSanad(), datalib::CmdEdit);
    ASSERT_EQ(w.DV_aSanad()->State(), 2) << joined().toStdString();
    // The older screen's permit field is named Mojavez; the permit of 1 cannot hold the receipt's
    // 8.
    w.DV_aSanad()->Fields()(QStringLiteral("Mojavez")).setValue(test::key("951.101"));
    boxes.clear();
    press(*w.DV_aSanad(), datalib::CmdSave);
    EXPECT_TRUE(joined().contains(refusedText)) << joined().toStdString();
    // The header is still on the permit of 10.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MojavezID FROM aSanad WHERE SanadSN = 920.101"))), QStringLiteral("952.101"));
    press(*w.DV_aSanad(), datalib::CmdAbort);
    // Two clerks: A moves the receipt of 8 to the permit of 20 and, before A saves, B stores a
    // receipt of 15 on that permit (23 taken): A's save is refused and B's receipt stays; with
    // B's receipt of 12 (20 taken) A's move is stored.
    for (const auto &[taken, stored] : {std::pair{"15", false}, std::pair{"12", true}}) {
        SCOPED_TRACE(taken);
        press(*w.DV_aSanad(), datalib::CmdEdit);
        w.DV_aSanad()->Fields()(QStringLiteral("Mojavez")).setValue(test::key("953.101"));
        // A second clerk on the same server; his header and row are stored before A's save.
        SecondClerk b(folder.server());
        b.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId, MojavezID, "
                                 "Shomareh) VALUES (940.101, 10, 1.101, 1.101, '030220', 1, 2, 953.101, 9940)"));
        b.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
                                 "VALUES (940.101, 940.101, ?, ?, 0)"),
                  {kala, test::key(taken)});
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdSave);
        // 8 + 15 = 23 over the permit of 20 is refused; 8 + 12 = 20 fits.
        EXPECT_EQ(joined().contains(refusedText), !stored) << joined().toStdString();
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MojavezID FROM aSanad WHERE SanadSN = 920.101"))),
                  QLatin1String(stored ? "953.101" : "952.101"));
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT SUM(MeghdareVaredeh) FROM aRadifeSanad WHERE SanadID = 940.101"))),
                  QLatin1String(taken));
        // Only a refused save leaves an edit to abort.
        if (!stored)
            press(*w.DV_aSanad(), datalib::CmdAbort);
        // B's receipt goes, so his quantity never meets a later pass or the finalising below.
        b.execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID = 940.101"));
        b.execute(QStringLiteral("DELETE FROM aSanad WHERE SanadSN = 940.101"));
    }
    // The first refusal's write made past the store: finalising refuses it as before, and takes
    // the receipt back on the permit it fits.
    const auto finalise = [this]() -> QString {
        QString message;
        QVariant state = 4;
        QVariant user = 1;
        warehouse().CallSP(QStringLiteral("_sp_ChangeSanadVaziat_6"),
                           {datalib::SpArg::in(test::key("920.101")), datalib::SpArg::inOut(state), datalib::SpArg::out(message),
                            datalib::SpArg::inOut(user)});
        return message + u'|' + dbvalue::toText(scalar(QStringLiteral("SELECT Vaziyat FROM aSanad WHERE SanadSN = 920.101")));
    };
    // Written straight to the table, past every store check: the receipt of 8 on the permit of 1.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 951.101 WHERE SanadSN = 920.101"));
    // Finalising refuses with the permit text and leaves Vaziyat at 1.
    EXPECT_EQ(finalise(), QString(refusedText + QStringLiteral("|1")));
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 952.101, TarafeSanadID = 3.101 WHERE SanadSN = 920.101"));
    // Back on the permit of 10 (8 of 10 taken), finalising passes with no message and the state
    // becomes 4.
    EXPECT_EQ(finalise(), QStringLiteral("|4"));
}

// ------------------------------------------------------------------ rows taken once, later balances

// Two clerks take one permit row, one reference row, one notice row, one request row and one product receipt's
// permit (the header's, where the warehouse asks one) (a correction's rows
// come from the server's copy, which counts every document, and are never typed): clerk A
// edits a stored row to take more; clerk B's row, taking what A's screen check still saw
// open, is stored between A's check and A's store. A's store counts B's temporary row and refuses with the
// row check's message; A's row, B's row, the open quantity and the stock stay as B left them.
TEST_F(frmAsnad_NewRows, TwoClerksNeverTakeOneSourceRowTwice)
{
    // k turns a goods key held as text into the key value the statements take.
    const auto k = [](const QString &text) { return test::key(text.toLatin1().constData()); };
    addFinal("901.101", 1);
    // 100 received, then the final issue 914.101 of 20 takes the stock to 80, the figure each
    // case's stockAfter starts from.
    putRow("911.101", "901.101", goods, "100", "0");
    // A permit row of 10 (approved), a final issue of 20 to correct, a final notice row of 10.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, Date, FVemakID, Vaziat) VALUES (950.101, '030201', 1.101, 4)"));
    // Permit row approving 10 of 12 asked.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib) "
                                       "VALUES (950.101, 950.101, ?, 12, 10)"),
                        {k(goods)});
    addFinal("904.101", 101);
    putRow("914.101", "904.101", goods, "0", "20");
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat) "
                                       "VALUES (950.101, 9950, '030201', 1.101, 3.101, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                       "VALUES (950.101, 950.101, ?, 10)"),
                        {k(goods)});
    // A request row of 10.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, Date, FVemakID, Vaziat) VALUES (950.101, '030201', 1.101, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, KalaID, Tedad) VALUES (950.101, 950.101, ?, 10)"),
                        {k(goods)});
    // Product receipts of the warehouse ask a permit.
    warehouse().Execute(QStringLiteral("INSERT INTO aAccessVemak (AccessVemakSN, VemakID, NoeVemakID, TarakoneshID, Mojavez) "
                                       "VALUES (950.101, 1.101, 1.101, 10, 1)"));
    const QString stock = QStringLiteral(
        "SELECT SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 1 THEN MeghdareVaredeh ELSE 0 END) - "
        "SUM(CASE WHEN SanadVaredeh = 0 THEN MeghdareSadereh ELSE 0 END) FROM aRadifeSanad WHERE KalaID = ?");
    // Per case: A's stored row holds heldA and is raised to typedA; B takes takenB between A's
    // check and A's store; each source holds 10 (20 for the reference row 914.101), so heldA +
    // takenB uses it up, e.g. 4 + 6 = 10, while A's 8 with B's 6 would make 14.
    const struct {
        const char *name;
        qint32 family, type;
        const char *sanadA, *rowA, *sanadB, *rowB;
        const char *sourceColumn;  // the column naming the source row 950.101 or 914.101; null: the header's permit
        const char *source;
        const char *quantityColumn;
        const char *heldA, *typedA, *takenB;
        QString message;
        QString openAfter;  // the source's open quantity after the refusal
        // Final receipts less all issues: issues lower it (80 - 4 - 6 = 70, 80 - 5 - 10 = 65),
        // while temporary receipts leave it at 80.
        const char *stockAfter;
    } cases[] = {
        {"two issues on one permit row", documents::kIssues, 104, "920.101", "930.101", "921.101", "931.101", "MojavezHaID",
         "950.101", "MeghdareSadereh", "4", "8", "6", QStringLiteral("با توجه به مجوز مقدار صادره نادرست است "),
         QStringLiteral("SELECT Mandeh FROM v_MojavezHaMandeh WHERE MojavezHaSN = 950.101"), "70"},
        {"two temporary issues naming one reference row", documents::kIssues, 101, "922.101", "932.101", "923.101", "933.101",
         "MarjaRadifeSanadID", "914.101", "MeghdareSadereh", "5", "15", "10", QStringLiteral("مقدار صادره نادرست است"), QString(),
         "65"},
        {"two receipts of one notice row", documents::kReceipts, 1, "924.101", "934.101", "925.101", "935.101",
         "RadifeBarnamehID", "950.101", "MeghdareVaredeh", "4", "6", "6", QStringLiteral("مقدار وارده نادرست است"), QString(),
         "80"},
        {"two production issues on one request row", documents::kIssues, 106, "926.101", "936.101", "927.101", "937.101",
         "DarkhastHaID", "950.101", "MeghdareSadereh", "4", "8", "6", QStringLiteral("مقدار صادره بيشتر از مقدار درخواستي مي باشد"),
         QStringLiteral("SELECT Mandeh FROM v_DarkhastHaMandeh WHERE DarkhastHaSN = 950.101"), "70"},
        {"two product receipts on one permit", documents::kReceipts, 10, "928.101", "938.101", "929.101", "939.101", nullptr,
         nullptr, "MeghdareVaredeh", "4", "8", "6", QStringLiteral("مجوز ثبت كالاي مورد نظر را نداريد."),
         QStringLiteral("SELECT 10 - SUM(r.MeghdareVaredeh) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                        "WHERE s.MojavezID = 950.101 AND s.TarakoneshID = 10"),
         "80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *sanad : {c.sanadA, c.sanadB})
            addDocument(sanad, c.type, "030220");
        // Only the type-104 issues and the type-10 receipts stand on the permit header; the other
        // cases' headers get none.
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 950.101 WHERE SanadSN IN (?, ?) AND TarakoneshID IN (104, 10)"),
                            {test::key(c.sanadA), test::key(c.sanadB)});
        // The product receipt's row names no source: its permit is the header's.
        const QString insertRow = QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, %1%2, MeghdareDarkhasti) "
                                                 "VALUES (?, ?, ?, %3?, 10)")
                                      .arg(c.sourceColumn ? QString::fromLatin1(c.sourceColumn) + QStringLiteral(", ") : QString(),
                                           QString::fromLatin1(c.quantityColumn), c.sourceColumn ? QStringLiteral("?, ") : QString());
        // Values in the order of insertRow's placeholders: key, document, goods, the source when
        // there is one, then the quantity.
        const auto rowValues = [&](const char *row, const char *sanad, const char *quantity) {
            QVariantList values{test::key(row), test::key(sanad), k(goods)};
            if (c.source)
                values << test::key(c.source);
            return values << test::key(quantity);
        };
        // A's row is stored before the screen opens, so A edits rather than adds.
        warehouse().Execute(insertRow, rowValues(c.rowA, c.sanadA, c.heldA));
        frmAsnad_New &w = openDocument(c.family, c.type, c.sanadA);
        showRow(*w.DV_aRadifeSanad(), test::key(c.rowA));
        press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 2) << joined().toStdString();
        SecondClerk b(folder.server());
        bool taken = false;
        // B's insert runs once, inside A's validation, so it is stored after A's check saw the
        // source open and before A's store counts it.
        QObject::connect(w.DV_aRadifeSanad(), &dataview::CXDataView::GetDataValidation, &w,
                         [&](const datalib::FieldValues &, datalib::ErrorList &) {
                             if (!std::exchange(taken, true))
                                 b.execute(insertRow, rowValues(c.rowB, c.sanadB, c.takenB));
                         },
                         Qt::DirectConnection);
        // typedA asks more than the source still has once B's row is counted.
        w.DV_aRadifeSanad()->Fields()(QLatin1String(c.quantityColumn)).setValue(QString::fromLatin1(c.typedA));
        boxes.clear();
        press(*w.DV_aRadifeSanad(), datalib::CmdSave);
        ASSERT_TRUE(taken);
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        // A's refused edit stays open in the edit state (2).
        EXPECT_EQ(w.DV_aRadifeSanad()->State(), 2);
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT %1 FROM aRadifeSanad WHERE RadifeSanadSN = ?").arg(QLatin1String(c.quantityColumn)),
                                         {test::key(c.rowA)})),
                  QString::fromLatin1(c.heldA));
        QVariant open;
        // Without a view to read, the open quantity comes from the server: sp_GetMeghdareBarnameh
        // takes a notice row's key alone, sp_GetMeghdareMarja a reference row's key and "OUT"
        // before its output.
        if (c.openAfter.isEmpty()) {
            const bool notice = QLatin1String(c.sourceColumn) == QLatin1String("RadifeBarnamehID");
            QList<datalib::SpArg> args{datalib::SpArg::in(test::key(c.source))};
            if (!notice)
                args << datalib::SpArg::in(QStringLiteral("OUT"));
            args << datalib::SpArg::out(open);
            warehouse().CallSP(notice ? QStringLiteral("sp_GetMeghdareBarnameh") : QStringLiteral("sp_GetMeghdareMarja"), args);
        } else {
            open = scalar(c.openAfter);
        }
        // 10 less A's and B's: the source row is taken exactly once.
        const Decimal held = dbvalue::toDecimal(test::key(c.heldA)).value_or(Decimal()) +
                             dbvalue::toDecimal(test::key(c.takenB)).value_or(Decimal());
        // The reference row 914.101 issued 20; every other source holds 10.
        const Decimal whole = c.source && QLatin1String(c.source) == QLatin1String("914.101") ? Decimal(20) : Decimal(10);
        // The open quantity is exactly the whole less both stored rows, e.g. 10 - (4 + 6) = 0: B's
        // row counted once and A's refused raise not at all.
        EXPECT_EQ(dbvalue::toDecimal(open), whole - held);
        EXPECT_EQ(dbvalue::toText(scalar(stock, {k(goods)})), QString::fromLatin1(c.stockAfter));
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        screens.clear();
        // Both documents' rows go, so the next case starts from a stock of 80 and an untouched
        // source.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (?, ?)"), {test::key(c.sanadA), test::key(c.sanadB)});
    }
}

// The stock an issue row leaves must hold on its day and every later day of the year: a
// receipt of 100 on 03/01/12 and an issue of 100 on 03/01/20 leave nothing to issue on
// 03/01/14, though that day's own balance is 100.
TEST_F(frmAsnad_NewRows, AnIssueBackDatedBeforeLaterIssuesDrawsOnlyWhatTheyLeave)
{
    // 100 received on day 12 and 100 issued on day 20; 903.101 on day 14 is the issue the cases
    // add to.
    addDocument("901.101", 1, "030112", "1.101", "1.101", 4);
    putRow("911.101", "901.101", goods, "100", "0");
    addDocument("902.101", 101, "030120");
    putRow("912.101", "902.101", goods, "0", "100");
    addDocument("903.101", 101, "030114");
    // Every header's MoaserDate is set to its Date, so the days the cases are built on are the
    // days MoaserDate holds.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date"));
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "903.101");
    // Day 14's own balance is 100, but after day 20 nothing is left, so even 1 is refused with 0.
    const struct {
        const char *quantity;
        QString message;
    } cases[] = {
        {"100", kRowsStockIs + QStringLiteral("0")},
        {"1", kRowsStockIs + QStringLiteral("0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        boxes.clear();
        addRowOnScreen(w, goods, QString::fromLatin1(c.quantity), true);
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        EXPECT_EQ(rowsOf("903.101"), 0);
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    }
    // With 30 more received on 03/01/18, 30 may go on 03/01/14, not 31.
    addDocument("904.101", 1, "030118", "1.101", "1.101", 4);
    // Set for the new header alone; the earlier update ran before it existed.
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date WHERE SanadSN = 904.101"));
    putRow("914.101", "904.101", goods, "30", "0");
    boxes.clear();
    addRowOnScreen(w, goods, QStringLiteral("31"), true);
    EXPECT_TRUE(joined().contains(kRowsStockIs + QStringLiteral("30"))) << joined().toStdString();
    press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    boxes.clear();
    addRowOnScreen(w, goods, QStringLiteral("30"), true);
    EXPECT_TRUE(checks().isEmpty()) << joined().toStdString();
    EXPECT_EQ(rowsOf("903.101"), 1);
}

// A temporary issue moved to an earlier day meets the same rule in the header's own write:
// received 100 on 03/01/12 and 50 on 03/01/22, issued 80 on 03/01/20; an issue of 60 on
// 03/01/25 leaves 10, moved to 03/01/15 it would leave -40 on 03/01/20.
TEST_F(frmAsnad_NewRows, AReDatedIssueIsRefusedWhereItWouldTakeTheStockBelowZero)
{
    // Receipts of 100 (day 12) and 50 (day 22) and an issue of 80 (day 20), all final; 904.101 is
    // the temporary issue of 60 on day 25.
    addDocument("901.101", 1, "030112", "1.101", "1.101", 4);
    putRow("911.101", "901.101", goods, "100", "0");
    addDocument("902.101", 101, "030120", "1.101", "1.101", 4);
    putRow("912.101", "902.101", goods, "0", "80");
    addDocument("903.101", 1, "030122", "1.101", "1.101", 4);
    putRow("913.101", "903.101", goods, "50", "0");
    addDocument("904.101", 101, "030125");
    putRow("914.101", "904.101", goods, "0", "60");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MoaserDate = Date, TarafeSanadID = 3.101"));
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "904.101");
    // Worked: without 904.101 the balances are 100 from day 12, 20 from day 20 and 70 from day 22.
    // Day 15 or 21 puts the 60 before day 20's 20, so it may draw 20; day 23 sees only 70, and 60
    // fits.
    const struct {
        const char *date;
        QString message;  // empty: stored
    } cases[] = {
        {"030115", kRowsStockIs + QStringLiteral("20")},
        {"030121", kRowsStockIs + QStringLiteral("20")},
        {"030123", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        boxes.clear();
        press(*w.DV_aSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aSanad()->State(), 2) << joined().toStdString();
        w.DV_aSanad()->Fields()(QStringLiteral("Date")).setValue(QString::fromLatin1(c.date));
        press(*w.DV_aSanad(), datalib::CmdSave);
        // The header's MoaserDate and the row's SanadMoaserDate are read back together: a stored
        // date moves both, a refused one neither.
        const QString stored = dbvalue::toText(scalar(QStringLiteral("SELECT MoaserDate FROM aSanad WHERE SanadSN = 904.101")));
        const QString rowDay = dbvalue::toText(scalar(QStringLiteral("SELECT SanadMoaserDate FROM aRadifeSanad WHERE RadifeSanadSN = 914.101")));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(checks().isEmpty()) << joined().toStdString();
            EXPECT_EQ(stored, QString::fromLatin1(c.date));
            EXPECT_EQ(rowDay, QString::fromLatin1(c.date));
            continue;
        }
        EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
        EXPECT_EQ(stored, QStringLiteral("030125"));
        EXPECT_EQ(rowDay, QStringLiteral("030125"));
        // Abort the refused edit so the next case's Edit starts from the stored header.
        press(*w.DV_aSanad(), datalib::CmdAbort);
    }
}

// The row's store is the last guard, whatever a screen's checks let through: a quantity
// below zero on the document's side would raise the stock for everyone (a -1000 issue row
// took 9 to 1,009) and is refused inside the write, with the row check's message. The check
// is called directly with what a store would hand it (no screen check lets -1000 through).
TEST_F(frmAsnad_NewRows, TheRowsStoreRefusesAQuantityBelowZero)
{
    // 9 received: the most a row may draw.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "9", "0");
    addDocument("902.101", 101, "030220");
    addDocument("903.101", 1, "030220");
    const QVariant kala = test::key(goods.toLatin1().constData());
    const struct {
        const char *sanad;
        const char *column;
        const char *quantity;
        QString message;  // empty: passes
    } cases[] = {
        {"902.101", "MeghdareSadereh", "-1000", QStringLiteral("مقدار صادره نادرست است")},
        {"903.101", "MeghdareVaredeh", "-5", QStringLiteral("مقدار وارده نادرست است")},
        {"902.101", "MeghdareSadereh", "9", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sanad) + " " + c.quantity);
        // A call built by hand as an insert would hand it: the key, the document, the goods and
        // one quantity column.
        datalib::StoreHookCall call;
        call.kind = datalib::StoreKind::Insert;
        call.key = test::key("990.101");
        call.written = {{QStringLiteral("SanadID"), test::key(c.sanad)},
                        {QStringLiteral("KalaID"), kala},
                        {QLatin1String(c.column), test::key(c.quantity)}};
        QString refusal;
        try {
            // Inside a save's transaction, as the store runs it.
            datalib::TransactionGuard save(warehouse());
            documents::checkRowAtStore(call, QStringLiteral("final"));
        } catch (const DbError &e) {
            refusal = e.message();
        }
        // -1000 and -5 are refused with their side's own quantity message; 9 is exactly the stock
        // and passes.
        EXPECT_EQ(refusal, c.message);
    }
}

// ------------------------------------------------------------------ the final-document guard

TEST_P(DocumentRows, RowCommandsOfADocumentMadeFinalElsewhereAreRefusedAndLogged)
{
    // A temporary issue with one row of 0 and 0.
    addDocument("902.101", 101, "030220");
    putRow("912.101", "902.101", goods, "0", "0");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    auto reports = std::make_shared<RowsReports>();
    // The recording report manager takes the session's place, so the print cases below read what
    // would have been shown.
    core::session().gReportMan = reports;
    dataview::CXDataView &rows = *w.DV_aRadifeSanad();
    press(rows, datalib::CmdNew);
    // While the screen stands on a new row, another connection makes the document final.
    open("Vemak")->Execute(QStringLiteral("UPDATE aSanad SET Vaziyat = 4 WHERE SanadSN = 902.101"));
    const qsizetype before = logLines(QStringLiteral("aRadifeSanad")).size();
    boxes.clear();
    // The save is refused with a single box; no row is stored.
    press(rows, datalib::CmdSave);
    EXPECT_EQ(boxes.texts().size(), 1) << joined().toStdString();
    press(rows, datalib::CmdAbort);
    // Abort returns the rows to browsing (0).
    EXPECT_EQ(rows.State(), 0);
    showRow(rows, test::key("912.101"));
    // Each command on the stored row is refused with the final-document box before it changes the
    // state.
    for (const int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete}) {
        SCOPED_TRACE(command);
        boxes.clear();
        press(rows, command);
        ASSERT_EQ(boxes.shown().size(), 1) << joined().toStdString();
        EXPECT_TRUE(boxes.shown().first().text.startsWith(kRowsFinal));
        EXPECT_EQ(boxes.shown().first().flags, 1572864);
        EXPECT_EQ(rows.State(), 0);
    }
    EXPECT_EQ(rowsOf("902.101"), 1);
    const QList<QStringList> lines = logLines(QStringLiteral("aRadifeSanad"));
    // One log line for the refused save and one for each of the three commands.
    ASSERT_EQ(lines.size(), before + 4);
    // Fields of the last line: the document key, the fixed Persian text the test expects, and the
    // row key joined to its goods by "<>".
    EXPECT_EQ(lines.last().at(2), QStringLiteral("902.101"));
    EXPECT_EQ(lines.last().at(3), QStringLiteral("اصلاح سند نهايي شده"));
    EXPECT_EQ(lines.last().at(5), QStringLiteral("912.101<>") + goods);
    // Print still works: both argument forms, the totals choice kept (the older screen passes
    // the document and type alone and keeps no choice).
    const QString omitted = QStringLiteral("|<omitted>|<omitted>|<omitted>|<omitted>|<omitted>|<omitted>|<omitted>|<omitted>|");
    const struct {
        bool listed;
        bool totals;
        QString expected;
    } prints[] = {
        {true, true, olderScreen() ? QStringLiteral("|101") : QStringLiteral("|101") + omitted + QStringLiteral("vbChecked")},
        {true, false, olderScreen() ? QStringLiteral("|101") : QStringLiteral("|101") + omitted + QStringLiteral("False")},
        {false, false, QString()},
    };
    for (const auto &p : prints) {
        reports->shown.clear();
        w.chkSum->setChecked(p.totals);
        // 999 gives the type box a text outside its list, so the print takes the short form.
        if (!p.listed)
            w.dcbTarakoneshID->setBoundText(999);
        // The print as the rows' command bar raises it.
        bool cancel = false;
        // Called as the rows' command bar would call it, with the cancel flag it may set.
        w.DV_aRadifeSanad_CommandClick(datalib::CmdPrint, cancel);
        ASSERT_EQ(reports->shown.size(), 1);
        const QString head = QStringLiteral("ResidOrHavaleh|spr_ResidOrHavaleh2|") + w.txtSanadSN->text();
        if (p.listed) {
            EXPECT_EQ(reports->shown.first(), head + p.expected);
        } else {
            datalib::FlexGrid *grid = w.DV_aSanad()->FlexGrid();
            // In the short form the argument after the document key is the header grid's column 2
            // on its current row.
            EXPECT_EQ(reports->shown.first(), head + u'|' + grid->TextMatrix(grid->Row(), 2));
        }
        EXPECT_EQ(os::GetSetting(core::exeSettingsApp(), QStringLiteral("frmAsnad_New"), QStringLiteral("chksum"),
                                 QStringLiteral("<none>")),
                  olderScreen() ? QStringLiteral("<none>") : p.totals ? QStringLiteral("vbChecked") : QStringLiteral("False"));
    }
    // Three prints were made, each initialising the report manager at least once.
    EXPECT_GE(reports->inits, 3);
    // Reset so later tests do not print through this recorder.
    core::session().gReportMan.reset();
}

// ------------------------------------------------------------------ save checks

TEST_P(DocumentRows, SaveChecksRefuseMissingAndRepeatedGoods)
{
    // Cases: warehouse type 2.101 refuses a repeat outright, with no question; under 1.101 each
    // stored repeat asks once, No keeps the row out and Yes stores it; with no repeat nothing is
    // asked.
    const struct {
        const char *noeVemak;
        int repeats;        // stored rows of the same goods besides the one saved
        int answer;         // the answer to each question
        QStringList texts;  // the boxes
        bool saved;
    } cases[] = {
        {"2.101", 1, 0, {QStringLiteral("كد كالا تكراري است.نمي توانيد آنرا ذخيره نماييد")}, false},
        {"1.101", 2, os::MbResultNo, {QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟"), QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟")}, false},
        {"1.101", 2, os::MbResultYes, {QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟"), QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟")}, true},
        {"1.101", 0, 0, {}, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        // Each case gets its own document, 930.101 upward, and repeat rows 940 + 10n upward, so
        // one case's rows never meet another's.
        const QByteArray sanad = QByteArray::number(930 + n) + ".101";
        addDocument(sanad.constData(), 1, "030220", c.noeVemak);
        for (int i = 0; i < c.repeats; ++i)
            putRow(QByteArray(QByteArray::number(940 + 10 * n + i) + ".101").constData(), sanad.constData(), goods, "1", "0");
        frmAsnad_New &w = openDocument(documents::kReceipts, 1, sanad.constData());
        boxes.clear();
        // One queued answer per box the case expects.
        for (int i = 0; i < c.texts.size(); ++i)
            boxes.answer(c.answer);
        addRowOnScreen(w, goods, QStringLiteral("2"), false);
        EXPECT_EQ(boxes.texts(), c.texts);
        EXPECT_EQ(rowsOf(sanad.constData()), c.repeats + (c.saved ? 1 : 0));
        // After a No under 1.101 the grid's current column moves to aKala_KalaID1, the goods cell,
        // for the user to change.
        if (!c.texts.isEmpty() && c.noeVemak == QLatin1String("1.101") && !c.saved) {
            datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
            EXPECT_EQ(grid->Col(), grid->ColIndex(QStringLiteral("aKala_KalaID1")));
        }
        screens.clear();
        ++n;
    }
    // No goods.
    addDocument("939.101", 1, "030220");
    frmAsnad_New &w = openDocument(documents::kReceipts, 1, "939.101");
    boxes.clear();
    // An empty kala: the new row keeps no goods.
    addRowOnScreen(w, QString(), QStringLiteral("2"), false);
    ASSERT_EQ(boxes.shown().size(), 1) << joined().toStdString();
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("کد کالا را وارد نماييد"));
    EXPECT_EQ(boxes.shown().first().flags, 1048832);
    EXPECT_EQ(rowsOf("939.101"), 0);
}

TEST_F(frmAsnad_NewRows, OpeningStockTakesAGoodsItemOncePerWarehouseTypeAndYear)
{
    // An opening-stock document (type 80) on 030105 already holds goods.
    addDocument("901.101", 80, "030105");
    putRow("911.101", "901.101", goods, "5", "0");
    const QString repeat = QStringLiteral(
        "در موجودي اول دوره نميتوان کالاي تکراري که يکبار درموجودي اول دوره آورده شده دوباره آن کالا انتخاب شود.");
    const struct {
        const char *sanad;
        const char *noeVemak;
        const char *date;
        bool refused;
    } cases[] = {
        {"902.101", "1.101", "030110", true},
        {"903.101", "2.101", "030110", false},
        {"904.101", "1.101", "020110", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        addDocument(c.sanad, 80, c.date, c.noeVemak);
        saveFromDate(80, QStringLiteral("020101"));
        frmAsnad_New &w = openDocument(documents::kOpeningStock, 80, c.sanad);
        boxes.clear();
        addRowOnScreen(w, goods, QStringLiteral("3"), false);
        if (c.refused) {
            ASSERT_EQ(boxes.shown().size(), 1) << joined().toStdString();
            EXPECT_EQ(boxes.shown().first().text, repeat);
            EXPECT_EQ(boxes.shown().first().title, QStringLiteral("توجه"));
            EXPECT_EQ(boxes.shown().first().flags, 524352);
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
        }
        EXPECT_EQ(rowsOf(c.sanad), c.refused ? 0 : 1);
        screens.clear();
    }
    // The saved row edited is no repeat of itself.
    frmAsnad_New &w = openDocument(documents::kOpeningStock, 80, "901.101");
    showRow(*w.DV_aRadifeSanad(), test::key("911.101"));
    press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
    w.DV_aRadifeSanad()->Fields()(QStringLiteral("MeghdareVaredeh")).setValue(QStringLiteral("6"));
    boxes.clear();
    press(*w.DV_aRadifeSanad(), datalib::CmdSave);
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
    // Saved and back to browsing.
    EXPECT_EQ(w.DV_aRadifeSanad()->State(), 0);
}

// ------------------------------------------------------------------ the stock box

TEST_P(DocumentRows, TheStockBoxShowsTheFiguresOfTheCurrentRowsGoods)
{
    // goods: 100 in a final receipt, 5 in a temporary one, 30 out in a final issue and 20 out on
    // 904.101, the open document; other has a row of 0 and 0 there; 905.101 has no rows.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "100", "0");
    addDocument("902.101", 1, "030220");
    putRow("912.101", "902.101", goods, "5", "0");
    addFinal("903.101", 101);
    putRow("913.101", "903.101", goods, "0", "30");
    addDocument("904.101", 101, "030220");
    putRow("914.101", "904.101", goods, "0", "20");
    putRow("915.101", "904.101", other, "0", "0");
    addDocument("905.101", 101, "030220");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "904.101");
    const QString crlf = QStringLiteral("\r\n");
    // Builds the expected box text: the name, two receipt figures, two issue figures and the
    // stock, in CRLF-separated blocks.
    const auto expected = [&](const QString &name, const char *inFinal, const char *inOpen, const char *outFinal,
                              const char *outOpen, const char *stock) -> QString {
        return QStringLiteral("نام : ") + name + crlf + crlf + QStringLiteral("مقداروارده تاييد شده = ") +
               QLatin1String(inFinal) + crlf + QStringLiteral("مقداروارده تاييد نشده = ") + QLatin1String(inOpen) + crlf +
               crlf + QStringLiteral("مقدارصادره تاييد شده = ") + QLatin1String(outFinal) + crlf +
               QStringLiteral("مقدارصادره تاييد نشده = ") + QLatin1String(outOpen) + crlf + crlf +
               QStringLiteral("موجودي كالا = ") + QLatin1String(stock) + crlf;
    };
    datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
    const int nameCol = grid->ColIndex(QStringLiteral("aKala_KalaID"));
    ASSERT_GE(nameCol, 0);
    // Stock = final receipts less all issues: 100 - 30 - 20 = 50; the temporary 5 is shown but not
    // added.
    const struct {
        const char *row;
        const char *figures[5];
    } cases[] = {
        {"914.101", {"100", "5", "30", "20", "50"}},
        {"915.101", {"0", "0", "0", "0", "0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        showRow(*w.DV_aRadifeSanad(), test::key(c.row));
        boxes.clear();
        // Each row's box names the goods as its grid row shows them in aKala_KalaID.
        click(w.cmdMojoodi);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text,
                  expected(grid->TextMatrix(grid->Row(), nameCol), c.figures[0], c.figures[1], c.figures[2], c.figures[3],
                           c.figures[4]));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("موجودي كالا "));
        EXPECT_EQ(boxes.shown().first().flags, 524288);
    }
    // A document without rows shows nothing.
    showRow(*w.DV_aSanad(), test::key("905.101"));
    boxes.clear();
    click(w.cmdMojoodi);
    EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
}

// ------------------------------------------------------------------ the server refusing a figure

// When the server refuses the stock figures (here a failure of its procedure), the stock box
// tells the refusal instead of ending the handler, and an issue row's save is refused with
// the server's words under the quantity, nothing stored; the figures given again, both work.
TEST_F(frmAsnad_NewRows, AStockFigureTheServerRefusesIsToldAndStoresNothing)
{
    // 50 received; row 912.101 issues 5 of it.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "50", "0");
    addDocument("902.101", 101, "030220");
    putRow("912.101", "902.101", goods, "0", "5");
    frmAsnad_New &w = openDocument(documents::kIssues, 101, "902.101");
    showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
    const QString refusal = QStringLiteral("محاسبه موجودي ممكن نيست");
    // The real procedure, kept to put back.
    const server::Procedure saved = *server::findProcedure(QStringLiteral("sp_GetVaredehSadereh"));
    // Re-registers the real procedure when the test ends, however it ends, so no later test meets
    // the failing one.
    const struct Restore {
        server::Procedure procedure;
        ~Restore() { server::registerProcedure(procedure); }
    } restore{saved};
    server::Procedure failing = saved;
    // A copy of the real procedure whose body throws the refusal text.
    failing.body = [refusal](server::ProcContext &) -> int { throw DbError(refusal); };
    const auto stored = [this] {
        return dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101")));
    };
    // First with the failing procedure, then with the real one, on the same screen and row.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused);
        server::registerProcedure(refused ? failing : saved);
        boxes.clear();
        click(w.cmdMojoodi);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text.contains(refusal), refused) << joined().toStdString();
        // The refusal is shown with the critical flag; the working box has no such flag.
        EXPECT_EQ((boxes.shown().first().flags & os::MbCritical) != 0, refused);
        // The window's own box, not the program's guard for an error that escaped the handler.
        EXPECT_NE(boxes.shown().first().title, QStringLiteral("خطا"));
        showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
        press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 2);
        w.DV_aRadifeSanad()->Fields()(QStringLiteral("MeghdareSadereh")).setValue(QStringLiteral("6"));
        boxes.clear();
        // Raising 5 to 6: refused while the figures fail, stored once they work (50 - 6 leaves
        // room).
        press(*w.DV_aRadifeSanad(), datalib::CmdSave);
        EXPECT_EQ(joined().contains(refusal), refused) << joined().toStdString();
        // A refused edit stays in the edit state (2); a stored one returns to 0.
        EXPECT_EQ(w.DV_aRadifeSanad()->State(), refused ? 2 : 0);
        EXPECT_EQ(stored(), refused ? QStringLiteral("5") : QStringLiteral("6"));
        if (refused)
            press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
    }
}

// ------------------------------------------------------------------ correction delete

TEST_P(DocumentRows, ACorrectionRowAndItsReferenceMarkGoTogetherOrNotAtAll)
{
    // A final issue row of 4, marked ESVaziyat 2, and a correction (type 81) whose row 912.101
    // refers to it through MarjaRadifeSanadID and whose header refers to its document.
    addFinal("901.101", 101);
    putRow("911.101", "901.101", goods, "0", "4");
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = 911.101"));
    addDocument("902.101", 81, "030220");
    putRow("912.101", "902.101", goods, "0", "4");
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MarjaRadifeSanadID = 911.101 WHERE RadifeSanadSN = 912.101"));
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MarjaSanadID = 901.101 WHERE SanadSN = 902.101"));
    frmAsnad_New &w = openDocument(documents::kIssueCorrections, 81, "902.101");
    showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
    const auto mark = [this] {
        return dbvalue::toText(scalar(QStringLiteral("SELECT ESVaziyat FROM aRadifeSanad WHERE RadifeSanadSN = 911.101")));
    };
    // No.
    boxes.answer(os::MbResultNo);
    // No to the question: nothing deleted.
    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("آيا اطلاعات حذف گردد؟"));
    EXPECT_EQ(boxes.shown().first().flags, 260);
    EXPECT_EQ(rowsOf("902.101"), 1);
    // Yes, the second call failing: both rows as they were.
    const server::Procedure saved = *server::findProcedure(QStringLiteral("sp_ChangeESVaziyat2"));
    server::Procedure failing = saved;
    failing.body = [](server::ProcContext &) -> int { throw DbError(QStringLiteral("injected")); };
    server::registerProcedure(failing);
    boxes.clear();
    boxes.answer(os::MbResultYes);
    // The delete with the failing procedure: the error is shown, the row stays and the mark keeps
    // 2.
    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
    server::registerProcedure(saved);
    EXPECT_TRUE(joined().contains(QStringLiteral("injected"))) << joined().toStdString();
    EXPECT_EQ(rowsOf("902.101"), 1);
    EXPECT_EQ(mark(), QStringLiteral("2"));
    // Yes.
    w.DV_aRadifeSanad()->Refresh(false, false);
    showRow(*w.DV_aRadifeSanad(), test::key("912.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(*w.DV_aRadifeSanad(), datalib::CmdDelete);
    // Yes alone: only the question is shown.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("آيا اطلاعات حذف گردد؟")});
    EXPECT_EQ(rowsOf("902.101"), 0);
    // Unmarked, as before the correction: it counts on its notice and may be corrected again.
    EXPECT_EQ(mark(), QString());
    // The grid shows no row.
    EXPECT_EQ(w.DV_aRadifeSanad()->DataRows(), 0);
}

// ------------------------------------------------------------------ the older screen's rows

class frmAsnadRows : public frmAsnad_NewRows {
protected:
    void SetUp() override
    {
        frmAsnad_NewRows::SetUp();
        // After the shared set-up, every openDocument of these tests opens the older screen unless
        // a test sets documentScreen again.
        documentScreen = "frmAsnad";
    }
    using Values = QList<std::pair<const char *, QVariant>>;
    // A row typed in as the user does: New (or Edit of a stored row), the values, Save.
    void typeRow(frmAsnad_New &w, const char *storedRow, const Values &values)
    {
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        // A stored row is edited; without one a new row is begun unless the grid already stands on
        // one.
        if (storedRow) {
            showRow(rows, test::key(storedRow));
            press(rows, datalib::CmdEdit);
            ASSERT_EQ(rows.State(), 2) << joined().toStdString();
        } else {
            if (rows.State() != 1)
                press(rows, datalib::CmdNew);
            ASSERT_EQ(rows.State(), 1) << joined().toStdString();
        }
        // Values are set in the order given.
        for (const auto &[name, value] : values)
            rows.Fields()(QLatin1String(name)).setValue(value);
        press(rows, datalib::CmdSave);
    }
    // Goods received 100 in final and 30 in temporary documents, issued 20 in final and 10 in
    // temporary ones: 70 available.
    void stockOf70()
    {
        // 100 - 20 - 10 = 70: the temporary receipt's 30 shows in the stock box but does not
        // count.
        addFinal("901.101", 1);
        putRow("911.101", "901.101", goods, "100", "0");
        addDocument("902.101", 1, "030215");
        putRow("912.101", "902.101", goods, "30", "0");
        addFinal("903.101", 101);
        putRow("913.101", "903.101", goods, "0", "20");
        addDocument("904.101", 101, "030215");
        putRow("914.101", "904.101", goods, "0", "10");
    }
};

TEST_F(frmAsnadRows, EachRowCheckRefusesWithItsMessageAndStoresWhatPasses)
{
    stockOf70();
    // A notice row of 10 the receipts may take.
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat) "
                                       "VALUES (950.101, 9950, '030201', 1.101, 3.101, 4)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                       "VALUES (950.101, 950.101, ?, 10)"),
                        {test::key(goods.toLatin1().constData())});
    // A request header, on which 922.101 stands.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, TarafeSanadID, "
                                       "Vaziat) VALUES (950.101, 7950, '030201', 4, 1.101, 3.101, 4)"));
    addDocument("920.101", 101, "030220");
    addDocument("921.101", 1, "030220");
    addDocument("922.101", 101, "030220");  // with a request
    addDocument("923.101", 104, "030220");  // with a permit
    addDocument("924.101", 101, "030220");  // with a permit, not a permit type
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET DarkhastID = 950.101 WHERE SanadSN = 922.101"));
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 92001.101 WHERE SanadSN IN (923.101, 924.101)"));
    // Each of the three gets a stored row of 0 and 0, keyed by turning "92" into "93": 922.101
    // becomes 932.101.
    for (const char *sanad : {"922.101", "923.101", "924.101"})
        putRow(QByteArray(QByteArray(sanad).replace("92", "93")).constData(), sanad, goods, "0", "0");
    // The stock box of the temporary issue's row: 100, 30, 20, 10 and 70.
    {
    frmAsnad_New &w = openDocument(101, 101, "904.101");
    showRow(*w.DV_aRadifeSanad(), test::key("914.101"));
    boxes.clear();
    click(w.cmdMojoodi);
    ASSERT_EQ(boxes.shown().size(), 1);
    const QStringList lines = boxes.shown().first().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], QStringLiteral("مقداروارده تاييد شده = 100"));
    EXPECT_EQ(lines[3], QStringLiteral("مقداروارده تاييد نشده = 30"));
    EXPECT_EQ(lines[5], QStringLiteral("مقدارصادره تاييد شده = 20"));
    EXPECT_EQ(lines[6], QStringLiteral("مقدارصادره تاييد نشده = 10"));
    EXPECT_EQ(lines[8], QStringLiteral("موجودي كالا = 70"));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("موجودي كالا "));
    screens.clear();
    }
    const QString badIn = QStringLiteral("مقدار وارده نادرست است");
    const QString badOut = QStringLiteral("مقدار صادره نادرست است");
    const QString kala = goods;
    // k() makes goods' key each time a case needs it.
    const auto k = [&kala] { return test::key(kala.toLatin1().constData()); };
    // Cases run in order on one stock of 70; new rows of 920.101 and 921.101 are removed after
    // each, so no case sees another's quantity.
    const struct {
        const char *name;
        const char *sanad;
        qint32 family;
        qint32 type;
        const char *storedRow;  // nullptr: a new row
        Values values;
        QString message;  // empty: stored
    } cases[] = {
        {"receipt 0", "921.101", 1, 1, nullptr, {{"KalaID", k()}, {"MeghdareVaredeh", 0}}, badIn},
        {"receipt -1", "921.101", 1, 1, nullptr, {{"KalaID", k()}, {"MeghdareVaredeh", -1}}, badIn},
        {"receipt 3", "921.101", 1, 1, nullptr, {{"KalaID", k()}, {"MeghdareVaredeh", 3}}, QString()},
        {"issue 0 without request or permit", "920.101", 101, 101, nullptr, {{"KalaID", k()}, {"MeghdareSadereh", 0}}, badOut},
        {"issue -1", "920.101", 101, 101, nullptr, {{"KalaID", k()}, {"MeghdareSadereh", -1}}, badOut},
        {"issue 0 with a request", "922.101", 101, 101, "932.101", {{"MeghdareSadereh", 0}}, QString()},
        {"issue 71 of 70", "920.101", 101, 101, nullptr, {{"KalaID", k()}, {"MeghdareSadereh", 71}},
         kRowsStockIs + QStringLiteral("70")},
        {"issue 70 of 70", "920.101", 101, 101, nullptr, {{"KalaID", k()}, {"MeghdareSadereh", 70}}, QString()},
        {"issue above its reference row's 20", "920.101", 101, 101, nullptr,
         {{"KalaID", k()}, {"MeghdareSadereh", 21}, {"MarjaRadifeSanadID", test::key("913.101")}}, badOut},
        {"issue within its reference row", "920.101", 101, 101, nullptr,
         {{"KalaID", k()}, {"MeghdareSadereh", 20}, {"MarjaRadifeSanadID", test::key("913.101")}}, QString()},
        {"receipt above its reference row's 100", "921.101", 1, 1, nullptr,
         {{"KalaID", k()}, {"MeghdareVaredeh", 101}, {"MarjaRadifeSanadID", test::key("911.101")}}, badIn},
        {"receipt above its notice row's 10", "921.101", 1, 1, nullptr,
         {{"KalaID", k()}, {"MeghdareVaredeh", 11}, {"RadifeBarnamehID", test::key("950.101")}}, badIn},
        {"receipt within its notice row", "921.101", 1, 1, nullptr,
         {{"KalaID", k()}, {"MeghdareVaredeh", 10}, {"RadifeBarnamehID", test::key("950.101")}}, QString()},
        {"104 above the permit's quantity", "923.101", 101, 104, "933.101", {{"MeghdareDarkhasti", 3}, {"MeghdareSadereh", 5}},
         QStringLiteral("با توجه به مجوز مقدار صادره نادرست است ")},
        {"104 within the permit's quantity", "923.101", 101, 104, "933.101", {{"MeghdareDarkhasti", 5}, {"MeghdareSadereh", 5}},
         QString()},
        {"101 with a permit is not compared", "924.101", 101, 101, "934.101", {{"MeghdareDarkhasti", 3}, {"MeghdareSadereh", 5}},
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmAsnad_New &w = openDocument(c.family, c.type, c.sanad);
        const qint64 before = rowsOf(c.sanad);
        boxes.clear();
        // typeRow edits storedRow when it is set, otherwise adds; the values are applied before
        // Save.
        typeRow(w, c.storedRow, c.values);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(checks().isEmpty()) << joined().toStdString();
            EXPECT_EQ(w.DV_aRadifeSanad()->State(), 0);
            // An edit stores no extra row.
            EXPECT_EQ(rowsOf(c.sanad), before + (c.storedRow ? 0 : 1));
        } else {
            EXPECT_TRUE(joined().contains(c.message)) << joined().toStdString();
            // A refused row stays open, new or edited.
            EXPECT_NE(w.DV_aRadifeSanad()->State(), 0);
            EXPECT_EQ(rowsOf(c.sanad), before);
        }
        // The tests' rows leave the stock as it was for the next case.
        warehouse().Execute(QStringLiteral("DELETE FROM aRadifeSanad WHERE SanadID IN (920.101, 921.101)"));
        screens.clear();
    }
}

// Two rules refusing the same field: the older screen shows the later rule's message alone,
// the live one both.
TEST_F(frmAsnadRows, ALaterRuleOnAFieldReplacesTheEarlierMessage)
{
    // Stock of 70; 923.101 is a type-104 issue on the permit with a stored row to edit.
    stockOf70();
    addDocument("920.101", 101, "030220");
    addDocument("923.101", 104, "030220");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 92001.101 WHERE SanadSN = 923.101"));
    putRow("933.101", "923.101", goods, "0", "0");
    const QString kala = goods;
    const QVariant k = test::key(kala.toLatin1().constData());
    const QString badOut = QStringLiteral("مقدار صادره نادرست است");
    const QString stock = kRowsStockIs + QStringLiteral("70");
    const QString permit = QStringLiteral("با توجه به مجوز مقدار صادره نادرست است ");
    // The older screen shows the later rule's text alone: the reference row's limit (71 > 20) or
    // the permit's (75 > 3) instead of the stock's 70; the newer one shows both the stock and the
    // reference row's.
    const struct {
        const char *name;
        const char *screen;
        const char *sanad;
        qint32 type;
        const char *storedRow;
        Values values;
        QStringList shown, notShown;
    } cases[] = {
        {"older: 71 of 70, above the reference row's 20", "frmAsnad", "920.101", 101, nullptr,
         {{"KalaID", k}, {"MeghdareSadereh", 71}, {"MarjaRadifeSanadID", test::key("913.101")}}, {badOut}, {stock}},
        {"older: 104, 75 of 70, above the permit's 3", "frmAsnad", "923.101", 104, "933.101",
         {{"MeghdareDarkhasti", 3}, {"MeghdareSadereh", 75}}, {permit}, {stock}},
        {"live: 71 of 70, above the reference row's 20", "frmAsnad_New", "920.101", 101, nullptr,
         {{"KalaID", k}, {"MeghdareSadereh", 71}, {"MarjaRadifeSanadID", test::key("913.101")}}, {stock, badOut}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case picks its screen before opening.
        documentScreen = c.screen;
        frmAsnad_New &w = openDocument(101, c.type, c.sanad);
        const qint64 before = rowsOf(c.sanad);
        boxes.clear();
        typeRow(w, c.storedRow, c.values);
        for (const QString &text : c.shown)
            EXPECT_TRUE(joined().contains(text)) << joined().toStdString();
        for (const QString &text : c.notShown)
            EXPECT_FALSE(joined().contains(text)) << joined().toStdString();
        EXPECT_NE(w.DV_aRadifeSanad()->State(), 0);
        EXPECT_EQ(rowsOf(c.sanad), before);
        screens.clear();
    }
}

// An issue of 0 or less where the stock is below zero: the older screen names the quantity
// alone and weighs the stock only for a quantity it took; the live one names both.
TEST_F(frmAsnadRows, AnIssueOfNothingOrLessIsRefusedForItsQuantityBeforeTheStock)
{
    // 20 issued in a final document, nothing received: the stock is -20.
    addFinal("903.101", 101);
    // Nothing received and 20 issued: stock -20, so any issue fails the stock rule too.
    putRow("913.101", "903.101", goods, "0", "20");
    addDocument("920.101", 101, "030220");
    const QString kala = goods;
    const QVariant k = test::key(kala.toLatin1().constData());
    const QString badOut = QStringLiteral("مقدار صادره نادرست است");
    const QString stock = kRowsStockIs + QStringLiteral("-20");
    // 0 and -5 fail both rules; 5 fails only the stock.
    const struct {
        const char *screen;
        int quantity;
        QStringList shown, notShown;
    } cases[] = {
        {"frmAsnad", 0, {badOut}, {stock}},           {"frmAsnad", -5, {badOut}, {stock}},
        {"frmAsnad", 5, {stock}, {badOut}},           {"frmAsnad_New", 0, {badOut, stock}, {}},
        {"frmAsnad_New", -5, {badOut, stock}, {}},    {"frmAsnad_New", 5, {stock}, {badOut}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.quantity);
        documentScreen = c.screen;
        frmAsnad_New &w = openDocument(101, 101, "920.101");
        boxes.clear();
        typeRow(w, nullptr, {{"KalaID", k}, {"MeghdareSadereh", c.quantity}});
        for (const QString &text : c.shown)
            EXPECT_TRUE(joined().contains(text)) << joined().toStdString();
        for (const QString &text : c.notShown)
            EXPECT_FALSE(joined().contains(text)) << joined().toStdString();
        EXPECT_NE(w.DV_aRadifeSanad()->State(), 0);
        EXPECT_EQ(rowsOf("920.101"), 0);
        screens.clear();
    }
}

TEST_F(frmAsnadRows, EditNarrowsTheGoodsToTheRowsGroupUnderARequestOrPermitOfAnyType)
{
    // A request header for the case that names one.
    warehouse().Execute(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNo, Date, DarkhastType, FVemakID, TarafeSanadID, "
                                       "Vaziat) VALUES (950.101, 7950, '030201', 4, 1.101, 3.101, 4)"));
    // No request or permit, a request, a permit on type 101 and a permit on type 116: all but the
    // first narrow the goods.
    const struct {
        const char *sanad;
        qint32 type;
        const char *request;
        const char *permit;
        bool narrowed;
    } cases[] = {
        {"920.101", 101, nullptr, nullptr, false},
        {"921.101", 101, "950.101", nullptr, true},
        {"922.101", 101, nullptr, "92001.101", true},
        {"923.101", 116, nullptr, "92001.101", true},
    };
    const QString group = QStringLiteral("akala.GorooheKalaID");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        addDocument(c.sanad, c.type, "030220");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET DarkhastID = ?, MojavezID = ? WHERE SanadSN = ?"),
                            {c.request ? test::key(c.request) : QVariant(), c.permit ? test::key(c.permit) : QVariant(),
                             test::key(c.sanad)});
        // The row key turns "92" into "93", as in the earlier tests.
        const QByteArray row = QByteArray(c.sanad).replace("92", "93");
        putRow(row.constData(), c.sanad, goods, "0", "1");
        frmAsnad_New &w = openDocument(101, c.type, c.sanad);
        showRow(*w.DV_aRadifeSanad(), test::key(row.constData()));
        press(*w.DV_aRadifeSanad(), datalib::CmdEdit);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 2) << joined().toStdString();
        datalib::DvField &kalaField = w.DV_aRadifeSanad()->Fields()(QStringLiteral("KalaID"));
        // Narrowing shows as akala.GorooheKalaID in the goods field's combo condition.
        EXPECT_EQ(kalaField.ComboWhereCondition().contains(group), c.narrowed) << kalaField.ComboWhereCondition().toStdString();
        // The row's keys are never typed into.
        for (QWidget *key : std::initializer_list<QWidget *>{w.txtRadifeSanadSN, w.txtSanadID1, w.txtRadifeBarnamehID})
            EXPECT_FALSE(key->isEnabled()) << key->objectName().toStdString();
        if (c.narrowed) {
            // The requested quantity cannot be typed under a request or permit.
            EXPECT_FALSE(w.txtMeghdareDarkhasti->isEnabled());
            // Only goods of the row's group are offered.
            const QString rowGroup = dbvalue::toText(scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = ?"),
                                                            {test::key(goods.toLatin1().constData())}));
            // Every offered goods item's group must equal the row's goods' group.
            for (const QString &offered : offeredKeys(*w.DV_aRadifeSanad(), QStringLiteral("KalaID")))
                EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = ?"),
                                                 {test::key(offered.toLatin1().constData())})),
                          rowGroup);
        }
        // Abort puts the plain condition back.
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        EXPECT_FALSE(kalaField.ComboWhereCondition().contains(group));
        screens.clear();
    }
}

TEST_F(frmAsnadRows, AWarehouseTypeWithTheGoodsSwitchOffersOnlyItsOwnGoods)
{
    // The second goods item is the warehouse's in the other warehouse type only.
    warehouse().Execute(QStringLiteral("DELETE FROM aKalaVemak WHERE KalaID = ? AND VemakID = 1.101"),
                        {test::key(other.toLatin1().constData())});
    warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID) VALUES (950.101, ?, 1.101, 2.101)"),
                        {test::key(other.toLatin1().constData())});
    addDocument("920.101", 101, "030220");
    // KalaCheck 0 offers every goods item of the warehouse; -1 only those of the document's
    // warehouse type 1.101.
    for (const int check : {0, -1}) {
        SCOPED_TRACE(check);
        warehouse().Execute(QStringLiteral("UPDATE aNoeVemak SET KalaCheck = ? WHERE NoeVemakSN = 1.101"), {check});
        frmAsnad_New &w = openDocument(101, 101, "920.101");
        press(*w.DV_aRadifeSanad(), datalib::CmdNew);
        ASSERT_EQ(w.DV_aRadifeSanad()->State(), 1) << joined().toStdString();
        const QStringList offered = offeredKeys(*w.DV_aRadifeSanad(), QStringLiteral("KalaID"));
        EXPECT_TRUE(offered.contains(goods));
        EXPECT_EQ(offered.contains(other), check == 0);
        // The same rule read straight from the tables: active goods (IsActive <= 2) of warehouse
        // 1.101, limited to type 1.101 when the switch is set; the list must match it in size.
        const qint64 expected = scalar(QStringLiteral(
            "SELECT COUNT(*) FROM aKala WHERE IsActive <= 2 AND KalaSN IN (SELECT KalaID FROM aKalaVemak WHERE VemakID = 1.101"
            " AND (? = 0 OR NoeVemakID = 1.101))"), {check}).toLongLong();
        EXPECT_EQ(offered.size(), expected);
        press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        screens.clear();
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------------ goods list and record shown

class frmAsnad_NewRowLookups : public frmAsnad_NewRows {
protected:
    void SetUp() override
    {
        frmAsnad_NewRows::SetUp();
        // A goods item of the raw materials linked to the sales product master data.
        linked = dbvalue::toText(scalar(QStringLiteral("SELECT MIN(KalaID) FROM aKalaVemak WHERE VemakID = 1.101 AND "
                                                       "NoeVemakID = 1.101")));
        ASSERT_FALSE(linked.isEmpty());
        // The type-116 list case expects this item alone, which holds only if P0001 is among
        // VW_ProductMasterData's ProductCode values.
        warehouse().Execute(QStringLiteral("UPDATE aKala SET ForooshCode = 'P0001' WHERE KalaSN = ?"), {kalaKey(linked)});
    }
    static QVariant kalaKey(const QString &k) { return test::key(k.toLatin1().constData()); }
    // The goods an issue row of the raw materials may take, by code, read here on their own.
    QStringList rawMaterials(bool linkedOnly)
    {
        // The list an issue row should offer, read here on its own: active goods of warehouse
        // 1.101 under type 1.101, linked ones only when asked, ordered by KalaCode since the combo
        // is compared in order.
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT DISTINCT k.KalaSN, k.KalaCode FROM aKala k INNER JOIN aKalaVemak v ON v.KalaID = k.KalaSN "
                           "WHERE v.VemakID = 1.101 AND v.NoeVemakID = 1.101 AND k.IsActive <= 2 AND (? = 0 OR k.ForooshCode "
                           "IN (SELECT ProductCode FROM VW_ProductMasterData)) ORDER BY k.KalaCode"),
            {linkedOnly ? 1 : 0});
        QStringList keys;
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << dbvalue::toText(rs.rows().value(r, 0));
        return keys;
    }
    // Keys of a combo's entries in list order.
    static QStringList keysOf(const datalib::DataCombo &combo)
    {
        QStringList keys;
        for (const datalib::DataCombo::Entry &e : combo.list())
            keys << dbvalue::toText(e.key);
        return keys;
    }
    QString linked;
};

TEST_F(frmAsnad_NewRowLookups, TheGoodsListOfAnIssueRowFollowsTheServersAnswer)
{
    addDocument("901.101", 101, "030220");
    putRow("911.101", "901.101", goods, "0", "1");
    addDocument("902.101", 116, "030220");
    addDocument("903.101", 1, "030220");
    putRow("913.101", "903.101", goods, "1", "0");
    // New or Edit on a type-101 issue makes the full list, type 116 the linked list; a closed
    // window refuses with a box and makes none; no command, or a receipt, makes no list.
    const struct {
        qint32 family;
        qint32 type;
        const char *sanad;
        int command;      // the row command before the goods box takes the focus; -1 none
        bool windowOpen;  // the type has an open window for the warehouse type
        int list;         // 0 every raw material, 1 the linked ones, -1 no list made
        bool refused;
    } cases[] = {
        {documents::kIssues, 101, "901.101", datalib::CmdNew, true, 0, false},
        {documents::kIssues, 116, "902.101", datalib::CmdNew, true, 1, false},
        {documents::kIssues, 101, "901.101", datalib::CmdEdit, true, 0, false},
        {documents::kIssues, 101, "901.101", datalib::CmdNew, false, -1, true},
        {documents::kIssues, 101, "901.101", -1, true, -1, false},
        {documents::kReceipts, 1, "903.101", datalib::CmdEdit, true, -1, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n++);
        // Opens or closes the type's window before the screen opens.
        warehouse().Execute(QStringLiteral("UPDATE aVemakTarakonesh SET Status = ? WHERE TarakoneshId = ?"),
                            {c.windowOpen ? 1 : 0, c.type});
        frmAsnad_New &w = openDocument(c.family, c.type, c.sanad);
        dataview::CXDataView &rows = *w.DV_aRadifeSanad();
        ASSERT_NE(w.KalaGridCombo, nullptr);
        // Edit needs a stored row current: 911.101 on the issue, 913.101 on the receipt.
        if (c.command == datalib::CmdEdit)
            showRow(rows, test::key(c.family == documents::kIssues ? "911.101" : "913.101"));
        if (c.command >= 0)
            press(rows, c.command);
        // KalaID before the goods box acts, to show it is kept where nothing acts.
        const QVariant before = rows.Fields()(QStringLiteral("KalaID")).Value();
        boxes.clear();
        datalib::DataCombo *editor = nullptr;
        if (c.command >= 0) {
            // The goods cell opened as a user opens it: its editor takes the focus.
            editor = qobject_cast<datalib::DataCombo *>(
                openEditedCell(rows, rows.FlexGrid()->ColIndex(QStringLiteral("aKala_KalaID"))));
            ASSERT_NE(editor, nullptr);
            // qWaitFor polls until the editor holds the focus or its time runs out; the focus is
            // what sets off the goods box's handler.
            EXPECT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }));
        } else {
            // Without a command the handler is called directly, with no row being typed.
            w.dcbKalaID_GotFocus();
        }
        if (c.refused) {
            ASSERT_EQ(boxes.shown().size(), 1) << joined().toStdString();
            EXPECT_EQ(boxes.shown().first().text, QStringLiteral("اجازه ثبت تراکنش را نداريد"));
            EXPECT_EQ(boxes.shown().first().title, QStringLiteral("سيستم وماک"));
            EXPECT_EQ(boxes.shown().first().flags, 16);
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
        }
        // Only an issue row under New or Edit acts on the goods; a receipt's edit or a bare focus
        // leaves KalaID alone.
        const bool acted = c.family == documents::kIssues && c.command >= 0;
        // The goods go whenever the issue row's box acts; elsewhere they stay.
        if (acted)
            EXPECT_TRUE(dbvalue::isNull(rows.Fields()(QStringLiteral("KalaID")).Value()));
        else
            EXPECT_EQ(dbvalue::toText(rows.Fields()(QStringLiteral("KalaID")).Value()), dbvalue::toText(before));
        if (c.list >= 0) {
            const QStringList expected = rawMaterials(c.list == 1);
            ASSERT_FALSE(expected.isEmpty());
            // The grid combo and the cell's editor carry the same list.
            EXPECT_EQ(keysOf(*w.KalaGridCombo), expected);
            EXPECT_EQ(keysOf(*editor), expected);
            if (c.list == 1)
                EXPECT_EQ(expected, QStringList{linked});
        } else {
            // No list made: the combo has no binding.
            EXPECT_FALSE(datalib::componentBinding(w.KalaGridCombo).has_value());
        }
        if (rows.State() != 0)
            press(rows, datalib::CmdAbort);
        screens.clear();
    }
}

TEST_F(frmAsnad_NewRowLookups, ARowShownUnderAPermitCapsItsQuantityAndShowsTheGroup)
{
    // 100 received so the stock never refuses; 901.101 is a plain issue, 902.101 a type-104 issue
    // on permit 1.101 whose row asks 5.
    addFinal("900.101", 1);
    putRow("910.101", "900.101", goods, "100", "0");
    addDocument("901.101", 101, "030220");
    putRow("911.101", "901.101", goods, "0", "1");
    addDocument("902.101", 104, "030220");
    putRow("912.101", "902.101", goods, "0", "2");
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 1.101 WHERE SanadSN = 902.101"));
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareDarkhasti = 5 WHERE RadifeSanadSN = 912.101"));
    frmAsnad_New &w = openDocument(documents::kIssues, 104, "901.101");
    dataview::CXDataView &rows = *w.DV_aRadifeSanad();
    datalib::FlexGrid *grid = rows.FlexGrid();
    const int group = grid->ColIndex(QStringLiteral("aGorooheKala_GorooheKalaID"));
    ASSERT_GE(group, 0);
    // On a document without a permit the group column is hidden and the issue has no maximum.
    EXPECT_TRUE(grid->ColHidden(group));
    EXPECT_TRUE(dbvalue::toText(rows.Fields()(QStringLiteral("MeghdareSadereh")).MaxValue()).isEmpty());
    // Under the permit: the group shows, the requested 5 caps the issue.
    showRow(*w.DV_aSanad(), test::key("902.101"));
    EXPECT_FALSE(grid->ColHidden(group));
    // Under the permit the row's requested 5 is the issue's maximum: 6 is refused over the limit,
    // 5 is stored.
    EXPECT_EQ(dbvalue::toText(rows.Fields()(QStringLiteral("MeghdareSadereh")).MaxValue()), QStringLiteral("5"));
    const struct {
        const char *quantity;
        bool saved;
    } cases[] = {{"6", false}, {"5", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity);
        showRow(rows, test::key("912.101"));
        press(rows, datalib::CmdEdit);
        rows.Fields()(QStringLiteral("MeghdareSadereh")).setValue(QString::fromLatin1(c.quantity));
        boxes.clear();
        press(rows, datalib::CmdSave);
        EXPECT_EQ(joined().contains(QStringLiteral("بيشتر از حد مجاز")), !c.saved) << joined().toStdString();
        // Refused stays in the edit state (2), stored returns to 0.
        EXPECT_EQ(rows.State(), c.saved ? 0 : 2);
        if (!c.saved)
            press(rows, datalib::CmdAbort);
    }
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT MeghdareSadereh FROM aRadifeSanad WHERE RadifeSanadSN = 912.101"))),
              QStringLiteral("5"));
    // Back on a document without either: no cap, the group column stays.
    showRow(*w.DV_aSanad(), test::key("901.101"));
    // The group column, once shown, stays shown on the next document; only the cap goes.
    EXPECT_FALSE(grid->ColHidden(group));
    EXPECT_TRUE(dbvalue::toText(rows.Fields()(QStringLiteral("MeghdareSadereh")).MaxValue()).isEmpty());
}

TEST_F(frmAsnad_NewRowLookups, ASaleOnADistributionRequestTakesNoRowsAndStays)
{
    // Two type-116 permits, 950.101 with OR_Mojavez 1 and 951.101 without; each gets a sale
    // document with one row.
    warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, FVemakID, NoeVemakID, TarakoneshID, Vaziat, OR_Mojavez) "
                                       "VALUES (950.101, 1.101, 1.101, 116, 4, 1), (951.101, 1.101, 1.101, 116, 4, NULL)"));
    const struct {
        const char *sanad;
        const char *row;
        const char *permit;
        bool locked;
    } cases[] = {{"901.101", "911.101", "950.101", true}, {"902.101", "912.101", "951.101", false}};
    for (const auto &c : cases) {
        addDocument(c.sanad, 116, "030220");
        warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = ? WHERE SanadSN = ?"),
                            {test::key(c.permit), test::key(c.sanad)});
        putRow(c.row, c.sanad, goods, "0", "1");
    }
    frmAsnad_New &w = openDocument(documents::kIssues, 116, "902.101");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        showRow(*w.DV_aSanad(), test::key(c.sanad));
        // On the sale under 950.101 the header's Delete is off and the rows take no New; under
        // 951.101 Delete is on.
        EXPECT_EQ(w.DV_aSanad()->CommandEnabled(datalib::CmdDelete), !c.locked);
        if (c.locked)
            EXPECT_FALSE(w.DV_aRadifeSanad()->CommandEnabled(datalib::CmdNew));
    }
}

TEST_F(frmAsnad_NewRowLookups, EachRowWithGoodsGetsItsMasterDataStatusFromTheServer)
{
    // 901.101 (type 116) holds a linked and an unlinked row, 902.101 a row with no goods and a
    // linked row, 903.101 (type 101) the same two as 901.101.
    addDocument("901.101", 116, "030220");
    putRow("911.101", "901.101", linked, "0", "1");
    putRow("912.101", "901.101", goods, "0", "1");
    addDocument("902.101", 116, "030220");
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh) VALUES (921.101, 902.101, 1)"));
    putRow("922.101", "902.101", linked, "0", "1");
    addDocument("903.101", 101, "030220");
    putRow("931.101", "903.101", linked, "0", "1");
    putRow("932.101", "903.101", goods, "0", "1");
    // Records calls to CheckKalaMaster only.
    ProcedureSpy spy({QStringLiteral("CheckKalaMaster")});
    const struct {
        qint32 type;
        const char *sanad;
        const char *from;      // the row the user stands on first
        const char *to;        // the row clicked then
        QStringList statuses;  // by grid row; empty: no call
    } cases[] = {
        // The row's own column reads its MaterialID (none here); the server names the link.
        {116, "901.101", "912.101", "911.101", {QStringLiteral("ارتباط دارد"), QStringLiteral("ارتباط ندارد")}},
        {116, "902.101", "922.101", "921.101", {}},
        {101, "903.101", "932.101", "931.101", {QStringLiteral("ارتباط ندارد"), QStringLiteral("ارتباط ندارد")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sanad);
        frmAsnad_New &w = openDocument(documents::kIssues, c.type, c.sanad);
        showRow(*w.DV_aRadifeSanad(), test::key(c.from));
        // Cleared after standing on the first row, so the count covers only what moving to the
        // second sets off.
        spy.clear();
        boxes.clear();
        showRow(*w.DV_aRadifeSanad(), test::key(c.to));
        EXPECT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
        datalib::FlexGrid *grid = w.DV_aRadifeSanad()->FlexGrid();
        const int col = grid->ColIndex(QStringLiteral("kalamasterStatus"));
        ASSERT_GE(col, 0);
        if (c.statuses.isEmpty()) {
            // Moving onto the goods-less row makes no call.
            EXPECT_TRUE(spy.calls().isEmpty()) << spy.calls().join(u' ').toStdString();
        } else {
            QStringList shown;
            // Statuses are read from the first data row down, one per expected entry.
            for (int r = grid->FixedRows(); r < grid->FixedRows() + c.statuses.size(); ++r)
                shown << grid->TextMatrix(r, col);
            EXPECT_EQ(shown, c.statuses);
            // One call for each row, whatever the type: the server tells which types link.
            EXPECT_EQ(spy.calls().size(), c.statuses.size()) << spy.calls().join(u' ').toStdString();
        }
        screens.clear();
    }
}

}  // namespace

namespace {

// ------------------------------------------------------------------ the print-out

// The print-out's window as the user reads it: every action of its toolbar and every entry of
// its zoom box in Persian, with the tools of the program's previews.
void expectPersianToolbar(const reportman::ReportViewer &viewer)
{
    QStringList texts;
    // Captions of every toolbar action with text, then every zoom entry.
    for (const QAction *action : viewer.findChild<QToolBar *>()->actions())
        if (!action->text().isEmpty())
            texts << action->text();
    for (int i = 0; i < viewer.zoomBox()->count(); ++i)
        texts << viewer.zoomBox()->itemText(i);
    // No English caption may remain, matched case-blind as a substring.
    for (const char *english : {"Table of Contents", "Print", "Back", "Forward", "Page Width", "Whole Page"})
        EXPECT_TRUE(texts.filter(QLatin1String(english), Qt::CaseInsensitive).isEmpty()) << english << ": " << texts.join(u'|').toStdString();
    // Each expected caption must be present exactly.
    for (const char *persian : {"فهرست", "چاپ", "قبلي", "بعدي", "عرض صفحه", "كل صفحه", "ذخيره", "بازيابي", "PDF", "RTF", "Excel",
                                "Text", "توقف", "بازگشت"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(persian))) << persian << ": " << texts.join(u'|').toStdString();
}

TEST_F(frmAsnad_NewRowLookups, ThePrintOutReadsBackFromPdfWithTotalsOnlyWhenAsked)
{
    // A real report manager on the session's connection, user 1 with full rights, and the company
    // name the print-out must show.
    auto manager = std::make_shared<dataview::CReportMan>();
    manager->DefineConnection(core::session().gConnection);
    manager->SetUserID(1, false, QStringLiteral("12"), QStringLiteral("شركت نمونه"), QString());
    core::session().gReportMan = manager;
    core::session().gCompanyName = QStringLiteral("شركت نمونه");
    TempDir dir;
    // A final type-104 issue on permit 1.101 with rows of 12.5 and 3, asking 20 and 4: the totals
    // line, when printed, reads 12.5 + 3 = 15.5.
    addDocument("901.101", 104, "030220", "1.101", "1.101", 4);
    warehouse().Execute(QStringLiteral("UPDATE aSanad SET MojavezID = 1.101, TarafeSanadID = 5.101 WHERE SanadSN = 901.101"));
    putRow("911.101", "901.101", goods, "0", "12.5");
    putRow("912.101", "901.101", other, "0", "3");
    warehouse().Execute(QStringLiteral("UPDATE aRadifeSanad SET MeghdareDarkhasti = CASE WHEN RadifeSanadSN = 911.101 THEN 20 "
                                       "ELSE 4 END WHERE SanadID = 901.101"));
    const QString number = dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 901.101")));
    const auto code = [this](const QString &kala) {
        return dbvalue::toText(scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {kalaKey(kala)}));
    };
    frmAsnad_New &w = openDocument(documents::kIssues, 104, "901.101");
    const struct {
        bool totals;
        bool listed;  // the type's text matches its list: the long form
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.totals * 2 + c.listed);
        w.chkSum->setChecked(c.totals);
        if (!c.listed)
            w.dcbTarakoneshID->setBoundText(999);
        // Count of report windows before the print, to find the one it opens.
        const qsizetype before = manager->openReports().size();
        boxes.clear();
        press(*w.DV_aRadifeSanad(), datalib::CmdPrint);
        ASSERT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
        ASSERT_EQ(manager->openReports().size(), before + 1);
        reportman::Report &r = *manager->openReports().last();
        reportman::PdfExport pdf;
        // Each print is exported to its own file, named by the count before it.
        pdf.setFileName(dir.file(QStringLiteral("sanad%1.pdf").arg(before)));
        pdf.Export(r.pages());
        // pdftotext -layout turns the PDF into text on standard output ("-").
        const QString text = reportman::test::readable(reportman::test::runProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
        for (const QString &expected : {number, code(goods), code(other), QStringLiteral("12.5"), QStringLiteral("20"),
                                        QStringLiteral("شركت نمونه"), QStringLiteral("تحويل گيرنده"), QStringLiteral("شركت پارس شيمي"),
                                        QStringLiteral("مقدار صادره"), QStringLiteral("نهايي")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        const bool summed = c.totals && c.listed;
        EXPECT_EQ(text.contains(QStringLiteral("15.5")), summed) << text.toStdString();
        // F_SumMeghdar is printed only with the sum; F_Page shows page 1 and F_PrintDate is never
        // empty.
        EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("F_SumMeghdar")),
                  summed ? QStringList{QStringLiteral("15.5")} : QStringList{});
        EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("F_Page")), QStringList{QStringLiteral("1")});
        EXPECT_FALSE(reportman::test::textsNamed(r.pages(), QStringLiteral("F_PrintDate")).value(0).isEmpty());
        expectPersianToolbar(*r.viewer());
    }
    // The window's own tools work on it: «بازگشت» closes the print-out.
    reportman::ReportViewer &last = *manager->openReports().last()->viewer();
    ASSERT_TRUE(last.isVisible());
    // Clicks the viewer's back tool, found by caption, which hides the window.
    last.clickTool(last.toolByCaption(QStringLiteral("بازگشت"))->index());
    EXPECT_FALSE(last.isVisible());
    // Done is called before the session lets go of the manager.
    manager->Done();
    core::session().gReportMan.reset();
}

// The print-out offers what the user logged in may: a clerk who may only look at reports (as
// the report manager was told at his login) neither print, as the report manager never gave
// him, nor a tool to keep or export it; the administrator every tool; each change of user is
// followed by the next print-out.
TEST_F(frmAsnad_NewRowLookups, ThePrintOutOffersWhatTheUserLoggedInMay)
{
    auto manager = std::make_shared<dataview::CReportMan>();
    manager->DefineConnection(core::session().gConnection);
    core::session().gReportMan = manager;
    addDocument("901.101", 104, "030220", "1.101", "1.101", 4);
    putRow("911.101", "901.101", goods, "0", "12.5");
    frmAsnad_New &w = openDocument(documents::kIssues, 104, "901.101");
    // View-only, full, then view-only again, so each login change is checked against the print
    // that follows it.
    for (const bool viewOnly : {true, false, true}) {
        SCOPED_TRACE(viewOnly ? "view only" : "every right");
        // User 2 logs in view-only, user 1 with every right.
        manager->SetUserID(viewOnly ? 2 : 1, viewOnly, QStringLiteral("12"), QString(), QString());
        const qsizetype before = manager->openReports().size();
        boxes.clear();
        press(*w.DV_aRadifeSanad(), datalib::CmdPrint);
        ASSERT_TRUE(boxes.texts().isEmpty()) << joined().toStdString();
        ASSERT_EQ(manager->openReports().size(), before + 1);
        test::expectOffered(*manager->openReports().last()->viewer(), viewOnly, !viewOnly);
    }
    manager->Done();
    core::session().gReportMan.reset();
}

}  // namespace

namespace {

// ------------------------------------------------------------------ programs side by side

const char *const kRowsFolderVariable = "VEMAK_ROWS_FOLDER";
// The child learns its data folder, document, goods and row count from these variables, set by
// environment() below.
const char *const kRowsSanadVariable = "VEMAK_ROWS_SANAD";
const char *const kRowsGoodsVariable = "VEMAK_ROWS_GOODS";
const char *const kRowsCountVariable = "VEMAK_ROWS_COUNT";
// Role names under which the child programs register; LineChild starts a child by the same name.
const char kLastStockRole[] = "document-rows-last-stock";
const char kRowsLoopRole[] = "document-rows-loop";

// Another program with the document screen open on the test's data folder: the session of
// the screen tests, its connections moved to that folder.
class RowsProgram : public frmAsnad_NewRows {
public:
    // Empty: the fixture is built by hand in a child program, not run by the test runner, and
    // gtest's Test needs a TestBody.
    void TestBody() override {}
    frmAsnad_New &start(qint32 family, qint32 type)
    {
        // The fixture's set-up runs here, so the child builds the same session a screen test has.
        SetUp();
        core::SessionState &s = core::session();
        // What the session's objects made on the first connections keep using stays alive.
        ownConnections = {s.gCommonConnection, s.gConnection};
        // Access is unloaded before the connections change and refreshed after they are open, so
        // it is read through the new ones.
        session::frmAccess::Unload();
        // Both connections point at the parent test's folder through the embedded server.
        const QString server = QStringLiteral("embedded:") + qEnvironmentVariable(kRowsFolderVariable);
        s.gCommonConnection = datalib::NewConnection(server, QStringLiteral("Common"), QStringLiteral("kuzprogrammer"), QString());
        s.gCommonConnection->OpenConnection();
        s.gConnection = datalib::NewConnection(server, QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        s.gConnection->OpenConnection();
        s.gConnection->setCreateSetSNTrigger(true);
        core::DefineFieldCaptions(*s.gConnection);
        session::frmAccess::instance().RefreshAccess();
        // goods and the document come from the parent, so both programs work on the parent's data.
        goods = qEnvironmentVariable(kRowsGoodsVariable);
        sanad = qEnvironmentVariable(kRowsSanadVariable).toLatin1();
        return openDocument(family, type, sanad.constData());
    }
    void end() { TearDown(); }
    qint64 stored() { return rowsOf(sanad.constData()); }
    // A row typed in and saved; what the boxes said, empty when nothing.
    QString save(frmAsnad_New &w, const QString &quantity, bool issue)
    {
        boxes.clear();
        // One Yes more than the rows already stored: the repeated-code question comes once per
        // stored row of the goods.
        for (qint64 i = 0; i <= rowsOf(sanad.constData()); ++i)
            boxes.answer(os::MbResultYes);
        addRowOnScreen(w, goods, quantity, issue);
        // A refused edit (2) is aborted; a refused new row stays in 1 and the next save types into
        // it.
        if (w.DV_aRadifeSanad()->State() != 0 && w.DV_aRadifeSanad()->State() != 1)
            press(*w.DV_aRadifeSanad(), datalib::CmdAbort);
        // The boxes but the repeated-code question, joined; empty when the save passed.
        QStringList said = boxes.texts();
        said.removeAll(QStringLiteral("كد كالا تكراري است آيا ذخيره شود؟"));
        return said.join(u'|');
    }
    QByteArray sanad;
    std::vector<std::shared_ptr<datalib::Connection>> ownConnections;
};

// Draws 10 of the goods once the test says "go", and tells what it stored and heard.
int lastStockRole()
{
    RowsProgram p;
    frmAsnad_New &w = p.start(documents::kIssues, 101);
    // Ready only once the screen is open, so the parent's go meets two programs set up alike.
    test::tellParent("ready");
    // Any other line ends the child with 1.
    if (test::readParentLine() != "go")
        return 1;
    const QString said = p.save(w, QStringLiteral("10"), true);
    // Reports the rows now on its document and what was said: "stored 1 " when it saved quietly,
    // "stored 0 " and the refusal when refused.
    test::tellParent(QStringLiteral("stored %1 %2").arg(p.stored()).arg(said).toStdString());
    p.end();
    return 0;
}
// Registers the role, so a LineChild started with kLastStockRole runs lastStockRole.
const test::ChildRoleRegistration kLastStock(kLastStockRole, lastStockRole);

// Receipt rows of 1, one after the other, each reported once stored.
int rowsLoopRole()
{
    RowsProgram p;
    frmAsnad_New &w = p.start(documents::kReceipts, 1);
    // How many rows to save, from the parent's environment.
    const int count = qEnvironmentVariableIntValue(kRowsCountVariable);
    test::tellParent("ready");
    if (test::readParentLine() != "go")
        return 1;
    for (int i = 0; i < count; ++i) {
        const QString said = p.save(w, QStringLiteral("1"), false);
        // Any box ends the loop and the child with 1, its text on standard error.
        if (!said.isEmpty()) {
            std::fprintf(stderr, "%s\n", said.toStdString().c_str());
            return 1;
        }
        // Counted from 1 after each stored row; the parent waits on these lines.
        test::tellParent("saved " + std::to_string(i + 1));
    }
    test::tellParent("done");
    p.end();
    return 0;
}
const test::ChildRoleRegistration kRowsLoop(kRowsLoopRole, rowsLoopRole);

class frmAsnad_NewRowsPrograms : public frmAsnad_NewRows {
protected:
    QProcessEnvironment environment(const char *sanad, const char *count = "0")
    {
        // A fresh environment holding the four values the child reads.
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kRowsFolderVariable), folder.path());
        env.insert(QString::fromLatin1(kRowsGoodsVariable), goods);
        env.insert(QString::fromLatin1(kRowsSanadVariable), QString::fromLatin1(sanad));
        env.insert(QString::fromLatin1(kRowsCountVariable), QString::fromLatin1(count));
        return env;
    }
    // Two programs started one after the other, set to go together, each saving an issue row of
    // 10 on its document: their answers ("stored <rows> <what the boxes said>").
    QStringList drawTogether(const char *first, const char *second)
    {
        // The first child must report ready before the second starts; if either never does, its
        // output is returned as the only answer, which fails the caller's checks.
        test::LineChild a(QString::fromLatin1(kLastStockRole), environment(first));
        if (a.waitFor(QStringLiteral("ready")).isEmpty())
            return {QString::fromStdString(a.output())};
        test::LineChild b(QString::fromLatin1(kLastStockRole), environment(second));
        if (b.waitFor(QStringLiteral("ready")).isEmpty())
            return {QString::fromStdString(b.output())};
        a.send(QStringLiteral("go"));
        b.send(QStringLiteral("go"));
        // Each child's "stored" line, first child first.
        const QStringList answers{a.waitFor(QStringLiteral("stored")), b.waitFor(QStringLiteral("stored"))};
        EXPECT_TRUE(a.finish()) << a.output();
        EXPECT_TRUE(b.finish()) << b.output();
        return answers;
    }
    Decimal available()
    {
        // Receipts (type below 101) count only when final, issues always: the goods' available
        // stock as the tests reckon it.
        return dbvalue::toDecimal(scalar(QStringLiteral("SELECT SUM(CASE WHEN h.TarakoneshID < 101 THEN r.MeghdareVaredeh ELSE "
                                                        "-r.MeghdareSadereh END) FROM aRadifeSanad r JOIN aSanad h ON h.SanadSN = "
                                                        "r.SanadID WHERE r.KalaID = ? AND (h.TarakoneshID >= 101 OR h.Vaziyat = 4)"),
                                         {test::key(goods.toLatin1().constData())}))
            .value_or(Decimal());
    }
};

TEST_F(frmAsnad_NewRowsPrograms, TwoProgramsDrawingTheLastStockAtOnceStoreOneRow)
{
    // 10 received; two empty issues, one per program.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "10", "0");
    addDocument("902.101", 101, "030220");
    addDocument("903.101", 101, "030220");
    const QStringList answers = drawTogether("902.101", "903.101");
    // Exactly one program stored its 10 with nothing said.
    ASSERT_EQ(answers.filter(QRegularExpression(QStringLiteral("^stored 1$"))).size(), 1) << answers.join(u'\n').toStdString();
    // The other stored nothing and heard the stock refusal with 0.
    const QString refused = answers.filter(QRegularExpression(QStringLiteral("^stored 0 "))).value(0);
    EXPECT_TRUE(refused.contains(kRowsStockIs + QStringLiteral("0"))) << answers.join(u'\n').toStdString();
    EXPECT_EQ(rowsOf("902.101") + rowsOf("903.101"), 1);
    // 10 - 10 = 0 available: nothing was drawn twice.
    EXPECT_EQ(available(), Decimal());
}

// Two programs issuing 10 each while one card of 10 covers the goods: both rows stand (the
// stock holds 20), the card gives its 10 once and never goes below 0.
TEST_F(frmAsnad_NewRowsPrograms, TwoProgramsDrawingOneCardAtOnceNeverOverDrawIt)
{
    // 20 received, of which a card of 10 covers row 911.101.
    addFinal("901.101", 1);
    putRow("911.101", "901.101", goods, "20", "0");
    warehouse().Execute(QStringLiteral("INSERT INTO aKarteShenasaee1 (KarteShenasaeeSN1, SanadID, RadifeSanadID, KalaID, "
                                       "ShomarehKart, MeghdareVaredeh) VALUES (921.101, 901.101, 911.101, ?, 921, 10)"),
                        {test::key(goods.toLatin1().constData())});
    addDocument("902.101", 101, "030220");
    addDocument("903.101", 101, "030220");
    const QStringList answers = drawTogether("902.101", "903.101");
    ASSERT_EQ(answers.size(), 2) << answers.join(u'\n').toStdString();
    for (const QString &answer : answers)
        EXPECT_EQ(answer.trimmed(), QStringLiteral("stored 1"));
    EXPECT_EQ(rowsOf("902.101") + rowsOf("903.101"), 2);
    // The card's issue rows sum to its 10, and there is exactly one of them.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT SUM(MeghdareSadereh) FROM aKarteShenasaee1 WHERE "
                                                    "KarteShenasaeeID = 921.101"))),
              QStringLiteral("10"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aKarteShenasaee1 WHERE KarteShenasaeeID = 921.101")).toInt(), 1);
}

TEST_F(frmAsnad_NewRowsPrograms, TwoProgramsSavingRowsInALoopLoseNone)
{
    addDocument("902.101", 1, "030220");
    addDocument("903.101", 1, "030220");
    // Started one after the other, set to go together.
    test::LineChild first(QString::fromLatin1(kRowsLoopRole), environment("902.101", "12"));
    ASSERT_FALSE(first.waitFor(QStringLiteral("ready")).isEmpty()) << first.output();
    test::LineChild second(QString::fromLatin1(kRowsLoopRole), environment("903.101", "12"));
    ASSERT_FALSE(second.waitFor(QStringLiteral("ready")).isEmpty()) << second.output();
    first.send(QStringLiteral("go"));
    second.send(QStringLiteral("go"));
    // Two minutes for each child to finish its 12.
    EXPECT_FALSE(first.waitFor(QStringLiteral("done"), 120000).isEmpty()) << first.output();
    EXPECT_FALSE(second.waitFor(QStringLiteral("done"), 120000).isEmpty()) << second.output();
    EXPECT_TRUE(first.finish()) << first.output();
    EXPECT_TRUE(second.finish()) << second.output();
    for (const char *sanad : {"902.101", "903.101"}) {
        SCOPED_TRACE(sanad);
        EXPECT_EQ(rowsOf(sanad), 12);
        // 12 distinct keys per document with goods and quantity set: no row lost, none merged.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT RadifeSanadSN) FROM aRadifeSanad WHERE SanadID = ? AND "
                                        "MeghdareVaredeh = 1 AND KalaID IS NOT NULL"),
                         {test::key(sanad)})
                      .toInt(),
                  12);
    }
}

TEST_F(frmAsnad_NewRowsPrograms, AProgramKilledWhileSavingRowsLeavesTheFolderWhole)
{
    addDocument("902.101", 1, "030220");
    int saved = 0;
    {
        // A thousand rows asked, far more than it gets to save before it is killed.
        test::LineChild child(QString::fromLatin1(kRowsLoopRole), environment("902.101", "1000"));
        ASSERT_FALSE(child.waitFor(QStringLiteral("ready")).isEmpty()) << child.output();
        child.send(QStringLiteral("go"));
        // Waits for five saves reported before leaving the scope.
        for (const char *line : {"saved 1", "saved 2", "saved 3", "saved 4", "saved 5"})
            ASSERT_FALSE(child.waitFor(QString::fromLatin1(line)).isEmpty()) << child.output();
        saved = 5;
    }  // killed (SIGKILL) as it saves the next rows
    // A fresh session on the folder after the kill.
    std::unique_ptr<server::Session> s = folder.open();
    sqlite3_stmt *stmt = nullptr;
    // SQLite's integrity_check returns the single row "ok" on an undamaged database.
    ASSERT_EQ(sqlite3_prepare_v2(s->handle(), "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "ok");
    sqlite3_finalize(stmt);
    // Every row it stored is whole and under its header; the one under way is there or not.
    const qint64 stored = rowsOf("902.101");
    // At least the five reported; one more may have been stored as it died.
    EXPECT_GE(stored, saved);
    // Every stored row has its quantity, goods and inserting user.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadID = 902.101 AND MeghdareVaredeh = 1 AND "
                                    "KalaID IS NOT NULL AND IUserId IS NOT NULL"))
                  .toLongLong(),
              stored);
    // No row stands without its header.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r WHERE NOT EXISTS (SELECT 1 FROM aSanad h WHERE "
                                    "h.SanadSN = r.SanadID)"))
                  .toInt(),
              0);
}

}  // namespace

namespace {

// On SQL Server the rows' store takes the goods' stock lock first; the statement as sent.
TEST(frmAsnad_NewStockLock, TheSqlServerLockStatementIsAsGolden)
{
    QStringList lines;
    // Two pairs of warehouse and goods keys; the statement and its parameters for each go into one
    // text.
    for (const auto &[vemak, kala] : {std::pair{"1.101", "5.101"}, std::pair{"12.100", "3000.101"}}) {
        const documents::BoundCondition lock = documents::stockLockStatement(test::key(vemak), test::key(kala));
        lines << lock.sql;
        for (const QVariant &p : lock.params)
            lines << QStringLiteral("  ") + dbvalue::toText(p);
    }
    // Compared with the stored golden file documents/stock-lock.sql.
    test::expectGolden(QStringLiteral("documents"), QStringLiteral("stock-lock.sql"), lines.join(u'\n') + u'\n');
}

}  // namespace
