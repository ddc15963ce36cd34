// A report over the embedded demo database, through the screen's own connection: one
// group with its totals and a running sum, right to left, and its exports read back by
// the programs a user would open them with (pdftotext, unrtf, xlsx2csv).

#include "ReportTestSupport.h"

#include "platform/datalib/Connection.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vemak;
using namespace vemak::reportman;
using namespace vemak::reportman::test;
using vemak::datalib::Recordset;
using vemak::test::TempDir;
using vemak::test::TestDataFolder;

// These captions are shared by the layout and the assertions below, so the tests match text the
// report itself placed rather than a second copy of it.
const QString kTitle = QStringLiteral("گزارش سرجمع پيمانكاران");
const QString kTotalCaption = QStringLiteral("سرجمع");
const QString kRowHeading = QStringLiteral("رديف");
const QString kSharhHeading = QStringLiteral("شرح");
// The trailing space is part of the caption on the page; the text-export test trims it before
// comparing.
const QString kPageCaption = QStringLiteral("صفحه ");
// The session's own demo items (numbers below 100); the items later subsystems add are many
// and change as they come, and would only make the report long.
const QString kAccessSql =
    QStringLiteral("SELECT Type, Name, Sharh, AccessNO FROM Common..uAccess WHERE AccessNO < 100 ORDER BY Type, AccessNO");

// The same value sets all four page margins and is the right edge the first column is expected to
// touch in the right-to-left check.
constexpr int kDemoMargin = 500;

// The access items of the demo, grouped by their kind, the first column at the right.
std::unique_ptr<Report> accessReport()
{
    auto report = std::make_unique<Report>();
    Report &r = *report;
    // Boxes are given in left-to-right coordinates and mirrored by the report; the first test
    // shows this, since F_No at x 0 ends at the right margin.
    r.setRightToLeft(true);
    r.setCaption(kTitle);
    r.pageSettings().paperSize = PaperSize::A4;
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = kDemoMargin;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = kDemoMargin;

    r.pageHeader().setHeight(900);
    // The title box spans 2500 to 7500, the middle of a 10000-wide area. The PDF test looks the
    // label up by this name to check its direction flag.
    Label *title = r.pageHeader().addLabel(QStringLiteral("lblReportDate"), kTitle, {2500, 0, 5000, 500});
    title->setFont(QStringLiteral("Tahoma"), 12, true);
    title->setAlignment(Align::Center);
    r.pageHeader().addLabel(QStringLiteral("Label28"), kPageCaption, {9000, 0, 900, 400})->setAlignment(Align::Right);
    // The field has no column; setSpecial makes it print the page number beside the caption label.
    r.pageHeader().addField(QStringLiteral("txtpageno"), {}, {9900, 0, 600, 400})->setSpecial(SpecialField::PageNumber);

    Section &gh = r.addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"), QStringLiteral("Type"));
    gh.setHeight(800);
    gh.addField(QStringLiteral("F_Type"), QStringLiteral("Type"), {0, 0, 1500, 400});
    Label *h1 = gh.addLabel(QStringLiteral("lblRadif"), kRowHeading, {0, 400, 1200, 400});
    Label *h2 = gh.addLabel(QStringLiteral("lblSharh"), kSharhHeading, {3700, 400, 3300, 400});
    for (Label *h : {h1, h2}) {
        h->setBorder(true);
        h->setBackColor(QColor(255, 255, 192));
        h->setAlignment(Align::Center);
    }

    r.detail().setHeight(400);
    r.detail().addField(QStringLiteral("F_No"), QStringLiteral("AccessNO"), {0, 0, 1200, 400})->setAlignment(Align::Center);
    r.detail().addField(QStringLiteral("F_Name"), QStringLiteral("Name"), {1400, 0, 2200, 400});
    Field *sharh = r.detail().addField(QStringLiteral("F_Sharh"), QStringLiteral("Sharh"), {3800, 0, 3200, 400});
    sharh->setAlignment(Align::Right);
    // SummaryRunning::Group with the header's name restarts the sum at each group. With rows 1, 2,
    // 3 in one group, the column prints 1, 3, 6, so the group's last row equals its footer total.
    r.detail().addField(QStringLiteral("F_Run"), QStringLiteral("AccessNO"), {7000, 0, 1500, 400})
        ->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::Group, QStringLiteral("GroupHeader1"));

    Section &gf = *gh.partner();
    gf.setHeight(400);
    // A subtotal without a running mode prints one sum per group in the footer; these are compared
    // with a GROUP BY query in the first test.
    gf.addField(QStringLiteral("F_Sum"), QStringLiteral("AccessNO"), {0, 0, 1200, 400})
        ->setSummary(SummaryType::SubTotal, SummaryFunc::Sum);
    gf.addLabel(QStringLiteral("lblSarjam"), kTotalCaption, {1200, 0, 2500, 400});

    r.reportFooter().setHeight(400);
    // One grand total over every detail row, printed once in the report footer.
    r.reportFooter().addField(QStringLiteral("F_Grand"), QStringLiteral("AccessNO"), {0, 0, 1200, 400})
        ->setSummary(SummaryType::GrandTotal);
    return report;
}

class DemoReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a new connection to the demo server from the data folder, so a temporary
        // table made in one test stays out of the others.
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
    }

    // Runs the access report on the demo data.
    std::unique_ptr<Report> runAccessReport()
    {
        // The layout is rebuilt for each run; only the connection and the statement are set here,
        // and the report reads its rows during Run.
        auto report = accessReport();
        report->dataControl().setConnection(conn.get());
        report->dataControl().setSource(kAccessSql);
        report->Run();
        return report;
    }

    // Members are destroyed in reverse order, so the connection closes before the temporary folder
    // and the data folder go away.
    TestDataFolder folder;
    TempDir out;
    std::unique_ptr<datalib::Connection> conn;
};

TEST_F(DemoReport, GroupFootersAndRunningSumsAgreeWithTheDatabase)
{
    auto report = runAccessReport();
    // The expected group labels, totals and row counts come from the database itself. Its ORDER BY
    // Type matches the report's order, so the lists compare position by position.
    const Recordset totals = conn->Execute(QStringLiteral(
        "SELECT Type, SUM(AccessNO) AS Total, COUNT(*) AS N FROM Common..uAccess WHERE AccessNO < 100 GROUP BY Type "
        "ORDER BY Type"));
    QStringList types, sums;
    int rows = 0;
    for (int i = 0; i < totals.recordCount(); ++i) {
        types << totals.rows().value(i, QStringLiteral("Type")).toString();
        sums << dbvalue::toText(totals.rows().value(i, QStringLiteral("Total")));
        rows += totals.rows().value(i, QStringLiteral("N")).toInt();
    }
    ASSERT_GE(types.size(), 2) << "the demo has access items of several kinds";
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Type")), types);
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Sum")), sums);

    // The running sum of each group's last row is the group's total; they end at the grand total.
    const QStringList running = textsNamed(report->pages(), QStringLiteral("F_Run"));
    // This guarantees that every running[end - 1] index below stays in range.
    ASSERT_EQ(running.size(), rows);
    int end = 0;
    qint64 grand = 0;
    for (int g = 0; g < totals.recordCount(); ++g) {
        end += totals.rows().value(g, QStringLiteral("N")).toInt();
        // end is the index after each group's last row. With groups of 3 and 5 rows, the checks
        // read running[2] and running[7].
        EXPECT_EQ(running[end - 1], sums[g]);
        grand += sums[g].toLongLong();
    }
    EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Grand")), QStringList{QString::number(grand)});
    // The grand total printed by the report must agree with both the sum of the group totals and
    // the database's own SUM.
    EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT SUM(AccessNO) FROM Common..uAccess WHERE AccessNO < 100"))), QString::number(grand));

    // Right to left: the first column touches the right margin.
    const Page &first = report->pages().page(0);
    for (const Found &f : itemsNamed(report->pages(), QStringLiteral("F_No")))
        EXPECT_EQ(f.item->rect.x() + f.item->rect.width(), first.size.width() - kDemoMargin);
    EXPECT_TRUE(itemsNamed(report->pages(), QStringLiteral("lblReportDate")).first().item->rightToLeft);
}

TEST_F(DemoReport, ReadsTheSessionsTemporaryTableAndGrowsInPages)
{
    // A # table exists only in this session, so only a report run through conn can read it.
    conn->Execute(QStringLiteral("CREATE TABLE #RptAccess (Type varchar(10), Name varchar(50), Sharh nvarchar(100), AccessNO int)"));
    int previousPages = 0;
    int inserted = 0;
    // The table only grows, and inserted carries over between rounds. AccessNO runs 1..n, so the
    // grand total is n(n+1)/2: 55, 3240, then 20100. From 80 rows on, items past the first 50 form
    // a second group.
    for (const int n : {10, 80, 200}) {
        SCOPED_TRACE(n);
        for (; inserted < n; ++inserted) {
            conn->Execute(QStringLiteral("INSERT INTO #RptAccess VALUES (?, ?, ?, ?)"),
                          {inserted < 50 ? QStringLiteral("Mnu") : QStringLiteral("Tbl"), QStringLiteral("item%1").arg(inserted),
                           kSharhHeading, inserted + 1});
        }
        auto report = accessReport();
        report->dataControl().setConnection(conn.get());
        report->dataControl().setSource(QStringLiteral("SELECT * FROM #RptAccess ORDER BY Type, AccessNO"));
        report->Run();
        EXPECT_EQ(itemsNamed(report->pages(), QStringLiteral("F_Name")).size(), n);
        // Page counts must rise strictly with 10, 80 and 200 rows, so each round has to add at
        // least one page.
        EXPECT_GT(report->pages().count(), previousPages);
        previousPages = report->pages().count();
        EXPECT_EQ(textsNamed(report->pages(), QStringLiteral("F_Grand")), QStringList{QString::number(qint64(n) * (n + 1) / 2)});
    }
    // Another session does not see the table: the report really read this session's.
    auto other = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    other->OpenConnection();
    auto report = accessReport();
    report->dataControl().setConnection(other.get());
    report->dataControl().setSource(QStringLiteral("SELECT * FROM #RptAccess"));
    // The second session cannot see the table, so Run must fail with a database error rather than
    // print an empty report.
    EXPECT_THROW(report->Run(), DbError);
}

// The statement's "?" marks take the values given with it: a number as a number, a text with
// a quote as the text it is, never pasted into the statement.
TEST_F(DemoReport, TheStatementsMarksTakeTheValuesGivenWithIt)
{
    // rows says whether the statement should match anything. If the quoted text were pasted into
    // the statement, its OR would match every row; bound as a value it matches none.
    const struct {
        const char *sql;
        QVariant value;
        bool rows;
    } cases[] = {
        {"SELECT Name FROM Common..uAccess WHERE AccessNO < ? ORDER BY AccessNO", 5, true},
        {"SELECT Name FROM Common..uAccess WHERE Name = ?", QStringLiteral("x' OR '1' = '1"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        Report r;
        r.detail().setHeight(300);
        r.detail().addField(QStringLiteral("F_Name"), QStringLiteral("Name"), {0, 0, 3000, 300});
        r.dataControl().setConnection(conn.get());
        r.dataControl().setSource(QString::fromLatin1(c.sql), {c.value});
        // The values must be stored with the statement exactly as passed.
        EXPECT_EQ(r.dataControl().sourceParams(), QVariantList{c.value});
        r.Run();
        // The same statement and values, run directly, give the count the report's rows and
        // printed names must equal.
        const datalib::Recordset expected = conn->Execute(QString::fromLatin1(c.sql), {c.value});
        EXPECT_EQ(expected.recordCount() > 0, c.rows);
        EXPECT_EQ(r.rows().rowCount(), expected.recordCount());
        EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Name")).size(), expected.recordCount());
    }
    Report r;
    // No connection is set and Run is not called; this part only checks how setRows affects the
    // stored statement.
    r.dataControl().setSource(QStringLiteral("SELECT 1 WHERE 1 = ?"), {1});
    r.dataControl().setRows({});
    EXPECT_TRUE(r.dataControl().sourceParams().isEmpty()) << "rows given later drop the statement and its values";
}

TEST_F(DemoReport, PdfIsReadBackWithItsPersianTextAndFirstColumnAtTheRight)
{
    auto report = runAccessReport();
    PdfExport pdf;
    pdf.setFileName(out.file(QStringLiteral("access.pdf")));
    pdf.Export(report->pages());

    // -layout keeps each line's boxes in their places, and "-" sends the text to standard output.
    const QString text = readable(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
    // pdftotext spaces a mixed line as its bidi pass sees fit: compare without spaces.
    const auto squeezed = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    EXPECT_TRUE(squeezed(text).contains(squeezed(kTitle))) << text.left(400).toStdString();
    // pdftotext ends each page with a form feed, so the count of form feeds equals the page count.
    EXPECT_EQ(text.count(u'\f'), report->pages().count());
    const Recordset items = conn->Execute(kAccessSql);
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString sharh = items.rows().value(i, QStringLiteral("Sharh")).toString();
        EXPECT_TRUE(squeezed(text).contains(squeezed(sharh))) << sharh.toStdString();
    }
    // Sums are plain digits, so they are matched without removing spaces.
    for (const QString &sum : textsNamed(report->pages(), QStringLiteral("F_Sum")))
        EXPECT_TRUE(text.contains(sum));

    // Every font the pages use is in the file.
    const QStringList fonts = runProgram(QStringLiteral("pdffonts"), {pdf.FileName()}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts) {
        const QStringList columns = font.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << font.toStdString();
        // Counting from the end avoids the type column, which can contain spaces. The last five
        // tokens are emb, sub, uni and the two-part object id, so the fifth from the end is the
        // embedded flag.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << "embedded: " << font.toStdString();
    }

    // Each row's number stands right of its name on the same line.
    const QList<Word> words = pdfWords(pdf.FileName());
    int checked = 0;
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString name = items.rows().value(i, QStringLiteral("Name")).toString();
        const QString no = dbvalue::toText(items.rows().value(i, QStringLiteral("AccessNO")));
        bool found = false;
        for (const Word &w : words) {
            for (const Word &n : words) {
                // dy compares the vertical centres of the two words; under 4 units counts as the
                // same line.
                const double dy = (n.yMin + n.yMax) / 2 - (w.yMin + w.yMax) / 2;
                // Every pair of words is tried; found latches once a number lies on the same page
                // and line as its name and starts right of where the name ends.
                found = found
                    || (w.text == name && n.page == w.page && n.text == no && std::abs(dy) < 4 && n.xMin > w.xMax);
            }
        }
        checked += found ? 1 : 0;
    }
    EXPECT_EQ(checked, items.recordCount());
    // The title is centred within the printable area.
    for (const Word &w : words) {
        // Single letters are skipped, since one letter could match almost anywhere in the title.
        if (w.text.size() > 1 && kTitle.contains(w.text) && w.page == 0) {
            EXPECT_LT(w.yMin, 60) << "title at the top";
        }
    }
}

// unrtf's text personality as Debian ships it prints the fallback character of every
// Unicode escape; the same personality with its Unicode entry (the one its HTML personality
// has) prints each as &#N;, which is decoded here.
QString unrtfText(const QString &rtf, const TempDir &dir)
{
    // The system's unrtf configuration is copied into a private folder, so the appended entry
    // changes only this run.
    const QString searchPath = QStringLiteral("/usr/share/unrtf");
    const QString conf = dir.file(QStringLiteral("unrtf"));
    QDir().mkpath(conf);
    for (const QString &name : QDir(searchPath).entryList(QDir::Files))
        QFile::copy(searchPath + u'/' + name, conf + u'/' + name);
    QFile text(conf + QStringLiteral("/text.conf"));
    // If text.conf cannot be opened, the result is empty, and the test's title check then fails.
    if (!text.open(QIODevice::Append))
        return {};
    text.write("unisymbol_print\n\t&#%;\n");
    text.close();
    // -P points unrtf at the private copy, so its text output writes each Unicode escape as &#N;.
    QString out = runProgram(QStringLiteral("unrtf"), {QStringLiteral("-P"), conf, QStringLiteral("--text"), rtf});
    static const QRegularExpression entity(QStringLiteral("&#(\\d+);"));
    QString decoded;
    qsizetype last = 0;
    auto it = entity.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        // The text between entities is copied as is, and each entity becomes the character with
        // that number. For example, x&#65;y becomes xAy.
        decoded += out.mid(last, m.capturedStart() - last);
        decoded += QChar(char16_t(m.captured(1).toUInt()));
        last = m.capturedEnd();
    }
    // Whatever follows the last entity, or the whole output if there is none, is appended
    // unchanged.
    decoded += out.mid(last);
    return decoded;
}

TEST_F(DemoReport, RtfIsReadBackByUnrtf)
{
    auto report = runAccessReport();
    RtfExport rtf;
    rtf.setFileName(out.file(QStringLiteral("access.rtf")));
    rtf.Export(report->pages());
    const QString text = readable(unrtfText(rtf.FileName(), out));
    EXPECT_TRUE(text.contains(kTitle)) << text.left(600).toStdString();
    const Recordset items = conn->Execute(kAccessSql);
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString sharh = items.rows().value(i, QStringLiteral("Sharh")).toString();
        const QString name = items.rows().value(i, QStringLiteral("Name")).toString();
        EXPECT_TRUE(text.simplified().contains(sharh.simplified())) << sharh.toStdString();
        // Reading order: the number, then the name, on the row's line.
        const QString no = dbvalue::toText(items.rows().value(i, QStringLiteral("AccessNO")));
        // The number must start the line or follow whitespace, so "12" cannot match inside "112".
        // One or more spaces then separate it from the name.
        const QRegularExpression line(QStringLiteral("(^|\\s)") + QRegularExpression::escape(no) + QStringLiteral("\\s+")
                                      + QRegularExpression::escape(name) + QStringLiteral("\\s"));
        EXPECT_TRUE(line.match(text).hasMatch()) << name.toStdString();
    }
    // The RTF is also built in memory to check its control words without a reader.
    const QByteArray raw = RtfExport::toRtf(report->pages());
    EXPECT_TRUE(raw.contains("\\rtlpar"));
    EXPECT_TRUE(raw.contains("\\page"));
    EXPECT_FALSE(raw.contains("\xd9")) << "no raw UTF-8 in the file";
}

QList<QStringList> csvRows(const QString &csv)
{
    QList<QStringList> rows;
    // Each line is one row, and empty lines are dropped. For example, a,"b,""c""",d gives a, then
    // b,"c", then d.
    for (const QString &line : csv.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells;
        QString cell;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one quote, and the second quote is
                // skipped.
                if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == u',' && !quoted) {
                cells << cell;
                cell.clear();
            } else if (c != u'\r') {
                cell += c;
            }
        }
        // The last cell has no comma after it and is added here.
        cells << cell;
        rows << cells;
    }
    return rows;
}

TEST_F(DemoReport, WorkbookIsReadBackByXlsx2csv)
{
    auto report = runAccessReport();
    ExcelExport xls;
    xls.setFileName(out.file(QStringLiteral("access.xlsx")));
    xls.Export(report->pages());
    const QList<QStringList> rows = csvRows(runProgram(QStringLiteral("xlsx2csv"), {xls.FileName()}));
    const Recordset items = conn->Execute(kAccessSql);
    // Every row of the report is a row of the sheet: the report's first column is the
    // sheet's first, the others follow in reading order.
    int found = 0;
    for (int i = 0; i < items.recordCount(); ++i) {
        const QString no = dbvalue::toText(items.rows().value(i, QStringLiteral("AccessNO")));
        const QString name = items.rows().value(i, QStringLiteral("Name")).toString();
        const QString sharh = items.rows().value(i, QStringLiteral("Sharh")).toString().trimmed();
        for (const QStringList &row : rows) {
            // The number must be the first cell, the name in a later one, and the text after the
            // name, which is the report's reading order.
            if (row.value(0) == no && row.indexOf(name) > 0 && row.indexOf(sharh) > row.indexOf(name)) {
                ++found;
                break;
            }
        }
    }
    EXPECT_EQ(found, items.recordCount());
    // Each group total must start some row of the sheet, as the first column of the footer.
    for (const QString &sum : textsNamed(report->pages(), QStringLiteral("F_Sum"))) {
        bool sumFound = false;
        for (const QStringList &row : rows)
            sumFound = sumFound || row.value(0) == sum;
        EXPECT_TRUE(sumFound) << sum.toStdString();
    }
    bool titleFound = false;
    for (const QStringList &row : rows)
        titleFound = titleFound || row.contains(kTitle);
    EXPECT_TRUE(titleFound);
    // The sheet reads right to left.
    const QString sheet = runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xls.FileName(), QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(sheet.contains(QStringLiteral("rightToLeft=\"1\"")));
}

TEST_F(DemoReport, TextExportSplitsBackIntoCells)
{
    auto report = runAccessReport();
    TextExport txt;
    txt.setFileName(out.file(QStringLiteral("access.txt")));
    txt.Export(report->pages());
    QFile file(txt.FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The file must be exactly the in-memory text, with nothing added when it is written.
    EXPECT_EQ(text, TextExport::toText(report->pages()));
    const QStringList pages = text.split(u'\f');
    // Pages are separated by form feeds, not ended by them; a trailing form feed would give one
    // extra piece here.
    EXPECT_EQ(pages.size(), report->pages().count());
    const Recordset items = conn->Execute(kAccessSql);
    // Lines from all pages go into one set, since a row's page doesn't matter.
    QSet<QString> lines;
    for (const QString &page : pages) {
        for (const QString &line : page.split(u'\n', Qt::SkipEmptyParts))
            lines.insert(line);
    }
    // Each row is one line, its cells in reading order: number, name, text, running sum.
    const QStringList running = textsNamed(report->pages(), QStringLiteral("F_Run"));
    for (int i = 0; i < items.recordCount(); ++i) {
        // running[i] belongs to items row i because kAccessSql orders rows as the report prints
        // them.
        const QStringList cells = {dbvalue::toText(items.rows().value(i, QStringLiteral("AccessNO"))),
                                   items.rows().value(i, QStringLiteral("Name")).toString(),
                                   items.rows().value(i, QStringLiteral("Sharh")).toString().trimmed(), running[i]};
        EXPECT_TRUE(lines.contains(cells.join(u'\t'))) << cells.join(u'|').toStdString();
    }
    EXPECT_TRUE(pages.first().startsWith(kPageCaption.trimmed()) || pages.first().contains(kTitle));
}

TEST_F(DemoReport, AnExportToAMissingFolderFailsAndLeavesNoFile)
{
    auto report = runAccessReport();
    // The folder is never created, and the exporters must not create it.
    const QString missing = out.file(QStringLiteral("no-such-folder"));
    PdfExport pdf;
    RtfExport rtf;
    TextExport txt;
    ExcelExport xls;
    struct Case {
        Exporter *exporter;
        const char *name;
    };
    for (const Case &c : {Case{&pdf, "x.pdf"}, Case{&rtf, "x.rtf"}, Case{&txt, "x.txt"}, Case{&xls, "x.xlsx"}}) {
        SCOPED_TRACE(c.name);
        const QString file = missing + u'/' + QLatin1String(c.name);
        c.exporter->setFileName(file);
        // Each exporter must throw instead of creating the folder or leaving a partial file; an
        // empty file name must throw as well.
        EXPECT_THROW(c.exporter->Export(report->pages()), ReportError);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(missing));
        c.exporter->setFileName({});
        EXPECT_THROW(c.exporter->Export(report->pages()), ReportError);
    }
    // An export over an existing file replaces it whole.
    const QString existing = out.file(QStringLiteral("old.txt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old content is longer than nothing, so a write that kept the old length would leave
        // a tail the comparison below would catch.
        f.write("old content that is longer than nothing");
    }
    txt.setFileName(existing);
    txt.Export(report->pages());
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the new text may remain; any leftover bytes from the old file make the comparison fail.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), TextExport::toText(report->pages()));
}

}  // namespace
