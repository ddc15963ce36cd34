// The bare grid of the distribution link records (Frm_VemakOr2) driven offscreen: every row
// of every warehouse and date, the eight columns in order, a new row on the day the screen
// opened and temporary, the state shown but never typed, the permit chosen among every permit
// and request, the rights mask of "VemakOR", and the screen's corpus text.

#include "DistributionLinkFixture.h"

#include "core/ui/ShamsiD.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "stocktaking/Frm_VemakOr.h"
#include "support/corpus/Corpus.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using stocktaking::Frm_VemakOr;

namespace {

class OlderLinkGridTest : public DistributionLinkTest {
protected:
    // The screen is opened under the object name "Frm_VemakOr2", which the first test checks comes
    // back as the window's objectName.
    Frm_VemakOr &openGrid() { return openScreen<Frm_VemakOr>("Frm_VemakOr2"); }
    // Looks a field key up in the grid's ColIndex, so the tests read cells by field and not by a
    // fixed position that could shift.
    static int columnOf(dataview::CXDataView &dv, const QString &key) { return dv.FlexGrid()->ColIndex(key); }
    // Two warehouses' requests, vouchers and link records, in 1402 and 1403, one final.
    void addLinks()
    {
        addRequest("97001.101", 97001);
        addVoucher("97001.101", "97001.101", 970001);
        // The second request and its voucher pass "5.101" as an extra argument, while the first
        // pair leave it out.
        addRequest("97002.101", 97002, "5.101");
        addVoucher("97002.101", "97002.101", 970002, 4, "5.101");
        addLink("97001.101", "97001.101", "97001.101", "030210");
        // The trailing 1 belongs to the 97002.101 link, the row whose state cell the first test
        // expects to read as final.
        addLink("97002.101", "97002.101", "97002.101", "021105", 1);
        // This third link reuses the first request but passes nullptr for the voucher, so one
        // stored row has no voucher.
        addLink("97003.101", "97001.101", nullptr, "990101");
    }
};

TEST_F(OlderLinkGridTest, EveryRowOfEveryWarehouseAndDateInTheEightColumns)
{
    addLinks();
    Frm_VemakOr &w = openGrid();
    EXPECT_EQ(w.objectName(), QStringLiteral("Frm_VemakOr2"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
    // The date field and both command buttons stay hidden on this screen; each failure names the
    // widget by its objectName.
    for (QWidget *live : std::initializer_list<QWidget *>{w.Fdate, w.CmdSetDate, w.Cmd_SendToOr})
        EXPECT_FALSE(live->isVisible()) << live->objectName().toStdString();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // With no where and no order-by the grid loads the whole table, which is why its keys are
    // compared with every AO_SN in VemakOR.
    EXPECT_TRUE(dv.SQLWhere().isEmpty());
    EXPECT_TRUE(dv.SQLOrderBy().isEmpty());
    QStringList all;
    for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT AO_SN FROM VemakOR")); !rs.eof(); rs.moveNext())
        all << dbvalue::toText(rs.value(0));
    // Both lists are sorted before comparing because an empty order-by fixes no row order.
    all.sort();
    QStringList listed = rowKeys(dv);
    listed.sort();
    EXPECT_EQ(listed, all);
    // Naming the three keys keeps two empty lists from passing the comparison above.
    for (const char *k : {"97001.101", "97002.101", "97003.101"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(k))) << k;

    // The shown columns in order, with their captions.
    datalib::FlexGrid &g = *dv.FlexGrid();
    // The key column is loaded but hidden, so it is not among the captions gathered below.
    EXPECT_TRUE(g.ColHidden(columnOf(dv, QStringLiteral("AO_SN"))));
    QStringList captions;
    // A column counts as shown only when it is not hidden, has a nonzero width and a nonempty
    // heading; the field count of eight below is not a count of these captions.
    for (int c = 0; c < g.Cols(); ++c)
        if (!g.ColHidden(c) && g.ColWidth(c) != 0 && !g.TextMatrix(0, c).isEmpty())
            captions << g.TextMatrix(0, c);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("تاريخ"), QStringLiteral("شماره بارنامه"), QStringLiteral("مبلغ بارنامه"),
                                     QStringLiteral("شماره سند"), QStringLiteral("شماره مجوز"), QStringLiteral("وضعيت"),
                                     QStringLiteral("توضيحات")}));
    EXPECT_EQ(dv.Fields().Count(), 8);

    // The voucher by its number, the permit by its description, the state by its caption.
    showRowOf(dv, key("97002.101"));
    // Grid rows count the fixed heading rows as well, so with one fixed row the engine's data row
    // 0 is grid row 1.
    const int row = int(dv.DataView().engine().currentRow()) + g.FixedRows();
    EXPECT_EQ(g.TextMatrix(row, columnOf(dv, QStringLiteral("aSanad_Sanadid"))), QStringLiteral("970002"));
    // The permit cell shows the permit's description from v_MojavezAll, not the stored id, so the
    // expectation is read from that view.
    EXPECT_EQ(g.TextMatrix(row, columnOf(dv, QStringLiteral("v_MojavezAll_mojavezid"))),
              scalar(QStringLiteral("SELECT MojavezDsc FROM v_MojavezAll WHERE MojavezSN = 97002.101")).toString());
    EXPECT_EQ(g.TextMatrix(row, columnOf(dv, QStringLiteral("Status_Text"))), QStringLiteral("نهايي"));
}

TEST_F(OlderLinkGridTest, ANewRowOnTheOpeningDayIsTemporaryAndItsStateIsNeverTyped)
{
    addLinks();
    Frm_VemakOr &w = openGrid();
    dataview::CXDataView &dv = *w.DV_VemakOR();
    // The grid's mask is whatever the session grants on "VemakOR" for the logged-in user.
    EXPECT_EQ(dv.AccessRight(), session::GetAccessRight(QStringLiteral("VemakOR")));
    press(dv, datalib::CmdNew);
    // State 1 follows CmdNew; after a save the state is 0 and after CmdEdit it is 2.
    ASSERT_EQ(dv.State(), 1);
    EXPECT_EQ(dv(QStringLiteral("AO_Date")).toString(), QStringLiteral("030302")) << "the day the screen opened";
    EXPECT_EQ(dv(QStringLiteral("Status")).toInt(), 0);
    // The stored value stays the number 0 while the field's Text gives its caption.
    EXPECT_EQ(dv.Fields()(QStringLiteral("Status")).Text(), QStringLiteral("موقت"));
    EXPECT_FALSE(dv.Fields()(QStringLiteral("Status")).editableNow());
    // Opening the state column gives no editor at all, so the state can never be typed.
    EXPECT_EQ(openEditedCell(dv, columnOf(dv, QStringLiteral("Status_Text"))), nullptr);

    // The permit combo offers every permit and request by its description.
    auto *permits = qobject_cast<datalib::DataCombo *>(openEditedCell(dv, columnOf(dv, QStringLiteral("v_MojavezAll_mojavezid"))));
    ASSERT_NE(permits, nullptr);
    QStringList offeredTexts;
    for (const datalib::DataCombo::Entry &e : permits->list())
        offeredTexts << e.text;
    offeredTexts.sort();
    QStringList every;
    for (datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT MojavezDsc FROM v_MojavezAll")); !rs.eof(); rs.moveNext())
        every << rs.value(0).toString();
    every.sort();
    // Both sides are sorted, so only the set of descriptions is checked, not the combo's order.
    EXPECT_EQ(offeredTexts, every);
    const QString chosen = scalar(QStringLiteral("SELECT MojavezDsc FROM v_MojavezAll WHERE MojavezSN = 97002.101")).toString();
    typeInto(permits, chosen);
    // Typing the exact description must match a list entry, so that the combo can store that
    // permit's key; the saved row is later checked to hold 97002.101.
    ASSERT_TRUE(permits->MatchedWithList());
    // Each cell edit is committed before the next cell opens, so each typed value reaches the row
    // before the save.
    dv.FlexGrid()->commitCellEdit();
    auto *waybill = qobject_cast<QLineEdit *>(openEditedCell(dv, columnOf(dv, QStringLiteral("AO_BarnamehNO"))));
    ASSERT_NE(waybill, nullptr);
    typeKeys(waybill, QStringLiteral("ب-97"));
    dv.FlexGrid()->commitCellEdit();
    press(dv, datalib::CmdSave);
    ASSERT_EQ(dv.State(), 0) << boxes.texts().join(u'|').toStdString();
    // The new row's key is not known to the test, so it is found by the waybill number typed into
    // it.
    const datalib::Recordset saved = warehouse().Execute(
        QStringLiteral("SELECT mojavezid, Status, AO_Date, Sanadid, AO_Barnameh_Price FROM VemakOR WHERE AO_BarnamehNO = ?"),
        {QStringLiteral("ب-97")});
    ASSERT_EQ(saved.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(saved.value(0)), QStringLiteral("97002.101"));
    EXPECT_EQ(saved.value(1).toInt(), 0);
    EXPECT_EQ(saved.value(2).toString(), QStringLiteral("030302"));
    // Nothing else is asked for.
    EXPECT_TRUE(dbvalue::isNull(saved.value(3)));
    EXPECT_TRUE(dbvalue::isNull(saved.value(4)));
    // Nothing in the add and save opened a message box.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Editing a stored row leaves its state as it was.
    showRowOf(dv, key("97001.101"));
    press(dv, datalib::CmdEdit);
    ASSERT_EQ(dv.State(), 2);
    EXPECT_FALSE(dv.Fields()(QStringLiteral("Status")).editableNow());
    // The edit is aborted, so the stored row is not written back.
    press(dv, datalib::CmdAbort);
}

TEST_F(OlderLinkGridTest, TheGridFollowsTheRightsOnVemakOR)
{
    addLinks();
    const struct {
        qint32 user;
        bool withdrawn;
    } cases[] = {{1, false}, {2, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + (c.withdrawn ? " without VemakOR" : ""));
        // The guard is scoped to one pass of the loop, so whatever it holds ends with that pass.
        datalib::TransactionGuard undo(*core::session().gCommonConnection);
        if (c.withdrawn)
            core::session().gCommonConnection->Execute(QStringLiteral(
                "DELETE FROM uGroupAccess WHERE AccessID IN (SELECT AccessSN FROM uAccess WHERE SystemID = 1.101 AND Name = 'VemakOR')"));
        // The login comes after the deletion, so the session reads the rights as they now stand.
        loginAs(c.user, QString::fromUtf8(kFactory));
        const int mask = session::GetAccessRight(QStringLiteral("VemakOR"));
        if (c.withdrawn)
            EXPECT_EQ(mask, 0);
        else
            EXPECT_NE(mask, 0);
        Frm_VemakOr &w = openGrid();
        dataview::CXDataView &dv = *w.DV_VemakOR();
        EXPECT_EQ(dv.AccessRight(), mask);
        // New is offered exactly when the mask holds the insert bit.
        EXPECT_EQ(offered(dv, datalib::CmdNew), (mask & session::RightInsert) != 0);
        // Clearing the screens means the next case opens a new screen under the new login.
        screens.clear();
    }
    // The last case leaves user 2 logged in, so user 1 is logged back in.
    loginAs(1, QString::fromUtf8(kFactory));
}

TEST_F(OlderLinkGridTest, TheScreensFieldTextRunsOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    addLinks();
    int ran = 0;
    // Each corpus text for the screen is run as one more field next to AO_SN on VemakOR.
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("Frm_VemakOr2")})) {
        SCOPED_TRACE(corpusPlace(entry));
        ASSERT_EQ(entry.kind, QStringLiteral("field"));
        ++ran;
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        // Errors are collected so that a failing Refresh reports them.
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QStringLiteral("VemakOR"));
        view.addField(QStringLiteral("AO_SN"));
        view.addField(entry.text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        // The row count must match the table, so the field text drops no rows.
        EXPECT_EQ(view.DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM VemakOR")));
    }
    // The screen has exactly one corpus entry.
    EXPECT_EQ(ran, 1);
}

}  // namespace
