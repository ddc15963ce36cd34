// The accounting transfer: its builders on a small fixture of their own goods kinds (91, 92,
// 93) beside the demo's, the widget-free choice of builder and arguments, and the screen
// `frmSanadMasraf` with its cost-type dialog driven as a user drives them; the corpus texts of
// the preview side run on the demo folder.

#include "AccountingFixture.h"

#include "accounting/TransferPreview.h"
#include "accounting/frmFundDlg.h"
#include "accounting/frmSanadMasraf.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "support/corpus/Corpus.h"
#include "support/gui/MdiAreaHost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QHeaderView>
#include <QStatusBar>
#include <QMenuBar>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

using namespace vemak;
using vemak::accounting::frmSanadMasraf;

namespace {

// The fixture's three goods-kind codes in the form that `transferKindCodes` builds (see the " 1 ,
// 5" check at the end of the builder-choice test): a space before each code and " , " between
// codes. It is passed as the kinds argument to the builders and to `sp_CheckAsnadMasraf`.
const QString kSmKinds = QStringLiteral(" 91 , 92 , 93");
// The only message expected when a period start is stored under `DorehVemak` and the from date is
// empty or earlier than that start. It replaces the collected list of missing values.
const QString kSmPeriod = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");

// The helpers write straight into the warehouse database through `exec`, call a builder procedure
// and read back its lines and the rows it kept in `#TmpAsnadMali`. The static helpers drive
// `frmSanadMasraf` the way a user would.
class AccountingTransfer : public vemak::test::AccountingScreenTest {
protected:
    // Runs one statement on the warehouse connection. `params` bind in order to the `?` markers.
    void exec(const QString &sql, const QVariantList &params = {}) { warehouse().Execute(sql, params); }
    void addKind(const char *sn, int code, const char *kala, const char *kalaCode)
    {
        // The kind's description is a fixed word followed by its code. The imbalance message in
        // the preview test quotes it, for example for kind 92.
        exec(QStringLiteral("INSERT INTO aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES (?, ?, ?)"),
             {vemak::test::key(sn), code, QStringLiteral("نوع %1").arg(code)});
        // The new item copies its unit and group from the demo item 1.101. If that item were
        // missing, the SELECT would give no row and the kind would have no goods.
        exec(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive) "
                            "SELECT ?, ?, ?, VahedeSanjeshID, ?, GorooheKalaID, 1 FROM aKala WHERE KalaSN = 1.101"),
             {vemak::test::key(kala), QString::fromLatin1(kalaCode), QStringLiteral("كالاي %1").arg(code), vemak::test::key(sn)});
    }
    // A final document of warehouse 1.101 handed to finance (`mali`), numbered `number`.
    void document(const char *sn, int type, qint64 number, int mali = 1, const char *taraf = nullptr)
    {
        // Every fixture document is dated 030215, inside the 030201–030230 range that `args()` and
        // `openTransfer` use, and has Vaziyat 4. A null `taraf` stores NULL. `mali` 4 is used for
        // 9905, which every builder is expected to leave out.
        exec(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, "
                            "Vaziyat, VaziyateMali) VALUES (?, ?, 1.101, 1.101, ?, '030215', '030215', ?, 4, ?)"),
             {vemak::test::key(sn), type, number, taraf ? vemak::test::key(taraf) : QVariant(), mali});
    }
    // A row with its money row; `value` null leaves the row unvalued.
    void row(const char *sn, const char *sanad, const char *kala, const QVariant &value, const QVariant &dededizer = {})
    {
        // Every row has quantity 1. The money row takes the row's own key as its key, so one call
        // can add at most one money row. Further money rows are inserted directly, as in the
        // ordering test.
        exec(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, 1)"),
             {vemak::test::key(sn), vemak::test::key(sanad), vemak::test::key(kala)});
        // A money row is written when either price is given. Row 906.101 passes two nulls, so it
        // has no money row at all. That makes 9903 the one document `sp_CheckAsnadMasraf` reports.
        if (!value.isNull() || !dededizer.isNull())
            exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, GheymateDededizer) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {vemak::test::key(sn), vemak::test::key(sanad), vemak::test::key(sn), value, dededizer});
    }
    // Receipts 9901 (kinds 91: 100+50, 92: 30), 9902 (kind 93, uncoded: 70), 9903 (an unvalued
    // row), 9904 (counterparty 5.101, kind 91: 20, on invoice "ف'904"), 9905 (sent already),
    // 9906 of type 3 (kind 91: 40, no coding);
    // codings of 91 and 92; templates: debit 11051 split to kind 91, credit 21011 whole.
    void addFixture()
    {
        // Kind, item and document keys reuse the same literals (901.101 and so on). They live in
        // different tables, so they never clash.
        addKind("901.101", 91, "901.101", "990001");
        addKind("902.101", 92, "902.101", "990002");
        addKind("903.101", 93, "903.101", "990003");
        // 9901 gives the current builder 150 for kind 91 (100 + 50) and 30 for kind 92. The second
        // prices (90, 45, 28) feed only the no-invoice builder: 135 debit and 163 credit.
        document("901.101", 1, 9901);
        row("901.101", "901.101", "901.101", 100, 90);
        row("902.101", "901.101", "901.101", 50, 45);
        row("903.101", "901.101", "902.101", 30, 28);
        // Kind 93 has no coding below, so 9902's lines come out with an empty ledger column
        // ("9902|93|||70|0|1").
        document("902.101", 1, 9902);
        row("904.101", "902.101", "903.101", 70, 60);
        // One valued row and one unvalued row. The builders are expected to skip the whole
        // document, not just the empty row.
        document("903.101", 1, 9903);
        row("905.101", "903.101", "901.101", 10);
        row("906.101", "903.101", "902.101", QVariant());
        // 9904 is the only document with a counterparty and the only one tied to an invoice,
        // through the Dededizer rows inserted below. Its kept row therefore carries factor key
        // 904.111.
        document("904.101", 1, 9904, 1, "5.101");
        row("907.101", "904.101", "901.101", 20, 19);
        document("905.101", 1, 9905, 4);
        row("908.101", "905.101", "901.101", 5);
        // Transaction type 3 falls outside every type-1 case. Only the preview test's type-3 case
        // reaches it, with two lines and the closing row.
        document("906.101", 3, 9906);
        row("909.101", "906.101", "901.101", 40);
        // Codings exist only for transaction 1 and kinds 91 and 92. `side` 1 is the debit and 0
        // the credit, matching the expected lines, where 1191 and 1192 carry the debit.
        const struct {
            const char *sn, *kind, *code;
            int side;
        } codings[] = {{"901.101", "901.101", "1191", 1}, {"902.101", "901.101", "2191", 0}, {"903.101", "902.101", "1192", 1},
                       {"904.101", "902.101", "2192", 0}};
        for (const auto &c : codings)
            exec(QStringLiteral("INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes) "
                                "VALUES (?, 1, ?, 1.101, ?, ?)"),
                 {vemak::test::key(c.sn), vemak::test::key(c.kind), QString::fromLatin1(c.code), c.side});
        // The template links are removed before the templates they point to. Afterwards
        // transaction 1 has only the two fixture templates, and the comprehensive totals depend on
        // that.
        exec(QStringLiteral("DELETE FROM aNoeKalaMoin WHERE shablonID IN (SELECT ShablonSN FROM aShablonAsnad WHERE TarakoneshID = 1)"));
        exec(QStringLiteral("DELETE FROM aShablonAsnad WHERE TarakoneshID = 1"));
        // This debit template needs a goods kind and has two details, which show as "A-X". The
        // link row below ties it to kind 91 only, so kinds 92 and 93 reach the comprehensive lines
        // only on the credit side. That gives debit 170 (150 + 20) against credit 270.
        exec(QStringLiteral("INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili3) "
                            "VALUES (901.101, 1, '11051', 1, 1, 'A', 'X')"));
        // This credit template takes the whole document with detail B. In 9901 it credits 180,
        // which is 150 + 30.
        exec(QStringLiteral("INSERT INTO aShablonAsnad (ShablonSN, TarakoneshID, Moin, BedBes, NeedNoeKala, Tafsili1) "
                            "VALUES (902.101, 1, '21011', 0, 0, 'B')"));
        exec(QStringLiteral("INSERT INTO aNoeKalaMoin (NoeKalaMoinSN, shablonID, NoekalaID) VALUES (901.101, 901.101, 901.101)"));
        // The doubled apostrophe is SQL escaping, so the stored invoice number contains a real
        // apostrophe. That number is what the apostrophe cases in the builder test and the
        // number-list test filter on.
        exec(QStringLiteral("INSERT INTO Dededizer..tFactor (FactorSN, ShomarehFactor, Date, TarafeSanadID) VALUES (904.111, 'ف''904', '030215', 5.101)"));
        exec(QStringLiteral("INSERT INTO Dededizer..tFactorHa (FactorHaSN, FactorID, KalaID, Meghdar, Mablagh) VALUES (904.111, 904.111, 901.101, 1, 20)"));
        // Links the invoice line to document 9904 and its row 907.101. This is the link the
        // invoice filter and the kept row's factor key follow.
        exec(QStringLiteral("INSERT INTO Dededizer..tfactorhaxsanad (shomareh, FactorHaXSanadSN, FactorHaID, SanadID, RadifeSanadID, Meghdar) "
                            "VALUES ('9904', 904.111, 904.111, 904.101, 907.101, 1)"));
    }
    // The builder's lines as "number|kind code|ledger|detail|debit|credit|order", the closing
    // row as "جمع|debit|credit".
    QStringList lines(const QString &procedure, const QVariantList &args)
    {
        // String arguments go in as text and every other argument as decimal, so keys from
        // `vemak::test::key` are sent as decimals. An empty `QString` still counts as a string.
        QList<datalib::SpArg> call;
        for (const QVariant &a : args)
            call << datalib::SpArg::in(a, a.typeId() == QMetaType::QString ? DbType::Text : DbType::Decimal);
        const datalib::Recordset rs = warehouse().SPRecordset(procedure, call);
        return linesOf(rs.rows());
    }
    // The closing row is recognised by its description column and keeps only the two totals. Each
    // other line carries a kind key, not a code, so the code is looked up per line. A line with no
    // kind key gives an empty kind field, as the comprehensive builder's credit lines show.
    QStringList linesOf(const ResultSet &rs)
    {
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const auto v = [&](const char *c) { return dbvalue::toText(rs.value(r, QString::fromUtf8(c))); };
            if (v("شرح") == QStringLiteral("جمع")) {
                out << QStringLiteral("جمع|%1|%2").arg(v("بدهكار"), v("بستانكار"));
                continue;
            }
            const QString kind = dbvalue::toText(scalar(QStringLiteral("SELECT NoeKalaCode FROM aNoeKala WHERE NoeKalaSN = ?"),
                                                        {rs.value(r, QStringLiteral("HiddenNoeKalaSN"))}));
            out << QStringList{v("HiddenShomareh"), kind, v("كد معين"), v("تفصيلي"), v("بدهكار"), v("بستانكار"), v("HiddenOrderi")}.join(u'|');
        }
        return out;
    }
    // `#TmpAsnadMali` is a temporary table, so it is only visible on the connection the builder
    // ran on. Sorting by row key makes the comparison independent of the order the builder wrote
    // in.
    QStringList kept()
    {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT radifesanadid, factorsn, accountId FROM #TmpAsnadMali ORDER BY radifesanadid"));
        for (const auto &r : rs.rows().rows)
            out << QStringList{dbvalue::toText(r.at(0)), dbvalue::toText(r.at(1)), dbvalue::toText(r.at(2))}.join(u'|');
        return out;
    }
    // The thirteen positional arguments in the order `transferCall` yields, which the
    // builder-choice test checks is 13 long. From index 1 they are: the range 030201–030230, type
    // 1, warehouse type and warehouse, the kinds, an empty receiving warehouse at index 7, then
    // the document numbers, invoice numbers, counterparty and cost type at indexes 9 to 12.
    static QVariantList args(const QString &kinds = kSmKinds, const QString &numbers = {}, const QString &invoices = {}, const char *taraf = "0",
                             const char *fund = "0")
    {
        return {QString(), QStringLiteral("030201"), QStringLiteral("030230"), QStringLiteral("1"), QStringLiteral("1.101"), QStringLiteral("1.101"),
                kinds,     QString(),                vemak::test::key("0"),    numbers,            invoices,                 vemak::test::key(taraf),
                vemak::test::key(fund)};
    }
    // Replaces the screen's default range, which the defaults test shows starting at 030101, with
    // one that encloses the fixture's 030215.
    frmSanadMasraf &openTransfer()
    {
        auto &f = openScreen<frmSanadMasraf>("frmSanadMasraf");
        f.fromDate()->setValue(QStringLiteral("030201"));
        f.toDate()->setValue(QStringLiteral("030230"));
        return f;
    }
    // After setting the value, the change handler is called directly so the frames are enabled for
    // that type before any assertion.
    static void pickType(frmSanadMasraf &f, int type)
    {
        f.dcbTarakonesh->setBoundText(type);
        f.dcbTarakonesh_Change();
    }
    // Selects the fixture's kinds in the goods-kind list, as a user would.
    static void pickFixtureKinds(frmSanadMasraf &f)
    {
        for (int i = 0; i < f.lstNoeKala->count(); ++i)
            f.lstNoeKala->item(i)->setSelected(f.lstNoeKala->item(i)->text().startsWith(u'9'));
    }
    // Processing events after the click lets the grid, the window height and the message boxes
    // settle before the caller checks them.
    void preview(frmSanadMasraf &f)
    {
        QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// Each case runs one builder and compares both its lines and the rows it kept. The kept rows are
// what the later send would mark.
TEST_F(AccountingTransfer, BuildersTurnTheFixtureIntoLinesAndKeepTheirRows)
{
    addFixture();
    // Drops any `#TmpAsnadMali` left on this connection, so the first case starts without one.
    warehouse().executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE #TmpAsnadMali"));
    const struct {
        const char *name;
        const char *procedure;
        QVariantList args;
        QStringList lines;
        QStringList kept;
    } cases[] = {
        {"current: sides per kind, the uncoded kind 93 without ledger, 9903 and 9905 left out",
         "sp_ShowAsnadMasraf_17",
         args(),
         {"9901|91|1191||150|0|1", "9901|91|2191||0|150|2", "9901|92|1192||30|0|3", "9901|92|2192||0|30|4", "9902|93|||70|0|1",
          "9902|93|||0|70|2", "9904|91|1191||20|0|1", "9904|91|2191||0|20|2", "جمع|270|270"},
         {"901.101||1191", "902.101||1191", "903.101||1192", "904.101||", "907.101|904.111|1191"}},
        {"kinds 92 only", "sp_ShowAsnadMasraf_17", args(QStringLiteral(" 92")), {"9901|92|1192||30|0|1", "9901|92|2192||0|30|2", "جمع|30|30"},
         {"903.101||1192"}},
        {"number list", "sp_ShowAsnadMasraf_17", args(kSmKinds, QStringLiteral("9902,9903")), {"9902|93|||70|0|1", "9902|93|||0|70|2", "جمع|70|70"},
         {"904.101||"}},
        {"invoice list with an apostrophe", "sp_ShowAsnadMasraf_17", args(kSmKinds, {}, QStringLiteral("ف'904")),
         {"9904|91|1191||20|0|1", "9904|91|2191||0|20|2", "جمع|20|20"}, {"907.101|904.111|1191"}},
        {"counterparty", "sp_ShowAsnadMasraf_17", args(kSmKinds, {}, {}, "5.101"), {"9904|91|1191||20|0|1", "9904|91|2191||0|20|2", "جمع|20|20"},
         {"907.101|904.111|1191"}},
        {"nothing chosen: no closing row", "sp_ShowAsnadMasraf_17", args(kSmKinds, QStringLiteral("1")), {}, {}},
        {"comprehensive: split debit per kind 91, whole credit",
         "sp_ShowMasterDataDoc",
         args(),
         {"9901|91|11051|A-X|150|0|1", "9901||21011|B|0|180|2", "9902||21011|B|0|70|1", "9904|91|11051|A-X|20|0|1", "9904||21011|B|0|20|2",
          "جمع|170|270"},
         {"901.101||11051", "902.101||11051", "903.101||", "904.101||", "907.101|904.111|11051"}},
        {"cost type as level-3 detail", "MasterData_109", args(kSmKinds, QStringLiteral("9904"), {}, "0", "310001"),
         {"9904|91|11051|A-310001|20|0|1", "9904||21011|B-310001|0|20|2", "جمع|20|20"}, {"907.101|904.111|11051"}},
        {"receipts without invoice at the supplier's price", "MasterData_1_NoFactor", args(kSmKinds, QStringLiteral("9901,9904")),
         {"9901|91|11051|A-X|135|0|1", "9901||21011|B|0|163|2", "جمع|135|163"}, {"901.101||11051", "902.101||11051", "903.101||"}},
    };
    // Worked totals for the current case: 150 + 30 + 70 + 20 = 270 on each side. The order column
    // starts again at 1 for every document. With the number list "1", no document matches, so
    // there is neither a closing row nor a kept row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table between cases makes `kept()` show only this case's builder. The IF
        // covers the case where no earlier builder has created the table.
        warehouse().executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DELETE FROM #TmpAsnadMali"));
        EXPECT_EQ(lines(QString::fromLatin1(c.procedure), c.args), c.lines);
        EXPECT_EQ(kept(), c.kept);
    }
    // A document list containing a letter is expected to raise `DbError` from the builder, not to
    // be ignored.
    EXPECT_THROW(lines(QStringLiteral("sp_ShowAsnadMasraf_17"), args(kSmKinds, QStringLiteral("99a"))), DbError);

    // The check lists 9903 alone, with its one unvalued row.
    const ResultSet check = warehouse()
                                .SPRecordset(QStringLiteral("sp_CheckAsnadMasraf"),
                                             {datalib::SpArg::in(QStringLiteral("030230"), DbType::Text), datalib::SpArg::in(QStringLiteral("1.101"), DbType::Text),
                                              datalib::SpArg::in(QStringLiteral("1.101"), DbType::Text), datalib::SpArg::in(kSmKinds, DbType::Text)})
                                .rows();
    // The check takes the to date, the warehouse type, the warehouse and the kinds. Of the fixture
    // documents, only 9903 has an unvalued row.
    ASSERT_EQ(check.rowCount(), 1);
    EXPECT_EQ(dbvalue::toText(check.value(0, 0)), QStringLiteral("9903"));
    // Column 4 of the check's row is expected to hold the count of unvalued rows, which is 1 for
    // 9903.
    EXPECT_EQ(dbvalue::toText(check.value(0, 4)), QStringLiteral("1"));
}

TEST_F(AccountingTransfer, LinesFollowNumberAndKindCodeWhateverTheKeysAndSumEveryMoneyRow)
{
    // Both documents are inside the fixture's date range, but every case limits the numbers to
    // 9801 and 9802. No other fixture document appears.
    addFixture();
    // 9801 has the larger key but the smaller number; its rows come kind 92 before kind 91, and
    // its kind-91 row has three money rows (5, 6 and an empty one: 11). A goods item of no
    // kind is in no line and kept for no send.
    exec(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, NoeKalaID, GorooheKalaID, IsActive) "
                        "SELECT 909.101, '990009', N'no kind', VahedeSanjeshID, NULL, GorooheKalaID, 1 FROM aKala WHERE KalaSN = 1.101"));
    // 9802 gets the smaller key and the larger number, so if lines were sorted by key, 9802 would
    // come first and the expected order would fail.
    document("921.101", 1, 9802);
    row("931.101", "921.101", "901.101", 5);
    document("922.101", 1, 9801);
    row("932.101", "922.101", "902.101", 7);
    row("933.101", "922.101", "901.101", 5);
    // The item with a NULL kind, valued 100, must appear in no line and no kept row, even when the
    // kind list is empty.
    row("934.101", "922.101", "909.101", 100);
    // Two more money rows on row 933.101: 6 and a null. Together with its own 5, kind 91 of 9801
    // sums to 11, and the null adds nothing.
    for (const auto &[sn, value] : {std::pair{"935.101", QVariant(6)}, std::pair{"936.101", QVariant()}})
        exec(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) VALUES (?, 922.101, 933.101, ?)"),
             {vemak::test::key(sn), value});
    const struct {
        const char *name;
        const char *procedure;
        QString kinds;
        QStringList lines;
        QStringList kept;
    } cases[] = {
        {"current, the listed kinds", "sp_ShowAsnadMasraf_17", kSmKinds,
         {"9801|91|1191||11|0|1", "9801|91|2191||0|11|2", "9801|92|1192||7|0|3", "9801|92|2192||0|7|4", "9802|91|1191||5|0|1",
          "9802|91|2191||0|5|2", "جمع|23|23"},
         {"931.101||1191", "932.101||1192", "933.101||1191"}},
        {"current, every kind", "sp_ShowAsnadMasraf_17", QString(),
         {"9801|91|1191||11|0|1", "9801|91|2191||0|11|2", "9801|92|1192||7|0|3", "9801|92|2192||0|7|4", "9802|91|1191||5|0|1",
          "9802|91|2191||0|5|2", "جمع|23|23"},
         {"931.101||1191", "932.101||1192", "933.101||1191"}},
        {"monthly: no closing row", "sp_AsnadMasrafT", kSmKinds,
         {"9801|91|1191||11|0|1", "9801|91|2191||0|11|2", "9801|92|1192||7|0|3", "9801|92|2192||0|7|4", "9802|91|1191||5|0|1",
          "9802|91|2191||0|5|2"},
         {"931.101||1191", "932.101||1192", "933.101||1191"}},
        {"comprehensive: kind 91 split on the debit, the document whole on the credit", "sp_ShowMasterDataDoc", kSmKinds,
         {"9801|91|11051|A-X|11|0|1", "9801||21011|B|0|18|2", "9802|91|11051|A-X|5|0|1", "9802||21011|B|0|5|2", "جمع|16|23"},
         {"931.101||11051", "932.101||", "933.101||11051"}},
    };
    // With an empty kind list the current builder takes every kind and gives the same lines as the
    // listed kinds. The monthly builder gives the same lines without a closing row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        warehouse().executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DELETE FROM #TmpAsnadMali"));
        // In the comprehensive case 9801 debits 11 (kind 91 only) and credits 18 (11 + 7). The
        // totals are 16 = 11 + 5 and 23, and row 932.101 is kept without a ledger.
        EXPECT_EQ(lines(QString::fromLatin1(c.procedure), args(c.kinds, QStringLiteral("9801,9802"))), c.lines);
        EXPECT_EQ(kept(), c.kept);
    }
}

TEST_F(AccountingTransfer, ChoosesTheBuilderAndItsArgumentsByTargetTypeAndNoFactor)
{
    const struct {
        bool comprehensive;
        const char *type;
        bool noFactor;
        const char *procedure;
        bool dialog;
        const char *counterparty;  // the 12th argument
    } cases[] = {{false, "1", true, "sp_ShowAsnadMasraf_17", false, "5.101"}, {false, "109", false, "sp_ShowAsnadMasraf_17", false, "5.101"},
                 {false, "9", false, "sp_ShowAsnadMasraf_17", false, "5.101"}, {true, "109", false, "MasterData_109", true, "0"},
                 {true, "9", false, "MasterData_9", true, "0"},                {true, "1", true, "MasterData_1_NoFactor", false, "5.101"},
                 {true, "1", false, "sp_ShowMasterDataDoc", false, "5.101"},   {true, "4", true, "sp_ShowMasterDataDoc", false, "5.101"},
                 {true, "105", false, "sp_ShowMasterDataDoc", false, "5.101"}};
    // Only the comprehensive targets 109 and 9 need the cost type. They pass it as argument 12 and
    // reset the counterparty to 0. Every other choice passes "0" and keeps the counterparty.
    // No-invoice switches to `MasterData_1_NoFactor` only for comprehensive type 1: type 4 with it
    // set still uses `sp_ShowMasterDataDoc`.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.type);
        accounting::TransferChoiceTexts t;
        t.comprehensive = c.comprehensive;
        t.type = QString::fromLatin1(c.type);
        t.noFactor = c.noFactor;
        t.from = QStringLiteral("030201");
        t.to = QStringLiteral("030230");
        t.edVemak = QStringLiteral("5.101");
        t.counterparty = QStringLiteral("5.101");
        t.numbers = {QStringLiteral("12"), QStringLiteral("13")};
        const accounting::TransferCall call = accounting::transferCall(t, Decimal(310001));
        EXPECT_EQ(call.procedure, QString::fromLatin1(c.procedure));
        EXPECT_EQ(call.needsCostType, c.dialog);
        ASSERT_EQ(call.args.size(), 13);
        // Only type 105 carries the receiving warehouse, taken from `edVemak`, as argument 7.
        // Every other type leaves it empty.
        EXPECT_EQ(call.args[7].toString(), t.type == u"105" ? QStringLiteral("5.101") : QString());
        // The document numbers are joined with commas and no spaces, in the form the builders'
        // number-list argument takes.
        EXPECT_EQ(call.args[9].toString(), QStringLiteral("12,13"));
        EXPECT_EQ(dbvalue::toText(call.args[11]), QString::fromLatin1(c.counterparty));
        EXPECT_EQ(dbvalue::toText(call.args[12]), c.dialog ? QStringLiteral("310001") : QStringLiteral("0"));
    }
    EXPECT_EQ(accounting::transferKindCodes({QStringLiteral("1"), QStringLiteral("5")}), QStringLiteral(" 1 , 5"));
    // No kinds give an empty string. The ordering test shows the builders then take every kind.
    EXPECT_EQ(accounting::transferKindCodes({}), QString());
}

TEST_F(AccountingTransfer, OpensWithItsDefaultsAndEnablesByType)
{
    // The second pass deletes the period preference and the company rows, and neither is restored
    // before the typing checks at the end. Both passes expect the same default dates.
    for (const bool period : {true, false}) {
        SCOPED_TRACE(period);
        if (!period) {
            exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
            exec(QStringLiteral("DELETE FROM aMainCompany"));
        }
        // Clearing before each opening ties the message check to this opening alone.
        boxes.clear();
        auto &f = openScreen<frmSanadMasraf>("frmSanadMasraf");
        EXPECT_EQ(f.windowTitle(), frmSanadMasraf::kCaption);
        EXPECT_EQ(f.fromDate()->Value(), QStringLiteral("030101"));  // the demo's period starts on the year's first day
        EXPECT_EQ(f.toDate()->Value(), QStringLiteral("030302"));
        EXPECT_EQ(f.documentDate()->Value(), QStringLiteral("030302"));
        EXPECT_EQ(dbvalue::toText(f.dbcUsers->BoundText()), QStringLiteral("1"));
        EXPECT_TRUE(f.OptMasterData->isChecked());
        EXPECT_EQ(f.OptMasterData->isEnabled(), period);
        // Without company rows the screen shows one message, disables the comprehensive option
        // while leaving it checked, and reports company number 0.
        EXPECT_EQ(f.preview().companyNo, period ? 12 : 0);
        EXPECT_EQ(boxes.texts(), period ? QStringList()
                                        : QStringList{QStringLiteral("اطلاعات مربوط به شرکت، وارد نشده است. لطفا با واحد فن آوري اطلاعات، مکاتبه نماييد")});
        EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
        EXPECT_TRUE(f.CmdKhazaneh->isVisibleTo(&f)) << "the demo folder is the treasury step's site";
        EXPECT_GT(f.lstNoeKala->count(), 0);
        EXPECT_TRUE(f.lstNoeKala->item(0)->text().contains(QStringLiteral(" - ")));
    }
    // With a stored period start, that start becomes the default from date on the next opening.
    exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('DorehVemak', '030201')"));
    auto &f = openScreen<frmSanadMasraf>("frmSanadMasraf");
    EXPECT_EQ(f.fromDate()->Value(), QStringLiteral("030201"));
    const struct {
        int type;
        bool receiving, counterparty, noFactor;
    } cases[] = {{5, true, false, false},  {105, true, false, false}, {1, false, true, true},   {4, false, true, false},
                 {101, false, true, false}, {104, false, true, false}, {109, false, false, false}};
    // Expected enabling by type: the receiving frame only for 5 and 105, the counterparty frame
    // for 1, 4, 101 and 104, the no-invoice box only for 1, and none of them for 109.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        pickType(f, c.type);
        EXPECT_EQ(f.frm105->isEnabled(), c.receiving);
        EXPECT_EQ(f.frmtarafesanad->isEnabled(), c.counterparty);
        EXPECT_EQ(f.ChKNoFactor->isEnabled(), c.noFactor);
    }
    // Digits only in the order box; blanks gone on leaving it.
    pickType(f, 1);
    // The letter and the apostrophe are dropped as they are typed, leaving "7002".
    typeInto(f.TxtOrderNO, QStringLiteral("70a0'2"));
    EXPECT_EQ(f.TxtOrderNO->text(), QStringLiteral("7002"));
}

TEST_F(AccountingTransfer, CollectsMissingValuesAndTestsThePeriodAlone)
{
    const struct {
        const char *type, *from, *to, *date, *edVemak;
        QString message;
    } cases[] = {
        {"", "", "", "", "",
         QStringLiteral("نوع سند مشخص نشده است\r\nاز تاريخ مشخص نشده است\r\nتا تاريخ مشخص نشده است\r\n تاريخ سند مشخص نشده است\r\n")},
        {"105", "030201", "030230", "030230", "", QStringLiteral("وماک گيرنده مشخص نشده است\r\n")},
        {"105", "030201", "030230", "030230", "5.101", {}},
        {"5", "030201", "030230", "030230", "", {}},
    };
    // Each missing value adds one line ending in CR LF, the last included. The receiving warehouse
    // is required for type 105 but not for type 5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        accounting::TransferChoiceTexts t;
        t.type = QString::fromLatin1(c.type);
        t.from = QString::fromLatin1(c.from);
        t.to = QString::fromLatin1(c.to);
        t.documentDate = QString::fromLatin1(c.date);
        t.edVemak = QString::fromLatin1(c.edVemak);
        EXPECT_EQ(accounting::transferMissingValues(t), c.message);
    }
    // As dates: a 1399 start is before a 1403 day though "99/" sorts after "03/".
    EXPECT_FALSE(accounting::transferBeforePeriod(QStringLiteral("990101"), QStringLiteral("030201"), QStringLiteral("030230")));
    // The from date 030131 is one day before the 030201 start, so it counts as before the period.
    EXPECT_TRUE(accounting::transferBeforePeriod(QStringLiteral("030201"), QStringLiteral("030131"), QStringLiteral("030230")));
    // Without a period start, nothing counts as before the period, even with empty dates.
    EXPECT_FALSE(accounting::transferBeforePeriod(std::nullopt, QString(), QString()));

    // On the screen: the collected box without a period row; with one, an empty or early date
    // gives the period message alone.
    exec(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'DorehVemak'"));
    // Without a period row, the collected box names only the type and the from date.
    // `openTransfer` has set the to date, and the document date is filled by default.
    auto &f = openTransfer();
    f.fromDate()->setValue(QString());
    preview(f);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("نوع سند مشخص نشده است\r\nاز تاريخ مشخص نشده است\r\n")});
    exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES ('DorehVemak', '030201')"));
    // Once a period start exists, an empty or early from date gives the period message alone, even
    // though the type is still missing.
    for (const char *from : {"", "030131"}) {
        boxes.clear();
        f.fromDate()->setValue(QString::fromLatin1(from));
        preview(f);
        EXPECT_EQ(boxes.texts(), QStringList{kSmPeriod});
    }
}

TEST_F(AccountingTransfer, PreviewsPerTargetPaintsTheClosingRowAndShrinksWhenEmpty)
{
    addFixture();
    auto &f = openTransfer();
    pickFixtureKinds(f);
    const struct {
        bool current;
        int type;
        int rows;  // lines and the closing row
        bool painted;
    } cases[] = {{true, 1, 9, true}, {false, 1, 6, true}, {true, 3, 3, false}, {true, 101, 0, false}};
    // The height before any preview is the height the window must return to when a preview comes
    // back empty.
    const int empty = f.height();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        boxes.clear();
        clickOption(c.current ? f.OptCAcc : f.OptMasterData);
        pickType(f, c.type);
        preview(f);
        // The fixture's comprehensive templates take kinds 92 and 93 on the credit side only.
        const QStringList imbalance{QStringLiteral("اسناد پيش نمايش تراز نيستند: جمع بدهكار 170 و جمع بستانكار 270\r\n"
                                                   "سند 9901، نوع كالا «نوع 92»: رديف بدهكار ندارد\r\n"
                                                   "سند 9902، نوع كالا «نوع 93»: رديف بدهكار ندارد")};
        // Only the comprehensive preview is out of balance, 170 against 270. The message names
        // each document and kind that has no debit line.
        EXPECT_EQ(boxes.texts(), c.current ? QStringList() : imbalance) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(f.preview().rows.rows().rowCount(), c.rows);
        EXPECT_EQ(f.preview().previewed, c.rows > 0);
        EXPECT_EQ(f.cmdInsertAsnadMali->isEnabled(), c.rows > 0);
        if (c.rows == 0) {
            EXPECT_EQ(f.height(), empty);
            continue;
        }
        EXPECT_GT(f.height(), empty);
        datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
        const int last = g.Rows() - 1;
        EXPECT_EQ(g.TextMatrix(last, g.ColIndex(QStringLiteral("شرح"))), QStringLiteral("جمع"));
        for (const char *col : {"HiddenShomareh", "HiddenOrderi"})
            EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, last, g.ColIndex(QString::fromLatin1(col))).toLongLong() == 65535, c.painted);
        // Type 1 keeps five rows under both targets. Type 3 keeps only row 909.101.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM #TmpAsnadMali")), c.type == 1 ? 5 : 1);
        // Choosing a target disables the send.
        clickOption(f.OptCAcc);
        EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
    }
    EXPECT_TRUE(accounting::transferPaintsClosingRow(QStringLiteral("116")));

    // The check mode lists 9903 in red and leaves the send disabled.
    f.chkSum->click();
    preview(f);
    EXPECT_EQ(f.lblSharh->text(), QStringLiteral("اسناد ريالي نشده"));
    ASSERT_EQ(f.preview().rows.rows().rowCount(), 1);
    EXPECT_FALSE(f.preview().previewed);
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
}

// On a 1366x768 display the preview comes under the choice without squeezing it: the date
// range and the template frames keep the room their controls need, no control is squeezed,
// the window stays inside the area, and a ten-digit document number shows whole in its list.
TEST_F(AccountingTransfer, OnASmallDisplayThePreviewLeavesTheChoiceReadable)
{
    addFixture();
    // The host's area is the display's size after the title bar and the desktop panel take their
    // share.
    vemak::test::MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    // Creating and showing through `core` puts the screen inside an MDI sub-window, which the next
    // assertion requires. `openScreen` is not used here.
    QWidget *window = core::createScreen(QStringLiteral("frmSanadMasraf"));
    core::showScreen(window);
    QApplication::processEvents();
    auto &f = *static_cast<frmSanadMasraf *>(window);
    ASSERT_NE(qobject_cast<QMdiSubWindow *>(window->parentWidget()), nullptr);
    f.fromDate()->setValue(QStringLiteral("030201"));
    f.toDate()->setValue(QStringLiteral("030230"));
    pickFixtureKinds(f);
    clickOption(f.OptCAcc);
    pickType(f, 1);
    preview(f);
    QApplication::processEvents();
    ASSERT_TRUE(f.preview().previewed);
    EXPECT_TRUE(f.Pic_sp_ShowAsnadMasraf->isVisible());
    EXPECT_EQ(vemak::test::squeezedControls(f), QStringList());
    EXPECT_EQ(vemak::test::childrenOutsideArea(host.area()), QStringList());
    for (const char *name : {"fraDate", "fraTarget", "fraNumbers"}) {
        const auto *frame = f.findChild<QGroupBox *>(QString::fromLatin1(name));
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_GE(frame->height(), frame->minimumSizeHint().height()) << name;
    }
    for (QLineEdit *date : {f.txtFDate, f.txtTDate})
        EXPECT_GE(date->height(), date->fontMetrics().height()) << date->objectName().toStdString();
    // A number typed into the list after the preview, as a user narrowing it down does.
    const QString number = QStringLiteral("2511000014");
    // Typed in after the preview, so the column width must already allow for ten digits.
    f.GrdShomarehSanad->setTextMatrix(1, 1, number);
    QApplication::processEvents();
    QTableView *list = f.GrdShomarehSanad->tableView();
    const QRect cell = list->visualRect(f.GrdShomarehSanad->modelIndex(1, 1));
    // The cell must fit the number plus the focus frame's margin on both sides.
    EXPECT_GE(cell.width(), list->fontMetrics().horizontalAdvance(number) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin));
    EXPECT_TRUE(list->viewport()->rect().contains(cell)) << "the number's cell is shown whole";
}

// The program's main window on a 1366x768 display under a window manager: its title bar and
// the desktop's panel take their share (as above), and the window's own menu bar and status
// bar take theirs from the MDI area, which is then shorter than the window wants after a
// preview. The area cuts the window to its height and the window's form scrolls: the preview,
// scrolled into view, shows eight of its nineteen rows at the least, and the choice above it
// keeps the room its controls need, the date range and template frames at their full height,
// so the template options stay in reach by scrolling back.
TEST_F(AccountingTransfer, AfterThePreviewTheChoiceKeepsItsHeightInTheProgramsArea)
{
    addFixture();
    // Five receipts more: nineteen lines with the closing row.
    for (int i = 0; i < 5; ++i) {
        const QByteArray sanad = QByteArray::number(911 + i).append(".101");
        const QByteArray line = QByteArray::number(921 + i).append(".101");
        document(sanad.constData(), 1, 9911 + i);
        row(line.constData(), sanad.constData(), "901.101", 10, 9);
    }
    vemak::test::MdiAreaHost host(QSize(1366, 704));
    ASSERT_TRUE(host.exposed());
    auto *main = qobject_cast<QMainWindow *>(host.area().window());
    ASSERT_NE(main, nullptr);
    // A menu and a sunken status panel make the main window's bars take real height from the MDI
    // area.
    main->menuBar()->addMenu(QStringLiteral("عمليات ريالي"));
    auto *panel = new QLabel(QStringLiteral("وماک"), main->statusBar());
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    main->statusBar()->addWidget(panel);
    QApplication::processEvents();
    // The session's MDI height is set from the area's actual height after the bars have taken
    // their share, so the screen sizes itself against the shorter area.
    core::session().gMdiHeight = float(host.area().height()) * 15;
    QWidget *window = core::createScreen(QStringLiteral("frmSanadMasraf"));
    core::showScreen(window);
    QApplication::processEvents();
    auto &f = *static_cast<frmSanadMasraf *>(window);
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(sub, nullptr);
    f.fromDate()->setValue(QStringLiteral("030201"));
    f.toDate()->setValue(QStringLiteral("030230"));
    pickFixtureKinds(f);
    clickOption(f.OptCAcc);
    pickType(f, 1);
    const auto *date = f.findChild<QGroupBox *>(QStringLiteral("fraDate"));
    const auto *target = f.findChild<QGroupBox *>(QStringLiteral("fraTarget"));
    ASSERT_TRUE(date && target);
    // Heights are recorded before the preview so the test can prove the preview does not shrink
    // these frames.
    const int dateHeight = date->height();
    const int targetHeight = target->height();
    preview(f);
    QApplication::processEvents();
    ASSERT_TRUE(f.preview().previewed);
    // The window wants more than the area has: it is cut to the area's height, not let out of
    // it, and its form scrolls.
    EXPECT_EQ(sub->height(), host.area().viewport()->height());
    EXPECT_EQ(vemak::test::childrenOutsideArea(host.area()), QStringList());
    const auto *scroll = f.findChild<QScrollArea *>(QStringLiteral("scrolledForm"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the form is taller than the window";
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "and no wider";
    // The preview's rows: eight of them whole in the grid, the grid whole in the window.
    const QTableView *grid = f.Viewer()->FlexGrid()->tableView();
    ASSERT_GE(grid->model()->rowCount(), 19);
    EXPECT_GE(grid->viewport()->height(), 8 * grid->verticalHeader()->defaultSectionSize());
    // The grid's viewport rectangle is mapped into the scroll viewport's coordinates to check that
    // the preview is fully scrolled into view.
    const QRect inWindow(grid->viewport()->mapTo(scroll->viewport(), QPoint(0, 0)), grid->viewport()->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(inWindow)) << "the preview is scrolled into view";
    EXPECT_EQ(date->height(), dateHeight);
    EXPECT_EQ(target->height(), targetHeight);
    for (const QGroupBox *frame : {date, target})
        EXPECT_GE(frame->height(), frame->minimumSizeHint().height()) << frame->objectName().toStdString();
    for (QWidget *control : std::initializer_list<QWidget *>{f.txtFDate, f.txtTDate, f.OptMasterData, f.OptCAcc, f.cmdTaeed})
        EXPECT_GE(control->height(), control->fontMetrics().height()) << control->objectName().toStdString();
    // The template options are reached and work without reopening the window.
    scroll->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QRect option(f.OptMasterData->mapTo(scroll->viewport(), QPoint(0, 0)), f.OptMasterData->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(option));
    clickOption(f.OptMasterData);
    EXPECT_TRUE(f.OptMasterData->isChecked());
    EXPECT_FALSE(f.cmdInsertAsnadMali->isEnabled());
}

TEST_F(AccountingTransfer, AsksForTheCostTypeOnTheComprehensiveTargetOnly)
{
    addFixture();
    auto &f = openTransfer();
    pickFixtureKinds(f);
    pickType(f, 109);
    int asked = 0;
    Decimal answer;
    // Replaces the dialog with a counter. A default-constructed `Decimal` stands for no cost type
    // chosen.
    f.chooseCostType = [&] {
        ++asked;
        return answer;
    };
    preview(f);
    EXPECT_EQ(asked, 1);
    // With no cost type, the preview shows only this warning, under the warning title checked
    // next.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(" سر فصل مالي انتخاب نشده است")});
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("هشدار"));
    boxes.clear();
    answer = Decimal(310001);
    preview(f);
    EXPECT_EQ(f.lastCall().procedure, QStringLiteral("MasterData_109"));
    EXPECT_EQ(dbvalue::toText(f.lastCall().args[12]), QStringLiteral("310001"));
    // The current target does not ask for a cost type: the counter stays at 2 after the third
    // preview.
    clickOption(f.OptCAcc);
    preview(f);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.lastCall().procedure, QStringLiteral("sp_ShowAsnadMasraf_17"));

    // The dialog itself: a picked entry gives its code; a text matching none, or a close, 0.
    const struct {
        const char *text;
        bool ok;
        const char *fund;
    } cases[] = {{"هزينه توليد", true, "310001"}, {"هزينه نيست", true, "0"}, {"هزينه اداري", false, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // `cmbFundUser` is bound to 310002 before each choice. The cases show that neither a
        // non-matching text nor a close keeps that code: both give 0.
        accounting::frmFundDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("انتخاب نوع هزينه"));
        dialog.cmbFundUser->setBoundText(QStringLiteral("310002"));
        choose(dialog.cmbFundUser, QString::fromUtf8(c.text));
        // The zero-delay timer fires inside the modal loop that `exec()` starts, so the click or
        // close happens while the dialog is open.
        QTimer::singleShot(0, &dialog, [&] {
            if (c.ok)
                QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
            else
                dialog.close();
        });
        dialog.exec();
        EXPECT_EQ(dialog.FundID().normalized().toString(), QString::fromLatin1(c.fund));
    }
}

TEST_F(AccountingTransfer, NumberListsRefuseLettersAskBeforeDeletingAndTakeInvoices)
{
    addFixture();
    auto &f = openTransfer();
    pickType(f, 1);
    // Typed into the document list: letters are refused, digits kept; the invoice list keeps any text.
    for (auto [grid, text, kept] : {std::tuple{f.GrdShomarehSanad, "12a", ""}, std::tuple{f.GrdShomarehSanad, "9901", "9901"},
                                    std::tuple{f.GrdShomarehFactor, "ف'904", "ف'904"}}) {
        SCOPED_TRACE(text);
        grid->setTextMatrix(1, 1, QString());
        grid->setRow(1);
        grid->setCol(1);
        grid->tableView()->setFocus();
        // F2 opens the cell editor so the text is typed as a user would, not set directly.
        QTest::keyClick(grid->tableView(), Qt::Key_F2);
        QWidget *editor = grid->cellEditor();
        ASSERT_NE(editor, nullptr);
        typeInto(editor, QString::fromUtf8(text));
        grid->commitCellEdit();
        QApplication::processEvents();
        EXPECT_EQ(grid->TextMatrix(1, 1), QString::fromUtf8(kept));
        // If an editor is still open, Escape closes it so the next case starts from the grid.
        if (grid->cellEditor())
            QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
    }
    // Delete asks under its list's title; No keeps the row.
    for (auto [grid, title] : {std::pair{f.GrdShomarehSanad, "حذف شماره سند"}, std::pair{f.GrdShomarehFactor, "حذف شماره فاكتور"}}) {
        boxes.clear();
        // Answering No must leave the row's text in place. The question's title is the list's own
        // title.
        boxes.answer(os::MbResultNo);
        grid->setRow(1);
        grid->tableView()->setFocus();
        QTest::keyClick(grid->tableView(), Qt::Key_Delete);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("اين رديف پاك شود؟")});
        EXPECT_EQ(boxes.shown().first().title, QString::fromUtf8(title));
        EXPECT_FALSE(grid->TextMatrix(1, 1).isEmpty());
    }
    // The invoice insert: neither chosen gives its message; an order number alone or a
    // counterparty alone fills the invoice list and empties the document list.
    boxes.clear();
    // With neither a counterparty nor an order number chosen, the insert only shows its message.
    QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("لطفا طرف حساب و يا شماره درخواست چک انتخاب شود\r\n")});
    // The demo's invoices are dated from the demo folder's making.
    f.fromDate()->setValue(QStringLiteral("030101"));
    f.toDate()->setValue(QStringLiteral("091229"));
    // Either an order number alone or a counterparty alone fills the invoice list with a demo
    // invoice and empties the document list.
    for (auto [taraf, order, invoice] : {std::tuple{"", "7002", "ف-3310"}, std::tuple{"5.101", "", "ف-1205"}}) {
        SCOPED_TRACE(order);
        boxes.clear();
        f.DcbTarafesanad->setBoundText(*taraf ? vemak::test::key(taraf) : QVariant());
        f.TxtOrderNO->setText(QString::fromLatin1(order));
        QTest::mouseClick(f.CmdInsertFactorNo, Qt::LeftButton);
        EXPECT_TRUE(boxes.texts().isEmpty());
        EXPECT_EQ(f.GrdShomarehFactor->TextMatrix(1, 1), QString::fromUtf8(invoice));
        EXPECT_TRUE(f.GrdShomarehSanad->TextMatrix(1, 1).isEmpty());
    }
    // An invoice with an apostrophe filters the preview and harms nothing.
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    f.GrdShomarehFactor->setTextMatrix(1, 1, QStringLiteral("ف'904"));
    pickFixtureKinds(f);
    clickOption(f.OptCAcc);
    preview(f);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // Three rows are 9904's two lines and the closing row, so the apostrophe filters correctly.
    // Document 904.101 still existing shows the text did not break the statement.
    EXPECT_EQ(f.preview().rows.rows().rowCount(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE SanadSN = 904.101")), 1);
}

TEST_F(AccountingTransfer, CorpusTextsOfThePreviewSideRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Takes the stored texts of the transfer screen and its cost-type dialog.
    const std::vector<vemak::test::CorpusEntry> entries = vemak::test::corpusEntriesOf({QStringLiteral("frmSanadMasraf"), QStringLiteral("frmFundDlg")});
    // The screen's values as the demo has them (its documents are dated from the folder's making).
    const QList<std::pair<const char *, const char *>> values{
        {"{from date}", "030101"},   {"{to date}", "091229"},      {"{transaction type}", "1"}, {"{warehouse type}", "1.101"},
        {"{warehouse}", "1.101"},    {"{goods-kind codes}", " 1"}, {"{receiving warehouse type}", "0"},
        {"{receiving warehouse}", ""}, {"{document numbers}", ""}, {"{invoice numbers}", ""},  {"{counterparty}", "0"},
        {"{cost type}", "310001"},   {"{order number}", "7002"},   {"{gUserID}", "1"},          {"{gVemakSN}", "1.101"}};
    int ran = 0;
    for (const vemak::test::CorpusEntry &e : entries) {
        // Each placeholder is replaced with a value the demo folder has rows for. The kind codes
        // use the " 1" form of `transferKindCodes`.
        QString text = e.text;
        for (const auto &[name, value] : values)
            text.replace(QString::fromLatin1(name), QString::fromLatin1(value));
        // The send's texts belong to the send.
        if (text.contains(QStringLiteral("ImportError")) || text.contains(QStringLiteral("VaziyateMali = 4")) ||
            text.contains(QStringLiteral("SabtSanad")) || text.contains(QStringLiteral("sp_InsertAsnadMali")))
            continue;
        SCOPED_TRACE(vemak::test::corpusPlace(e));
        // A brace left over means a placeholder the values list did not cover.
        EXPECT_FALSE(text.contains(u'{')) << text.toStdString();
        EXPECT_NO_THROW(vemak::test::translateEntry(e));
        try {
            const BatchResult result = warehouse().executeBatch(text);
            // Selects and procedure calls must return a last result set with at least one row.
            if (e.kind == u"select" || e.kind == u"exec")
                EXPECT_FALSE(result.resultSets.isEmpty() || result.resultSets.last().isEmpty()) << "the demo has rows for it";
        } catch (const DbError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
        ++ran;
    }
    // The count pins how many preview-side texts ran, so a text newly skipped or newly added makes
    // this check fail.
    EXPECT_EQ(ran, 18);
}

}  // namespace
