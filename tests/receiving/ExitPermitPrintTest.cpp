// The permits' print-outs as the screens' Print command makes them: the statement run with
// the permit's key bound, the layout's header values once and a line per goods row, the
// void state printed, a stock permit without rows printing nothing, a non-stock row without
// a unit left out, the state in words with the void mark on a void permit, and the sheet's
// text as pdftotext reads it.

#include "ExitPermitFixture.h"

#include "dataview/CReportMan.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "receiving/frmMojavez.h"
#include "receiving/frmMojvzKal.h"
#include "session/Connections.h"

#include <QScopeGuard>
#include <QTemporaryDir>

using namespace vemak;
using namespace vemak::test;

namespace {

class PermitPrintTest : public PermitTest {
protected:
    // Wraps each permit test with a report manager, so Print has somewhere to open its reports.
    // SetUp creates a new manager and TearDown drops it, so each test sees only the reports its
    // own presses opened.
    void SetUp() override
    {
        // The base fixture is set up first. installReportManager then sets the factory that
        // CreateReportManager uses, and TearDown clears that factory again.
        PermitTest::SetUp();
        dataview::installReportManager();
        session::CreateReportManager();
        ASSERT_TRUE(core::session().gReportMan);
    }
    // SetUp's ASSERT returns early when no manager was made, and TearDown still runs afterwards.
    // That is why Done is called only on a manager that exists.
    void TearDown() override
    {
        if (core::session().gReportMan)
            core::session().gReportMan->Done();
        // Both the manager and its factory are cleared before the base fixture is torn down, so no
        // later test inherits them.
        core::session().gReportMan.reset();
        core::setReportManagerFactory({});
        PermitTest::TearDown();
    }
    // shownReports casts the session's manager to dataview::CReportMan, so it relies on the
    // factory set in SetUp. The tests take first() for the first Print and last() for the latest
    // one.
    QList<reportman::Report *> shownReports()
    {
        return static_cast<dataview::CReportMan &>(*core::session().gReportMan).openReports();
    }
    // The report's value of a column in each of its rows.
    static QStringList column(const reportman::Report &r, const char *name)
    {
        QStringList out;
        // columnIndex gives a negative index for an unknown name. The EXPECT records that failure,
        // and the loop's c >= 0 guard then returns an empty list instead of reading a bad column.
        const int c = r.rows().columnIndex(QString::fromLatin1(name));
        EXPECT_GE(c, 0) << name;
        // A null cell becomes "-", so a null and an empty text stay apart in the compared list.
        for (int row = 0; c >= 0 && row < r.rows().rowCount(); ++row)
            out << (dbvalue::isNull(r.rows().value(row, c)) ? QStringLiteral("-") : dbvalue::toText(r.rows().value(row, c)));
        return out;
    }
    static QString pdfText(reportman::Report &r)
    {
        // The PDF lives in a temporary directory that is removed when the function returns, so
        // pdftotext must read it before then. The "-" argument sends pdftotext's text to standard
        // output.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("permit.pdf"));
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(r.pages());
        return reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    }
    // NFKC replaces compatibility characters with their plain equivalents. Each expected text is
    // folded this way before it is looked for in pdftotext's output.
    static QString folded(const QString &text) { return text.normalized(QString::NormalizationForm_KC); }
};

TEST_F(PermitPrintTest, AStockPermitPrintsItsValuesOnceAndALinePerRow)
{
    // Final, given its rows, then voided.
    addPermit({"1.101", "1.101", nullptr, "030001", "030221", "7.101", "2.101", 2, "1.101"});
    // The rows are filled from voucher 7.101 while the permit is still final (state 2), and only
    // then is the permit made void. An empty answer means the procedure accepted the permit.
    ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    // The destination and exit time are written directly, so the report has non-empty header
    // values to compare.
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Maghsad = N'انبار خط يك', TimeKhorooj = '11:30', Vaziyat = 4 "
                                       "WHERE MojavezSN = 1.101"));
    // Permit 2.101 gets no rows; it is printed at the end of the test.
    addPermit({"2.101", "1.101", nullptr, "030002", "030222", "8.101", "3.101", 2, "1.101"});
    auto &w = openScreen<receiving::frmMojavez>("frmMojavez");
    showRow(*w.DV_MojavezKhorooj(), key("1.101"));
    press(*w.DV_MojavezKhorooj(), datalib::CmdPrint);
    // Print must show no message box and must open exactly one report.
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(shownReports().size(), 1);
    reportman::Report &r = *shownReports().first();
    // This is the stock screen's layout; the non-stock screen prints MojavezKoroojVemak instead.
    EXPECT_EQ(r.objectName(), QStringLiteral("MojavezKoroojAsVemak"));
    // The voucher number and the warehouse name are read from the demo data rather than written
    // into the test.
    const QString voucher = scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 7.101")).toString();
    const QString warehouseName = scalar(QStringLiteral("SELECT Dsc FROM aVemak WHERE VemakSN = 1.101")).toString();
    // The report has one row per goods row, with the header joined in. Each header column
    // therefore repeats on both rows, while Meghdar and KalaCode differ from row to row.
    const struct {
        const char *column;
        QStringList values;
    } expected[] = {
        {"VemakDsc", {warehouseName, warehouseName}},
        {"Shomareh", {QStringLiteral("030001"), QStringLiteral("030001")}},
        {"Date", {QStringLiteral("030221"), QStringLiteral("030221")}},
        {"SanadShomareh", {voucher, voucher}},
        {"BongaheBarbari", {QStringLiteral("باربري سريع البرز"), QStringLiteral("باربري سريع البرز")}},
        {"Vaziyat", {QStringLiteral("4"), QStringLiteral("4")}},
        {"Maghsad", {QStringLiteral("انبار خط يك"), QStringLiteral("انبار خط يك")}},
        {"TimeKhorooj", {QStringLiteral("11:30"), QStringLiteral("11:30")}},
        {"Meghdar", {QStringLiteral("120"), QStringLiteral("60")}},
        {"KalaCode", {QStringLiteral("100001"), QStringLiteral("100002")}},
    };
    for (const auto &e : expected)
        EXPECT_EQ(column(r, e.column), e.values) << e.column;
    // Checking the count of 16 makes an added or dropped column fail here, even when the checked
    // columns still match.
    EXPECT_EQ(r.rows().columnCount(), 16);
    // The permit's values once, the goods twice.
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtShomareh")), QStringList{QStringLiteral("030001")});
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtLineKalaCode")),
              (QStringList{QStringLiteral("100001"), QStringLiteral("100002")}));
    // Void: the state in words and the mark of a permit not in force, never a bare "4".
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblBatel")), QStringList{QStringLiteral("فاقد اعتبار")});
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtVaziyat")), QStringList{QStringLiteral("فاقد اعتبار")});
    // The PDF text checks what actually reaches the sheet, beyond the layout's items.
    const QString text = pdfText(r);
    for (const QString &shown : {warehouseName, QStringLiteral("030001"), QStringLiteral("باربري سريع البرز"), QStringLiteral("100002"),
                                 QStringLiteral("فاقد اعتبار")})
        EXPECT_TRUE(text.contains(folded(shown))) << shown.toStdString() << "\n" << text.toStdString();

    // A permit without rows prints nothing.
    showRow(*w.DV_MojavezKhorooj(), key("2.101"));
    // Print on the rowless permit still opens a report, so the count goes to 2, but that report
    // has no rows.
    press(*w.DV_MojavezKhorooj(), datalib::CmdPrint);
    ASSERT_EQ(shownReports().size(), 2);
    EXPECT_EQ(shownReports().last()->rows().rowCount(), 0);
}

TEST_F(PermitPrintTest, ANonStockPermitPrintsItsFactoryAndItsRowsWithAUnit)
{
    // This is a factory permit: it has no warehouse and no voucher, and its number is 1001.
    addPermit({"1.101", nullptr, "2.101", "1001", "030211", nullptr, nullptr, 2});
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET BongaheBarbari = N'باربري پارس' WHERE MojavezSN = 1.101"));
    // The rows are inserted directly, since this permit has no voucher to fill them from. The
    // third row has a NULL unit and must be absent from every column checked and from the PDF.
    for (const char *row : {"(1.101, 1.101, N'قالب فلزي', 1.101, 2)", "(2.101, 1.101, N'ضايعات آهن', 2.101, 350)",
                            "(3.101, 1.101, N'بدون واحد', NULL, 7)"})
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) VALUES ") +
                            QString::fromUtf8(row));
    auto &w = openScreen<receiving::frmMojvzKal>("frmMojvzKal");
    showRow(*w.DV_MojavezKhorooj(), key("1.101"));
    press(*w.DV_MojavezKhorooj(), datalib::CmdPrint);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(shownReports().size(), 1);
    reportman::Report &r = *shownReports().first();
    EXPECT_EQ(r.objectName(), QStringLiteral("MojavezKoroojVemak"));
    // Only two report rows appear, so the row without a unit is dropped from the statement itself.
    EXPECT_EQ(column(r, "FactoryDsc"), (QStringList{QStringLiteral("كارخانه قطعات فلزي"), QStringLiteral("كارخانه قطعات فلزي")}));
    EXPECT_EQ(column(r, "Dsc"), (QStringList{QStringLiteral("قالب فلزي"), QStringLiteral("ضايعات آهن")}));
    EXPECT_EQ(column(r, "VahedeSanjesh"), (QStringList{QStringLiteral("عدد"), QStringLiteral("كيلوگرم")}));
    EXPECT_EQ(column(r, "BongaheBarbari"), (QStringList{QStringLiteral("باربري پارس"), QStringLiteral("باربري پارس")}));
    EXPECT_EQ(column(r, "Vaziyat"), (QStringList{QStringLiteral("2"), QStringLiteral("2")}));
    EXPECT_EQ(r.rows().columnCount(), 14);
    // Final: its state in words and no void mark.
    EXPECT_TRUE(reportman::test::textsNamed(r.pages(), QStringLiteral("lblBatel")).isEmpty());
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtVaziyat")), QStringList{QStringLiteral("نهايي")});
    const QString text = pdfText(r);
    for (const QString &shown : {QStringLiteral("كارخانه قطعات فلزي"), QStringLiteral("ضايعات آهن"), QStringLiteral("1001")})
        EXPECT_TRUE(text.contains(folded(shown))) << shown.toStdString() << "\n" << text.toStdString();
    // The description of the row without a unit must not reach the sheet either.
    EXPECT_FALSE(text.contains(folded(QStringLiteral("بدون واحد"))));
}

}  // namespace
