// The approved-permits report as the administrator uses it: the filters (none ticked, ticks,
// dates, a group range, a goods range narrowed by group, permit numbers compared as numbers,
// boxes that add nothing) each checked against the view's rows for the same condition; the
// print-out as pdftotext reads it (company and title, the outer groups, row numbers restarting,
// the group sums); the statements against the texts the screen has always sent; the spreadsheet
// export with two equal permit rows (one line there, two in the print), its cancel and no-rows
// paths; the user without a warehouse; the view's own rules.

#include "MonitoringFixture.h"

#include "dataview/KeyList.h"
#include "monitoring/ARpt_Mojavez.h"
#include "monitoring/FrmRptMojavez.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportViewer.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "session/Startup.h"
#include "support/corpus/Corpus.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QListWidget>
#include <QVersionNumber>
#include <functional>

using namespace vemak;
using namespace vemak::test;
using monitoring::FrmRptMojavez;

namespace {

// The administrator's warehouses and the current warehouse's types, the screen's default dates.
const QString kEveryListed = QStringLiteral("fVemakid IN (1.101, 5.101, 1.102) AND NoeVemakid IN (1.101, 2.101)");
const QString kDefaultDates = QStringLiteral(" AND moaserdate >= '030101' AND moaserdate <= '030302'");
const QString kViewOrder = QStringLiteral(" ORDER BY fvemakid, noevemakid, tarakoneshid, mojavezno, kalaid");

// The fixture's helpers open the screen, tick list rows by their text, read printed rows and query
// the view for the same rows, so every comparison is between lists of "number|code" strings.
class RptMojavez : public MonitoringTest {
protected:
    // Opens the screen through the fixture by its form name and hands back a reference; the
    // table-driven tests call it once per case.
    FrmRptMojavez &open() { return openScreen<FrmRptMojavez>("FrmRptMojavez"); }

    // A click on the row of that text, as a user ticks it.
    static void tick(dataview::KeyList *list, const QString &text)
    {
        // Rows are found by their displayed text rather than by index, so the cases hold whatever
        // order the list loads in; only the first matching row is clicked.
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i) != text)
                continue;
            QListWidget *w = list->list();
            // Clicking the centre of the item's rectangle in the viewport sends the tick through
            // the widget's own mouse handling, as a user's click would, instead of setting the
            // selection directly.
            QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(i)).center());
            // Lets any handler that reacts to the click run before the caller reads the screen.
            QApplication::processEvents();
            return;
        }
        // Reached only when no row matched; the failure is non-fatal, so the test goes on and
        // names the missing text.
        ADD_FAILURE() << "no row " << text.toStdString();
    }
    // Number and goods code of each printed row, in print order.
    static QStringList printedRows(const reportman::Report &r)
    {
        // Both lists are the text items of the rendered pages with that field name, in page order,
        // so position i in each belongs to the same printed row.
        const QStringList numbers = reportman::test::textsNamed(r.pages(), QStringLiteral("FldMojavezNo"));
        const QStringList codes = reportman::test::textsNamed(r.pages(), QStringLiteral("FldKalaCode"));
        QStringList out;
        // Pairs are made by position; codes.value(i) yields an empty string when codes is shorter,
        // so a mismatch shows up as a row like "20|" rather than an out-of-range read.
        for (qsizetype i = 0; i < numbers.size(); ++i)
            out << numbers[i] + u'|' + codes.value(i);
        return out;
    }
    QStringList viewRows(const QString &where)
    {
        // The same two columns in the same order as printedRows reads them, so the result compares
        // directly with the print; where must be a whole condition with no leading AND.
        return lines(QStringLiteral("SELECT mojavezno, kalacode FROM vw_RptMojavez WHERE ") + where + kViewOrder);
    }
};

// Each case sets some controls, presses confirm and checks that the print holds exactly the rows,
// in order, that the view returns for a hand-written condition meaning the same thing.
TEST_F(RptMojavez, EachFilterPrintsTheRowsTheViewGivesForIt)
{
    // Each case has a name for the trace, a setter that works the controls as a user would, and
    // the view condition whose rows the print must match.
    const struct {
        const char *name;
        std::function<void(FrmRptMojavez &)> set;
        QString where;
    } cases[] = {
        {"nothing ticked: every listed warehouse and type, no transaction condition", [](FrmRptMojavez &) {},
         kEveryListed + kDefaultDates},
        {"a ticked warehouse and transaction",
         [this](FrmRptMojavez &f) {
             tick(f.lstVemak, QStringLiteral("وماک مركزي كارخانه"));
             // The transaction's text is read from its table by ID, so the test ticks the row
             // without writing its description in.
             tick(f.lstTarakonesh1, scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")).toString());
         },
         QStringLiteral("fVemakid = 1.101 AND NoeVemakid IN (1.101, 2.101) AND TarakoneshID = 104") + kDefaultDates},
        {"dates across the year before",
         [this](FrmRptMojavez &f) {
             // The boxes take yy/mm/dd; the expected condition shows them compared as the stored
             // six-character texts, 02/12/01 becoming '021201'.
             retype(f.txtFDate, QStringLiteral("02/12/01"));
             retype(f.txtTDate, QStringLiteral("03/02/12"));
         },
         kEveryListed + QStringLiteral(" AND moaserdate >= '021201' AND moaserdate <= '030212'")},
        {"a group range",
         [this](FrmRptMojavez &f) {
             // With the same group at both ends, the expected rows are the goods of that one
             // group.
             chooseByTyping(f.dcmbFGKala, QStringLiteral("قطعات يدكي مكانيكي"));
             chooseByTyping(f.dcmbTGKala, QStringLiteral("قطعات يدكي مكانيكي"));
         },
         kEveryListed + kDefaultDates + QStringLiteral(" AND kalaid IN (SELECT KalaSN FROM aKala WHERE GorooheKalaID = 2.101)")},
        {"a goods range narrowed by its group",
         [this](FrmRptMojavez &f) {
             chooseByTyping(f.dcmbFGKala, QStringLiteral("قطعات يدكي مكانيكي"));
             chooseByTyping(f.dcmbTGKala, QStringLiteral("قطعات يدكي مكانيكي"));
             // A goods range of a single item narrows the rows to that one goods code.
             chooseByTyping(f.dcmbFKala, QStringLiteral("200001 - بلبرينگ 6204"));
             chooseByTyping(f.dcmbTKala, QStringLiteral("200001 - بلبرينگ 6204"));
         },
         kEveryListed + kDefaultDates + QStringLiteral(" AND kalacode = '200001'")},
        {"permit numbers 20 to 100 as numbers",
         [this](FrmRptMojavez &f) {
             // Compared as text, '100' would sort before '20' and the range would be empty; the
             // expected BETWEEN 20 AND 100 requires a numeric comparison.
             retype(f.txtFSanad, QStringLiteral("20"));
             retype(f.txtTSanad, QStringLiteral("100"));
         },
         kEveryListed + kDefaultDates + QStringLiteral(" AND mojavezno BETWEEN 20 AND 100")},
        {"permit boxes of 0 and no number add nothing",
         [this](FrmRptMojavez &f) {
             // A zero and a non-numeric text must both be ignored, so the expected condition is
             // the bare one.
             retype(f.txtFSanad, QStringLiteral("0"));
             retype(f.txtTSanad, QStringLiteral("abc"));
         },
         kEveryListed + kDefaultDates},
    };
    // The unfiltered rows are read once and used to check that each narrowing case really removes
    // rows.
    const QStringList everything = viewRows(kEveryListed + kDefaultDates);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmRptMojavez &f = open();
        c.set(f);
        // Messages from earlier cases are cleared, so only what this click shows is checked.
        boxes.clear();
        QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList expected = viewRows(c.where);
        // An empty expected list would let an empty print pass, so each case must select some
        // rows.
        ASSERT_FALSE(expected.isEmpty());
        // A filter the screen ignored would still match the view's rows if the case did not narrow
        // them, so each narrowing case must yield fewer rows than the baseline.
        if (c.where != kEveryListed + kDefaultDates) {
            EXPECT_LT(expected.size(), everything.size()) << "the case narrows the rows";
        }
        // When no report was made, the texts of any message boxes are printed to explain why.
        ASSERT_NE(f.report(), nullptr) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(f.report()->viewer()->isVisible());
        // The lists are compared whole, so order and duplicates count as well as content.
        EXPECT_EQ(printedRows(*f.report()), expected);
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
}

// Leaving the from-group box copies its group to the to-group box; with the same group at both
// ends the goods lists hold only that group, and a different to-group brings back every goods row.
TEST_F(RptMojavez, SameGroupInBothBoxesNarrowsTheGoodsListsDifferentGroupsBringAllBack)
{
    FrmRptMojavez &f = open();
    const qint64 all = count(QStringLiteral("aKala"));
    const qint64 ofGroup = count(QStringLiteral("aKala"), QStringLiteral("GorooheKalaID = 2.101"));
    // The group must be a strict subset of the goods, or the count checks below could not tell a
    // narrowed list from a full one.
    ASSERT_LT(ofGroup, all);
    chooseByTyping(f.dcmbFGKala, QStringLiteral("قطعات يدكي مكانيكي"));
    // Moving focus to the goods box sets off the screen's leave handling; processing events lets
    // it finish before the checks.
    f.dcmbFKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dbvalue::toText(f.dcmbTGKala->BoundText()), QStringLiteral("20")) << "leaving the from group fills the to group";
    EXPECT_EQ(f.dcmbFKala->count(), ofGroup);
    f.dcmbTKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.dcmbTKala->count(), ofGroup);
    // Once the two group boxes differ, the goods list is expected to hold every goods row again.
    chooseByTyping(f.dcmbTGKala, QStringLiteral("قطعات برقي"));
    f.dcmbFKala->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.dcmbFKala->count(), all);
}

TEST_F(RptMojavez, TheLoadFillsListsDatesAndVersion)
{
    FrmRptMojavez &f = open();
    // The counts 3 and 2 are the three warehouse keys and the two type keys named in kEveryListed.
    EXPECT_EQ(f.lstVemak->count(), 3);
    EXPECT_EQ(f.lstVemakType->count(), 2);
    // Only transactions with Disabled = 0 are expected in the list.
    EXPECT_EQ(f.lstTarakonesh1->count(), count(QStringLiteral("aTarakonesh"), QStringLiteral("Disabled = 0")));
    // Nothing is ticked after load, which is the starting point of the "nothing ticked" filter
    // case.
    for (dataview::KeyList *list : {f.lstVemak, f.lstVemakType, f.lstTarakonesh1})
        EXPECT_FALSE(list->selection().contains(true));
    // The dates are held as the stored yymmdd texts that kDefaultDates compares against.
    EXPECT_EQ(f.fromDate()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(f.toDate()->Value(), QStringLiteral("030302"));
    // Enter moves on; the close releases the date controls and the viewer.
    f.txtFSanad->setFocus();
    // Return in the from-permit box moves focus to the to-permit box.
    QTest::keyClick(f.txtFSanad, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.txtTSanad);
    const QVersionNumber v = QVersionNumber::fromString(session::programVersion());
    // Minor and micro are joined without a separator, so a program version of 5.1.4 gives "5/14"
    // after the caption.
    EXPECT_EQ(f.lblReportVersion->text(), QStringLiteral("نسخه گزارش :   %1/%2%3")
                                              .arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()));
    // After the close, the date controls, the viewer and the goods box's binding are all expected
    // to be released.
    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    EXPECT_TRUE(f.isUnloaded());
    EXPECT_EQ(f.fromDate(), nullptr);
    EXPECT_EQ(f.Viewer(), nullptr);
    EXPECT_FALSE(datalib::componentBinding(f.dcmbFKala).has_value());
}

// The default filter's print must number rows from 1 within each outer group and draw each group's
// two sums, and its PDF text must carry the company, the title, every group heading and the user's
// name.
TEST_F(RptMojavez, ThePrintOutGroupsNumbersAndSumsItsRows)
{
    FrmRptMojavez &f = open();
    QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(f.report(), nullptr);
    const reportman::Report &r = *f.report();
    // The preview opens at 100 percent zoom.
    EXPECT_EQ(f.report()->viewer()->zoom(), 100);

    // Per outer group: its size and sums, in print order.
    const QStringList groups = lines(QStringLiteral("SELECT COUNT(*), SUM(tedadtasvib), SUM(m_masrafi), MIN(vemakname), "
                                                    "MIN(tarakonesh) FROM vw_RptMojavez WHERE ") +
                                     kEveryListed + kDefaultDates + QStringLiteral(" GROUP BY grpMojavez ORDER BY grpMojavez"));
    // At least three groups make the numbering restart more than once, so a running count across
    // groups cannot pass.
    ASSERT_GE(groups.size(), 3);
    QStringList numbers;
    QStringList sumsTasvib;
    QStringList sumsMasrafi;
    // Expected row numbers restart at 1 for each group: groups of 2 and 3 rows give 1, 2, 1, 2, 3.
    for (const QString &g : groups) {
        const QStringList cells = g.split(u'|');
        for (int i = 1; i <= cells[0].toInt(); ++i)
            numbers << QString::number(i);
        sumsTasvib << QString::number(cells[1].toDouble());
        sumsMasrafi << QString::number(cells[2].toDouble());
    }
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("FldRadif")), numbers);
    QStringList drawnTasvib;
    for (const QString &t : reportman::test::textsNamed(r.pages(), QStringLiteral("FldSumTasvib")))
        drawnTasvib << QString::number(QString(t).remove(u',').toDouble());
    QStringList drawnMasrafi;
    for (const QString &t : reportman::test::textsNamed(r.pages(), QStringLiteral("FldSumMasrafi")))
        drawnMasrafi << QString::number(QString(t).remove(u',').toDouble());
    EXPECT_EQ(drawnTasvib, sumsTasvib);
    EXPECT_EQ(drawnMasrafi, sumsMasrafi);
    // The consumed count of the row a final issue drew on: the temporary issue does not count.
    EXPECT_EQ(lines(QStringLiteral("SELECT m_masrafi FROM vw_RptMojavez WHERE mojavezno = 20 AND kalaid = 2.101")),
              QStringList{QStringLiteral("4")});
    // The row date must have the eight characters of yy/mm/dd.
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("FldDate")).value(0).size(), 8) << "yy/mm/dd";
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtFromDate")).value(0), QStringLiteral("03/01/01"));
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtToDate")).value(0), QStringLiteral("03/03/02"));
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("txtPageNo")).value(0), QStringLiteral("1"));
    // The time and date labels are compared with fixed values rather than the current clock.
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblTime")), QStringList{QStringLiteral("10:30")});
    EXPECT_EQ(reportman::test::textsNamed(r.pages(), QStringLiteral("lblDate")),
              QStringList{core::ShamsiDateOf(QDate(2024, 5, 22), 2)});

    // The pages are written to a PDF, and pdftotext with "-" as its output writes the extracted
    // text to standard output, which the test reads back.
    const QString file = config.path() + QStringLiteral("/permits.pdf");
    reportman::PdfExport pdf;
    pdf.setFileName(file);
    pdf.Export(r.pages());
    const QString text = reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    // Both the extracted text and the expected strings go through the same readable conversion, so
    // they are compared in the same form.
    const auto readable = [](const QString &s) { return reportman::test::readable(s); };
    EXPECT_TRUE(text.contains(readable(QString::fromUtf8(kCompany))));
    EXPECT_TRUE(text.contains(readable(QString::fromUtf16(monitoring::ARpt_Mojavez::kTitle))));
    for (const QString &g : groups) {
        // Sections 3 and 4 are the MIN(vemakname) and MIN(tarakonesh) columns of the group query,
        // that is, each group's warehouse and transaction heading.
        EXPECT_TRUE(text.contains(readable(g.section(u'|', 3, 3)))) << g.toStdString();
        EXPECT_TRUE(text.contains(readable(g.section(u'|', 4, 4)))) << g.toStdString();
    }
    EXPECT_TRUE(text.contains(readable(core::session().gUserName)));
}

// A permit number beyond any stored one leaves no rows; no report is made and the only message is
// kNoRows.
TEST_F(RptMojavez, AFilterWithoutRowsSaysSoAndShowsNoPreview)
{
    FrmRptMojavez &f = open();
    retype(f.txtFSanad, QStringLiteral("999999999"));
    QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f.report(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(FrmRptMojavez::kNoRows)});
}

// Permit 30 has two equal rows: the spreadsheet export must write them as one line matching the
// viewer's grid, while the print must still show both.
TEST_F(RptMojavez, TheExportWritesEqualRowsOnceThePrintTwice)
{
    FrmRptMojavez &f = open();
    retype(f.txtFSanad, QStringLiteral("30"));
    retype(f.txtTSanad, QStringLiteral("30"));
    const QString file = config.path() + QStringLiteral("/permits.xls");
    // Queues the file name the save dialog will return, so the export runs without a real dialog.
    dialogs.answer(file);
    QTest::mouseClick(f.cmdExcel, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.asked().size(), 1);
    // The dialog's filter and default extension are checked exactly as they are passed.
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    EXPECT_EQ(dialogs.asked()[0].defaultExtension, QStringLiteral(".xls"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("عمليات انجام شد"));
    // The single confirmation box is checked by its text, flags and title.
    EXPECT_EQ(boxes.shown()[0].flags, 1048640);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QString content = QString::fromUtf8(saved.readAll());
    // The byte order mark is removed so that the first header cell compares as an empty string.
    content.remove(QChar(0xFEFF));
    // Lines end in CRLF; SkipEmptyParts drops the empty piece left after the final line break.
    QStringList rows = content.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const datalib::FlexGrid &g = *f.Viewer()->FlexGrid();
    // The file must have exactly as many lines as the grid has rows, which ties the export to the
    // grid's content.
    ASSERT_EQ(rows.size(), g.Rows());
    ASSERT_EQ(g.Rows(), 2) << "the header and the two equal permit rows as one";
    // Hidden columns are skipped, so each file line must equal the grid's visible cells of that
    // row, joined by tabs.
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c) {
            if (!g.ColHidden(c))
                cells << g.TextMatrix(r, c);
        }
        EXPECT_EQ(rows[r].split(u'\t'), cells) << r;
    }
    // The grid's fixed first column, then the captions.
    EXPECT_EQ(rows[0].split(u'\t'),
              QStringList({QString(), QStringLiteral("نام وماک"), QStringLiteral("نوع وماک"), QStringLiteral("طرف حساب"),
                           QStringLiteral("نوع مجوز"), QStringLiteral("تاريخ مجوز"), QStringLiteral("شماره مجوز"),
                           QStringLiteral("تنظيم كننده"), QStringLiteral("تائيد كننده"), QStringLiteral("تصويب كننده"),
                           QStringLiteral("كد كالا"), QStringLiteral("نام كالا"), QStringLiteral("تعداد مجوز"),
                           QStringLiteral("تعداد مصرفي")}));
    // The single data line is the one for permit 30.
    EXPECT_TRUE(rows[1].split(u'\t').contains(QStringLiteral("30")));

    // The print of the same filter shows both rows.
    QTest::mouseClick(f.cmdTaeed, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(f.report(), nullptr);
    const QStringList printed = printedRows(*f.report());
    // The print of the same filter draws both equal rows, where the export wrote one.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], printed[1]);
}

// The print and the export send the statements the screen has always sent, the values that
// were written into them now bound: each corpus text with its placeholders as marks, with and
// without every filter. One change: group codes are text in the table and compared as numbers.
TEST_F(RptMojavez, ThePrintAndTheExportSendTheirStatementsWithEveryValueBound)
{
    // Needs the corpus of statements the screen has sent; without it the test is skipped.
    VEMAK_SKIP_WITHOUT_CORPUS();
    std::vector<QString> corpus;
    // Only this screen's statements that read the view are kept: the bare and the fully filtered
    // form of both the print and the export.
    for (const test::CorpusEntry &entry : test::corpusEntriesOf({QStringLiteral("FrmRptMojavez")})) {
        if (entry.text.contains(QStringLiteral("vw_RptMojavez")))
            corpus.push_back(entry.text);
    }
    ASSERT_EQ(corpus.size(), 4u) << "print and export, each bare and with every filter";
    // marks(3) gives "? , ? , ?", the form the expected statements use for a bound key list.
    const auto marks = [](int n) {
        QStringList m;
        for (int i = 0; i < n; ++i)
            m << QStringLiteral("?");
        return m.join(QStringLiteral(" , "));
    };
    // Turns a corpus text into the expected statement; the Convert replacements must run before
    // the regular expression, because they find their place by the "{" that the expression later
    // removes.
    const auto expected = [&](QString text) {
        text.replace(QStringLiteral("{warehouse keys}"), marks(3)).replace(QStringLiteral("{warehouse type keys}"), marks(2));
        text.replace(QStringLiteral("{transaction codes}"), marks(2));
        text.replace(QStringLiteral("GorooheKalaCode >= {"), QStringLiteral("Convert(bigint, GorooheKalaCode) >= {"));
        text.replace(QStringLiteral("GorooheKalaCode <= {"), QStringLiteral("Convert(bigint, GorooheKalaCode) <= {"));
        // The quotes around a placeholder are optional, so a quoted text value '{x}' and a bare
        // one {x} both become a single unquoted mark.
        text.replace(QRegularExpression(QStringLiteral("'?\\{[^}]*\\}'?")), QStringLiteral("?"));
        return text;
    };
    const struct {
        const char *name;
        std::function<void(FrmRptMojavez &)> set;
        QString print;
        QString exported;
        qsizetype values;
    } cases[] = {
        {"no dates and nothing else: the warehouses and types",
         [this](FrmRptMojavez &f) {
             // With the dates cleared, only the warehouse and type keys are bound: three plus two
             // gives the 5 values.
             retype(f.txtFDate, QString());
             retype(f.txtTDate, QString());
         },
         corpus[0], corpus[2], 5},
        {"every filter",
         [this](FrmRptMojavez &f) {
             chooseByTyping(f.dcmbFGKala, QStringLiteral("قطعات يدكي مكانيكي"));
             chooseByTyping(f.dcmbTGKala, QStringLiteral("قطعات برقي"));
             chooseByTyping(f.dcmbFKala, QStringLiteral("200001 - بلبرينگ 6204"));
             chooseByTyping(f.dcmbTKala, QStringLiteral("200001 - بلبرينگ 6204"));
             tick(f.lstTarakonesh1, scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 104")).toString());
             tick(f.lstTarakonesh1, scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = 105")).toString());
             retype(f.txtFSanad, QStringLiteral("20"));
             retype(f.txtTSanad, QStringLiteral("100"));
         },
         corpus[1], corpus[3], 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmRptMojavez &f = open();
        c.set(f);
        const FrmRptMojavez::Filter filter = f.buildFilter();
        EXPECT_EQ(f.printStatement(filter), expected(c.print));
        EXPECT_EQ(f.exportStatement(filter), expected(c.exported));
        EXPECT_EQ(filter.params.size(), c.values);
        // Every bound value must have its own mark in the export statement.
        EXPECT_EQ(filter.params.size(), f.exportStatement(filter).count(u'?'));
        // No bound value's text may appear in the statement itself, so the values are passed as
        // parameters and not written into the text.
        for (const QVariant &v : filter.params)
            EXPECT_FALSE(f.exportStatement(filter).contains(dbvalue::toText(v))) << dbvalue::toText(v).toStdString();
        // The screen is closed before the next case opens it again.
        f.close();
    }
}

// The date boxes as the filter binds them: a range within a century as the two plain
// comparisons, an open end stopped at the edge of the stored years (a 1400s start must not
// take the 1300s texts, which sort after it), a range across 1399/1400 as two text ranges.
TEST_F(RptMojavez, DateRangesBindTheStoredTextsOfTheirDays)
{
    // Each case gives the two date boxes, the clause that must end the filter's condition and the
    // date texts bound after the warehouse and type keys.
    const struct {
        const char *name;
        QString from;
        QString to;
        QString clause;
        QVariantList dates;
    } cases[] = {
        {"within a year", QStringLiteral("03/01/01"), QStringLiteral("03/02/12"),
         QStringLiteral(" AND moaserdate >= ? AND moaserdate <= ?"), {QStringLiteral("030101"), QStringLiteral("030212")}},
        {"from only", QStringLiteral("03/01/01"), QString(), QStringLiteral(" AND moaserdate >= ? AND moaserdate <= ?"),
         {QStringLiteral("030101"), QStringLiteral("491230")}},
        {"to only, in the 1300s", QString(), QStringLiteral("99/06/31"),
         QStringLiteral(" AND moaserdate >= ? AND moaserdate <= ?"), {QStringLiteral("500101"), QStringLiteral("990631")}},
        {"across 1399/1400", QStringLiteral("99/12/01"), QStringLiteral("00/01/31"),
         QStringLiteral(" AND ((moaserdate >= ? AND moaserdate <= ?) OR (moaserdate >= ? AND moaserdate <= ?))"),
         {QStringLiteral("991201"), QStringLiteral("991231"), QStringLiteral("000101"), QStringLiteral("000131")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FrmRptMojavez &f = open();
        retype(f.txtFDate, c.from);
        retype(f.txtTDate, c.to);
        const FrmRptMojavez::Filter filter = f.buildFilter();
        // The date clause is expected to come last in the condition.
        EXPECT_TRUE(filter.where.endsWith(c.clause)) << filter.where.toStdString();
        // The warehouses' three keys and the types' two come first.
        EXPECT_EQ(filter.params.mid(5), c.dates);
        f.close();
    }
}

// An empty answer stands for a cancelled dialog: no message appears and no .xls file is written.
TEST_F(RptMojavez, ACancelledDialogWritesNothingAndSaysNothing)
{
    FrmRptMojavez &f = open();
    dialogs.answer(QString());
    QTest::mouseClick(f.cmdExcel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(QDir(config.path()).entryList({QStringLiteral("*.xls")}).isEmpty());

    // Without rows: the message and no dialog.
    retype(f.txtFSanad, QStringLiteral("999999999"));
    // With no rows, the dialog count stays at 1, so no dialog opens; the only box is kNoRows.
    QTest::mouseClick(f.cmdExcel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.asked().size(), 1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf16(FrmRptMojavez::kNoRows));
    EXPECT_EQ(boxes.shown()[0].flags, 1048640);
}

// With the user's warehouse links disabled, loading shows kNoWarehouse and disables confirm;
// export shows the same message, asks for no file and leaves the grid with at most its header row.
TEST_F(RptMojavez, AUserWithoutAWarehouseIsToldOnLoadAndOnExport)
{
    warehouse().Execute(QStringLiteral("UPDATE aUserVemak SET Enabled = 0 WHERE UserID = 1"));
    FrmRptMojavez &f = open();
    const QString message = QString::fromUtf16(FrmRptMojavez::kNoWarehouse);
    EXPECT_EQ(boxes.texts(), QStringList{message});
    EXPECT_FALSE(f.cmdTaeed->isEnabled());
    boxes.clear();
    QTest::mouseClick(f.cmdExcel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{message});
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_LE(f.Viewer()->FlexGrid()->Rows(), 1) << "nothing ran";
}

// The view must leave out unapproved permits, give user names and the counterparty for its user
// and party keys, and have grpMojavez sort and count like the triple of warehouse, type and
// transaction.
TEST_F(RptMojavez, TheViewHoldsApprovedMovementPermitsGroupedAsThePrintSorts)
{
    // Permit 60 is not approved, so it must not appear in the view.
    EXPECT_TRUE(lines(QStringLiteral("SELECT 1 FROM vw_RptMojavez WHERE mojavezno = 60")).isEmpty()) << "not approved";
    // Each name column must equal the user name looked up by id, and the counterparty must equal
    // the party's description.
    EXPECT_EQ(lines(QStringLiteral("SELECT username, taeed_user, tasvib_user, tarafehesab FROM vw_RptMojavez WHERE mojavezno = 20 "
                                   "AND kalaid = 2.101")),
              lines(QStringLiteral("SELECT (SELECT UserName FROM TorveloSecurity..Users WHERE UserId = 2), (SELECT UserName FROM "
                                   "TorveloSecurity..Users WHERE UserId = 1), (SELECT UserName FROM TorveloSecurity..Users WHERE "
                                   "UserId = 3), (SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 2.101)")));
    const QString all = QStringLiteral("SELECT fvemakid, noevemakid, tarakoneshid, mojavezno, kalaid FROM vw_RptMojavez");
    // Ordering by grpMojavez, permit and goods must give the same rows as kViewOrder, so the
    // print's grouping and the view's row order agree.
    EXPECT_EQ(lines(all + QStringLiteral(" ORDER BY grpMojavez, mojavezno, kalaid")), lines(all + kViewOrder));
    // There must be exactly one grpMojavez value for each distinct warehouse, type and transaction
    // triple.
    EXPECT_EQ(lines(QStringLiteral("SELECT COUNT(DISTINCT grpMojavez) FROM vw_RptMojavez")),
              lines(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT fvemakid, noevemakid, tarakoneshid FROM vw_RptMojavez) x")));
}

}  // namespace
