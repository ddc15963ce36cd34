// The purchase price breakdown and the finished cost by formulation, driven offscreen as the
// administrator: the view and the procedure on a small fixture of 1395 receipts; BuildQuery's
// clauses each checked on the rows they return; both print-outs rendered to PDF and read back
// (titles, dates, groups, footer sums equal to the sums of their rows); the export with rows,
// without rows and cancelled, its file read back into cells; the user without a warehouse;
// the formulation report's messages, its call and its per-product sums; the corpus texts.

#include "admin/AdminFixture.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/ShamsiD.h"
#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "reports/valuation/FrmTafkikBaha.h"
#include "reports/valuation/Frm_Price_Kala.h"
#include "reports/valuation/Screens.h"
#include "session/Startup.h"
#include "support/corpus/Corpus.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVersionNumber>
#include <functional>

using namespace vemak;
using namespace vemak::test;
using reports::FrmTafkikBaha;
using reports::Frm_Price_Kala;

namespace {

constexpr qint32 kTafkikExcelFlags = 1048640;  // information icon, right-to-left reading

// Receipts of 1395: the central warehouse's raw materials (two final domestic purchases of
// citric acid, one with a goods item of group 12 valued without a kind and with a kind of
// another code; one receipt not final) and spare parts (a final foreign purchase of group
// 12); a final purchase of the production warehouse, whose type the lists do not offer; an
// opening document, which the view leaves out. Materials priced at 1395 rates for the
// formulation report.
const char *const kTafkikFixture[] = {
    "INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (900.101, '12', N'گروه دوازده')",
    "INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, IsActive) VALUES (900.101, '1200001', N'كالاي گروه دوازده يك', 3.101, 900.101, 1)",
    "INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, IsActive) VALUES (901.101, '1200002', N'كالاي گروه دوازده دو', 3.101, 900.101, 1)",
    "INSERT INTO aNoeHazine (NoeHazine_Sn, Name, Ref_Code) VALUES (900.101, N'ساير', 9)",
    "INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, TarafeSanadID, Vaziyat) VALUES "
    "(900.101, 1, 1.101, 1.101, 9501, '950101', '950101', 5.101, 4), (901.101, 2, 1.101, 2.101, 9502, '950215', '950215', 6.101, 4), "
    "(902.101, 1, 1.101, 1.101, 9503, '950310', '950310', 5.101, 4), (903.101, 1, 1.101, 1.101, 9504, '950120', '950120', 5.101, 1), "
    "(904.101, 80, 1.101, 1.101, 9505, '950101', '950101', NULL, 4), (905.101, 1, 5.101, 3.101, 9506, '950105', '950105', 5.101, 4)",
    "INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (900.101, 900.101, 1.101, 10), "
    "(901.101, 900.101, 900.101, 5), (902.101, 901.101, 901.101, 4), (903.101, 902.101, 1.101, 20), (904.101, 903.101, 1.101, 7), "
    "(905.101, 904.101, 1.101, 3), (906.101, 905.101, 4.101, 2), (907.101, 905.101, 1.101, 6)",
    "INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, aNoehazineID) VALUES "
    "(900.101, 900.101, 900.101, 1000, 1.101), (901.101, 900.101, 900.101, 100, 2.101), (902.101, 900.101, 900.101, 50, 3.101), "
    "(903.101, 900.101, 901.101, 500, NULL), (904.101, 900.101, 901.101, 20, 900.101), (905.101, 901.101, 902.101, 800, 1.101), "
    "(906.101, 901.101, 902.101, 40, 2.101), (907.101, 902.101, 903.101, 2400, 1.101), (908.101, 903.101, 904.101, 700, 1.101), "
    "(909.101, 904.101, 905.101, 300, 1.101), (910.101, 905.101, 906.101, 500, 1.101), (911.101, 905.101, 907.101, 720, 1.101)",
};

// Each test starts from the administrator's session with the valuation screens registered and the
// 1395 receipts inserted; the temporary directory takes the PDFs and exports, and the scripted
// dialogs answer and record every save-file question.
class TafkikBahaTest : public AdminTest {
protected:
    // The base set-up runs first; registration lets openScreen find both screens by name, and the
    // fixture statements run one by one in array order, so rows that point at keys inserted
    // earlier (goods at group 900.101, receipt rows at documents 900.101 and after) follow them.
    void SetUp() override
    {
        AdminTest::SetUp();
        reports::registerValuationReportScreens();
        for (const char *sql : kTafkikFixture)
            warehouse().Execute(QString::fromUtf8(sql));
    }
    // Widens both dates to the whole of 1395 so that every fixture receipt is in range; tests that
    // check the load-time defaults call openScreen directly instead.
    FrmTafkikBaha &open()
    {
        FrmTafkikBaha &f = openScreen<FrmTafkikBaha>("FrmTafkikBaha");
        f.fromDate()->setValue(QStringLiteral("950101"));
        f.toDate()->setValue(QStringLiteral("951229"));
        return f;
    }
    // Renders each record as its cells' text joined with '|', so whole rows compare as strings
    // such as "900.101|10|1000|100|50|1150|4|950101|1"; a query with no records gives an empty
    // list.
    QStringList rowsOf(const QString &sql, const QVariantList &params = {})
    {
        const datalib::Recordset rs = warehouse().Execute(sql, params);
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.rows().columnCount(); ++c)
                cells << dbvalue::toText(rs.rows().value(r, c));
            out << cells.join(u'|');
        }
        return out;
    }
    // The fixture's receipt rows the screen's query returns.
    QStringList fixtureRowsOf(const FrmTafkikBaha &f)
    {
        // Only the detail form selects one line per receipt row; the summary form groups by goods
        // and has no RadifeSanadSN to read.
        FrmTafkikBaha::Query q = f.BuildQuery();
        EXPECT_TRUE(f.detailChosen());
        QStringList out;
        // The screen's text and marks run unchanged as a derived table; only keys from 900 up to
        // below 1000 are kept, so the demo's receipts (85000 and up) never enter the comparison.
        for (const QString &row : rowsOf(QStringLiteral("SELECT RadifeSanadSN FROM (%1) x").arg(q.text), q.params)) {
            if (row.toDouble() >= 900 && row.toDouble() < 1000)
                out << row;
        }
        // Sorted so that the cases do not depend on the query's own order by.
        out.sort();
        return out;
    }
    // Clicks the centre of the row's drawn rectangle in the viewport, then processes events so the
    // list's handlers have run before the next step reads the screen.
    static void tick(dataview::KeyList *list, int row)
    {
        QListWidget *w = list->list();
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(row)).center());
        QApplication::processEvents();
    }
    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The printed text of a report's PDF as a reader copies it, and its words.
    struct Printed {
        QString text;
        QList<reportman::test::Word> words;
    };
    // Exports the report's pages to a PDF in the temporary directory, then reads it twice: as
    // laid-out text through pdftotext writing to standard output ("-"), and as positioned words;
    // the pdftotext program has to be on the path.
    Printed printed(reportman::Report &r, const char *name)
    {
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QString::fromLatin1(name)));
        pdf.Export(r.pages());
        return {reportman::test::readable(
                    reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")})),
                reportman::test::pdfWords(pdf.FileName())};
    }

    TempDir dir;
    // Answers the next save question with the file given to answer(); after clear() no answer is
    // queued and the question counts as cancelled.
    os::ScriptedFileDialogs files;
};

TEST_F(TafkikBahaTest, TheViewSplitsEachReceiptRowByCostKind)
{
    // RadifeSanadSN | quantity | purchase | carriage | materials | total, for the fixture's rows.
    const QStringList rows = rowsOf(QStringLiteral(
        "SELECT RadifeSanadSN, MVaredeh, HKharid, HHaml, HMavad, SumHazine, Vaziyat, moaserdate, TarakoneshID FROM vw_TafkikBaha "
        "WHERE RadifeSanadSN >= 900 AND RadifeSanadSN < 1000 ORDER BY RadifeSanadSN"));
    // Row 900 puts kind 1.101 under purchase, 2.101 under carriage and 3.101 under materials (1000
    // + 100 + 50 = 1150); row 901's 500 without a kind and its 20 of kind 900.101 both land under
    // purchase (520); row 904 stays although its document is not final (Vaziyat 1), since that
    // filter belongs to the screen's query.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("900.101|10|1000|100|50|1150|4|950101|1"),
                                 QStringLiteral("901.101|5|520|0|0|520|4|950101|1"),
                                 QStringLiteral("902.101|4|800|40|0|840|4|950215|2"),
                                 QStringLiteral("903.101|20|2400|0|0|2400|4|950310|1"),
                                 QStringLiteral("904.101|7|700|0|0|700|1|950120|1"),
                                 QStringLiteral("906.101|2|500|0|0|500|4|950105|1"),
                                 QStringLiteral("907.101|6|720|0|0|720|4|950105|1")}))
        << "the opening document's row 905 is no purchase receipt";
    // The demo's receipts: every kind on one row, a row without a kind, two warehouses.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT RadifeSanadSN, Vemakid, NoeVemakid, HKharid, HHaml, HMavad, SumHazine FROM vw_TafkikBaha "
                                    "WHERE RadifeSanadSN >= 85000 AND RadifeSanadSN < 86000 ORDER BY RadifeSanadSN")),
              (QStringList{QStringLiteral("85000.101|1.101|2.101|30000000|1500000|500000|32000000"),
                           QStringLiteral("85001.101|1.101|2.101|8000000|400000|0|8400000"),
                           QStringLiteral("85002.101|1.101|2.101|20600000|0|1000000|21600000"),
                           QStringLiteral("85003.101|5.101|1.101|19800000|900000|0|20700000")}));
    // The joined names for one row: the warehouse and type of document 901.101, goods 1200002 by
    // code and name, its number 9502, and the keys of its warehouse, type, counterparty and goods
    // group.
    EXPECT_EQ(rowsOf(QStringLiteral("SELECT vemakname, noeVemak, KalaCode, kalaname, Shomareh, Vemakid, NoeVemakid, TarafeSanadid, "
                                    "GorooheKalaid FROM vw_TafkikBaha WHERE RadifeSanadSN = 902.101")),
              QStringList{QStringLiteral("وماک مركزي كارخانه|قطعات يدكي|1200002|كالاي گروه دوازده دو|9502|1.101|2.101|6.101|900.101")});
}

TEST_F(TafkikBahaTest, TheProcedurePricesEachProductByItsOwnStructure)
{
    // 1395 rates in the production warehouse: citric acid 720/6 = 120, caustic soda 500/2 = 250;
    // in the central warehouse citric acid (1150 + 2400 + 300) / 33; 100002 has no receipt (0).
    const struct {
        const char *name;
        QVariantList args;
        QStringList rows;
    } cases[] = {
        {"every product, production warehouse",
         {"950101", "951229", key("5.101"), 0, key("999999.999")},
         {QStringLiteral("شوينده مايع 500 گرمي|100001|120|60"), QStringLiteral("شوينده مايع 500 گرمي|100004|250|62.5"),
          QStringLiteral("شوينده مايع 1 كيلوگرمي|100001|120|120"), QStringLiteral("شوينده مايع 1 كيلوگرمي|100002|0|0")}},
        {"one product, central warehouse (opening stock a receipt too), open end as NULL",
         {"950101", "951229", key("1.101"), key("216.101"), QVariant()},
         {QStringLiteral("شوينده مايع 1 كيلوگرمي|100001|116.667|116.667"), QStringLiteral("شوينده مايع 1 كيلوگرمي|100002|0|0")}},
        {"a range without receipts",
         {"960101", "961229", key("5.101"), key("215.101"), key("215.101")},
         {QStringLiteral("شوينده مايع 500 گرمي|100001|0|0"), QStringLiteral("شوينده مايع 500 گرمي|100004|0|0")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Arguments go in order: from date, to date, warehouse key, from product, to product; an
        // invalid QVariant becomes SQL NULL, which the second case uses for the open to end.
        dataview::ReportCall call(QStringLiteral("sp_sakhtar_gheymat2_vemak"));
        for (const QVariant &a : c.args)
            call << (a.isValid() ? dataview::ReportArg::text(dbvalue::toText(a)) : dataview::ReportArg::null());
        const datalib::Recordset rs = call.run(warehouse());
        QStringList got;
        for (int r = 0; r < rs.recordCount(); ++r) {
            // Columns are looked up by name, so the comparison holds whatever order the procedure
            // returns them in.
            const auto cell = [&](const char *n) { return dbvalue::toText(rs.rows().value(r, rs.rows().columnIndex(QString::fromLatin1(n)))); };
            got << QStringList{cell("productname"), cell("kalacode"), cell("avg_nerkh"), cell("finalprice")}.join(u'|');
        }
        // The central rate (1150 + 2400 + 300) / (10 + 20 + 3) = 3850 / 33 = 116.667 counts rows
        // 900, 903 and the opening row 905, not row 904, whose document is not final; finalprice
        // scales each rate by the product's structure, so 120 becomes 60, 250 becomes 62.5 and 120
        // stays 120.
        EXPECT_EQ(got, c.rows);
    }
}

// With nothing selected, row 904 drops out under Vaziyat = 4, and rows 906 and 907 drop out
// because their type, 3.101, is none of the listed types.
TEST_F(TafkikBahaTest, EachClauseOfBuildQueryNarrowsTheRowsAsItShould)
{
    const struct {
        const char *name;
        std::function<void(FrmTafkikBaha &)> set;
        QStringList rows;
    } cases[] = {
        {"nothing selected: every listed warehouse and type", [](FrmTafkikBaha &) {},
         {"900.101", "901.101", "902.101", "903.101"}},
        {"the foreign purchase alone", [](FrmTafkikBaha &f) { tick(f.lstTarakonesh1, 1); }, {"902.101"}},
        {"the domestic purchase alone", [](FrmTafkikBaha &f) { tick(f.lstTarakonesh1, 0); }, {"900.101", "901.101", "903.101"}},
        {"an empty from date drops its bound", [](FrmTafkikBaha &f) {
             f.fromDate()->setValue(QString());
             f.toDate()->setValue(QStringLiteral("950131"));
         },
         {"900.101", "901.101"}},
        {"an empty to date drops its bound", [](FrmTafkikBaha &f) {
             f.fromDate()->setValue(QStringLiteral("950301"));
             f.toDate()->setValue(QString());
         },
         {"903.101"}},
        {"a typed counterparty that is no entry adds nothing", [](FrmTafkikBaha &f) { chooseByTyping(f.dbcTarafeSanad, QStringLiteral("xyz")); },
         {"900.101", "901.101", "902.101", "903.101"}},
        {"a counterparty of the list", [](FrmTafkikBaha &f) { chooseByTyping(f.dbcTarafeSanad, QStringLiteral("شركت پارس شيمي")); },
         {"900.101", "901.101", "903.101"}},
        {"group 12 in both boxes", [](FrmTafkikBaha &f) {
             chooseByTyping(f.dcmbFGKala, QStringLiteral("گروه دوازده"));
             chooseByTyping(f.dcmbTGKala, QStringLiteral("گروه دوازده"));
         },
         {"901.101", "902.101"}},
        {"a goods range", [](FrmTafkikBaha &f) {
             chooseByTyping(f.dcmbFKala, QStringLiteral("100001 - اسيد سيتريك درجه يك"));
             chooseByTyping(f.dcmbTKala, QStringLiteral("1200001 - كالاي گروه دوازده يك"));
         },
         {"900.101", "901.101", "903.101"}},
        {"the production warehouse alone, whose type is not listed", [](FrmTafkikBaha &f) { tick(f.lstVemak, 1); }, {}},
    };
    // Each case starts from a freshly opened screen, so settings from one case never carry into
    // the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmTafkikBaha &f = open();
        c.set(f);
        EXPECT_EQ(fixtureRowsOf(f), c.rows);
    }
    // The texts as composed: the clauses in order, every value a mark.
    FrmTafkikBaha &f = open();
    tick(f.lstTarakonesh1, 1);
    chooseByTyping(f.dbcTarafeSanad, QStringLiteral("شركت پارس شيمي"));
    const FrmTafkikBaha::Query q = f.BuildQuery();
    EXPECT_TRUE(q.text.startsWith(QStringLiteral("select * from vw_TafkikBaha   where   Vemakid IN  ( ?, ?, ? )  AND  NoeVemakid IN  ( ?, ? )  "
                                                 "AND  TarakoneshID IN  ( ? )  AND Vaziyat = 4 AND ")))
        << q.text.toStdString();
    EXPECT_TRUE(q.text.endsWith(QStringLiteral(" AND TarafeSanadid in (select tarafesanadsn from atarafesanad where tarafesanadcode=?)"
                                               " order by vemakid,noevemakid, kalacode")))
        << q.text.toStdString();
    EXPECT_FALSE(q.text.contains(QStringLiteral("2001")));
    // Choosing the summary swaps the order by for a group by per warehouse, type and goods; the
    // clauses before it stay as they were.
    click(f.optSummary);
    EXPECT_TRUE(f.BuildQuery().text.endsWith(
        QStringLiteral(" group by vemakname,noeVemak,kalacode,kalaname order by vemakname,noeVemak,kalacode,kalaname")));
}

TEST_F(TafkikBahaTest, TheLoadAndTheRangeHandlers)
{
    // 22 May 2024 is 2 Khordad 1403, so the from date is the first of that Shamsi year (030101)
    // and the to date is today (030302), both with two-digit years.
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(9, 0)));
    FrmTafkikBaha &f = openScreen<FrmTafkikBaha>("FrmTafkikBaha");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("گزارش تفكيك بهاي خريد"));
    EXPECT_EQ(f.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(f.toDate()->Value(), QStringLiteral("030302"));
    EXPECT_EQ(f.lstVemak->count(), 3);
    EXPECT_EQ(f.lstVemakType->count(), 2);
    ASSERT_EQ(f.lstTarakonesh1->count(), 2);
    EXPECT_EQ(f.lstTarakonesh1->itemText(0), QStringLiteral("رسيد خريد داخلي"));
    EXPECT_EQ(f.lstTarakonesh1->itemText(1), QStringLiteral("رسيد خريد خارجي"));
    EXPECT_TRUE(f.optDetail->isChecked());
    EXPECT_TRUE(f.cmdTaeed->isEnabled());
    // The label joins the major and minor version with '/' and appends the micro number with no
    // separator, so 2.1.5 reads "2/15".
    const QVersionNumber v = QVersionNumber::fromString(session::programVersion());
    EXPECT_EQ(f.lblReportVersion->text(),
              QStringLiteral("نسخه گزارش :   %1/%2%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()));

    const qint64 all = count(QStringLiteral("aKala"));
    // Moving the focus out of the from group is what runs its handler: it copies group 12 into the
    // to group and narrows the from goods list to the group's two items.
    chooseByTyping(f.dcmbFGKala, QStringLiteral("گروه دوازده"));
    f.dcmbFKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(f.dcmbTGKala->BoundText()), QStringLiteral("12")) << "leaving the from group fills the to group";
    EXPECT_EQ(f.dcmbFKala->count(), 2);
    f.dcmbTKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.dcmbTKala->count(), 2);
    // Leaving the from goods in the same way copies its code into the to goods box.
    chooseByTyping(f.dcmbFKala, QStringLiteral("1200002 - كالاي گروه دوازده دو"));
    f.dcmbTGKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(f.dcmbTKala->BoundText()), QStringLiteral("1200002")) << "leaving the from goods fills the to goods";
    // With the to group set to another group, the from goods list again holds as many entries as
    // aKala has rows, counted before any narrowing.
    chooseByTyping(f.dcmbTGKala, QStringLiteral("قطعات برقي"));
    f.dcmbFKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.dcmbFKala->count(), all);
    // Closing unloads the screen and releases its viewer.
    click(f.cmdClose);
    EXPECT_TRUE(f.isUnloaded());
    EXPECT_EQ(f.Viewer(), nullptr);
}

TEST_F(TafkikBahaTest, TheDetailPrintOutShowsTitlesDatesGroupsAndSums)
{
    core::session().gCompanyName = QStringLiteral("شركت نمونه");
    FrmTafkikBaha &f = open();
    click(f.cmdTaeed);
    // On failure the message-box texts show why no print-out was made.
    ASSERT_NE(f.detailReport(), nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.detailReport()->viewer()->zoom(), 100);
    EXPECT_TRUE(f.detailReport()->viewer()->isVisible());
    const Printed p = printed(*f.detailReport(), "detail.pdf");
    for (const char *text : {"شركت نمونه", "گزارش تفكيك بهاي تمام شده", "95/01/01", "95/12/29", "وماک مركزي كارخانه", "مواد اوليه",
                             "قطعات يدكي", "سرجمع كالا نوع وماک", "سرجمع كالا در وماک", "95/02/15", "95/03/10", "گزارش گيرنده"})
        EXPECT_TRUE(p.text.contains(QString::fromUtf8(text))) << text << "\n" << p.text.toStdString();
    // One title row under each of the two type headers.
    EXPECT_EQ(reportman::test::textsNamed(f.detailReport()->pages(), QStringLiteral("lblShomareh")).size(), 2);
    // Per type in key order: the raw materials' three rows, then the spare parts' one.
    QStringList dates = reportman::test::textsNamed(f.detailReport()->pages(), QStringLiteral("txtMoaserdate"));
    // Raw materials (type 1.101) come before spare parts (2.101), so the last date belongs to
    // receipt 902; the other three are sorted because rows 900 and 903 share goods code 100001 and
    // the order by leaves their order open.
    ASSERT_EQ(dates.size(), 4);
    EXPECT_EQ(dates.takeLast(), QStringLiteral("95/02/15"));
    dates.sort();
    EXPECT_EQ(dates, (QStringList{QStringLiteral("95/01/01"), QStringLiteral("95/01/01"), QStringLiteral("95/03/10")}));
    // Footers: the raw materials' type 1150 + 2400 + 520, the spare parts' 840, the warehouse both.
    const auto sums = [&](const char *name) { return reportman::test::textsNamed(f.detailReport()->pages(), QString::fromLatin1(name)); };
    // Raw materials: 1150 + 2400 + 520 = 4070; with spare parts' 840 the warehouse comes to 4910;
    // quantity 10 + 20 + 5 = 35; purchase 1000 + 520 + 2400 + 800 = 4720; carriage 100 + 40 = 140;
    // materials only row 900's 50.
    EXPECT_EQ(sums("sumTypeSumHazine"), (QStringList{QStringLiteral("4070"), QStringLiteral("840")}));
    EXPECT_EQ(sums("sumVemakSumHazine"), QStringList{QStringLiteral("4910")});
    EXPECT_EQ(sums("sumTypeMVaredeh"), (QStringList{QStringLiteral("35"), QStringLiteral("4")}));
    EXPECT_EQ(sums("sumVemakHKharid"), QStringList{QStringLiteral("4720")});
    EXPECT_EQ(sums("sumVemakHHaml"), QStringList{QStringLiteral("140")});
    EXPECT_EQ(sums("sumVemakHMavad"), QStringList{QStringLiteral("50")});
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();

    // Confirming again runs the same kind in its preview.
    reportman::Report *first = f.detailReport();
    f.fromDate()->setValue(QStringLiteral("950201"));
    click(f.cmdTaeed);
    ASSERT_NE(f.detailReport(), nullptr);
    // From 950201 only receipts 903 (raw materials) and 902 (spare parts) remain, printed in
    // type-key order.
    EXPECT_EQ(reportman::test::textsNamed(f.detailReport()->pages(), QStringLiteral("txtMoaserdate")),
              (QStringList{QStringLiteral("95/03/10"), QStringLiteral("95/02/15")}));
    EXPECT_EQ(first, f.detailReport()) << "the same print-out in its open preview";
    EXPECT_TRUE(f.detailReport()->viewer()->isVisible());
}

TEST_F(TafkikBahaTest, TheSummaryPrintOutSumsPerGoodsAndAnEmptyFilterSaysSo)
{
    core::session().gCompanyName = QStringLiteral("شركت نمونه");
    FrmTafkikBaha &f = open();
    // The empty from date shows that the summary prints nothing where that date would stand.
    click(f.optSummary);
    f.fromDate()->setValue(QString());
    f.toDate()->setValue(QStringLiteral("951229"));
    click(f.cmdTaeed);
    ASSERT_NE(f.summaryReport(), nullptr) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.detailReport(), nullptr);
    const reportman::Pages &pages = f.summaryReport()->pages();
    const Printed p = printed(*f.summaryReport(), "summary.pdf");
    EXPECT_FALSE(p.text.contains(QStringLiteral("//"))) << "nothing beside an empty date";
    for (const char *text : {"شركت نمونه", "گزارش سرجمع تفكيك بهاي تمام شده", "95/12/29", "سرجمع كالا نوع وماک"})
        EXPECT_TRUE(p.text.contains(QString::fromUtf8(text))) << text;
    // One line per goods item under its type: citric acid's two receipts are one line.
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("txtKalaCode")),
              (QStringList{QStringLiteral("1200002"), QStringLiteral("100001"), QStringLiteral("1200001")}))
        << "types sorted by name: spare parts before raw materials";
    // Citric acid's two receipts make one line: 1150 + 2400 = 3550.
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("txtSumHazine")),
              (QStringList{QStringLiteral("840"), QStringLiteral("3550"), QStringLiteral("520")}));
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("sumTypeSumHazine")),
              (QStringList{QStringLiteral("840"), QStringLiteral("4070")}));
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("sumVemakSumHazine")), QStringList{QStringLiteral("4910")});
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("lblKalaCode")).size(), 2) << "titles in each type header";

    // No receipt lies in this 1397 range, so confirming only shows the message.
    f.fromDate()->setValue(QStringLiteral("970101"));
    f.toDate()->setValue(QStringLiteral("970201"));
    boxes.clear();
    reportman::Report *shown = f.summaryReport();
    click(f.cmdTaeed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(f.summaryReport(), shown) << "no new preview";
}

TEST_F(TafkikBahaTest, TheExportWritesTheGridAsTabText)
{
    FrmTafkikBaha &f = open();
    const QString file = dir.file(QStringLiteral("tafkik.xls"));
    files.answer(file);
    click(f.cmdExcel);
    ASSERT_EQ(files.asked().size(), 1);
    EXPECT_EQ(files.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    EXPECT_EQ(files.asked()[0].defaultExtension, QStringLiteral(".xls"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("عمليات انجام شد"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
    EXPECT_EQ(boxes.shown()[0].flags, kTafkikExcelFlags);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Lines split on an optional carriage return, and empty parts are skipped so a trailing line
    // end adds no line; each line must then equal a grid row cell by cell.
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    const datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    ASSERT_EQ(lines.size(), g.Rows());
    ASSERT_GE(lines.size(), 5);
    for (int r = 0; r < g.Rows(); ++r) {
        const QStringList cells = lines[r].split(u'\t');
        ASSERT_EQ(cells.size(), g.Cols()) << r;
        for (int c = 0; c < g.Cols(); ++c)
            EXPECT_EQ(cells[c], g.TextMatrix(r, c)) << r << "," << c;
    }
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("1200002")));

    // Cancelled: nothing said.
    boxes.clear();
    files.clear();
    click(f.cmdExcel);
    EXPECT_EQ(files.asked().size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // No rows: the message, no question.
    f.fromDate()->setValue(QStringLiteral("970101"));
    f.toDate()->setValue(QStringLiteral("970201"));
    files.clear();
    click(f.cmdExcel);
    EXPECT_TRUE(files.asked().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(boxes.shown()[0].flags, kTafkikExcelFlags);
}

TEST_F(TafkikBahaTest, AUserWithoutAWarehouseIsToldAndRunsNothing)
{
    // Disabling every warehouse link of user 1 leaves the administrator without a warehouse before
    // the screen loads.
    warehouse().Execute(QStringLiteral("UPDATE aUserVemak SET Enabled = 0 WHERE UserID = 1"));
    FrmTafkikBaha &f = openScreen<FrmTafkikBaha>("FrmTafkikBaha");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf16(FrmTafkikBaha::kNoWarehouse));
    EXPECT_FALSE(f.cmdTaeed->isEnabled());
    EXPECT_EQ(f.lstVemak->count(), 0);
    boxes.clear();
    click(f.cmdExcel);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf16(FrmTafkikBaha::kNoWarehouse));
    EXPECT_TRUE(files.asked().isEmpty());
    // The grid holds at most one row after the refused export.
    EXPECT_EQ(f.Viewer()->FlexGrid()->Rows() <= 1, true);
    // With no warehouse the query keeps its shape but its where clause is 1 = 0, so running it
    // returns nothing.
    EXPECT_TRUE(f.BuildQuery().text.contains(QRegularExpression(QStringLiteral(" where +1 = 0 "))))
        << f.BuildQuery().text.toStdString();
}

TEST_F(TafkikBahaTest, TheFormulationReportChecksThenPrintsPerProductSums)
{
    Frm_Price_Kala &f = openScreen<Frm_Price_Kala>("Frm_Price_Kala");
    const QString today = core::TodayShamsi();
    // The default from date is the first of the current year: today's last four characters, month
    // and day, are replaced by 0101.
    EXPECT_EQ(f.Txt_FDate->DateString().trimmed(), today.left(today.size() - 4) + QStringLiteral("0101"));
    EXPECT_EQ(f.Txt_TDate->DateString().trimmed(), today);
    EXPECT_EQ(f.Dc_FKala->count(), 2);
    EXPECT_EQ(f.Dc_Vemak->count(), 3);

    // A warehouse typed, not taken: refused before the dates are looked at.
    f.Txt_FDate->setDateString(QString());
    chooseByTyping(f.Dc_Vemak, QStringLiteral("xyz"));
    click(f.Cmd_Run);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf16(Frm_Price_Kala::kBadWarehouse));
    EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical);
    EXPECT_TRUE(boxes.shown()[0].title.isEmpty());
    boxes.clear();
    // With a listed warehouse the empty from date is refused next, and no report is made.
    chooseByTyping(f.Dc_Vemak, QStringLiteral("وماک توليد"));
    click(f.Cmd_Run);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf16(Frm_Price_Kala::kBadDate));
    EXPECT_EQ(f.report(), nullptr);

    // Every product; the to-product end left empty takes its open default.
    boxes.clear();
    f.Txt_FDate->setDateString(QStringLiteral("950101"));
    f.Txt_TDate->setDateString(QStringLiteral("951229"));
    chooseByTyping(f.Dc_FKala, QStringLiteral("600001 _ شوينده مايع 500 گرمي"));
    // The from product resolves to key 215.101; the empty to product takes 999999.999; dates and
    // keys go unquoted.
    EXPECT_EQ(f.runCall().literal(), QStringLiteral("EXEC sp_sakhtar_gheymat2_vemak 950101,951229,5.101,215.101,999999.999"));
    click(f.Cmd_Run);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_NE(f.report(), nullptr);
    const reportman::Pages &pages = f.report()->pages();
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("txtproductname")),
              (QStringList{QStringLiteral("شوينده مايع 500 گرمي"), QStringLiteral("شوينده مايع 1 كيلوگرمي")}));
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("txtavg_nerkh")),
              (QStringList{QStringLiteral("120"), QStringLiteral("250"), QStringLiteral("120"), QString()}))
        << "a zero prints as nothing";
    // 60 + 62.5 = 122.5 prints as 123, so sums are shown without decimals.
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("txtSumFinalPrice")),
              (QStringList{QStringLiteral("123"), QStringLiteral("120")}))
        << "60 + 62.5 for the first product only, 120 + 0 for the second";
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("lblkalacode")).size(), 2);
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("lblVemak")).value(0), QStringLiteral("وماک توليد"));
    EXPECT_EQ(reportman::test::textsNamed(pages, QStringLiteral("lbldate")).value(0),
              today.left(today.size() - 4) + QStringLiteral("/03/02"));

    // Both ends chosen: the second product alone.
    chooseByTyping(f.Dc_FKala, QStringLiteral("600002 _ شوينده مايع 1 كيلوگرمي"));
    chooseByTyping(f.Dc_TKala, QStringLiteral("600002 _ شوينده مايع 1 كيلوگرمي"));
    click(f.Cmd_Run);
    ASSERT_NE(f.report(), nullptr);
    EXPECT_EQ(reportman::test::textsNamed(f.report()->pages(), QStringLiteral("txtproductname")),
              QStringList{QStringLiteral("شوينده مايع 1 كيلوگرمي")});
}

// Every stored text of both screens has its placeholders filled with fixture and demo values, then
// must run and return rows.
TEST_F(TafkikBahaTest, TheScreensTextsRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("FrmTafkikBaha"), QStringLiteral("Frm_Price_Kala")})) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{group code}"), QStringLiteral("12"))
            .replace(QStringLiteral("{lstVemak keys}"), QStringLiteral(" 1.101 , 5.101"))
            .replace(QStringLiteral("{lstVemakType keys}"), QStringLiteral(" 1.101 , 2.101"))
            .replace(QStringLiteral("{lstTarakonesh1 codes}"), QStringLiteral(" 1 , 2"))
            .replace(QStringLiteral("{from date}"), QStringLiteral("950101"))
            .replace(QStringLiteral("{to date}"), QStringLiteral("951229"))
            .replace(QStringLiteral("{counterparty code}"), QStringLiteral("2001"))
            .replace(QStringLiteral("{from group code}"), QStringLiteral("10"))
            .replace(QStringLiteral("{to group code}"), QStringLiteral("12"))
            .replace(QStringLiteral("{from goods code}"), QStringLiteral("100001"))
            .replace(QStringLiteral("{to goods code}"), QStringLiteral("1200002"))
            .replace(QStringLiteral("{Txt_FDate}"), QStringLiteral("950101"))
            .replace(QStringLiteral("{Txt_TDate}"), QStringLiteral("951229"))
            .replace(QStringLiteral("{Dc_Vemak key}"), QStringLiteral("5.101"))
            .replace(QStringLiteral("{Dc_FKala key}"), QStringLiteral("215.101"))
            .replace(QStringLiteral("{Dc_TKala key}"), QStringLiteral("216.101"));
        // A brace left in the text means a placeholder with no substitution here.
        ASSERT_FALSE(text.contains(u'{')) << text.toStdString();
        const datalib::Recordset rs = warehouse().Execute(text);
        EXPECT_GT(rs.recordCount(), 0);
        ++ran;
    }
    // The two screens' entries number thirteen, so an entry left out of the corpus fails here.
    EXPECT_EQ(ran, 13);
}

}  // namespace
