// The multi-warehouse transfer report driven as a user drives it: its lists, options and
// dates at load (the first day of the year in the stored form, across 1399/1400), the
// report kind and document-selection code its options give, the "," key lists and goods
// codes reaching the procedure, the select-all and clear buttons, both print-outs rendered
// to PDF and read back with their positions, the saved tab text read back against the grid,
// the empty result, a cancelled file dialog, and Esc.

#include "TransferReportsFixture.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/ShamsiD.h"
#include "dataview/KeyList.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "stocktaking/EnteghalReports.h"
#include "stocktaking/Frm_RepEnteghal.h"
#include "support/TempDir.h"

#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>

using namespace vemak;
using namespace vemak::test;
using reportman::test::pdfWords;
using reportman::test::runProgram;
using stocktaking::Frm_RepEnteghal;

namespace {

// The exact flag value the completion message box must carry after a successful save; the test
// compares it as one whole number.
constexpr int kExcelFlags = 1048640;

// Adds to TransferScreenTest what these tests need. It gives the screen's opener and the key lists
// the procedure should get when a list has nothing chosen. It also gives a click on the Excel
// command and readers for the PDF of the shown report. dir holds every exported or saved file, and
// files scripts the answers of the file dialog.
class RepEnteghalTest : public TransferScreenTest {
protected:
    // Opens the screen through the registry by its name and returns it as the form, so every call
    // gives a freshly shown screen.
    Frm_RepEnteghal &open() { return openScreen<Frm_RepEnteghal>("Frm_RepEnteghal"); }
    // Runs the select on the warehouse connection and joins the first column of each row with
    // commas, in the order the rows come back. An empty result gives an empty string.
    QString keysOf(const QString &select)
    {
        QStringList keys;
        const datalib::Recordset rs = warehouse().Execute(select);
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << dbvalue::toText(rs.rows().value(r, 0));
        return keys.join(u',');
    }
    // Compared against both the sender and the receiver arguments when nothing is chosen in those
    // lists.
    QString allWarehouses() { return keysOf(QStringLiteral("SELECT  vemaksn,dsc from vw_avemak")); }
    QString allTypes() { return keysOf(QStringLiteral("SELECT  NoeVemakSN,Dsc from aNoeVemak")); }

    // Clicks the Excel command and then drains the event queue. This makes sure the procedure
    // call, the file dialog and any message box have all happened before the caller checks them.
    static void excel(Frm_RepEnteghal &s)
    {
        QTest::mouseClick(s.cmdExcel, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The PDF of the report the screen printed last, with its page size in points.
    struct Printed {
        // Words with their page and bounding box, as read back from the PDF. Width and height stay
        // 0 when no report is shown or no page element is found.
        QList<reportman::test::Word> words;
        double width = 0, height = 0;
    };
    // Exports the pages of the report the screen shows to a PDF in dir under the given name, then
    // reads that file twice. pdfWords reads the words and their boxes, and pdftotext -bbox reads
    // the page size. With no shown report it returns an empty Printed, so callers assert on the
    // report first.
    Printed printed(Frm_RepEnteghal &s, const char *name)
    {
        Printed p;
        stocktaking::EnteghalReport *report = s.shownReport();
        if (!report)
            return p;
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QString::fromLatin1(name)));
        pdf.Export(report->pages());
        p.words = pdfWords(pdf.FileName());
        const QString html = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf.FileName(), QStringLiteral("-")});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
        p.width = m.captured(1).toDouble();
        p.height = m.captured(2).toDouble();
        return p;
    }
    // Spaces are removed because the Persian words come out glyph by glyph with no spaces between
    // them, so expected phrases must be compared without spaces too.
    static QString squeezed(QString t) { return t.remove(u' '); }
    // Persian texts come out glyph by glyph in drawing order: every word, right to left.
    static QString allText(const Printed &p)
    {
        // Joins every word in PDF order and then reverses the whole string, which turns
        // right-to-left drawing order back into reading order. A digit word is reversed by this as
        // well, so numbers are looked up with word() instead.
        QString all;
        for (const auto &w : p.words)
            all += w.text;
        std::reverse(all.begin(), all.end());
        return all;
    }
    static QStringList numbersOnLineOf(const Printed &p, const QString &text)
    {
        // Collects the words that start with a digit, lie on the anchor's page and have a top edge
        // within 2 points of it. They come in PDF word order, and the anchor itself is included
        // when it starts with a digit. If text is absent the anchor is null and the list stays
        // empty.
        QStringList out;
        const reportman::test::Word *anchor = word(p, text);
        for (const auto &w : p.words) {
            if (anchor && w.page == anchor->page && std::abs(w.yMin - anchor->yMin) < 2 && w.text.front().isDigit())
                out << w.text;
        }
        return out;
    }
    static const reportman::test::Word *word(const Printed &p, const QString &text)
    {
        // Returns the first exact match in PDF order only; a number printed on several rows finds
        // its earliest occurrence.
        for (const auto &w : p.words) {
            if (w.text == text)
                return &w;
        }
        return nullptr;
    }

    // Holds the PDFs and the saved text file of each test.
    TempDir dir;
    // answer() queues a file name for the next dialog and asked() records every dialog shown; with
    // nothing queued the dialog counts as cancelled.
    os::ScriptedFileDialogs files;
};

TEST_F(RepEnteghalTest, ItOpensWithEveryWarehouseAndThisYear)
{
    // Each case sets the clock and expects the range to run from the first day of the current
    // Shamsi year to today. The start always has six digits, so 2021-03-21 (1400/01/01) gives
    // "000101". The end has eight digits from 1400 on and six before, as "991220" for 2021-03-10.
    const struct {
        QDate today;
        const char *from, *to;
    } cases[] = {
        {QDate(2024, 5, 22), "030101", "14030302"},
        {QDate(2021, 3, 10), "990101", "991220"},
        {QDate(2021, 3, 21), "000101", "14000101"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        // The clock is set before opening because the screen fills its dates when it loads.
        clock.set(QDateTime(c.today, QTime(9, 0)));
        Frm_RepEnteghal &s = open();
        EXPECT_EQ(s.windowTitle(), QStringLiteral("انتقال بين وماکها"));
        EXPECT_EQ(s.txtAz->DateString(), QString::fromLatin1(c.from));
        EXPECT_EQ(s.txtTa->DateString(), QString::fromLatin1(c.to));
        EXPECT_EQ(s.lstVemakF->count(), 5);
        EXPECT_EQ(s.lstVemakG->count(), 5);
        EXPECT_EQ(s.LstNoeVemak->count(), 3);
        for (dataview::KeyList *l : {s.lstVemakF, s.lstVemakG, s.LstNoeVemak})
            EXPECT_FALSE(l->selection().contains(true));
        EXPECT_TRUE(s.OptSarJam->isChecked());
        EXPECT_TRUE(s.OptYes->isChecked());
        screens.clear();
    }
}

TEST_F(RepEnteghalTest, TheOptionsGiveTheKindAndCode)
{
    ProcedureSpy spy({QStringLiteral("sp_EnteghalVemak")});
    Frm_RepEnteghal &s = open();
    const struct {
        QRadioButton *kind, *corrections;
        const char *sent;  // code | kind
    } cases[] = {
        {s.OptSarJam, s.OptYes, "4|1"},
        {s.OptSarJam, s.OptNo, "1|1"},
        {s.OptTafzili, s.OptYes, "0|2"},
        {s.OptTafzili, s.OptNo, "0|2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        clickOption(c.kind);
        clickOption(c.corrections);
        // Clears the recorded calls so each case sees only its own call. The procedure is still
        // called even though the file dialog is then cancelled.
        spy.clear();
        excel(s);  // the file dialog is cancelled
        ASSERT_EQ(spy.calls().size(), 1);
        // The expected order is: procedure name, the two dates as the screen holds them, two
        // zeros, senders, receivers, types, then code and kind. With no list chosen, both
        // warehouse arguments equal allWarehouses().
        EXPECT_EQ(spy.calls()[0], QStringLiteral("sp_EnteghalVemak|030101|14030302|0|0|%1|%1|%2|%3")
                                      .arg(allWarehouses(), allTypes(), QString::fromLatin1(c.sent)));
    }
}

TEST_F(RepEnteghalTest, ListsAndGoodsReachTheProcedure)
{
    ProcedureSpy spy({QStringLiteral("sp_EnteghalVemak")});
    Frm_RepEnteghal &s = open();
    // The lists: two senders chosen (list order), all receivers by the buttons, then cleared.
    QTest::mouseClick(s.lstVemakG->cmdSelectAll(), Qt::LeftButton);
    QTest::mouseClick(s.lstVemakG->cmdClear(), Qt::LeftButton);
    // Rows are chosen as 2 and then 0, yet argument 5 reads 1.101 before 1.102. The keys go in
    // list order, not in click order.
    s.lstVemakF->setSelected(2, true);
    s.lstVemakF->setSelected(0, true);
    QTest::mouseClick(s.LstNoeVemak->cmdSelectAll(), Qt::LeftButton);
    // The goods range is driven on the two goods boxes, with Excel clicked through the lambda. The
    // first call recorded is then split on "|" to read the list arguments.
    checkGoodsRange(s.dbcFKala, s.dbcTKala, spy, [&s] { excel(s); }, 3, QStringLiteral("0"));
    const QStringList args = spy.calls().value(0).split(u'|');
    EXPECT_EQ(args.value(5), QStringLiteral("1.101,1.102"));
    EXPECT_EQ(args.value(6), allWarehouses()) << "cleared: every receiving warehouse";
    // Select all on the types sends every type key by name, here the three of them.
    EXPECT_EQ(args.value(7), QStringLiteral("1.101,2.101,3.101"));
    EXPECT_EQ(s.dbcFKala->Text(), QString()) << "the summary clears a text that names no goods";
}

TEST_F(RepEnteghalTest, TheSummaryPrintsInLandscapeFromTheRight)
{
    // Set on the session before the screen opens, so the report's header carries it.
    core::session().gCompanyName = QStringLiteral("شركت نمونه");
    Frm_RepEnteghal &s = open();
    clickOption(s.OptNo);  // with the corrections
    QTest::mouseClick(s.CmdShowRep, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(s.shownReport(), nullptr);
    // The summary option shows a Rpt_Enteghal; the detail option shows a Rpt_EnteghalTafzili.
    EXPECT_NE(dynamic_cast<stocktaking::Rpt_Enteghal *>(s.shownReport()), nullptr);
    const Printed p = printed(s, "summary.pdf");
    EXPECT_GT(p.width, p.height) << "landscape";
    const auto *code = word(p, QStringLiteral("100003"));
    ASSERT_NE(code, nullptr);
    // The code's right edge must lie in the rightmost 15% of the page width.
    EXPECT_GT(code->xMax, p.width * 0.85) << "the first column at the right edge";
    // The known transfer's line, right to left: 25 received, 30 issued, 5 short, the
    // difference in the last column at the left.
    QList<const reportman::test::Word *> line;
    // Gathers the digit-led words on the code's page within 2 points of its top. They are then
    // sorted by left edge, largest first, so the list reads right to left.
    for (const auto &w : p.words) {
        if (std::abs(w.yMin - code->yMin) < 2 && w.page == code->page && w.text.front().isDigit())
            line << &w;
    }
    std::sort(line.begin(), line.end(), [](const auto *a, const auto *b) { return a->xMin > b->xMin; });
    QStringList numbers;
    for (const auto *w : line)
        numbers << w->text;
    // Exactly four numbers: any further digit word on this line would fail the check.
    EXPECT_EQ(numbers, (QStringList{"100003", "25", "30", "5"}));
    EXPECT_LT(line.back()->xMax, p.width * 0.3) << "the last column to the left";
    // Each phrase is checked with its spaces removed against the reversed text of the whole PDF.
    const QString shown = allText(p);
    for (const QString &t : {QStringLiteral("گزارش انتقال بين وماکها / انتخاب چندين وماک"), QStringLiteral("شركت نمونه"),
                             QStringLiteral("مغايرت"), QStringLiteral("كد كالا"), QStringLiteral("وماک دفتر مركزي"),
                             QStringLiteral("گزارش گيرنده"), core::session().gUserName})
        EXPECT_TRUE(shown.contains(squeezed(t))) << t.toStdString();
    // Dates are single words, so they are found whole: the start in its six-digit form with
    // slashes, the end in eight.
    EXPECT_NE(word(p, QStringLiteral("03/01/01")), nullptr) << "the range's start";
    EXPECT_NE(word(p, QStringLiteral("1403/03/02")), nullptr) << "the range's end";
    // 100001 less the receipt's correction: 35 received.
    EXPECT_TRUE(numbersOnLineOf(p, QStringLiteral("100001")).contains(QStringLiteral("35")));
    screens.clear();
}

TEST_F(RepEnteghalTest, TheDetailPrintsBothDocuments)
{
    Frm_RepEnteghal &s = open();
    clickOption(s.OptTafzili);
    QTest::mouseClick(s.CmdShowRep, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(dynamic_cast<stocktaking::Rpt_EnteghalTafzili *>(s.shownReport()), nullptr);
    const Printed p = printed(s, "detail.pdf");
    EXPECT_GT(p.width, p.height);
    // The numbers of the issue and receipt documents are read by their keys, so the check follows
    // what the database holds.
    const QString issue = dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 51003.101")));
    const QString receipt = dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 51004.101")));
    const auto *issueWord = word(p, issue);
    const auto *receiptWord = word(p, receipt);
    ASSERT_NE(issueWord, nullptr) << issue.toStdString();
    ASSERT_NE(receiptWord, nullptr) << receipt.toStdString();
    // The issue's number lies wholly to the right of the receipt's: its left edge is beyond the
    // receipt's right edge.
    EXPECT_GT(issueWord->xMin, receiptWord->xMax) << "the issue's number right of its receipt's";
    const auto *code = word(p, QStringLiteral("100003"));
    ASSERT_NE(code, nullptr);
    EXPECT_GT(code->xMax, p.width * 0.85);
    EXPECT_NE(word(p, QStringLiteral("1403/02/15")), nullptr) << "the documents' dates";
    screens.clear();
}

TEST_F(RepEnteghalTest, TheSavedTextReadsBackIntoTheGrid)
{
    Frm_RepEnteghal &s = open();
    const QString file = dir.file(QStringLiteral("enteghal.xls"));
    // Queues the file name, so the dialog returns it instead of counting as cancelled.
    files.answer(file);
    excel(s);
    ASSERT_EQ(files.asked().size(), 1);
    // The filter and default extension as the dialog received them.
    EXPECT_EQ(files.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    EXPECT_EQ(files.asked()[0].defaultExtension, QStringLiteral(".xls"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("عمليات انجام شد"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
    EXPECT_EQ(boxes.shown()[0].flags, kExcelFlags);

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Splits on LF or CRLF and drops empty lines, so a trailing line break adds no row. Each
    // remaining line should match one grid row, the header row included.
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    datalib::FlexGrid &g = *s.Viewer()->FlexGrid();
    ASSERT_EQ(lines.size(), g.Rows());
    // One header row plus five goods rows.
    ASSERT_EQ(g.Rows(), 1 + 5);
    const int code = g.ColIndex(QStringLiteral("KalaCode"));
    const int resid = g.ColIndex(QStringLiteral("resid"));
    ASSERT_GE(code, 0);
    // Only two columns are compared. The grid's column index picks the cell in each tab-separated
    // line, so the file keeps the grid's column order.
    for (int r = 0; r < g.Rows(); ++r) {
        const QStringList cells = lines[r].split(u'\t');
        EXPECT_EQ(cells.value(code), g.TextMatrix(r, code)) << r;
        EXPECT_EQ(cells.value(resid), g.TextMatrix(r, resid)) << r;
    }
    EXPECT_EQ(g.TextMatrix(3, code), QStringLiteral("100003"));

    // Nothing to save: the message, and no file asked for.
    files.clear();
    boxes.clear();
    // Narrowing the goods to 100005 alone leaves nothing to save. The screen then shows its
    // message and asks for no file.
    choose(s.dbcFKala, QStringLiteral("100005"));
    choose(s.dbcTKala, QStringLiteral("100005"));
    excel(s);
    EXPECT_TRUE(files.asked().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
}

TEST_F(RepEnteghalTest, ACancelledFileDialogSaysNothingAndEscCloses)
{
    Frm_RepEnteghal &s = open();
    // No answer is queued, so the dialog is cancelled and no message box follows it.
    excel(s);  // no answer queued: cancelled
    EXPECT_EQ(files.asked().size(), 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Cleared so that only the call made by F1 is compared.
    services.calls.clear();
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(services.calls,
              QStringList{QStringLiteral("ShowHtmlHelp:Html\\Re Meghdari Enteghal Bien Vemak ba Emkan Entekhab Vemaks.htm")});
    // Esc hides the screen and drops its viewer, as Viewer() returning null shows.
    QTest::keyClick(&s, Qt::Key_Escape);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.Viewer(), nullptr);
}

}  // namespace
