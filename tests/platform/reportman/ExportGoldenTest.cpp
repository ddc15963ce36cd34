// The exact form of the RTF and text exports of a small right-to-left report of two
// pages (golden files; VEMAK_UPDATE_GOLDEN rewrites them after a deliberate change), the PDF's
// text layer, and numbers drawn on a right-to-left page.

#include "ReportTestSupport.h"

#include "platform/reportman/Exports.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"
#include "support/Golden.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <optional>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace vemak;
using namespace vemak::reportman;
using namespace vemak::reportman::test;

Pages smallReport()
{
    Report r;
    r.setRightToLeft(true);
    r.pageSettings().paperSize = PaperSize::Custom;
    r.pageSettings().customSize = QSize(8000, 4000);
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = 400;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = 400;
    r.pageHeader().setHeight(500);
    Label *title = r.pageHeader().addLabel(QStringLiteral("lblTitle"), QStringLiteral("فهرست {كالا}"), {1000, 0, 4000, 500});
    title->setFont(QStringLiteral("Tahoma"), 12, true);
    r.pageHeader().addField(QStringLiteral("txtPageNo"), {}, {6000, 0, 1000, 500})->setSpecial(SpecialField::PageNumber);
    r.detail().setHeight(400);
    r.detail().addField(QStringLiteral("F_Code"), QStringLiteral("Code"), {0, 0, 1200, 400});
    r.detail().addField(QStringLiteral("F_Name"), QStringLiteral("Name"), {1400, 0, 3000, 400})->setForeColor(Qt::blue);
    r.detail().addField(QStringLiteral("F_Qty"), QStringLiteral("Qty"), {4600, 0, 1500, 400})->setOutputFormat(QStringLiteral("#,#.###"));
    r.reportFooter().setHeight(400);
    r.reportFooter().addField(QStringLiteral("F_Total"), QStringLiteral("Qty"), {4600, 0, 1500, 400})
        ->setSummary(SummaryType::GrandTotal);
    const QString names[] = {QStringLiteral("پيچ"), QStringLiteral("مهره"), QStringLiteral("واشر\\تخت")};
    QList<QVariantList> rows;
    for (int i = 0; i < 9; ++i)
        rows.append({QStringLiteral("10%1").arg(i), names[i % 3], decValue(i % 2 ? "1250.5" : "3")});
    r.dataControl().setRows(rowsOf({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Qty")}, rows));
    r.Run();
    EXPECT_EQ(r.pages().count(), 2);
    return r.pages();
}

TEST(ReportExportGolden, RtfAndText)
{
    const Pages pages = smallReport();
    vemak::test::expectGolden(QStringLiteral("platform/reportman"), QStringLiteral("small_report.rtf"),
                              QString::fromLatin1(RtfExport::toRtf(pages)));
    vemak::test::expectGolden(QStringLiteral("platform/reportman"), QStringLiteral("small_report.txt"),
                              TextExport::toText(pages));
}

// The PDF's text layer gives back the letters as typed: a reader that copies or searches the
// page gets the U+0600 block, never the shaped presentation forms the glyphs are drawn from,
// the lam-alef ligature in its order, and a file poppler reads without complaint.
TEST(ReportExportPdf, TheTextLayerGivesTheLettersAsTyped)
{
    const QStringList texts{QStringLiteral("كالاي انبار"), QStringLiteral("اطلاعات پايه"), QStringLiteral("پیچ و مهره گچ"),
                            QStringLiteral("ژله یکی کیک"), QStringLiteral("لا للا ملاقه"), QStringLiteral("1403/05/01"),
                            QStringLiteral("-12.5")};
    Report r;
    r.setRightToLeft(true);
    r.detail().setHeight(400);
    r.detail().addField(QStringLiteral("F_Text"), QStringLiteral("Text"), {0, 0, 6000, 400});
    QList<QVariantList> rows;
    for (const QString &t : texts)
        rows.append({t});
    r.dataControl().setRows(rowsOf({QStringLiteral("Text")}, rows));
    r.Run();
    vemak::test::TempDir dir;
    PdfExport pdf;
    pdf.setFileName(dir.file(QStringLiteral("letters.pdf")));
    pdf.Export(r.pages());

    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf.FileName(), QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(20000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), QString()) << "the file reads whole";
    QString text = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    text.remove(marks);
    static const QRegularExpression shaped(QStringLiteral("[\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    EXPECT_FALSE(text.contains(shaped)) << text.toStdString();
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QStringLiteral("\f"));
    for (const QString &t : texts)
        EXPECT_TRUE(lines.contains(t)) << t.toStdString() << " in " << lines.join(u'|').toStdString();
}

// A figure as a report prints it and as its exports carry it, over the formats the
// catalogue's reports use: no bare point after a fraction rounded away, a zero that prints as
// 0, not as ".", a figure below one with its 0; in the text export an empty figure keeps its
// cell, so the next text stays in its column; in the workbook a figure is a number, not a text.
TEST(ReportFigures, PrintedAndExportedAsNumbers)
{
    const struct {
        const char *value;
        const char *format;
        const char *printed;
        std::optional<double> number;  // the workbook's number; none: no number in the row
    } cases[] = {
        {"1169", "#,#.###", "1,169", 1169},
        {"1169.0001", "#,#.###", "1,169", 1169},
        {"1169.5", "#,#.###", "1,169.5", 1169.5},
        {"1234567.125", "#,#.###", "1,234,567.125", 1234567.125},
        {"0", "#,#.###", "0", 0},
        {"0.0004", "#,#.###", "0", 0},
        {"0.25", "#,#.###", "0.25", 0.25},
        {"-12.5", "#,#.###", "-12.5", -12.5},
        {"-1169.0004", "#,#.###", "-1,169", -1169},
        {"-0.0004", "#,#.###", "0", 0},
        {"2500000", "#,###", "2,500,000", 2500000},   // money
        {"-2500000", "#,###", "-2,500,000", -2500000},
        {"0", "#,###", "", std::nullopt},               // a zero sum of money prints nothing
        {"7", "0.00", "7.00", 7},
    };
    vemak::test::TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.format);
        Report r;
        r.setRightToLeft(true);
        r.detail().setHeight(400);
        r.detail().addField(QStringLiteral("F_Name"), QStringLiteral("Name"), {0, 0, 1200, 400});
        r.detail().addField(QStringLiteral("F_Value"), QStringLiteral("Value"), {1400, 0, 1500, 400})
            ->setOutputFormat(QString::fromLatin1(c.format));
        r.detail().addField(QStringLiteral("F_Note"), QStringLiteral("Note"), {3000, 0, 1200, 400});
        r.dataControl().setRows(rowsOf({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Note")},
                                       {{QStringLiteral("پيچ"), decValue(c.value), QStringLiteral("x")}}));
        r.Run();
        EXPECT_EQ(textsNamed(r.pages(), QStringLiteral("F_Value")), QStringList{QString::fromLatin1(c.printed)});

        EXPECT_EQ(TextExport::toText(r.pages()), QStringLiteral("پيچ\t%1\tx\n").arg(QString::fromLatin1(c.printed)));

        ExcelExport xls;
        xls.setFileName(dir.file(QStringLiteral("figure.xlsx")));
        xls.Export(r.pages());
        const QString sheet =
            runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xls.FileName(), QStringLiteral("xl/worksheets/sheet1.xml")});
        // Cells without a type attribute are numbers; "s" and "str" ones are texts.
        static const QRegularExpression cell(QStringLiteral("<c r=\"[A-Z]+1\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"));
        QList<double> numbers;
        int texts = 0;
        for (auto it = cell.globalMatch(sheet); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(1).contains(QStringLiteral(" t=")))
                ++texts;
            else
                numbers << m.captured(2).toDouble();
        }
        if (c.number) {
            EXPECT_EQ(numbers, QList<double>{*c.number}) << sheet.toStdString();
            EXPECT_EQ(texts, 2);
        } else {
            EXPECT_TRUE(numbers.isEmpty()) << sheet.toStdString();
        }
    }
}

// A number in a right-to-left box reads as it is written: the page draws "-2" the same in a
// right-to-left box as in a left-to-right one, its minus at the left, never as "2-". A text
// with letters is still laid out by its direction (the check can tell the two apart).
TEST(ReportRender, NumbersReadLeftToRightInRightToLeftBoxes)
{
    const auto draw = [](const QString &text, bool rightToLeft) {
        Page page;
        page.size = QSize(4500, 600);
        page.rightToLeft = true;
        DrawItem item;
        item.rect = QRect(0, 0, 4500, 600);
        item.text = text;
        item.font.name = QStringLiteral("Tahoma");
        item.font.size = 14;
        item.align = Align::Right;
        item.wordWrap = false;
        item.rightToLeft = rightToLeft;
        page.items.append(item);
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1.0 / 15, 1.0 / 15);
        renderPage(painter, page);
        return image;
    };
    const struct {
        const char *text;
        bool sameBothWays;
    } cases[] = {
        {"-2", true}, {"-1,250.5", true}, {"(2)", true}, {"1403/05/01", true}, {"کسري 2-", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(draw(text, true) == draw(text, false), c.sameBothWays);
    }
}

}  // namespace
