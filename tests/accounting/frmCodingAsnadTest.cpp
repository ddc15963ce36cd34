// The ledger coding screen as a user drives it: a warehouse then a goods kind picked above
// shows that pair's codings; a new grid row takes the pair, an edited row keeps its own; a
// second code of one side is refused by the server; the group insert's refusals, its choices
// of kinds and warehouses, its replacing of earlier rows, and the ledger box's keys.

#include "AccountingFixture.h"

#include "accounting/frmCodingAsnad.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;
using accounting::frmCodingAsnad;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

namespace {

// Test fixture for the ledger coding screen. Its helpers open the screen, reach its data views and
// panel widgets, and read rows back from aCodingAsnad so that what a grid shows can be compared
// with what the table holds.
class frmCodingAsnadTest : public AccountingScreenTest {
protected:
    // w() and every helper after it dereference screen.get(), so each test calls open() first and
    // again after each screen.reset().
    frmCodingAsnad &open() { return openScreen<frmCodingAsnad>("frmCodingAsnad"); }
    frmCodingAsnad &w() { return *static_cast<frmCodingAsnad *>(screen.get()); }
    dataview::CXDataView &coding() { return *w().DataCodingAsnad(); }

    // Each pick clicks the grid row whose cell holds the key text: column 1 of the warehouse grid,
    // and column 2 of the kinds grid, which the first test checks is HiddenNoeKalaSN.
    void pickWarehouse(const char *vemakSN) { clickRowWith(*w().ViewVemak()->FlexGrid(), 1, QString::fromLatin1(vemakSN)); }
    void pickKind(const char *noeKalaSN) { clickRowWith(*w().ViewVemakNoeKala()->FlexGrid(), 2, QString::fromLatin1(noeKalaSN)); }
    // The where text is appended as it stands, so callers pass "1 = 1" to count the whole table.
    int codings(const QString &where, const QVariantList &params = {})
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM aCodingAsnad WHERE ") + where, params);
    }
    QString transactionText(int id) { return text(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = ?"), {id}); }
    // The values of the coding rows the grid shows, one "transaction|kind|warehouse|code|side" each.
    QStringList shownCodings()
    {
        // Each key the grid shows is looked up in the table by CodingSanadSN, so the result
        // reflects stored values rather than cell text; sorting makes the comparison with
        // storedCodings independent of grid order.
        QStringList rows;
        for (const QString &k : rowKeys(coding())) {
            const datalib::Recordset rs = warehouse().Execute(
                QStringLiteral("SELECT TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes FROM aCodingAsnad WHERE CodingSanadSN = ?"),
                {key(k.toLatin1().constData())});
            QStringList values;
            for (int c = 0; c < 5; ++c)
                values << dbvalue::toText(rs.rows().value(0, c));
            rows << values.join(u'|');
        }
        rows.sort();
        return rows;
    }
    // Builds the same five-field strings as shownCodings, sorted the same way, so equal lists mean
    // the grid shows exactly the stored rows.
    QStringList storedCodings(const QString &where, const QVariantList &params = {})
    {
        QStringList rows;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes FROM aCodingAsnad WHERE ") + where, params);
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList values;
            for (int c = 0; c < 5; ++c)
                values << dbvalue::toText(rs.rows().value(r, c));
            rows << values.join(u'|');
        }
        rows.sort();
        return rows;
    }
    // The transaction combo is chosen by its aTarakonesh description, and the ledger box is fully
    // retyped rather than appended to.
    void fillPanel(int tarakonesh, const QString &code)
    {
        choose(w().dcbTarakoneshId, transactionText(tarakonesh));
        retype(w().txtCodMoein, code);
    }
    // Clears any earlier selection first. The row indexes follow list order, which the tests treat
    // as the order of noeKalaKeys().
    void selectKinds(const QList<int> &rows)
    {
        w().lstNoeKala->clearSelection();
        for (int r : rows)
            w().lstNoeKala->item(r)->setSelected(true);
    }
    void pressInsert()
    {
        // Processing events lets the work the click starts finish before the checks run.
        QTest::mouseClick(w().cmdAddCodingAsnad, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// The warehouse grid lists only active warehouses that have an Identifier, while the panel combo
// lists every active one.
TEST_F(frmCodingAsnadTest, AWarehouseThenAGoodsKindShowsThatPairsCodings)
{
    open();
    dataview::CXDataView &vemak = *w().ViewVemak();
    EXPECT_EQ(rowKeys(vemak).size(), count(QStringLiteral("SELECT COUNT(*) FROM aVemak WHERE IsActive = 1 AND Identifier IS NOT NULL")));
    EXPECT_EQ(vemak.AccessRight(), datalib::kDefaultAccessRight) << "no mask: the menu right is the gate";
    EXPECT_EQ(coding().AccessRight(), datalib::kDefaultAccessRight);
    // The panel's warehouses: every active one, the consigned warehouse without a site too,
    // whoever the user may work in.
    EXPECT_EQ(w().dcbVemak->count(), count(QStringLiteral("SELECT COUNT(*) FROM aVemak WHERE IsActive = 1")));
    // Strictly greater holds only because the demo has at least one active warehouse without an
    // Identifier.
    EXPECT_GT(w().dcbVemak->count(), rowKeys(vemak).size());
    EXPECT_EQ(w().dcbTarakoneshId->count(), count(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh")));

    pickWarehouse("1.101");
    dataview::CXDataView &kinds = *w().ViewVemakNoeKala();
    EXPECT_EQ(kinds.DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM V_VemakNoeKala WHERE HiddenVemakSN = 1.101")));
    ASSERT_GT(kinds.DataRows(), 1);
    EXPECT_EQ(kinds.FlexGrid()->ColKey(2).compare(QStringLiteral("HiddenNoeKalaSN"), Qt::CaseInsensitive), 0)
        << "column 2 is the kind's key";

    // Reads row 2, column 2, the kind key of the second listed kind; the assert above guarantees
    // that row exists.
    const QString secondKind = kinds.FlexGrid()->TextMatrix(2, 2);
    pickKind(secondKind.toLatin1().constData());
    // Compared literally, spacing included: the warehouse placeholder comes first, then the kind.
    EXPECT_EQ(coding().SQLWhere(), QStringLiteral(" VemakId = ? AND NoeKalaID =  ?"));
    EXPECT_EQ(shownCodings(), storedCodings(QStringLiteral("VemakId = 1.101 AND NoeKalaID = ?"), {key(secondKind.toLatin1().constData())}));
    // A warehouse with one kind: its kind and codings follow.
    pickWarehouse("5.101");
    // Picking a warehouse with a single kind fills the codings grid with no pickKind call, as the
    // next check shows.
    EXPECT_EQ(kinds.DataRows(), 1);
    EXPECT_EQ(shownCodings(), storedCodings(QStringLiteral("VemakId = 5.101 AND NoeKalaID = 3.101")));
    EXPECT_FALSE(shownCodings().isEmpty()) << "the demo codes every kind of every warehouse";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmCodingAsnadTest, ANewRowTakesThePickedPairAndADuplicateSideIsRefused)
{
    open();
    pickWarehouse("5.101");
    const QString kind = w().ViewVemakNoeKala()->FlexGrid()->TextMatrix(1, 2);
    pickKind(kind.toLatin1().constData());

    // A transaction the demo has not coded: stored under the pair picked above.
    press(coding(), CmdNew);
    typeCell(coding(), QStringLiteral("TarakoneshId"), transactionText(3));
    typeCell(coding(), QStringLiteral("CodMoein"), QStringLiteral("1234"));
    press(coding(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The trailing 0 is BedBes. No side was typed, so the new row stores 0 under the picked kind
    // and warehouse 5.101.
    EXPECT_EQ(storedCodings(QStringLiteral("TarakoneshId = 3")), QStringList{u"3|"_qs + kind + u"|5.101|1234|0"_qs});

    // The credit side of transaction 1 is already coded for the pair: the server refuses it.
    const int before = codings(QStringLiteral("1 = 1"));
    press(coding(), CmdNew);
    typeCell(coding(), QStringLiteral("TarakoneshId"), transactionText(1));
    typeCell(coding(), QStringLiteral("CodMoein"), QStringLiteral("999"));
    press(coding(), CmdSave);
    EXPECT_EQ(boxes.texts(), QStringList{u"براي اين نوع سند، نوع كالا و وماک كد معين با اين ماهيت حساب قبلا ثبت شده است"_qs});
    // State 1 means the grid remains in entry after the refusal, so the user can correct the row.
    EXPECT_EQ(coding().State(), 1) << "the row stays in entry";
    EXPECT_EQ(codings(QStringLiteral("1 = 1")), before);
    EXPECT_EQ(codings(QStringLiteral("CodMoein = '999'")), 0);
}

// Editing or saving a row shown after a group insert leaves it under its own warehouse and
// kind, whatever pair is picked above.
TEST_F(frmCodingAsnadTest, AnEditedRowKeepsItsOwnWarehouseAndKind)
{
    open();
    pickWarehouse("1.101");
    pickKind(w().ViewVemakNoeKala()->FlexGrid()->TextMatrix(1, 2).toLatin1().constData());
    fillPanel(3, QStringLiteral("5005"));
    // The kind selected here is list row 1, read back as noeKalaKeys().at(1) below.
    selectKinds({1});
    pressInsert();
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant otherKind = dbvalue::fromDecimal(w().noeKalaKeys().at(1));
    // The inserted row is looked up under warehouse 5.101, not the 1.101 pair picked in the grids,
    // so the edit must keep those values.
    const QString row = dbvalue::toText(scalar(
        QStringLiteral("SELECT CodingSanadSN FROM aCodingAsnad WHERE TarakoneshId = 3 AND NoeKalaID = ? AND VemakId = 5.101"), {otherKind}));
    // An empty text means no such row was found.
    ASSERT_FALSE(row.isEmpty());
    showRow(coding(), key(row.toLatin1().constData()));
    press(coding(), CmdEdit);
    typeCell(coding(), QStringLiteral("CodMoein"), QStringLiteral("6006"));
    press(coding(), CmdSave);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Only the code changes to 6006; the transaction, kind, warehouse and side stay as inserted.
    EXPECT_EQ(storedCodings(QStringLiteral("CodingSanadSN = ?"), {key(row.toLatin1().constData())}),
              QStringList{u"3|"_qs + dbvalue::toText(otherKind) + u"|5.101|6006|0"_qs});
}

TEST_F(frmCodingAsnadTest, NoWarehouseWithASiteLeavesTheKindsAndCodingsEmpty)
{
    // Deactivating every warehouse that has a site leaves the warehouse grid with nothing to pick.
    warehouse().Execute(QStringLiteral("UPDATE aVemak SET IsActive = 0 WHERE Identifier IS NOT NULL"));
    open();
    EXPECT_EQ(w().ViewVemak()->DataRows(), 0);
    // Both dependent views fall back to always-false filters. The two strings differ in spacing
    // and are compared as they are.
    EXPECT_EQ(w().ViewVemakNoeKala()->SQLWhere(), QStringLiteral(" 1=2"));
    EXPECT_EQ(w().ViewVemakNoeKala()->DataRows(), 0);
    EXPECT_EQ(coding().SQLWhere(), QStringLiteral(" 1 = 2 "));
    EXPECT_EQ(coding().DataRows(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmCodingAsnadTest, TheLedgerBoxTakesDigitsOnlyAndSevenAtMost)
{
    open();
    // The digits of this input are 1234567890. Letters and the dash are dropped and input stops at
    // seven digits, leaving 1234567.
    typeInto(w().txtCodMoein, QStringLiteral("12a3b45-67890"));
    EXPECT_EQ(w().txtCodMoein->text(), QStringLiteral("1234567"));
}

// The refusals, in their order: each message with its box and title, the focus on the field
// at fault, and no call.
TEST_F(frmCodingAsnadTest, TheGroupInsertRefusesWhatItLacks)
{
    // One refusal case: whether a known transaction is chosen, the code typed, whether the kinds
    // list is emptied, and the expected message, box flags, title and focused widget name.
    struct Case {
        const char *name;
        bool transaction;
        const char *code;
        bool emptyList;
        QString message;
        int flags;
        QString title;
        const char *focused;
    } cases[] = {
        {"unmatched transaction", false, "1234", false, frmCodingAsnad::kNoTransaction, 112, u"خطا"_qs, "dcbTarakoneshId"},
        {"blank code", true, "", false, frmCodingAsnad::kNoCode, 112, u"خطا"_qs, "txtCodMoein"},
        {"no kinds in the list", true, "1234", true, frmCodingAsnad::kNoGoodsKind, os::MbInformation | os::MbRightAlign,
         u"توجه"_qs, "lstNoeKala"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh screen and resets it at the end, so nothing one case chooses
        // carries into the next.
        open();
        // The spy records calls to SP_DarjCodingAsnad. An empty record shows the refusal came
        // before any server call.
        ProcedureSpy spy({QStringLiteral("SP_DarjCodingAsnad")});
        const int before = codings(QStringLiteral("1 = 1"));
        if (c.transaction)
            choose(w().dcbTarakoneshId, transactionText(4));
        else
            choose(w().dcbTarakoneshId, QStringLiteral("ناشناخته"));
        retype(w().txtCodMoein, QString::fromLatin1(c.code));
        if (c.emptyList)
            w().lstNoeKala->clear();
        // Messages from earlier steps are dropped so that only the insert's own box is counted.
        boxes.clear();
        pressInsert();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().at(0).text, c.message);
        EXPECT_EQ(boxes.shown().at(0).flags, c.flags);
        EXPECT_EQ(boxes.shown().at(0).title, c.title);
        // The focus is on the field or inside it (a combo's line).
        QWidget *focus = QApplication::focusWidget();
        // Focus may sit on a child widget, such as a combo's line edit, so parents are walked
        // until the expected name is found.
        while (focus && focus->objectName() != QString::fromLatin1(c.focused))
            focus = focus->parentWidget();
        EXPECT_NE(focus, nullptr) << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_EQ(codings(QStringLiteral("1 = 1")), before);
        screen.reset();
    }
}

TEST_F(frmCodingAsnadTest, NoKindSelectedInsertsEveryKindAndShowsThemSelected)
{
    open();
    ProcedureSpy spy({QStringLiteral("SP_DarjCodingAsnad")});
    fillPanel(3, QStringLiteral("1100"));
    choose(w().dcbVemak, text(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")));
    clickOption(w().optBedBes0);
    // No kind is selected, so the insert covers every kind in the list.
    pressInsert();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const int kinds = w().lstNoeKala->count();
    ASSERT_EQ(kinds, count(QStringLiteral("SELECT COUNT(*) FROM aNoeKala")));
    // After the insert, every list item is shown as selected.
    EXPECT_EQ(w().lstNoeKala->selectedItems().size(), kinds);
    QStringList keys;
    for (const Decimal &k : w().noeKalaKeys())
        keys << k.toString();
    ASSERT_EQ(spy.calls().size(), 1);
    // The recorded call is the procedure name followed by its arguments joined by '|': 0.101,
    // transaction 3, warehouse 1.101, the kind keys after a space joined by " , ", code 1100, and
    // side 1. The side is 1 even though optBedBes0 was clicked.
    EXPECT_EQ(spy.calls().at(0), u"SP_DarjCodingAsnad|0.101|3|1.101| "_qs + keys.join(u" , "_qs) + u"|1100|1"_qs);
    EXPECT_EQ(codings(QStringLiteral("TarakoneshId = 3 AND VemakId = 1.101 AND BedBes = 1 AND CodMoein = '1100'")), kinds);
    EXPECT_EQ(codings(QStringLiteral("TarakoneshId = 3 AND VemakId <> 1.101")), 0);
    // The grid is then filtered with one placeholder per kind plus the warehouse; with three kinds
    // the filter reads " NoekalaID IN( ? , ? , ?) And VemakId=?".
    EXPECT_EQ(coding().SQLWhere(), u" NoekalaID IN( "_qs + QStringList(QList<QString>(kinds, u"?"_qs)).join(u" , "_qs) +
                                       u") And VemakId=?"_qs);
    EXPECT_EQ(shownCodings(), storedCodings(QStringLiteral("VemakId = 1.101")));
}

TEST_F(frmCodingAsnadTest, NoWarehouseCodesEveryWarehouseOfTheGridAndShowsThem)
{
    open();
    // No warehouse is chosen in the panel combo, so the insert codes each warehouse the grid
    // lists.
    fillPanel(3, QStringLiteral("2200"));
    selectKinds({0, 2});
    pressInsert();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    const QVariant k0 = dbvalue::fromDecimal(w().noeKalaKeys().at(0));
    const QVariant k2 = dbvalue::fromDecimal(w().noeKalaKeys().at(2));
    const QStringList gridWarehouses = rowKeys(*w().ViewVemak());
    QStringList expected;
    for (const QString &v : gridWarehouses) {
        expected << u"3|"_qs + dbvalue::toText(k0) + u'|' + v + u"|2200|0"_qs;
        expected << u"3|"_qs + dbvalue::toText(k2) + u'|' + v + u"|2200|0"_qs;
    }
    expected.sort();
    EXPECT_EQ(storedCodings(QStringLiteral("TarakoneshId = 3")), expected);
    // Warehouse 9.101 has no site, so it is absent from the grid and gets no row.
    EXPECT_EQ(codings(QStringLiteral("TarakoneshId = 3 AND VemakId = 9.101")), 0) << "a warehouse without a site is not coded";
    EXPECT_EQ(shownCodings(), storedCodings(QStringLiteral("NoeKalaID IN (?, ?)"), {k0, k2}));
    // With no warehouse chosen, the grid filter lists only the two kinds and has no warehouse
    // clause.
    EXPECT_EQ(coding().SQLWhere(), QStringLiteral(" NoekalaID IN( ? , ?)"));
}

TEST_F(frmCodingAsnadTest, ARepeatedInsertReplacesNeverDuplicates)
{
    open();
    choose(w().dcbVemak, text(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 5.101")));
    selectKinds({2});
    fillPanel(104, QStringLiteral("7001"));
    const QVariant k0 = dbvalue::fromDecimal(w().noeKalaKeys().at(2));
    const QString before = text(QStringLiteral("SELECT CodingSanadSN FROM aCodingAsnad WHERE TarakoneshId = 104 AND NoeKalaID = ? "
                                               "AND VemakId = 5.101 AND BedBes = 0"), {k0});
    // The demo already holds a debit-side row for this triple, so both inserts must replace it
    // rather than add one.
    ASSERT_FALSE(before.isEmpty()) << "the demo codes the consumption issue";
    pressInsert();
    // Selected again so the second insert covers only this kind, whatever selection the first
    // insert left behind.
    selectKinds({2});
    retype(w().txtCodMoein, QStringLiteral("7002"));
    pressInsert();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    QStringList expected{u"104|"_qs + dbvalue::toText(k0) + u"|5.101|7002|0"_qs,
                         storedCodings(QStringLiteral("TarakoneshId = 104 AND NoeKalaID = ? AND VemakId = 5.101 AND BedBes = 1"), {k0}).value(0)};
    expected.sort();
    EXPECT_EQ(storedCodings(QStringLiteral("TarakoneshId = 104 AND NoeKalaID = ? AND VemakId = 5.101"), {k0}), expected)
        << "one credit row with the last code, the debit row untouched";
    // The same CodingSanadSN as before shows the debit row was updated rather than deleted and
    // recreated.
    EXPECT_EQ(text(QStringLiteral("SELECT CodingSanadSN FROM aCodingAsnad WHERE TarakoneshId = 104 AND NoeKalaID = ? AND VemakId = 5.101 "
                                  "AND BedBes = 0"), {k0}),
              before)
        << "the row is replaced in place";
}

// A refusal of the server reaches the user, and the grid shows what the table holds.
TEST_F(frmCodingAsnadTest, AFailedInsertIsShown)
{
    open();
    // The registered procedure is copied, then replaced by one whose body throws, so the insert
    // meets a server refusal.
    const server::Procedure saved = *server::findProcedure(QStringLiteral("SP_DarjCodingAsnad"));
    server::Procedure failing = saved;
    failing.body = [](server::ProcContext &) -> int { throw DbError(QStringLiteral("وماک قفل است")); };
    server::registerProcedure(failing);
    fillPanel(3, QStringLiteral("1"));
    selectKinds({0});
    pressInsert();
    // The original procedure is restored right after the press, before any ASSERT can end the test
    // early and leave the failing body registered.
    server::registerProcedure(saved);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("وماک قفل است"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("خطا"));
    // No row for transaction 3 exists after the refusal, and the grid still matches what the table
    // holds for the selected kind.
    EXPECT_EQ(codings(QStringLiteral("TarakoneshId = 3")), 0);
    EXPECT_EQ(shownCodings(), storedCodings(QStringLiteral("NoeKalaID = ?"), {dbvalue::fromDecimal(w().noeKalaKeys().at(0))}));
}

TEST_F(frmCodingAsnadTest, TheSelectButtonsAndHelpAndClosing)
{
    frmCodingAsnad &s = open();
    // CmdSelect0 selects every kind and makes row 0 current; CmdSelect1 then clears the selection.
    QTest::mouseClick(s.CmdSelect0, Qt::LeftButton);
    EXPECT_EQ(s.lstNoeKala->selectedItems().size(), s.lstNoeKala->count());
    EXPECT_EQ(s.lstNoeKala->currentRow(), 0);
    QTest::mouseClick(s.CmdSelect1, Qt::LeftButton);
    EXPECT_TRUE(s.lstNoeKala->selectedItems().isEmpty());
    // Enter moves on to the next field.
    s.txtCodMoein->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), s.txtCodMoein);
    // Return in the ledger box moves focus to another widget instead of being consumed by the box.
    QTest::keyClick(s.txtCodMoein, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), s.txtCodMoein);
    // F1 asks the services for this screen's help page, recorded as a single ShowHtmlHelp call.
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\Coding Asnad.htm")});
    s.close();
    // After close() the screen returns null for its data views, so they are not kept beyond the
    // window.
    EXPECT_EQ(s.DataCodingAsnad(), nullptr);
    EXPECT_EQ(s.ViewVemak(), nullptr);
}

}  // namespace
