// The contractor transaction types screen, the kardex procedures' refusals called as a
// client calls them, and the SQL texts of the kardex screens as the corpus holds them, run on
// the demo folder with the values the screens put in.

#include "ContractorsFixture.h"

#include "contractors/Frm_PayTarakonesh.h"
#include "support/corpus/Corpus.h"
#include "admin/AdminFixture.h"
#include "support/gui/MdiAreaHost.h"
#include "contractors/Screens.h"

namespace vemak::test {

namespace {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

TEST_F(KardexTest, TheTypesAreReadOnlyAndTheirTransactionsFollowTheSelectedType)
{
    auto &screen = openScreen<contractors::Frm_PayTarakonesh>("Frm_PayTarakonesh");
    dataview::CXDataView &types = *screen.DvTypes();
    dataview::CXDataView &rows = *screen.DvRows();
    // The types list shows these eight keys. Its right of 8 is the Enable bit alone in the
    // fixture's setRight mask (Ins 1, Upd 2, Del 4, Enable 8), so it can be viewed but not
    // changed; the loop below checks that New, Edit and Delete are not offered.
    EXPECT_EQ(keys(types), (QStringList{"1.101", "2.101", "3", "3.101", "4.101", "5", "5.101", "6"}));
    EXPECT_EQ(types.AccessRight(), 8);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(types, command));
    // Making a type current reloads the rows list with that type's rows. Type 2.101 has one row
    // and 4.101 has none, so the row added below is the only row of 4.101.
    showRow(types, key("2.101"));
    EXPECT_EQ(keys(rows), QStringList{"2.101"});
    showRow(types, key("4.101"));
    EXPECT_TRUE(keys(rows).isEmpty());

    // Tying a typed type to a warehouse transaction: it is no longer typed by hand.
    press(rows, CmdNew);
    // The type cell is filled by typing the transaction's text, as a user would, instead of
    // setting a key.
    typeCell(rows, QStringLiteral("TarakoneshID"), QStringLiteral("حواله به پيمانكار"));
    press(rows, CmdSave);
    // The save must raise no message box. Any texts shown are joined into the failure message so
    // the refusal can be read.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Exactly one row must tie type 4.101 to transaction 109.
    EXPECT_EQ(count(QStringLiteral("aPayRadifeTarakonesh"), QStringLiteral("PayTarakoneshID = 4.101 AND TarakoneshID = 109")), 1);
    // The corpus test below expects 5 rows from VW_PayTarakoneshSN on the untouched demo. Once
    // 4.101 is tied it drops out, which leaves 4.
    EXPECT_EQ(count(QStringLiteral("VW_PayTarakoneshSN")), 4);

    // A user who may only look sees the rows and no command.
    setRight("aPayRadifeTarakonesh", 8);
    session::frmAccess::instance().RefreshAccess();
    // A new screen is opened because the first one's commands were set up under the earlier
    // rights.
    auto &viewOnly = openScreen<contractors::Frm_PayTarakonesh>("Frm_PayTarakonesh");
    showRow(*viewOnly.DvTypes(), key("1.101"));
    EXPECT_EQ(keys(*viewOnly.DvRows()), QStringList{"1.101"});
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*viewOnly.DvRows(), command)) << command;
}

// Each call leaves the kardex as it was and says why.
TEST_F(KardexTest, AnItemWithoutMovementIsRefusedForWhatTheServerCannotFind)
{
    // A type with input and output both 0 lets the last case get past the lookups and reach the
    // side check.
    warehouse().Execute(QStringLiteral("INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, input, output) VALUES (900.101, N'اصلاح', 0, 0)"));
    // The kardex, type and item are passed as given. The message only has to be contained in the
    // server's error text.
    struct Case {
        const char *kardex, *type, *item;
        const char *message;
    };
    const Case cases[] = {
        {"9.101", "4.101", "1.101", "كاردكس پيمانكار پيدا نشد"},
        {"1.101", "99.101", "1.101", "نوع تراكنش پيمانكار پيدا نشد"},
        {"1.101", "4.101", "9999.101", "كالا پيدا نشد"},
        {"1.101", "900.101", "1.101", "براي اين نوع تراكنش ورودي يا خروجي بودن مشخص نشده است"},
    };
    // Each case breaks one argument and keeps the others valid, so the refusal can come only from
    // that argument.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The out parameter starts at 0 and must still be 0 after the refusal. The count of 13 is
        // the demo's full aPayRadifekardex, so no row was left behind.
        qint16 output = 0;
        try {
            // The arguments are, in order: the key 0.101, the kardex key, the type and item texts,
            // the quantity 12, the rial 0, and the in-out value.
            warehouse().CallSP(QStringLiteral("Sp_AddPayRadifekardex"),
                               {datalib::SpArg::in(key("0.101")), datalib::SpArg::in(key(c.kardex)),
                                datalib::SpArg::in(QString::fromLatin1(c.type)), datalib::SpArg::in(QString::fromLatin1(c.item)),
                                datalib::SpArg::in(12.0), datalib::SpArg::in(0.0), datalib::SpArg::inOut(output)});
            // This line is reached only if the procedure returned without raising DbError.
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_EQ(output, 0);
        EXPECT_EQ(count(QStringLiteral("aPayRadifekardex")), 13);
    }
}

// Puts demo keys in place of the placeholders the corpus holds for runtime values; for example,
// {KalaID} becomes 1.101. Any other placeholder is left for concreteText.
QString withValues(QString text)
{
    text.replace(QStringLiteral("{KalaID}"), QStringLiteral("1.101"));
    text.replace(QStringLiteral("{remembered document-row key}"), QStringLiteral("65002.101"));
    text.replace(QStringLiteral("{Paykardexsn}"), QStringLiteral("1.101"));
    text.replace(QStringLiteral("{PayKardex_ID}"), QStringLiteral("1.101"));
    return text;
}

TEST_F(KardexTest, TheKardexScreensTextsRunOnTheDemoFolder)
{
    // The test is skipped when the shared folder holds no corpus.
    VEMAK_SKIP_WITHOUT_CORPUS();
    // The consumed material on row 2.101 gives the material texts a row to read. The remembered
    // pair for kardex 1.101 gives the removed-row texts something to find.
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare) "
                                       "VALUES (900.101, 2.101, 2.101, 5)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aTblDelRadifSanadKardex (radifesanadid, paykardexid) VALUES (65003.101, 1.101)"));
    // Only entries owned by these seven are run. The final check that 17 entries ran catches a
    // corpus that gained or lost texts.
    const QStringList owners{QStringLiteral("Dv_Tarafesanad"), QStringLiteral("DV_kala"), QStringLiteral("Dv_PayRadife"),
                             QStringLiteral("Dv_PayMavad"), QStringLiteral("BindWithoutMovementCombos"),
                             QStringLiteral("Frm_PayKardexNew"), QStringLiteral("FrmKardexDelItems")};
    // The active-goods count is read once before the loop, because the goods view must return
    // exactly that many rows.
    const qint64 activeGoods = count(QStringLiteral("aKala"), QStringLiteral("IsActive = 1"));
    int ran = 0;
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (!owners.contains(entry.owner))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        // A copy of the entry carries the substituted text, so concreteText sees the same file,
        // line, owner and kind.
        const QString text = concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, withValues(entry.text)});
        ++ran;
        // A select is judged by which text it is. The goods view returns one row per active item,
        // the types view returns 5 rows, and a Count(*) returns 1. Any other select must have 0 as
        // its first cell.
        if (entry.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            if (text.contains(QStringLiteral("v_kalagardesh")))
                EXPECT_EQ(rs.recordCount(), activeGoods);
            else if (text.contains(QStringLiteral("VW_PayTarakoneshSN")))
                EXPECT_EQ(rs.recordCount(), 5);
            else if (text.contains(QStringLiteral("Count(*)")))
                EXPECT_EQ(rs.rows().value(0, 0).toInt(), 1);
            else
                EXPECT_EQ(rs.rows().value(0, 0).toInt(), 0) << "the demo keeps removed rows forgotten";
            continue;
        }
        // Each statement is run. Afterwards there must be exactly two pairs for kardex 1.101: the
        // one inserted above and the one the statement writes.
        if (entry.kind == u"statement") {
            warehouse().Execute(text);
            EXPECT_EQ(count(QStringLiteral("aTblDelRadifSanadKardex"), QStringLiteral("paykardexid = 1.101")), 2);
            continue;
        }
        // The remaining kinds are where, orderby and field. Each goes into a fresh engine built
        // like its owner's view, and errors are collected so that a failed Refresh names them.
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        qint64 expected = 0;
        // A where text takes the place of the default IsTabadol = 1 filter, while an orderby keeps
        // it. The 3 rows are the three contractors 4001 to 4003 that the cascade test sees.
        if (entry.owner == u"Dv_Tarafesanad") {
            view.setTableName(QStringLiteral("aTarafesanad"));
            view.setSQLWhere(entry.kind == u"where" ? text : QStringLiteral("IsTabadol = 1"));
            if (entry.kind == u"orderby")
                view.setSQLOrderBy(text);
            expected = 3;
        } else if (entry.owner == u"DV_kala") {
            view.setViewName(QStringLiteral("Vw_aPayRadifekardex"));
            view.AddJoin(QStringLiteral("Vw_aPayRadifekardex"), 1, QStringLiteral("apaykardex"), QStringLiteral("paykardexID"),
                         QStringLiteral("paykardexsn"));
            view.addField(QStringLiteral("KalaCode"));
            view.setSQLOrderBy(text);
            expected = 8;
        } else if (entry.owner == u"Dv_PayRadife" && entry.kind == u"field") {
            view.setTableName(QStringLiteral("aPayRadifekardex"));
            view.addField(QStringLiteral("PayRadifekardexSn"));
            view.addField(text);
            view.setSQLWhere(QStringLiteral("PayRadifekardexSn = 1.101"));
            expected = 1;
        } else if (entry.owner == u"Dv_PayRadife") {
            // The row filter of an item, and the types a new row may take.
            const bool types = text.contains(QStringLiteral("VW_PayTarakoneshSN"));
            view.setTableName(types ? QStringLiteral("aPayTarakonesh") : QStringLiteral("aPayRadifekardex"));
            view.setSQLWhere(text);
            expected = types ? 5 : 1;
        } else if (entry.owner == u"Dv_PayMavad") {
            view.setTableName(QStringLiteral("apayMavadMasrafi"));
            view.AddJoin(QStringLiteral("apayMavadMasrafi"), 1, QStringLiteral("akala"), QStringLiteral("kalaID"), QStringLiteral("KalaSn"));
            view.addField(text);
            expected = 7;
        } else {
            view.setTableName(QStringLiteral("aTblDelRadifSanadKardex"));
            view.AddJoin(QStringLiteral("aTblDelRadifSanadKardex"), 1, QStringLiteral("aradifesanad"), QStringLiteral("radifesanadid"),
                         QStringLiteral("radifesanadsn"));
            if (entry.kind == u"where")
                view.setSQLWhere(text);
            else
                view.addField(text);
            expected = count(QStringLiteral("aTblDelRadifSanadKardex"), QStringLiteral("paykardexid = 1.101"));
        }
        // ASSERT ends the test at the first text whose SQL fails, so no row counts are checked on
        // a view that did not load.
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_EQ(view.DataRows(), expected);
        // For a field entry, the last column is the added field.
        if (entry.kind == u"field")
            EXPECT_FALSE(dbvalue::toText(view.cellValue(0, view.columnCount() - 1)).isEmpty());
    }
    EXPECT_EQ(ran, 17);
}

}  // namespace

// The contractor screens as the registry holds them.
void contractorScreens()
{
    contractors::registerContractorScreens();
}
class ContractorScreensClosed : public test::AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        core::clearScreenRegistry();
        contractorScreens();
    }
    void TearDown() override
    {
        core::clearScreenRegistry();
        AdminTest::TearDown();
    }
};

// Every contractor screen closed while one of its boxes holds the focus: the box's focus-out
// handlers run after the window's unload and end nothing.
TEST_F(ContractorScreensClosed, EveryScreenClosesWithTheFocusInAnyOfItsBoxes)
{
    // closeEveryScreenWithFocus returns the problems it met; an empty list means none. swept
    // counts the screens it closed, so the test cannot pass without visiting any screen.
    test::MdiAreaHost host(QSize(1280, 900));
    int swept = 0;
    EXPECT_EQ(host.closeEveryScreenWithFocus(swept), QStringList());
    EXPECT_GT(swept, 0);
}

}  // namespace vemak::test
