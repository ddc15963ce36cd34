// The exact form of the RTF and text exports of a small right-to-left report of two
// pages (golden files; VEMAK_UPDATE_GOLDEN rewrites them after a deliberate change), the PDF's
// text layer, numbers drawn on a right-to-left page, and the workbook read back before it is
// put in place.

#include "ReportTestSupport.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"
#include "support/FileSizeLimit.h"
#include "support/Golden.h"
#include "support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>

#include <optional>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <zlib.h>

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

// A package of these parts stored unpacked, laid out as the workbook library lays one out.
QByteArray storedPackage(const QList<std::pair<QByteArray, QByteArray>> &parts)
{
    const auto put = [](QByteArray &out, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            out.append(char(value >> (8 * i)));
    };
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, bytes] : parts) {
        const quint32 offset = quint32(zip.size());
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
        const auto common = [&](QByteArray &out) {
            put(out, 20, 2);  // version needed
            put(out, 0, 2);   // flags
            put(out, 0, 2);   // stored
            put(out, 0, 4);   // time and date
            put(out, crc, 4);
            put(out, quint32(bytes.size()), 4);
            put(out, quint32(bytes.size()), 4);
            put(out, quint32(name.size()), 2);
            put(out, 0, 2);  // extra
        };
        put(zip, 0x04034b50, 4);
        common(zip);
        zip += name + bytes;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);  // made by
        common(directory);
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += name;
    }
    const quint32 start = quint32(zip.size());
    zip += directory;
    put(zip, 0x06054b50, 4);
    put(zip, 0, 4);  // disks
    put(zip, quint32(parts.size()), 2);
    put(zip, quint32(parts.size()), 2);
    put(zip, quint32(directory.size()), 4);
    put(zip, start, 4);
    put(zip, 0, 2);  // comment
    return zip;
}

// The workbook is put in place only when each XML part ends where its document ends; a part
// cut anywhere before is refused, with the file-size limit as the reason when the part
// reached it, and the target is left as it was.
TEST(ReportExportWorkbook, APartCutShortIsNeverPutInPlace)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray sheet = declaration + "<worksheet xmlns=\"s\"><sheetData><row r=\"1\"/></sheetData></worksheet>";
    const QByteArray rels = declaration + "<Relationships xmlns=\"r\"><Relationship Id=\"rId1\"/></Relationships>";
    const struct {
        const char *what;
        QByteArray part;
        bool whole;
    } cases[] = {
        {"a whole sheet", sheet, true},
        {"a root with a prefix, a line after it", declaration + "<a:theme xmlns:a=\"t\"><a:x/></a:theme>\n", true},
        {"an empty root", declaration + "<Relationships xmlns=\"r\"/>", true},
        {"one byte short", sheet.chopped(1), false},
        {"cut in the root's end tag", sheet.chopped(6), false},
        {"cut after a child's end", sheet.left(sheet.indexOf("</sheetData>") + 12), false},
        {"cut after an empty child", sheet.left(sheet.indexOf("/>") + 2), false},
        {"cut in an empty root", declaration + "<Relationships xmlns=\"r\"", false},
        {"cut in the declaration", declaration.left(20), false},
        {"nothing of it", QByteArray(), false},
    };
    vemak::test::TempDir dir;
    const QString built = dir.file(QStringLiteral("built.xlsx"));
    const QString target = dir.file(QStringLiteral("book.xlsx"));
    const QString cutReason = QStringLiteral("بخشي از اين فايل كامل نوشته نشد (ديسك پوشه موقت پر است يا خطا دارد). "
                                             "ديسك را بررسي كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.");
    const auto place = [&](const QByteArray &package) {
        QFile file(built);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
        file.close();
        QSaveFile out(target);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return putWorkbookInPlace(built, out);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        const QByteArray package = storedPackage({{"_rels/.rels", rels}, {"xl/worksheets/sheet1.xml", c.part},
                                                  {"xl/media/image1.png", "not examined"}});
        const QString why = place(package);
        if (c.whole) {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
            QFile placed(target);
            ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
            EXPECT_EQ(placed.readAll(), package);
        } else {
            EXPECT_EQ(why, cutReason);
            EXPECT_FALSE(QFile::exists(target));
        }
    }

    // What is not a package at all is not put in place either.
    QFile::remove(target);
    EXPECT_EQ(place("PK not a package"), cutReason);
    EXPECT_FALSE(QFile::exists(target));

    // A part that reached the file-size limit was cut by it; an old file stays as it was.
    const QByteArray cut = sheet.chopped(1);
    ASSERT_TRUE(place(storedPackage({{"xl/worksheets/sheet1.xml", sheet}})).isEmpty());
    const QByteArray package = storedPackage({{"xl/worksheets/sheet1.xml", cut}});
    QFile file(built);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(package) == package.size());
    file.close();
    {
        vemak::test::FileSizeLimit limit(cut.size());
        ASSERT_TRUE(limit.isSet());
        QSaveFile out(target);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(putWorkbookInPlace(built, out), os::fileSizeLimitReason());
    }
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), storedPackage({{"xl/worksheets/sheet1.xml", sheet}}));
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
