// The contractor kardex's figures: the materials a returned product consumed, the kardex
// lines the reports print, the totals and the balance under the rows, the two report buttons,
// and the three document-line reports with their running balances, run through the report
// engine and read back from the laid-out pages and the PDF export.

#include "ContractorsFixture.h"

#include "contractors/KardexReports.h"
#include "platform/base/HalfEven.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "support/TempDir.h"

#include <QLabel>
#include <QRegularExpression>

namespace vemak::test {

namespace {

using contractors::KardexMember;
using reportman::test::rowsOf;
using reportman::test::textsNamed;

// Gives every test the same kardex 900.101 for contractor 4003, with its two issue rows priced in
// rials, and gives product 600001 (215.101) a three-material structure. The material rates and the
// report figures below are all traced from these rows.
class KardexFiguresTest : public KardexTest {
protected:
    // The base SetUp runs first so the session and the warehouse exist before anything is written
    // to them. The company name set here is what the PDF and lblReportDate checks at the end
    // expect to find in the report heading.
    void SetUp() override
    {
        KardexTest::SetUp();
        core::session().gCompanyName = QStringLiteral("پارس شيمي");
        // The product 600001 is made of the two materials the demo kardex issued and of a
        // third it never issued.
        warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (900.101, 215.101, NULL)"));
        // Each entry is one structure row: its key, the material, and the quantity per unit of
        // product. With 10 units returned, these give 5 of 100001, 20 of 100004 and 10 of 100007.
        const struct {
            const char *key;
            const char *material;
            const char *perUnit;
        } lines[] = {{"901.101", "1.101", "0.5"}, {"902.101", "4.101", "2"}, {"903.101", "7.101", "1"}};
        for (const auto &l : lines)
            warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) "
                                               "VALUES (?, 900.101, ?, ?)"),
                                {key(l.key), key(l.material), amt(l.perUnit)});
        // A kardex of its own for the contractor 4003, apart from the demo's: 20 of 100001
        // issued for 4,600,000 (imported, final) and 12 of 100004 for 960,000.
        warehouse().Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                                           "VALUES (900.101, 65001.101, 1403, '030101', 1, 1)"));
        // The value list is MeghdareSadereh, RialSadereh, MeghdareVaredeh, VaznAzmayesh, vaznStd.
        // This row has status 2, the final one, and the state-1 report case leaves it out.
        addRow("910.101", "1.101", {20, 4600000, QVariant(), QVariant(), QVariant()}, "030201", 2);
        // Without a status argument the row gets status 1, so it stays in the state-1 report.
        addRow("911.101", "4.101", {12, 960000, QVariant(), QVariant(), QVariant()}, "030201");
    }
    // Each of the three report members is closed and then released before the base fixture is torn
    // down. The report objects come back through kardexReport(m), so they are not the fixture's
    // own.
    void TearDown() override
    {
        for (KardexMember m : {KardexMember::KardexPay, KardexMember::KardexPayWithoutExtension, KardexMember::KardexPayWithoutRial})
            contractors::kardexReport(m).Close();
        contractors::releaseKardexReports();
        KardexTest::TearDown();
    }

    // A typed row of the test's kardex.
    void addRow(const char *rowKey, const char *item, const QVariantList &values, const char *date = "030210", int status = 1)
    {
        // Nine placeholders take the row key, the goods, the date, the five values and the status,
        // so values must hold exactly five entries. The kardex (900.101), the transaction (4.101)
        // and the document number (7) are fixed.
        warehouse().Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                                           "ShomarehSanad, MeghdareSadereh, RialSadereh, MeghdareVaredeh, VaznAzmayesh, vaznStd, Status) "
                                           "VALUES (?, 900.101, ?, 4.101, ?, 7, ?, ?, ?, ?, ?, ?)"),
                            QVariantList{key(rowKey), key(item), QString::fromLatin1(date)} + values + QVariantList{status});
    }
    // The procedure gets the fixed first and last arguments shown, with the row key between them.
    // The refusal loop shows that a refusal reaches the caller as a DbError.
    void consume(const char *rowKey)
    {
        warehouse().CallSP(QStringLiteral("dbo.sp_Insert_apayMavadMasrafi"),
                           {datalib::SpArg::in(key("0.101")), datalib::SpArg::in(key(rowKey)), datalib::SpArg::in(1)});
    }
    // Returns one string per material of the row, ordered by goods code. Each string is the code
    // followed by the eight quantity and rial figures, for example "100004 20 0 0 0 1600000 0 0
    // 0".
    QStringList materials(const char *rowKey)
    {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT k.KalaCode, m.Meghdare, m.meghdareAll_m, m.meghdare_m, m.meghdare_P, m.Rial, m.RialAll_m, m.Rial_m, m.Rial_p "
                           "FROM apayMavadMasrafi m INNER JOIN aKala k ON k.KalaSN = m.KalaID WHERE m.PayRadifekardexID = ? ORDER BY k.KalaCode"),
            {key(rowKey)});
        QStringList out;
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << dbvalue::toDecimal(v).value_or(Decimal()).normalized().toString();
            // The goods code is read as text, not as a number, so the decimal conversion applied
            // to every cell is replaced for the first column.
            cells[0] = dbvalue::toText(row.at(0));
            out << cells.join(u' ');
        }
        return out;
    }
    // Passes every argument as an input parameter, then returns only the named column's text, one
    // entry per result row in the procedure's order.
    QStringList lineTexts(const char *procedure, const QList<QVariant> &args, const char *column)
    {
        QList<datalib::SpArg> spArgs;
        for (const QVariant &a : args)
            spArgs << datalib::SpArg::in(a);
        return columnOf(warehouse().SPRecordset(QString::fromLatin1(procedure), spArgs), column);
    }
    static QString label(QLabel *l) { return l->text(); }
};

// Each case returns 10 units of the product on a new row and consumes it. The rows in each
// expected string follow materials(): quantity, savings, share, surplus, then the same four
// figures in rials.
TEST_F(KardexFiguresTest, AReturnedProductConsumesItsStructureAtTheKardexRates)
{
    // Rates in the kardex: 100001 at 4,600,000 / 20 = 230,000, 100004 at 960,000 / 12 =
    // 80,000; 100007 was never issued in it.
    struct Case {
        const char *name;
        QVariant lab, standard;
        QStringList expected;
    };
    // Worked example for "lighter": the lab weight 0.9 against the standard 1 scales 5 to 4.5,
    // which saves 0.5. Half of that (0.25) is the contractor's share, and 4.5 × 230,000 =
    // 1,035,000. For "heavier", 1.2 gives 6, a surplus of 1, worth 230,000. 100007 carries no
    // rials in any case.
    const Case cases[] = {
        {"no weights", QVariant(), QVariant(),
         {"100001 5 0 0 0 1150000 0 0 0", "100004 20 0 0 0 1600000 0 0 0", "100007 10 0 0 0 0 0 0 0"}},
        {"equal weights", 2, 2, {"100001 5 0 0 0 1150000 0 0 0", "100004 20 0 0 0 1600000 0 0 0", "100007 10 0 0 0 0 0 0 0"}},
        {"lighter: savings", amt("0.9"), 1,
         {"100001 4.5 0.5 0.25 0 1035000 115000 57500 0", "100004 18 2 1 0 1440000 160000 80000 0", "100007 9 1 0.5 0 0 0 0 0"}},
        {"heavier: surplus", amt("1.2"), 1,
         {"100001 6 0 0 1 1380000 0 0 230000", "100004 24 0 0 4 1920000 0 0 320000", "100007 12 0 0 2 0 0 0 0"}},
        {"no standard weight", amt("0.9"), 0, {"100001 5 0 0 0 1150000 0 0 0", "100004 20 0 0 0 1600000 0 0 0", "100007 10 0 0 0 0 0 0 0"}},
    };
    // The pre-increment makes the rows 901.101 to 905.101. These keys stay clear of 910/911 from
    // SetUp and of 950/990 used below.
    int next = 900;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray row = QByteArray::number(++next) + ".101";
        // The returned quantity goes in MeghdareVaredeh, and the two weights follow it; nothing is
        // issued on this row.
        addRow(row.constData(), "215.101", {QVariant(), QVariant(), 10, c.lab, c.standard});
        consume(row.constData());
        EXPECT_EQ(materials(row.constData()), c.expected);
        // Again: the row's materials are replaced, not added to.
        consume(row.constData());
        // Three material rows after two calls shows that the second call replaced the first call's
        // rows instead of adding to them.
        EXPECT_EQ(count(QStringLiteral("apayMavadMasrafi"), QStringLiteral("PayRadifekardexID = ?"), {key(row.constData())}), 3);
    }

    // Refusals leave the materials as they were.
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare) VALUES (990.101, 2.101, 1.101, 3)"));
    // A row of the product with 5 issued and 100 rials, not returned; the refusal loop expects the
    // product message for it.
    addRow("950.101", "215.101", {5, 100, QVariant(), QVariant(), QVariant()});
    const struct {
        const char *row;
        const char *message;
    } refusals[] = {{"2.101", "ساختار"}, {"950.101", "محصولي"}, {"9999.101", "رديف كاردكس پيدا نشد"}};
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.row);
        // Success counts as a failure. A refusal must raise DbError with the expected fragment in
        // its message, and the message is printed when the fragment is missing.
        try {
            consume(r.row);
            ADD_FAILURE() << "accepted";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(r.message))) << e.message().toStdString();
        }
    }
    // The material typed by hand for 2.101 is still the only one, and its NULL figures read as 0.
    // This shows the refused call touched nothing.
    EXPECT_EQ(materials("2.101"), QStringList{"100001 3 0 0 0 0 0 0 0"});
}

// Row 902 is dated 030205 and row 901 030220, so the consumption lines come out in date order
// rather than key order. For 1.101 the lines are 2 × 0.5 = 1 and 10 × 0.9 × 0.5 = 4.5.
TEST_F(KardexFiguresTest, TheKardexLinesHoldTheRowsAndTheConsumption)
{
    // Two products returned, the later one first in key order; the lighter one saves.
    addRow("901.101", "215.101", {QVariant(), QVariant(), 10, amt("0.9"), 1}, "030220");
    // Status 2 takes this return and its consumption out of the state-1 case.
    addRow("902.101", "215.101", {QVariant(), QVariant(), 2, QVariant(), QVariant()}, "030205", 2);
    consume("901.101");
    consume("902.101");
    const QVariant kardex = key("900.101");
    struct Case {
        const char *name;
        const char *procedure;
        QList<QVariant> args;
        const char *column;
        QStringList expected;
    };
    // The procedure's arguments are the kardex, the goods, and then the state. "Whole kardex"
    // counts 3 lines each for 100001 and 100004 (issue plus two consumptions), 2 for 100007 and 2
    // for the two returns. For Sp_RptPayKardex_Gkala the second argument is a goods group. Group
    // 10 returns 3 + 3 + 2 = 8 lines, each coded "10".
    const Case cases[] = {
        // The issue, then the consumption in date order: 2 x 0.5 on 030205, 4.5 on 030220.
        {"one item", "Sp_RptPayKardex3", {kardex, key("1.101")}, "MeghdareVaredeh", {"", "1", "4.5"}},
        {"one item's savings", "Sp_RptPayKardex3", {kardex, key("1.101")}, "MeghdareAll_m", {"", "0", "0.5"}},
        {"one item's share", "Sp_RptPayKardex3", {kardex, key("1.101")}, "Meghdare_m", {"", "0", "0.25"}},
        {"one item's dates", "Sp_RptPayKardex3", {kardex, key("1.101")}, "Date", {"030201", "030205", "030220"}},
        {"the whole kardex", "Sp_RptPayKardex3", {kardex}, "KalaCode",
         {"100001", "100001", "100001", "100004", "100004", "100004", "100007", "100007", "600001", "600001"}},
        {"state 4: every row", "Sp_RptPayKardex3", {kardex, QVariant(), 4}, "KalaCode",
         {"100001", "100001", "100001", "100004", "100004", "100004", "100007", "100007", "600001", "600001"}},
        // The imported issue (state 2) and the second product's consumption go.
        {"state 1: temporary rows", "Sp_RptPayKardex3", {kardex, QVariant(), 1}, "KalaCode",
         {"100001", "100004", "100004", "100007", "600001"}},
        {"no kardex", "Sp_RptPayKardex3", {-1}, "KalaCode", {}},
        {"a group", "Sp_RptPayKardex_Gkala", {kardex, key("1.101")}, "KalaCode", {"10", "10", "10", "10", "10", "10", "10", "10"}},
        {"a group's name", "Sp_RptPayKardex_Gkala", {kardex, key("6.101")}, "kalaName", {"محصولات نهايي", "محصولات نهايي"}},
        {"the contractor", "Sp_RptPayKardex_Gkala", {kardex, key("6.101")}, "TarafeSanad",
         {dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 65001.101"))),
          dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 65001.101")))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineTexts(c.procedure, c.args, c.column), c.expected);
    }
}

// For 100008 the balance is issued minus returned minus saved: 100 − 30 − 5 = 65. It uses the
// savings (5), not the contractor's share (2.5).
TEST_F(KardexFiguresTest, TheTotalsAndTheBalanceStandUnderTheRows)
{
    // 100008: 100 issued with seven-digit rials, 30 back, 5 saved in a product's consumption.
    addRow("901.101", "8.101", {100, 1234567, QVariant(), QVariant(), QVariant()});
    addRow("902.101", "8.101", {QVariant(), QVariant(), 30, QVariant(), QVariant()});
    // A returned product whose material line is typed directly, so the savings of 5 on 100008 do
    // not depend on the consumption procedure.
    addRow("903.101", "215.101", {QVariant(), QVariant(), 1, QVariant(), QVariant()});
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, meghdare_m) "
                                       "VALUES (990.101, 903.101, 8.101, 0, 5, 2.5)"));
    // 100009 gives and takes back alike; 100010 holds seven digits.
    addRow("904.101", "9.101", {12, QVariant(), QVariant(), QVariant(), QVariant()});
    addRow("905.101", "9.101", {QVariant(), QVariant(), 12, QVariant(), QVariant()});
    addRow("906.101", "10.101", {1234567, QVariant(), QVariant(), QVariant(), QVariant()});
    setRemovalMemory(false);
    Kardex &k = openKardex();
    struct Case {
        const char *item;
        QString in, out, rialIn, held;
    };
    const Case cases[] = {
        {"100008", " مقدار وارده:  100", " مقدار صادره:  30", " ريال وارده:  1,234,567", " موجودي نزد پيمانكار  :  65"},
        {"100009", " مقدار وارده:  12", " مقدار صادره:  12", " ريال وارده:  0", " موجودي نزد پيمانكار  :  0"},
        {"100010", " مقدار وارده:  1,234,567", " مقدار صادره:  0", " ريال وارده:  0", " موجودي نزد پيمانكار  :  1,234,567"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Selects contractor 4003 and the item, and each move refreshes the labels under the grid.
        walkTo(k, "4003", c.item);
        // The label named lblmeghdareSadereh carries the issued quantity, and lblmeghdareVaredeh
        // the returned one.
        EXPECT_EQ(label(k.lblmeghdareSadereh), c.in);
        EXPECT_EQ(label(k.lblmeghdareVaredeh), c.out);
        EXPECT_EQ(label(k.lblRialSadereh), c.rialIn);
        // None of these rows has a returned rial figure, so this label reads 0 in every case.
        EXPECT_EQ(label(k.lblRialVaredeh), QStringLiteral(" ريال صادره:  0"));
        EXPECT_EQ(label(k.Lblmjd), c.held);
    }

    // The group: every material of group 10 in the kardex (20 + 12 + 65 + 0 + 1,234,567); the
    // four sums stay the item's.
    clickBox(k.ChkGKala);
    EXPECT_EQ(label(k.Lblmjd), QStringLiteral(" موجودي نزد پيمانكار (با احتساب گروه كالا) :  1,234,664"));
    EXPECT_EQ(label(k.lblmeghdareSadereh), QStringLiteral(" مقدار وارده:  1,234,567"));
    // Unticking the box brings the balance back to the item's own figure.
    clickBox(k.ChkGKala);
    EXPECT_EQ(label(k.Lblmjd), QStringLiteral(" موجودي نزد پيمانكار  :  1,234,567"));

    // The item's last row in this kardex goes (another kardex keeps the item in the list):
    // nothing of it is left under the grid.
    warehouse().Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, MeghdareSadereh, Status) "
                                       "VALUES (907.101, 2.101, 10.101, 1, 1)"));
    // Answers Yes to the delete confirmation.
    boxes.answer(os::MbResultYes);
    press(*k.Dv_PayRadife(), datalib::CmdDelete);
    // Stops the test if the delete did not reach the table, since the label checks assume it did.
    ASSERT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("KalaID = 10.101 AND PaykardexID = 900.101")), 0);
    EXPECT_EQ(label(k.lblmeghdareSadereh), QStringLiteral(" مقدار وارده:  0"));
    EXPECT_EQ(label(k.Lblmjd), QStringLiteral(" موجودي نزد پيمانكار  :  0"));
}

// The first click is answered No and must leave the table empty. Only the Yes click calls the
// procedure and refills the materials grid from it.
TEST_F(KardexFiguresTest, TheConsumedMaterialButtonAsksThenFillsTheMaterials)
{
    // The product returned with no weights, so the three structure materials are filled at their
    // plain per-unit quantities.
    addRow("901.101", "215.101", {QVariant(), QVariant(), 10, QVariant(), QVariant()});
    Kardex &k = openKardex();
    walkTo(k, "4003", "600001");
    ASSERT_EQ(keys(*k.Dv_PayRadife()), QStringList{"901.101"});
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 0);
    boxes.answer(os::MbResultNo);
    click(k.Cmd_PayMavadmasrafi);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, Kardex::kConfirm);
    EXPECT_EQ(count(QStringLiteral("apayMavadMasrafi"), QStringLiteral("PayRadifekardexID = 901.101")), 0);
    boxes.answer(os::MbResultYes);
    click(k.Cmd_PayMavadmasrafi);
    EXPECT_EQ(count(QStringLiteral("apayMavadMasrafi"), QStringLiteral("PayRadifekardexID = 901.101")), 3);
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 3);

    // A row without a structure: the server's refusal is shown and nothing changes.
    walkTo(k, "4003", "100004");
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(k.Cmd_PayMavadmasrafi);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown().at(1).text.contains(QStringLiteral("ساختار")));
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 0);
}

// With_MohasebehMazad picks the designer: KardexPay when it is set, the member without the
// extension when it is not. The item button narrows the report to 100004, and the group tick
// switches the code and name columns to the group.
TEST_F(KardexFiguresTest, TheReportButtonsChooseTheirProcedureAndDesigner)
{
    using contractors::kardexReport;
    // viewer() is read only after hasViewer() is true.
    auto shown = [](KardexMember m) {
        return kardexReport(m).hasViewer() && kardexReport(m).viewer()->isVisible();
    };
    struct Case {
        bool mazad, item, groups;
        KardexMember designer;
        QString codeCaption;
        QStringList codes;
    };
    const Case cases[] = {
        {true, false, false, KardexMember::KardexPay, QStringLiteral("كد كالا"), {"100001", "100004"}},
        {false, false, false, KardexMember::KardexPayWithoutExtension, QStringLiteral("كد كالا"), {"100001", "100004"}},
        {true, true, false, KardexMember::KardexPay, QStringLiteral("كد كالا"), {"100004"}},
        {false, true, true, KardexMember::KardexPayWithoutExtension, QStringLiteral("كد گروه كالا"), {"10"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mazad << c.item << c.groups);
        // The flag is written before the screen opens, so each case's run reads the new value.
        warehouse().Execute(QStringLiteral("UPDATE aPaykardex SET With_MohasebehMazad = ? WHERE PaykardexSn = 900.101"), {c.mazad ? 1 : 0});
        Kardex &view = openKardex();
        walkTo(view, "4003", "100004");
        if (c.groups)
            clickBox(view.ChkGKala);
        boxes.clear();
        click(c.item ? view.Cmd_RptPayKardex_Kala : view.Cmd_RptPayKardex);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        // The member the case does not use must stay hidden.
        const KardexMember other = c.designer == KardexMember::KardexPay ? KardexMember::KardexPayWithoutExtension : KardexMember::KardexPay;
        EXPECT_TRUE(shown(c.designer));
        EXPECT_FALSE(shown(other));
        const reportman::Pages &pages = kardexReport(c.designer).pages();
        EXPECT_EQ(textsNamed(pages, QStringLiteral("F_KalaCode")), c.codes);
        EXPECT_EQ(textsNamed(pages, QStringLiteral("lblkalaCode")).value(0), c.codeCaption);
        EXPECT_EQ(textsNamed(pages, QStringLiteral("lblKalaName")).value(0),
                  c.groups ? QStringLiteral("نام گروه كالا") : QStringLiteral("نام كالا"));
        EXPECT_EQ(kardexReport(c.designer).isMaximized(), true);
        // Asked again while it is open: a new run in the same window.
        reportman::ReportViewer *window = kardexReport(c.designer).viewer();
        click(c.item ? view.Cmd_RptPayKardex_Kala : view.Cmd_RptPayKardex);
        EXPECT_EQ(kardexReport(c.designer).viewer(), window);
        EXPECT_EQ(textsNamed(kardexReport(c.designer).pages(), QStringLiteral("F_KalaCode")), c.codes);
        // Closing here matters because the next case checks that this member is not shown.
        kardexReport(c.designer).Close();
    }

    // A kardex without lines: the message and no report.
    Kardex &k = openKardex();
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("4003"));
    press(*k.Dv_Paykardex(), datalib::CmdNew);
    typeCell(*k.Dv_Paykardex(), QStringLiteral("sal"), QStringLiteral("1404"));
    press(*k.Dv_Paykardex(), datalib::CmdSave);
    ASSERT_EQ(k.DV_kala()->DataRows(), 0);
    boxes.clear();
    click(k.Cmd_RptPayKardex);
    EXPECT_EQ(boxes.texts(), QStringList{Kardex::kNoReport});
    EXPECT_FALSE(shown(KardexMember::KardexPay) || shown(KardexMember::KardexPayWithoutExtension));
}

// One kardex line of the per-row fixtures.
struct KardexLine {
    const char *code;
    // In rowsOf order these fill Shomarehsanad, ShomarehMarja, MeghdareSadereh, RialSadereh,
    // MeghdareVaredeh, RialVaredeh, MeghdareAll_m, Meghdare_m and Meghdare_P.
    QVariant number, reference, in, rialIn, out, rialOut, savings, share, surplus;
};

// Every line gets the same name, unit, date, transaction and contractor texts. The contractor text
// is the one the PDF test looks for.
ResultSet kardexLinesOf(const QList<KardexLine> &lines)
{
    QList<QVariantList> rows;
    for (const KardexLine &l : lines)
        rows << QVariantList{QString::fromLatin1(l.code), QStringLiteral("كالا"), QStringLiteral("كيلوگرم"), QStringLiteral("030210"),
                             l.number, l.reference, QStringLiteral("ارسال مواد"), QStringLiteral("پيمانكار بسته بندي"), l.in,
                             l.rialIn, l.out, l.rialOut, l.savings, l.share, l.surplus};
    // The fifteen names must stay in the same order as the fifteen values built above.
    return rowsOf({"KalaCode", "kalaName", "Vahed", "Date", "Shomarehsanad", "ShomarehMarja", "TarakoneshDsc", "TarafeSanad",
                   "MeghdareSadereh", "RialSadereh", "MeghdareVaredeh", "RialVaredeh", "MeghdareAll_m", "Meghdare_m", "Meghdare_P"},
                  rows);
}

// An empty QVariant, for a cell with no value.
const QVariant kNone;

// Group 100001: rials of 2.5 and 3.5, a return that empties the quantity with a rial left,
// a consumption line without rials (the flag holds to the group's end); group 100004 starts
// with rials and a line without a number; group 100007 starts without rials.
const QList<KardexLine> kKardexFixture = {
    {"100001", 11, "A-1", 10, amt("2.5"), kNone, kNone, kNone, kNone, kNone},
    {"100001", 12, "A-2", 4, amt("3.5"), kNone, kNone, kNone, kNone, kNone},
    {"100001", 13, "A-3", kNone, kNone, 14, 5, kNone, kNone, kNone},
    {"100001", 14, "A-4", kNone, kNone, 2, kNone, 1, amt("0.5"), 3},
    {"100001", 15, "A-5", 5, 100, kNone, kNone, kNone, kNone, kNone},
    {"100004", 21, "B-1", 2, 9, kNone, kNone, kNone, kNone, kNone},
    {"100004", 0, "R-7", kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {"100007", 31, "C-1", 4, 0, kNone, kNone, kNone, kNone, kNone},
    {"100007", 32, "C-2", 1, 50, kNone, kNone, kNone, kNone, kNone},
};

// Balances run per goods code and start again at each new code. KardexPay subtracts the savings as
// well as the returns, so A-4 gives 0 − 2 − 1 = −3. The member without the extension gives 0 − 2 =
// −2. The rate divides the unrounded rial balance by the quantity: 6/14 = 0.4286 and 9/2 = 4.5. A
// zero quantity gives −1.
TEST_F(KardexFiguresTest, TheDocumentLineReportsRunTheirBalancesPerItem)
{
    struct Case {
        KardexMember member;
        const char *field;
        QStringList expected;
    };
    // After A-4, which has no rials, the rial balance reads 0 to the end of the group, even
    // through A-5's 100. The group total is still 2.5 + 3.5 + 100 = 106. FLd_Fee is the line's
    // rials over its quantity, for example 5/14 = 0.3571 and 100/5 = 20. R-7 has number 0, so its
    // reference is printed as the document number.
    const Case cases[] = {
        {KardexMember::KardexPay, "F_MeghdareMojodi", {"10", "14", "0", "-3", "2", "2", "2", "4", "5"}},
        {KardexMember::KardexPay, "F_RialMojodi", {"2", "6", "1", "0", "0", "9", "0", "0", "0"}},
        {KardexMember::KardexPay, "F_Nerkh", {"0.25", "0.4286", "-1", "0", "0", "4.5", "0", "0", "0"}},
        {KardexMember::KardexPay, "F_RialSadereh", {"2", "4", "", "", "100", "9", "", "0", "50"}},
        {KardexMember::KardexPay, "F_RialVaredeh", {"", "", "5", "", "", "", "", "", ""}},
        {KardexMember::KardexPay, "F_RialSaderehS", {"106", "9", "50"}},
        // The savings total is the contractor's share, not the savings shown.
        {KardexMember::KardexPay, "F_MeghdareSarfejo", {"", "", "", "1", "", "", "", "", ""}},
        {KardexMember::KardexPay, "F_MeghdareSarfejoS", {"0.5", "0", "0"}},
        {KardexMember::KardexPay, "F_MeghdareMazadS", {"3", "0", "0"}},
        {KardexMember::KardexPay, "F_Shoamrehmarja", {"A-1", "A-2", "A-3", "A-4", "A-5", "B-1", "R-7", "C-1", "C-2"}},
        {KardexMember::KardexPayWithoutExtension, "F_MeghdareMojodi", {"10", "14", "0", "-2", "3", "2", "2", "4", "5"}},
        {KardexMember::KardexPayWithoutExtension, "F_Nerkh", {"0.25", "0.4286", "-1", "0", "0", "4.5", "0", "0", "0"}},
        {KardexMember::KardexPayWithoutExtension, "FLd_Fee", {"0.25", "0.875", "0.3571", "", "20", "4.5", "", "", "50"}},
        {KardexMember::KardexPayWithoutExtension, "F_RialVaredehS", {"5", "0", "0"}},
        {KardexMember::KardexPayWithoutRial, "F_MeghdareMojodi", {"10", "14", "0", "-3", "2", "2", "2", "4", "5"}},
        {KardexMember::KardexPayWithoutRial, "lblradif", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {KardexMember::KardexPayWithoutRial, "F_ShoamrehSanad", {"11", "12", "13", "14", "15", "21", "R-7", "31", "32"}},
        {KardexMember::KardexPayWithoutRial, "F_MeghdareSarfejoS", {"0.5", "0", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.member) << " " << c.field);
        // The report object is shared by every case of its member. The rows are set and bound
        // again before each Run, in that order.
        contractors::KardexLineReport &report = contractors::kardexReport(c.member);
        report.dataControl().setRows(kardexLinesOf(kKardexFixture));
        report.bindKardexLines(false);
        report.Run();
        EXPECT_EQ(textsNamed(report.pages(), QString::fromLatin1(c.field)), c.expected);
    }
    // A second run numbers and balances from the start again.
    contractors::KardexLineReport &quantities = contractors::kardexReport(KardexMember::KardexPayWithoutRial);
    // Running without rebinding must start the row number at 1 and the balance at the first line's
    // 10 again.
    quantities.Run();
    EXPECT_EQ(textsNamed(quantities.pages(), QStringLiteral("lblradif")).value(0), QStringLiteral("1"));
    EXPECT_EQ(textsNamed(quantities.pages(), QStringLiteral("F_MeghdareMojodi")).value(0), QStringLiteral("10"));
    // Every rounding takes a half to the even neighbour, the leading number read to four places.
    const struct {
        const char *value;
        int scale;
        const char *rounded;
    } halves[] = {{"2.5", 0, "2"},           {"3.5", 0, "4"},          {"-2.5", 0, "-2"},       {"-3.5", 0, "-4"},
                  {"0.00005", 4, "0.0000"},   {"0.00015", 4, "0.0002"}, {"1.23456", 4, "1.2346"}, {"7", 2, "7.00"}};
    for (const auto &h : halves)
        EXPECT_EQ(roundHalfEven(dec(h.value), h.scale).toString(), QString::fromLatin1(h.rounded)) << h.value;
    // Reads the leading number and ignores the text after it, then rounds half-even to four
    // places: 12.34565 becomes 12.3456. Text with no leading number gives an empty Decimal.
    EXPECT_EQ(contractors::kardexAmount(QStringLiteral(" 12.34565abc")), dec("12.3456"));
    EXPECT_EQ(contractors::kardexAmount(QStringLiteral("-3")), dec("-3"));
    EXPECT_EQ(contractors::kardexAmount(QStringLiteral("x")), Decimal());
}

TEST_F(KardexFiguresTest, TheFrameOfTheReportsPrintsOnTheExport)
{
    // 60 one-unit lines are enough for at least two pages in every member.
    TempDir dir;
    QList<KardexLine> many;
    for (int i = 0; i < 60; ++i)
        many << KardexLine{"100001", i + 1, kNone, 1, 10, kNone, kNone, kNone, kNone, kNone};
    for (KardexMember member : {KardexMember::KardexPay, KardexMember::KardexPayWithoutExtension, KardexMember::KardexPayWithoutRial}) {
        SCOPED_TRACE(int(member));
        contractors::KardexLineReport &report = contractors::kardexReport(member);
        report.dataControl().setRows(kardexLinesOf(many));
        report.bindKardexLines(false);
        // Running twice checks that page numbering starts from 1 again and that lblStatus, the
        // zoom (100 for the member without rials, −1 otherwise) and the maximized window hold on
        // the second run.
        for (int run = 0; run < 2; ++run) {
            report.Run();
            ASSERT_GE(report.pages().count(), 2);
            EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("txtpageno")).mid(0, 2), (QStringList{"1", "2"}));
            EXPECT_EQ(report.label(QStringLiteral("lblStatus")) == nullptr, member == KardexMember::KardexPayWithoutExtension);
            EXPECT_EQ(report.viewer()->zoom(), member == KardexMember::KardexPayWithoutRial ? 100 : -1);
            EXPECT_TRUE(report.isMaximized());
        }
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("kardex%1.pdf").arg(int(member))));
        pdf.Export(report.pages());
        const QString text = reportman::test::readable(reportman::test::runProgram(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
        // All whitespace is removed, and from the expected texts too, so words that the layout
        // splits or spaces differently still match.
        const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &expected : {QStringLiteral("گزارش كاردكس پيمانكاران"), QStringLiteral("شركت پارس شيمي"),
                                        QStringLiteral("03/03/02-10:30"), QStringLiteral("تاريخ و ساعت گزارش"),
                                        QStringLiteral("گزارش گيرنده"), core::session().gUserName, QStringLiteral("پيمانكار بسته بندي")})
            EXPECT_TRUE(flat.contains(QString(expected).remove(u' '))) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblReporter")).value(0), core::session().gUserName);
        // Carriage returns are dropped so the two-line heading compares on newlines only.
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblReportDate")).value(0).remove(u'\r'),
                  QStringLiteral("گزارش كاردكس پيمانكاران\n شركت پارس شيمي"));
    }
}

}  // namespace

}  // namespace vemak::test
