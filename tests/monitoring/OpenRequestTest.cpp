// The open-request reports' procedures and screens on a small fixture of distribution requests from the
// central warehouse 1.101: a row partly issued, one fully issued, one closed, requests to a
// branch of each firm, one not yet approved, and the fixture's movement permits, which never
// count.

#include "MonitoringFixture.h"

#include "core/ui/ShamsiD.h"
#include "dataview/CXInterface.h"
#include "dataview/KeyList.h"
#include "monitoring/OpenRequestReports.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "server/engine/Procedures.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>

namespace vemak::test {
namespace {

// Tests the open-request procedures and the three report screens built on them, against a fixture
// that SetUp lays over the monitoring base fixture. SetUp maps branch 1.102 to firm 1 and 9.101 to
// firm 2, then adds four requests, six rows and two issues. call() reads procedure results back as
// joined cell strings, so whole result sets compare as plain string lists. The screen tests open
// each form with openScreen, run it with runReport, and check the grid, the message boxes recorded
// in boxes and the form's lastStatement. Tests that swap a procedure or the print interface
// restore it with a scope guard, so later tests see the defaults.
class OpenRequests : public MonitoringTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first, since every statement below goes through its warehouse
        // connection.
        MonitoringTest::SetUp();
        // The demo makes 9.101 the second branch.
        warehouse().Execute(QStringLiteral("DELETE FROM aBranchFirm"));
        // Branch 1.102 goes to firm 1 and 9.101 to firm 2. The firm-filtered stock procedures in
        // StockIsNetOfTheChosenFirmsRequests depend on this split.
        warehouse().Execute(QStringLiteral("INSERT INTO aBranchFirm (BranchID, FirmCode) VALUES (1.102, 1), (9.101, 2)"));
        // Key, number, type, date, branch, state.
        const struct {
            const char *key;
            qint64 number;
            const char *noeVemak;
            const char *date;
            const char *branch;
            // State 4 marks a request the procedures count. Request 913 has state 2, so its row
            // 915 (9 units) shows up in no result below.
            int state;
        } requests[] = {{"910.101", 910, "1.101", "030110", "1.102", 4},
                        {"911.101", 911, "1.101", "030120", "9.101", 4},
                        {"912.101", 912, "2.101", "030125", "1.102", 4},
                        {"913.101", 913, "1.101", "030126", "9.101", 2}};
        // Each request's DepID and FVemakID are the warehouse 1.101, which is the warehouse key
        // every procedure call passes.
        for (const auto &r : requests)
            warehouse().Execute(
                QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, DepID, FVemakID, NoeVemakID, TarakoneshID, Date, "
                               "VemakID_Interface, TarafeSanadID, Tozih, Vaziat, OR_Mojavez) "
                               "VALUES (?, ?, 1.101, 1.101, ?, 116, ?, ?, 2.101, N'درخواست', ?, 1)"),
                {key(r.key), r.number, key(r.noeVemak), QString::fromLatin1(r.date), key(r.branch), r.state});
        // Row, request, goods, approved count, closed.
        const struct {
            const char *key;
            const char *request;
            const char *goods;
            int tasvib;
            // Nonzero Res1f closes a row. Row 912 (8 units) then reports 0 open in
            // SP_OpenRequest_All and drops out of SP_OpenRequest_Detailed.
            int closed;
        } rows[] = {{"910.101", "910.101", "2.101", 10, 0}, {"911.101", "910.101", "3.101", 6, 0},
                    {"912.101", "910.101", "37.101", 8, 1}, {"913.101", "911.101", "2.101", 5, 0},
                    {"914.101", "912.101", "2.101", 7, 0},  {"915.101", "913.101", "2.101", 9, 0}};
        // Tedad and TedadTasvib both get the approved count. The goods group comes from aKala
        // through the SELECT, so a goods key missing from aKala silently inserts no row.
        for (const auto &r : rows)
            warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad, "
                                               "TedadTasvib, Res1f, Tozih) SELECT ?, ?, GorooheKalaID, KalaSN, ?, ?, ?, N'رديف' "
                                               "FROM aKala WHERE KalaSN = ?"),
                                {key(r.key), key(r.request), r.tasvib, r.tasvib, r.closed, key(r.goods)});
        // Issuing 4 of row 910's 10 leaves 6 open. That 6 appears as 910's goods-2 line in every
        // detailed, total and stock case.
        addIssue("910.101", 4, "030115", "910.101", 4);  // partly issued: 6 of 10 open
        // Issuing all 6 of row 911 leaves 0. That is why 910's goods-3 line appears only in the
        // SP_OpenRequest_All results.
        addIssue("911.101", 1, "030121", "911.101", 6);  // fully issued, by a temporary issue
    }

    // The named columns of each row a call returns, cells joined by "|".
    QStringList call(const QString &statement, const QStringList &columns)
    {
        const datalib::Recordset rs = warehouse().Execute(statement);
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (const QString &c : columns) {
                // A column the result lacks gives "?" instead of failing. The WithoutBranch total
                // uses this for its missing Branch column.
                const int i = rs.rows().columnIndex(c);
                const QString text = i < 0 ? QStringLiteral("?") : dbvalue::toText(rs.rows().value(r, i));
                bool number = false;
                // Any text that parses as a number is rewritten. For example "6.000" becomes "6",
                // and a six-digit date such as "030110" would come back as "30110".
                const double n = text.toDouble(&number);
                // Quantities compare as numbers, whatever decimals the column carries.
                cells << (number ? QString::number(n) : text);
            }
            // The lines keep the procedure's row order, so the expected lists below pin that order
            // too.
            out << cells.join(u'|');
        }
        return out;
    }
};

// The numbers below trace the fixture. Row 910 has 6 open, 911 has 0, 912 is closed, 913 (request
// 911, branch 9.101) has 5, 914 (request 912, type 2.101) has 7, and 915 is unapproved.
TEST_F(OpenRequests, RowsAndTotalsCountWhatIsStillOpen)
{
    const QStringList rowColumns{QStringLiteral("MojavezNo"), QStringLiteral("Branch"), QStringLiteral("KalaCode"),
                                 QStringLiteral("OpenRequest")};
    // The goods codes are read from aKala rather than written out, so the expectations follow
    // whatever the base fixture holds.
    const QString code2 = lines(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 2.101")).value(0);
    const QString code3 = lines(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 3.101")).value(0);
    const QString code37 = lines(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 37.101")).value(0);
    const QString office = QStringLiteral("وماک دفتر مركزي");
    const QString supplier = QStringLiteral("وماک اماني تامين كننده");
    // Builds one expected line in the order of rowColumns: number, branch name, goods code, open
    // amount.
    const auto row = [](qint64 no, const QString &branch, const QString &code, int open) {
        return QStringLiteral("%1|%2|%3|%4").arg(no).arg(branch, code).arg(open);
    };
    const struct {
        const char *statement;
        QStringList expected;
    } cases[] = {
        {" exec SP_OpenRequest_Detailed ' 1.101',' 1.102 , 9.101',' 1.101 , 2.101',0.000,999999.999,030101,030231",
         {row(910, office, code2, 6), row(911, supplier, code2, 5), row(912, office, code2, 7)}},
        {" exec SP_OpenRequest_All ' 1.101',' 1.102 , 9.101',' 1.101 , 2.101',0.000,999999.999,030101,030231",
         {row(910, office, code2, 6), row(910, office, code3, 0), row(910, office, code37, 0), row(911, supplier, code2, 5),
          row(912, office, code2, 7)}},
        // A branch, a type, a goods end and a date end each narrow the rows.
        {" exec SP_OpenRequest_Detailed ' 1.101',' 9.101',' 1.101 , 2.101',0.000,999999.999,030101,030231",
         {row(911, supplier, code2, 5)}},
        {" exec SP_OpenRequest_All ' 1.101',' 1.102 , 9.101',' 2.101',0.000,999999.999,030101,030231",
         {row(912, office, code2, 7)}},
        {" exec SP_OpenRequest_All ' 1.101',' 1.102',' 1.101',3.101,999999.999,030101,030231",
         {row(910, office, code3, 0), row(910, office, code37, 0)}},
        {" exec SP_OpenRequest_Detailed ' 1.101',' 1.102',' 1.101 , 2.101',0.000,999999.999,030120,030231",
         {row(912, office, code2, 7)}},
        // A 1403 date in six digits reaches the procedure as a number without its leading zero.
        {" exec SP_OpenRequest_Detailed ' 1.101',' 1.102',' 1.101',0.000,999999.999,30101,30115", {row(910, office, code2, 6)}},
        {" exec SP_OpenRequest_Detailed ' 1.102',' 1.102',' 1.101',0.000,999999.999,030101,030231", {}},
    };
    // Each statement is sent exactly as written, with its leading blanks and space-padded keys, so
    // the procedures' own trimming of the arguments is part of what is tested.
    for (const auto &c : cases)
        EXPECT_EQ(call(QString::fromUtf8(c.statement), rowColumns), c.expected) << c.statement;

    // tarafesanad is empty unless the party flag is 1, as the first and second total cases show.
    const QStringList totalColumns{QStringLiteral("Branch"), QStringLiteral("Noevemak"), QStringLiteral("tarafesanad"),
                                   QStringLiteral("KalaCode"), QStringLiteral("OpenRequest")};
    const QString party = lines(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 2.101")).value(0);
    const QString raw = QStringLiteral("مواد اوليه");
    const QString spare = QStringLiteral("قطعات يدكي");
    const struct {
        const char *statement;
        QStringList expected;
    } totals[] = {
        {" exec SP_OpenRequestTotalAll ' 1.101',' 1.102 , 9.101',' 1.101 , 2.101',0.000,999999.999,0,030101,030231",
         {supplier + u'|' + raw + u"||" + code2 + u"|5", office + u'|' + spare + u"||" + code2 + u"|7",
          office + u'|' + raw + u"||" + code2 + u"|6"}},
        {" exec SP_OpenRequestTotalAll ' 1.101',' 1.102',' 1.101',0.000,999999.999,1,030101,030231",
         {office + u'|' + raw + u'|' + party + u'|' + code2 + u"|6"}},
        {" exec SP_OpenRequestTotalAll_WithoutBranch ' 1.101',' 1.101 , 2.101',2.101,2.101,030101,030231",
         {u"?|" + spare + u"||" + code2 + u"|7", u"?|" + raw + u"||" + code2 + u"|11"}},
    };
    for (const auto &c : totals)
        EXPECT_EQ(call(QString::fromUtf8(c.statement), totalColumns), c.expected) << c.statement;
}

TEST_F(OpenRequests, StockIsNetOfTheChosenFirmsRequests)
{
    // The stock of the year up to the date: final receipts less every issue, final or not
    // (the fixture's and this receipt of 50 among them).
    warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, "
                                       "Vaziyat, IUserId) VALUES (920.101, 1, 1.101, 1.101, '030105', '030105', 4, 2)"));
    // A final receipt of 50 dated 030105, so the stock at 030231 includes it but the run at 030104
    // below does not.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh) "
                                       "SELECT 920.101, 920.101, KalaSN, GorooheKalaID, 50 FROM aKala WHERE KalaSN = 2.101"));
    // The expected stock is computed with the same rule the existing comment states, rather than
    // fixed, so it follows the base fixture's own movements.
    const QString stock = lines(QStringLiteral("SELECT SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN "
                                               "MeghdareVaredeh ELSE 0 END ELSE -ISNULL(MeghdareSadereh, 0) END) FROM aRadifeSanad "
                                               "WHERE KalaID = 2.101 AND SanadVemakID = 1.101 AND SanadNoeVemakID = 1.101 "
                                               "AND SanadMoaserDate BETWEEN '030101' AND '030231'"))
                              .value(0);
    // An empty sum would make s zero and every net check meaningless, so the test stops here.
    ASSERT_FALSE(stock.isEmpty());
    const double s = stock.toDouble();
    const QStringList columns{QStringLiteral("NoevemakName"), QStringLiteral("mojoodi"), QStringLiteral("mojoodiDarkhastbaz")};
    const QString raw = QStringLiteral("مواد اوليه");
    // Builds the line in the order of the columns: type name, stock, then stock less open
    // requests.
    const auto line = [&raw](double mojoodi, double net) -> QString {
        return raw + u'|' + QString::number(mojoodi) + u'|' + QString::number(net);
    };
    // Goods 2.101 has 6 open to the branch of the first firm and 5 to that of the second.
    const struct {
        const char *name;
        double net;
    } cases[] = {{"SP_Mojoodi_With_DarkhastBaz2", s - 11},
                 {"SP_Mojoodi_With_DarkhastBaz2_Sembor_Tirvan", s - 11},
                 {"SP_Mojoodi_With_DarkhastBaz2_Sembor", s - 6},
                 {"SP_Mojoodi_With_DarkhastBaz2_TirVan", s - 5}};
    for (const auto &c : cases) {
        const QStringList got = call(QStringLiteral(" exec %1 030231, ' 1.101',' 1.101',2.101,2.101").arg(QLatin1String(c.name)),
                                     columns);
        // SP_Mojoodi_With_DarkhastBaz2 and its _Sembor_Tirvan variant both take off 11. _Sembor
        // takes off only firm 1's 6, and _TirVan only firm 2's 5.
        EXPECT_EQ(got, QStringList{line(s, c.net)}) << c.name;
    }
    // Before any movement of the year the stock is 0 and the open requests still count; a
    // branch moved to the second firm takes its requests there.
    warehouse().Execute(QStringLiteral("UPDATE aBranchFirm SET FirmCode = 2 WHERE BranchID = 1.102"));
    // At 030104 both branches now belong to firm 2, so _TirVan gives 0 − (6 + 5) = −11.
    EXPECT_EQ(call(QStringLiteral(" exec SP_Mojoodi_With_DarkhastBaz2_TirVan 030104, ' 1.101',' 1.101',2.101,2.101"), columns),
              QStringList{line(0, -11)});
    // Firm 1 now has no branch, so _Sembor takes nothing off and net equals stock.
    EXPECT_EQ(call(QStringLiteral(" exec SP_Mojoodi_With_DarkhastBaz2_Sembor 030231, ' 1.101',' 1.101',2.101,2.101"), columns),
              QStringList{line(s, s)});
}

// --- the screens, as the administrator unless said otherwise

using dataview::GroupedReportFrame;

// Reads a column's caption from the last fixed row, or "?" when the grid has no column with that
// key.
QString headerOf(datalib::FlexGrid &g, const char *key)
{
    const int col = g.ColIndex(QString::fromLatin1(key));
    return col < 0 ? QStringLiteral("?") : g.TextMatrix(g.FixedRows() - 1, col);
}

void runReport(GroupedReportFrame &w)
{
    // processEvents lets the work the click queued finish before the test reads the grid or the
    // recorded boxes.
    QTest::mouseClick(w.CmdCalc, Qt::LeftButton);
    QApplication::processEvents();
}

TEST_F(OpenRequests, EachScreenRunsWithItsDefaults)
{
    const struct {
        const char *name, *caption;
        bool branches, fromDate;
        int frozen;
        const char *captionedKey, *caption1, *mergedKey, *numberKey;
    } cases[] = {
        {"Frm_OpenRequestDetailed", "گزارش نمايش تفصيلي درخواستهاي باز", true, true, 5, "MojavezNo", "شماره درخواست", "Htozih",
         "OpenRequest"},
        {"Frm_OpenRequestTotal", "گزارش سرجمع درخواستهاي باز", true, true, 4, "tarafesanad", "طرف حساب", "Fvemak",
         "OpenRequest"},
        {"Frm_OpenRequestsReport", "گزارش محاسبه موجودي با احتساب درخواستهاي باز", false, false, 5, "kalacode",
         "کد وماکي کالا", "vemakname", "mojoodiDarkhastbaz"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // boxes is emptied for each screen, so the check after the run sees only this screen's
        // messages.
        boxes.clear();
        auto &w = openScreen<GroupedReportFrame>(c.name);
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
        // The to date opens on 14030302 on every screen. The from date, where the screen shows
        // one, opens at 14030101.
        EXPECT_EQ(w.TDate->DateString(), QStringLiteral("14030302"));
        EXPECT_EQ(w.Fdate->isVisible(), c.fromDate);
        if (c.fromDate) {
            EXPECT_EQ(w.Fdate->DateString(), QStringLiteral("14030101"));
        }
        EXPECT_EQ(w.LstBranch != nullptr, c.branches);
        for (dataview::KeyList *list : {w.LstVemak, w.LstNoeVemak, w.LstBranch}) {
            if (!list)
                continue;
            EXPECT_GT(list->count(), 0);
            // Every entry starts marked.
            EXPECT_EQ(list->selection(), QVector<bool>(list->count(), true));
        }
        EXPECT_EQ(w.DV_Report()->AccessRight(), 8);
        // The stock screen stops with a no-firm message unless a firm box is ticked, as
        // MessagesStopOrEndARun shows, so Chk_all is ticked before its run.
        if (auto *stock = qobject_cast<monitoring::Frm_OpenRequestsReport *>(&w))
            clickBox(stock->Chk_all);
        runReport(w);
        EXPECT_TRUE(boxes.shown().isEmpty());
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        EXPECT_GT(g.Rows(), g.FixedRows());
        EXPECT_EQ(headerOf(g, c.captionedKey), QString::fromUtf8(c.caption1));
        EXPECT_EQ(g.FrozenCols(), c.frozen);
        EXPECT_EQ(g.BackColor(), 65280u);
        EXPECT_TRUE(g.MergeCol(g.ColIndex(QString::fromLatin1(c.mergedKey))));
        // Each screen's number column is formatted "#,#".
        EXPECT_EQ(g.ColFormat(g.ColIndex(QString::fromLatin1(c.numberKey))), QStringLiteral("#,#"));
        // Fvemak is merged but keeps the header the data view gives it.
        if (c.branches) {
            EXPECT_EQ(headerOf(g, "Fvemak"), QStringLiteral("Fvemak"));
        }
        w.close();
    }
}

TEST_F(OpenRequests, EachRunComposesItsCall)
{
    using Act = std::function<void(GroupedReportFrame &)>;
    const auto tick = [](const char *box) {
        // Looks the box up by object name at click time, so a renamed box shows up as a null
        // click, not a compile error.
        return [box](GroupedReportFrame &w) { clickBox(w.findChild<QCheckBox *>(QString::fromLatin1(box))); };
    };
    const Act none = [](GroupedReportFrame &) {};
    const struct {
        const char *name;
        Act act;
        // Only the first three placeholders are used. The WithoutBranch and stock calls leave out
        // %2.
        const char *call;  // %1 warehouses, %2 branches, %3 types
    } cases[] = {
        {"Frm_OpenRequestDetailed", none, " exec SP_OpenRequest_Detailed '%1','%2','%3',0.000,999999.999,030101,030231"},
        {"Frm_OpenRequestDetailed", tick("ChkAllRequests"), " exec SP_OpenRequest_All '%1','%2','%3',0.000,999999.999,030101,030231"},
        // Nothing marked in a list stands for all of it; one goods end chosen leaves the other open.
        {"Frm_OpenRequestDetailed",
         [](GroupedReportFrame &w) {
             QTest::mouseClick(w.LstBranch->cmdClear(), Qt::LeftButton);
             // With the branch marks cleared and only the to end set, the call still carries the
             // full branch list and 0.000 as the from end.
             w.DcTkala->setBoundText(QStringLiteral("3.101"));
         },
         " exec SP_OpenRequest_Detailed '%1','%2','%3',0.000,3.101,030101,030231"},
        {"Frm_OpenRequestDetailed",
         [](GroupedReportFrame &w) {
             w.DcFkala->setBoundText(QStringLiteral("2.101"));
             // After the from end loses focus, the call carries 2.101 for both ends, so the to end
             // follows it.
             w.DcFkala_LostFocus();
         },
         " exec SP_OpenRequest_Detailed '%1','%2','%3',2.101,2.101,030101,030231"},
        {"Frm_OpenRequestTotal", none, " exec SP_OpenRequestTotalAll '%1','%2','%3',0.000,999999.999,0,030101,030231"},
        {"Frm_OpenRequestTotal", tick("ChkTarafesanad"),
         " exec SP_OpenRequestTotalAll '%1','%2','%3',0.000,999999.999,1,030101,030231"},
        {"Frm_OpenRequestTotal",
         [&tick](GroupedReportFrame &w) {
             tick("ChkTarafesanad")(w);
             tick("ChkTotalWithoutBranch")(w);
         },
         " exec SP_OpenRequestTotalAll_WithoutBranch '%1','%3',0.000,999999.999,030101,030231"},
        {"Frm_OpenRequestsReport", tick("Chk_all"), " exec SP_Mojoodi_With_DarkhastBaz2 030231, '%1','%3',0.000,999999.999"},
        {"Frm_OpenRequestsReport",
         [&tick](GroupedReportFrame &w) {
             tick("Chk_all")(w);
             // With Chk_all ticked, ticking ChkSembor changes nothing: the call is the same as
             // Chk_all alone.
             tick("ChkSembor")(w);
         },
         " exec SP_Mojoodi_With_DarkhastBaz2 030231, '%1','%3',0.000,999999.999"},
        {"Frm_OpenRequestsReport",
         [&tick](GroupedReportFrame &w) {
             tick("ChkSembor")(w);
             tick("ChkTirvan")(w);
         },
         " exec SP_Mojoodi_With_DarkhastBaz2_Sembor_Tirvan 030231, '%1','%3',0.000,999999.999"},
        {"Frm_OpenRequestsReport", tick("ChkSembor"), " exec SP_Mojoodi_With_DarkhastBaz2_Sembor 030231, '%1','%3',0.000,999999.999"},
        {"Frm_OpenRequestsReport", tick("ChkTirvan"), " exec SP_Mojoodi_With_DarkhastBaz2_TirVan 030231, '%1','%3',0.000,999999.999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + c.call);
        auto &w = openScreen<GroupedReportFrame>(c.name);
        // A 1403 date in six digits keeps its leading zero on its way to the procedure.
        w.Fdate->setDateString(QStringLiteral("030101"));
        w.TDate->setDateString(QStringLiteral("030231"));
        c.act(w);
        runReport(w);
        const auto keys = [](dataview::KeyList *list) {
            return list ? list->joinedKeys(dataview::KeyListForm::Spaced) : QString();
        };
        // The expected call is built from the screen's own lists in the Spaced form, so it holds
        // whatever keys the base fixture supplies.
        const QString expected = QString::fromUtf8(c.call)
                                     .replace(QStringLiteral("%1"), keys(w.LstVemak))
                                     .replace(QStringLiteral("%2"), keys(w.LstBranch))
                                     .replace(QStringLiteral("%3"), keys(w.LstNoeVemak));
        EXPECT_EQ(w.lastStatement(), expected);
        // Guards against the check passing on an empty warehouse list: the fixture's warehouse
        // must be among the keys sent.
        EXPECT_TRUE(w.LstVemak->joinedKeys(dataview::KeyListForm::Spaced).contains(QStringLiteral(" 1.101")));
        w.close();
    }
    // No mark and every mark send the same list.
    auto &w = openScreen<GroupedReportFrame>("Frm_OpenRequestDetailed");
    const QString all = w.LstBranch->joinedKeys(dataview::KeyListForm::Spaced);
    // The Spaced form starts with a blank and separates keys with " , ", the same shape as ' 1.102
    // , 9.101' in the procedure calls above.
    EXPECT_TRUE(all.startsWith(u' ') && all.contains(QStringLiteral(" , ")));
    // Marks every branch, which must send the same text as the untouched list.
    w.CmdBranch_Click(1);
    EXPECT_EQ(w.LstBranch->joinedKeys(dataview::KeyListForm::Spaced), all);
}

TEST_F(OpenRequests, MessagesStopOrEndARun)
{
    // The detailed report's dates: a refused date (blanks) counts as empty.
    auto &detailed = openScreen<GroupedReportFrame>("Frm_OpenRequestDetailed");
    const struct {
        const char *from, *to, *text;
    } dates[] = {{"      ", "030231", "لطفا تاريخ شروع محاسبه را صحيح وارد بفرماييد"},
                 {"030101", "", "لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"}};
    for (const auto &d : dates) {
        boxes.clear();
        detailed.Fdate->setDateString(QString::fromLatin1(d.from));
        detailed.TDate->setDateString(QString::fromLatin1(d.to));
        runReport(detailed);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QString::fromUtf8(d.text));
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
        EXPECT_EQ(boxes.shown().first().flags, os::MbCritical);
        // A refused date stops the run before any statement is sent.
        EXPECT_TRUE(detailed.lastStatement().isEmpty());
    }
    // A run without rows: the message, the headers still translated.
    boxes.clear();
    detailed.Fdate->setDateString(QStringLiteral("030101"));
    // The earliest request is dated 030110, so this window finds nothing.
    detailed.TDate->setDateString(QStringLiteral("030105"));
    runReport(detailed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش وجود ندارد !"));
    datalib::FlexGrid &g = *detailed.DV_Report()->FlexGrid();
    EXPECT_EQ(g.Rows(), g.FixedRows());
    // The grid is still built with no rows, so its captions can be read.
    EXPECT_EQ(headerOf(g, "OpenRequest"), QStringLiteral("مقدار"));
    EXPECT_EQ(headerOf(g, "Date"), QStringLiteral("تاريخ"));

    // The stock report: its one date, then a firm; the grid keeps its last rows.
    auto &stock = openScreen<monitoring::Frm_OpenRequestsReport>("Frm_OpenRequestsReport");
    clickBox(stock.ChkSembor);
    runReport(stock);
    // Records the row count of a run that worked, to compare after the failed runs below.
    const int rows = stock.DV_Report()->FlexGrid()->Rows();
    ASSERT_GT(rows, stock.DV_Report()->FlexGrid()->FixedRows());
    // Unticking the only ticked firm box leaves no firm chosen for the runs that follow.
    clickBox(stock.ChkSembor);
    boxes.clear();
    stock.TDate->setDateString(QStringLiteral("      "));
    // The date is checked before the firm, so only the date message shows even though no firm is
    // ticked.
    runReport(stock);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("لطفا تاريخ پايان محاسبه را صحيح وارد بفرماييد"));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("خطاي ورود داده کاربر"));
    boxes.clear();
    stock.TDate->setDateString(QStringLiteral("030231"));
    runReport(stock);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QString::fromUtf16(monitoring::Frm_OpenRequestsReport::kNoFirm));
    EXPECT_EQ(boxes.shown().first().title, QString::fromUtf16(monitoring::Frm_OpenRequestsReport::kNoFirmTitle));
    EXPECT_EQ(boxes.shown().first().flags, os::MbCritical);
    // Neither stopped run cleared the grid, so it still holds the earlier run's rows.
    EXPECT_EQ(stock.DV_Report()->FlexGrid()->Rows(), rows);
}

TEST_F(OpenRequests, ACaptionMatchesItsColumnInLetterCaseToo)
{
    // The database's procedure may spell a column in a letter case of its own.
    const server::Procedure saved = *server::findProcedure(QStringLiteral("SP_OpenRequest_Detailed"));
    server::Procedure spelled = saved;
    spelled.body = [](server::ProcContext &c) {
        // Returns one row whose column names use a letter case other than the report's own keys:
        // OPENREQUEST, where MessagesStopOrEndARun reads the column as OpenRequest.
        c.addResult(c.query(QStringLiteral("SELECT '030110' AS [Date], N'اسيد' AS kaladsc, 5 AS OPENREQUEST, 7 AS Htozih")));
        return 0;
    };
    server::registerProcedure(spelled);
    // Re-registers the saved procedure when the test ends, even on an early exit from a failed
    // ASSERT.
    const auto restore = qScopeGuard([saved] { server::registerProcedure(saved); });
    auto &w = openScreen<GroupedReportFrame>("Frm_OpenRequestDetailed");
    runReport(w);
    EXPECT_TRUE(boxes.shown().isEmpty());
    datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
    ASSERT_EQ(g.Rows(), g.FixedRows() + 1);
    // kaladsc keeps the field caption the data view gives it, not the report's "عنوان کالا".
    const struct {
        const char *key, *header;
    } cases[] = {{"Date", "تاريخ"}, {"kaladsc", "شرح كالا"}, {"OPENREQUEST", "OPENREQUEST"}, {"Htozih", "توضيحات مجوز"}};
    for (const auto &c : cases)
        EXPECT_EQ(headerOf(g, c.key), QString::fromUtf8(c.header)) << c.key;
}

TEST_F(OpenRequests, PrintGivesTheGridsPrintOut)
{
    const QString code2 = lines(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 2.101")).value(0);
    const QString goods2 = lines(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 2.101")).value(0);
    const struct {
        const char *name, *caption;
    } cases[] = {{"Frm_OpenRequestDetailed", "شماره درخواست"},
                 {"Frm_OpenRequestTotal", "عنوان کالا"},
                 {"Frm_OpenRequestsReport", "موجودي قابل سفارش"}};
    // Printing goes through the session template's interface, so one is set for the test and
    // cleared again by the guard.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    const auto restore = qScopeGuard([] { core::session().gTemplate->setInterface(nullptr); });
    // Both the extracted PDF text and the expected strings pass through the same readable(), so
    // the two sides compare in one form.
    const auto readable = [](const QString &s) { return reportman::test::readable(s); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = openScreen<GroupedReportFrame>(c.name);
        if (auto *stock = qobject_cast<monitoring::Frm_OpenRequestsReport *>(&w))
            clickBox(stock->Chk_all);
        runReport(w);
        datalib::FlexGrid &g = *w.DV_Report()->FlexGrid();
        ASSERT_GT(g.Rows(), g.FixedRows());
        press(*w.DV_Report(), datalib::CmdPrint);
        // The print command leaves its print control as a child of the grid, and the test finds it
        // there.
        datalib::GridReportCtrl *print = g.findChild<datalib::GridReportCtrl *>();
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->title(), w.windowTitle().trimmed());
        const QString file = config.path() + QStringLiteral("/") + QString::fromLatin1(c.name) + QStringLiteral(".pdf");
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(print->reportForm()->report().pages());
        const QString text =
            readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
        EXPECT_TRUE(text.contains(readable(w.windowTitle().trimmed()))) << text.toStdString();
        EXPECT_TRUE(text.contains(readable(QString::fromUtf8(c.caption)))) << text.toStdString();
        EXPECT_TRUE(text.contains(code2)) << text.toStdString();
        EXPECT_TRUE(text.contains(readable(goods2))) << text.toStdString();
        // The report is closed before its window so the next screen starts without an open
        // print-out.
        print->reportForm()->report().Close();
        w.close();
    }
    // The no-firm message cannot be hiding here, because the stock screen's run had Chk_all
    // ticked.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OpenRequests, EachFirmBoxNeedsItsOwnRight)
{
    const struct {
        qint32 user;
        bool sembor, tirvan, all;
    } cases[] = {{1, true, true, true}, {2, true, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user);
        auto &w = openScreen<monitoring::Frm_OpenRequestsReport>("Frm_OpenRequestsReport");
        EXPECT_EQ(w.ChkSembor->isEnabled(), c.sembor);
        EXPECT_EQ(w.ChkTirvan->isEnabled(), c.tirvan);
        EXPECT_EQ(w.Chk_all->isEnabled(), c.all);
        for (QCheckBox *box : {w.ChkSembor, w.ChkTirvan, w.Chk_all})
            EXPECT_FALSE(box->isChecked());
    }
}

}  // namespace
}  // namespace vemak::test
