// The contractor viewer as the document screen opens it: filtered on the counterparty it is
// opened with, filtered again when opened for another one while open, empty for a key that
// matches nothing, and the A5 card printed for the current contractor (checked in its PDF),
// refused with a message when there is no contractor to print.

#include "AssignmentFixture.h"

#include "basedata/dsrPeymankarInfo.h"
#include "basedata/frmPeymankarInfo.h"
#include "mainwindow/OneWindow.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemak;
using namespace vemak::test;
using basedata::frmPeymankarInfo;

namespace {

class frmPeymankarInfoTest : public AssignmentScreenTest {
protected:
    // Deletes every loaded viewer window except the one held by screen, then runs the base
    // teardown.
    void TearDown() override
    {
        for (QWidget *w : core::loadedWindows()) {
            if (core::screenClassName(w) == u"frmPeymankarInfo" && w != screen.get())
                delete w;
        }
        AssignmentScreenTest::TearDown();
    }
    // Opens the viewer through the main window's entry point with the given counterparty key, then
    // finds it among the loaded screens. On the first call the found window is handed to screen;
    // on later calls the same window is found again, so nothing changes.
    frmPeymankarInfo &showFor(double key)
    {
        mainwindow::ShowPeymankarInfo(key);
        QApplication::processEvents();
        auto *w = qobject_cast<frmPeymankarInfo *>(core::findLoadedScreen(QStringLiteral("frmPeymankarInfo")));
        EXPECT_NE(w, nullptr);
        if (w && screen.get() != w) {
            // screen now owns the window, so closing it must not also delete it; a Qt widget with
            // WA_DeleteOnClose is deleted by close(), which would leave screen holding a freed
            // pointer.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            screen.reset(w);
        }
        return *w;
    }
    dataview::CXDataView &dv() { return *static_cast<frmPeymankarInfo *>(screen.get())->DataViewPeymankar(); }
    // Counts the loaded viewer windows, adding 1 for each whose screen class matches. Opening the
    // viewer for a second key while it is open must still give 1.
    int windows()
    {
        int n = 0;
        for (QWidget *w : core::loadedWindows())
            n += core::screenClassName(w) == u"frmPeymankarInfo";
        return n;
    }
};

TEST_F(frmPeymankarInfoTest, OpensOnTheCounterpartyAndOnTheNextOneWhileOpen)
{
    frmPeymankarInfo &w = showFor(5.101);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("مشاهده طرف سندهاي مالي و  پيمانكاران / فروشندگان"));
    EXPECT_EQ(core::session().gPeymankarInfoTarafeSanadID, 5.101);
    EXPECT_EQ(w.sstBase->currentIndex(), 1) << "the list";
    EXPECT_EQ(dv().AccessRight(), 8);
    EXPECT_EQ(dv().DataRows(), 1);
    EXPECT_EQ(w.txtSharh->text(), QStringLiteral("شركت پارس شيمي"));
    EXPECT_EQ(w.txtTarafeSanad->text(),
              scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 5.101")).toString());
    // The grid shows the number, name, counterparty, flags, family name and the date.
    datalib::FlexGrid &g = *dv().FlexGrid();
    // Collects the key of each visible column after the fixed ones. The pattern is anchored only
    // at the start, so it counts keys that begin with one of the eight names; 8 such keys are
    // expected.
    QStringList shown;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        if (!g.ColHidden(c))
            shown << g.ColKey(c);
    }
    EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("^(PeymankarNo|Sharh|TarafeSanadText|IsPeymankar|IsForooshandeh|IsECoder|MasoolFamily|Res1f)")))
                  .size(),
              8)
        << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Telephone")));

    // A second counterparty while the viewer is open reuses the same window object, moves the
    // session key to 7.101 and refilters to that counterparty's row.
    frmPeymankarInfo &again = showFor(7.101);
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(core::session().gPeymankarInfoTarafeSanadID, 7.101);
    EXPECT_EQ(windows(), 1);
    EXPECT_EQ(dv().DataRows(), 1);
    EXPECT_EQ(w.txtSharh->text(), QStringLiteral("صنايع برق آريا"));

    // Key 0 matches no counterparty: the list is empty and no message box is shown.
    showFor(0);
    EXPECT_EQ(dv().DataRows(), 0) << "a key that matches no counterparty";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmPeymankarInfoTest, TheCardRendersToPdfWithTheContractorAndTheCounterparty)
{
    frmPeymankarInfo &w = showFor(11.101);
    ASSERT_EQ(dv().DataRows(), 1);
    // Print builds the report and keeps it on the window, where report() returns it.
    press(dv(), datalib::CmdPrint);
    ASSERT_NE(w.report(), nullptr);
    basedata::dsrPeymankarInfo &r = *w.report();
    EXPECT_EQ(r.pageSettings().paperSize, reportman::PaperSize::A5);
    EXPECT_EQ(r.pageSettings().leftMargin, 100);
    EXPECT_EQ(r.printWidth(), 8100);
    ASSERT_EQ(r.pages().count(), 1);
    EXPECT_EQ(r.rows().rowCount(), 1);

    // The temporary folder and the PDF inside it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("card.pdf"));
    reportman::PdfExport pdf;
    pdf.setFileName(file);
    pdf.Export(r.pages());
    // Running pdftotext with "-" as the output writes the extracted text to standard output, which
    // is captured here.
    const QString text = reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    // Each expected string is compared in NFKC form, which folds compatibility characters such as
    // Arabic presentation forms into their base letters.
    EXPECT_TRUE(text.contains(QStringLiteral("پيمانكار بسته بندي مهر").normalized(QString::NormalizationForm_KC))) << text.toStdString();
    const QString counterparty = scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 11.101")).toString();
    EXPECT_TRUE(text.contains(counterparty.normalized(QString::NormalizationForm_KC))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("علي رضايي").normalized(QString::NormalizationForm_KC))) << "the responsible person";
    // The footer uses footerDate()'s yy/mm/dd form; the last test traces 2024-05-22 to 03/03/02.
    EXPECT_TRUE(text.contains(QStringLiteral("03/03/02"))) << "the footer's date";
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    r.Close();
}

TEST_F(frmPeymankarInfoTest, MissingPartsOfAContractorPrintEmpty)
{
    // Contractor 12.101 has an empty responsible person, phone, fax, mobile and office address,
    // and a filled factory address. The empty ones must print as empty text.
    frmPeymankarInfo &w = showFor(12.101);
    press(dv(), datalib::CmdPrint);
    ASSERT_NE(w.report(), nullptr);
    const auto &rows = w.report()->rows();
    ASSERT_EQ(rows.rowCount(), 1);
    for (const char *column : {"Masool", "Telephone", "fax", "Mobile", "AddressDaftar"}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(dbvalue::toText(w.report()->rows().value(0, rows.columnIndex(QString::fromLatin1(column)))), QString());
    }
    EXPECT_EQ(dbvalue::toText(rows.value(0, rows.columnIndex(QStringLiteral("AddressKarkhaneh")))), QStringLiteral("قزوين، منطقه صنعتي"));
    w.report()->Close();
}

TEST_F(frmPeymankarInfoTest, PrintingAnEmptyListIsRefused)
{
    // With key 0 the list is empty, so Print shows the refusal message alone and builds no report.
    frmPeymankarInfo &w = showFor(0);
    press(dv(), datalib::CmdPrint);
    EXPECT_EQ(boxes.texts(), QStringList{frmPeymankarInfo::kNothingToPrintMessage});
    EXPECT_EQ(w.report(), nullptr);
}

// The year is shown with two digits. For example, 2021-03-20 is the last day of 1399 (99/12/30),
// and the next day starts 1400, shown as 00/01/01. 2024-05-22 gives 03/03/02.
TEST_F(frmPeymankarInfoTest, TheFooterDateIsTheSixDigitFormAcrossTheYears)
{
    struct Case {
        QDate today;
        const char *shown;
    } cases[] = {{QDate(2021, 3, 20), "99/12/30"}, {QDate(2021, 3, 21), "00/01/01"}, {QDate(2024, 5, 22), "03/03/02"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // The fixture's clock is moved to 08:00 of each case's day before footerDate() reads it.
        clock.set(QDateTime(c.today, QTime(8, 0)));
        EXPECT_EQ(basedata::dsrPeymankarInfo::footerDate(), QString::fromLatin1(c.shown));
    }
}

}  // namespace
