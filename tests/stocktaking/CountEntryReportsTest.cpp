// The count windows' print-outs and report through the program's report manager, on a copy of
// the demo folder: the count sheets of the demo's ended product period (3.101) in A3 and A4,
// read back from PDF, the uncounted sheet, the print buttons of a count window, and the
// catalogue report "VemakGardani" from its menu item and from the report list, with the
// differences of the demo periods.

#include "documents/DocumentScreenFixture.h"

#include "dataview/CReportMan.h"
#include "mainwindow/CatalogueReports.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportTestSupport.h"
#include "stocktaking/CountSheets.h"
#include "stocktaking/Screens.h"
#include "stocktaking/frmShomaresh.h"
#include "support/TempDir.h"
#include "support/gui/DataViewDriver.h"

#include <QRadioButton>
#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using reportman::test::itemsNamed;
using reportman::test::readable;
using reportman::test::runProgram;
using reportman::test::textsNamed;

namespace {

class CountEntryReports : public DocumentScreenTest {
protected:
    // Registers the stocktaking screens, then builds one report manager on the session's
    // connection and stores it in the session, so the window's print buttons and the catalogue
    // calls open their reports in this same manager and `openReports()` can count them.
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        manager = std::make_shared<dataview::CReportMan>();
        manager->DefineConnection(core::session().gConnection);
        manager->SetUserID(1, false, QStringLiteral("12"), QStringLiteral("شركت نمونه"), QString());
        core::session().gReportMan = manager;
        // The demo's product warehouse: its ended period 3.101 with two lines counted, here
        // one line more never counted and one counted 0.
        core::session().gVemakSN = dec("5.101");
        warehouse().Execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, "
                                           "Shomaresh1, Shomaresh2, Shomaresh3) VALUES (900.101, 3.101, 3, 1.101, 5, NULL, NULL, NULL), "
                                           "(901.101, 3.101, 4, 2.101, 0, 0, 0, 0)"));
        // Empties the message-box record after setup, so later checks that `boxes.shown()` is
        // empty only see boxes raised by the test's own steps.
        boxes.clear();
    }
    void TearDown() override
    {
        // The manager is finished and dropped from the session before the base fixture tears down
        // the rest.
        manager->Done();
        core::session().gReportMan.reset();
        DocumentScreenTest::TearDown();
    }

    // Writes the report's pages to a PDF in the temporary directory. When `info` is given, it also
    // stores pdfinfo's output, from which the paper name is read. It returns pdftotext's layout
    // text after `readable()`.
    QString pdfOf(reportman::Report &report, const char *file, QString *info = nullptr)
    {
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QString::fromLatin1(file)));
        pdf.Export(report.pages());
        if (info)
            *info = runProgram(QStringLiteral("pdfinfo"), {pdf.FileName()});
        return readable(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    }
    // Removes every whitespace character, so a heading still matches when pdftotext spaces or
    // breaks its words differently.
    static QString squeezed(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }
    QString kalaCode(const char *kala)
    {
        return scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = ?"), {test::key(kala)}).toString();
    }
    QVariantList sheetArguments(int count, const char *which, bool a3)
    {
        return {count, test::key("3.101"), QStringLiteral("3"), QStringLiteral("وماک گرداني ابتداي سال محصول"),
                QStringLiteral("وماک محصول"), QStringLiteral("محصول"), QStringLiteral("03/01/01"), QStringLiteral("نهايي"),
                QString::fromUtf8(which), a3};
    }
    // The Shamsi year of the demo folder's periods (they are dated in the year it was made).
    qint16 folderYear()
    {
        // Adds 1400 to the number formed by the first two characters of period 3.101's stored
        // Date, which gives a four-digit year.
        return qint16(1400 + scalar(QStringLiteral("SELECT Date FROM aVemakGardani WHERE VemakGardaniSN = 3.101"))
                                 .toString()
                                 .left(2)
                                 .toInt());
    }

    // Shared with `core::session().gReportMan` between SetUp and TearDown.
    std::shared_ptr<dataview::CReportMan> manager;
    // Holds the exported PDFs for the length of one test.
    TempDir dir;
};

TEST_F(CountEntryReports, CountSheetsPrintInA3AndA4)
{
    const struct {
        bool a3;
        const char *paper;
    } papers[] = {{true, "(A3)"}, {false, "(A4)"}};
    for (const auto &p : papers) {
        SCOPED_TRACE(p.paper);
        auto report = stocktaking::countSheetsReport(sheetArguments(2, "شده", p.a3));
        report->Run();
        QString info;
        const QString text = pdfOf(*report, p.a3 ? "a3.pdf" : "a4.pdf", &info);
        // pdfinfo names the paper in parentheses after the page size, so "(A3)" or "(A4)"
        // identifies the sheet.
        EXPECT_TRUE(info.contains(QString::fromLatin1(p.paper))) << info.toStdString();
        EXPECT_TRUE(squeezed(text).contains(squeezed(QStringLiteral("وماک گرداني ابتداي سال محصول")))) << text.toStdString();
        EXPECT_TRUE(squeezed(text).contains(squeezed(QStringLiteral("وضعيت شمارش : نهايي"))));
        // The final count lists the lines whose second count differs from the book stock.
        EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Tag")), (QStringList{"2"}));
        EXPECT_TRUE(text.contains(kalaCode("216.101")));
        EXPECT_TRUE(text.contains(QStringLiteral("598")));
    }
    // These count-0 reports are never run; only their page settings are read, which gives the A3
    // and the A4 sheet sizes.
    EXPECT_EQ(stocktaking::countSheetsReport(sheetArguments(0, "شده", true))->pageSettings().sheetSize(), QSize(16838, 23811));
    EXPECT_EQ(stocktaking::countSheetsReport(sheetArguments(0, "شده", false))->pageSettings().sheetSize(), QSize(11906, 16838));
}

TEST_F(CountEntryReports, TheUncountedSheetHoldsTheEmptyAndZeroLines)
{
    auto all = stocktaking::countSheetsReport(sheetArguments(0, "شده", false));
    all->Run();
    EXPECT_EQ(textsNamed(all->pages(), QStringLiteral("F_Tag")), (QStringList{"1", "2", "3", "4"}));
    auto uncounted = stocktaking::countSheetsReport(sheetArguments(0, "نشده", false));
    uncounted->Run();
    EXPECT_EQ(textsNamed(uncounted->pages(), QStringLiteral("F_Tag")), (QStringList{"3", "4"}));
    const QString text = pdfOf(*uncounted, "uncounted.pdf");
    EXPECT_TRUE(text.contains(kalaCode("1.101")));
    EXPECT_TRUE(text.contains(kalaCode("2.101")));
    EXPECT_FALSE(text.contains(kalaCode("215.101")));
}

TEST_F(CountEntryReports, TheBookStockIsPrintedOnlyForWhoSeesIt)
{
    // Both option values are run: 1 must drop the book-stock label and field from every page, and
    // 0 must print them.
    for (const qint32 option : {0, 1}) {
        core::session().gSNOption = option;
        auto report = stocktaking::countSheetsReport(sheetArguments(0, "شده", false));
        report->Run();
        EXPECT_EQ(itemsNamed(report->pages(), QStringLiteral("lblMojoodi")).isEmpty(), option == 1) << option;
        EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Mojoodi")).isEmpty(), option == 1) << option;
    }
}

TEST_F(CountEntryReports, ThePrintButtonsHandTheSheetsToTheReportManager)
{
    // Count number 0 makes the window's print-all match a count-0 sheet built directly: tags 1 to
    // 4, on A3 by default.
    core::session().gShomareshNo = 0;
    auto &w = openScreen<stocktaking::frmShomaresh>("frmShomaresh");
    showRowOf(*w.DV_aVemakGardani(), test::key("3.101"));
    click(w.cmdPrintAll);
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(manager->openReports().size(), 1);
    reportman::Report &all = *manager->openReports().last();
    EXPECT_EQ(textsNamed(all.pages(), QStringLiteral("F_Tag")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(all.pageSettings().sheetSize(), QSize(16838, 23811));
    const QString heading = textsNamed(all.pages(), QStringLiteral("lblState")).value(0);
    EXPECT_TRUE(heading.contains(QStringLiteral("نهايي")) && heading.contains(QStringLiteral("شده"))) << heading.toStdString();
    // The warehouse-type label must carry a value after its colon, not end with it.
    EXPECT_FALSE(textsNamed(all.pages(), QStringLiteral("lblNoeVemak")).value(0).trimmed().endsWith(u':'));

    clickOption(w.OptPaper[1]);
    click(w.cmdPrint);
    ASSERT_EQ(manager->openReports().size(), 2);
    reportman::Report &uncounted = *manager->openReports().last();
    EXPECT_EQ(textsNamed(uncounted.pages(), QStringLiteral("F_Tag")), (QStringList{"3", "4"}));
    EXPECT_EQ(uncounted.pageSettings().sheetSize(), QSize(11906, 16838));
    EXPECT_TRUE(textsNamed(uncounted.pages(), QStringLiteral("lblState")).value(0).contains(QStringLiteral("نشده")));

    // No period shown: nothing printed.
    warehouse().Execute(QStringLiteral("DELETE FROM aVemakGardani WHERE VemakID = 5.101"));
    // The view must be refreshed to see the deletion. With no row shown, neither button may open a
    // report or show a message, so the count stays at 2.
    w.DV_aVemakGardani()->Refresh(false, false);
    ASSERT_EQ(w.DV_aVemakGardani()->DataRows(), 0);
    click(w.cmdPrintAll);
    click(w.cmdPrint);
    EXPECT_EQ(manager->openReports().size(), 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CountEntryReports, VemakGardaniOpensFromItsMenuItemAndTheReportList)
{
    // The work year is set to the folder's year so the report's year matches the periods' dates.
    core::session().gWorkYear = folderYear();
    EXPECT_TRUE(mainwindow::reportDefinitionExists(QStringLiteral("VemakGardani")));
    ASSERT_TRUE(mainwindow::RunCatalogueReport(QStringLiteral("VemakGardani"), QString(),
                                               QStringLiteral("1 - شمارش وماک گرداني با موجودي")));
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // From the report list, by its catalogue key.
    manager->GetReport(QStringLiteral("12.101"), QStringLiteral("VemakGardani"), QStringLiteral("شمارش وماک گرداني با موجودي"));
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(manager->openReports().size(), 2);
    for (reportman::Report *report : manager->openReports()) {
        // Per period: its difference total; the lines: tag, counted quantity, difference.
        const QStringList groups = textsNamed(report->pages(), QStringLiteral("txtGroup1"));
        const QStringList sums = textsNamed(report->pages(), QStringLiteral("txtGroupSum1_10"));
        // Pairs each group heading with the sum at the same index, so the comparison does not
        // depend on page order.
        QMap<QString, QString> byPeriod;
        for (int i = 0; i < groups.size(); ++i)
            byPeriod[groups[i]] = sums.value(i);
        EXPECT_EQ(byPeriod, (QMap<QString, QString>{{QStringLiteral("3 - وماک گرداني ابتداي سال محصول"), QStringLiteral("-7")},
                                                    {QStringLiteral("4 - وماک گرداني جاري محصول"), QStringLiteral("-5")},
                                                    {QStringLiteral("5 - وماک گرداني آزمايشي محصول"), QStringLiteral("-900")},
                                                    {QStringLiteral("6 - وماک گرداني پايان دوره محصول"), QStringLiteral("-1")}}));
        QStringList lines = textsNamed(report->pages(), QStringLiteral("txtCol10"));
        lines.sort();
        // Period 6's lines: 2.101 and 224.101 (1,200) counted as their book stock, 215.101 3
        // above its 2,070 (the receipts of the previous month, 1,200, and of two months back,
        // 600, among them), 216.101 4 below.
        EXPECT_EQ(lines, (QStringList{"-2", "-4", "-400", "-5", "-5", "-500", "0", "0", "0", "0", "0", "3"})) << lines.join(u' ').toStdString();
        QStringList counted = textsNamed(report->pages(), QStringLiteral("txtCol9"));
        counted.sort();
        EXPECT_EQ(counted, (QStringList{"", "", "", "0", "1,000", "1,200", "2", "2,073", "276", "395", "500", "598"}));
    }
}

}  // namespace
