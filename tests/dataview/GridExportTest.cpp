// The grid export dialog as a screen's export button opens it: the format chosen with the
// mouse, "Export" pressed, the file dialog and the message boxes answered by script, the
// desktop's "open" recorded. Every file written is read back by another program: the tab
// text split into cells, the HTML decoded by the system's converter and parsed by Qt's HTML
// reader, the workbook by xlsx2csv and unzip.

#include "dataview/Frm_ExportToExcel.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/DesktopOpener.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/FileDialog.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "support/FileSizeLimit.h"
#include "support/RefusedFolders.h"
#include "support/SmallDisk.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/WorkbookParts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace vemak;
using namespace vemak::dataview;
using vemak::datalib::FlexGrid;

namespace {

const QString kSaved = u8("فايل ذخيره شد");
const QString kNotSaved = u8("فايل ذخيره نشد");
const QString kXlsFilter = QStringLiteral("Excel Format (*.xls)|*.xls");
const QString kXlsxFilter = QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx");

enum Format { FormatI = 0, FormatII = 1, FormatIII = 2, FormatIV = 3 };

// A screen with its grid: a fixed title row, the fixed column of the data view, Persian
// texts, a code with leading zeros, numbers with and without separators, a date and an
// empty cell; one column hidden by the user.
struct ExportScreen {
    ExportScreen()
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        const std::vector<std::vector<QString>> cells = {
            {QString(), u8("كد كالا"), u8("نام كالا"), u8("مقدار"), u8("مبلغ"), u8("تاريخ"), u8("توضيح")},
            {QString(), QStringLiteral("0012"), u8("پيچ مهره"), QStringLiteral("12"), QStringLiteral("1,234.5"),
             QStringLiteral("1403/05/12"), QStringLiteral("a<b")},
            {QString(), QStringLiteral("A-17"), u8("کاشی سفید"), QStringLiteral("-3"), QStringLiteral("250000"),
             QStringLiteral("1402/12/29"), QString()},
            {QString(), QStringLiteral("77"), u8("سيم برق گرد"), QStringLiteral("0.125"), QStringLiteral("12,345,678"),
             QString(), QStringLiteral("R&D")},
        };
        grid->setCols(int(cells[0].size()));
        grid->setRows(int(cells.size()));
        for (int r = 0; r < int(cells.size()); ++r)
            for (int c = 0; c < int(cells[r].size()); ++c)
                grid->setTextMatrix(r, c, cells[r][c]);
        for (int c = 1; c < grid->Cols(); ++c)
            grid->setColWidth(c, 1500);
        grid->setColHidden(6, true);
        window.resize(700, 300);
    }

    QWidget window;
    FlexGrid *grid = new FlexGrid(&window);
};

// Runs a program and gives its standard output; nullopt when it is not installed.
std::optional<QByteArray> runProgram(const QString &name, const QStringList &args, const QByteArray &input = {})
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return std::nullopt;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    EXPECT_EQ(p.exitCode(), 0) << name.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks an option button where a user would: on its round indicator.
void clickOption(QRadioButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

class GridExport : public ::testing::Test {
protected:
    void SetUp() override { core::CreateTemplate(); }
    void TearDown() override
    {
        if (core::session().gTemplate)
            core::TemplateDone();
    }

    // Presses the screen's export button, then, in the dialog: `look` sees it as it opened,
    // the user clicks the format's option and "Export". Checks that the dialog was shown
    // modally without an owner and closed afterwards.
    void exportGrid(FlexGrid &grid, int format, const QString &sheetName = {},
                    const std::function<void(Frm_ExportToExcel &)> &look = {})
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Frm_ExportToExcel *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            EXPECT_EQ(dialog->parentWidget(), nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            if (look)
                look(*dialog);
            clickOption(dialog->Opt_export(format));
            EXPECT_EQ(dialog->chosenFormat(), format);
            QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible()) << "the dialog stays open after Export";
            if (dialog->isVisible())
                dialog->reject();
        });
        ExportGridToExcel(&screen.window, &grid, qint16(grid.Rows()), qint16(grid.Cols()), 1, sheetName);
        EXPECT_TRUE(seen) << "the dialog was not shown modally";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass stays";
    }

    QStringList folderFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    test::TempDir dir;
    ExportScreen screen;
    os::ScriptedFileDialogs files;
    os::ScriptedMessageBoxes boxes;
    os::RecordingDesktopOpener opener;
};

// --- the dialog ----------------------------------------------------------------------------

TEST_F(GridExport, DialogOpensWithItsCaptionsAndFormatIChosen)
{
    exportGrid(*screen.grid, FormatIII, {}, [](Frm_ExportToExcel &d) {
        EXPECT_EQ(d.windowTitle(), u8("ارسال به اكسل"));
        EXPECT_EQ(d.cmdReportToExcel()->text(), QStringLiteral("Export"));
        const char *captions[] = {"فرمت I", "فرمت II", "فرمت III", "فرمت IV"};
        // Each option says what it writes, on a line of its own beside it; no two alike.
        const char *says[] = {"Tab", "HTML", "HTML", "xlsx"};
        QSet<QString> descriptions;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(d.Opt_export(i), nullptr);
            EXPECT_EQ(d.Opt_export(i)->text(), u8(captions[i]));
            EXPECT_TRUE(d.Opt_export(i)->isVisible());
            EXPECT_EQ(d.Opt_export(i)->isChecked(), i == 0);
            auto *description = d.findChild<QLabel *>(QStringLiteral("lblExport_%1").arg(i));
            ASSERT_NE(description, nullptr);
            EXPECT_TRUE(description->isVisible());
            EXPECT_EQ(description->buddy(), d.Opt_export(i));
            EXPECT_TRUE(description->text().contains(QLatin1String(says[i]))) << description->text().toStdString();
            EXPECT_LE(description->fontMetrics().horizontalAdvance(description->text()), description->width())
                << "the description is cut";
            descriptions.insert(description->text());
        }
        EXPECT_EQ(descriptions.size(), 4);
        EXPECT_EQ(d.chosenFormat(), 0);
        EXPECT_EQ(d.layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(d.Opt_export(0)->font().family(), core::uiFontFamily(QStringLiteral("Tahoma")));
        // The option last clicked is the format, whatever was clicked before.
        clickOption(d.Opt_export(3));
        EXPECT_EQ(d.chosenFormat(), 3);
        clickOption(d.Opt_export(1));
        EXPECT_EQ(d.chosenFormat(), 1);
    });
    // The user cancelled the file dialog: nothing written, nothing shown or opened.
    ASSERT_EQ(files.asked().size(), 1);
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(opener.opened().isEmpty());
}

TEST_F(GridExport, TheHourglassShowsWhileTheFormatRuns)
{
    // Wraps the scripted answers to see the pointer at the moment the file is asked for.
    struct PointerWatch final : os::FileDialogHandler {
        explicit PointerWatch(os::ScriptedFileDialogs &s) : scripted(s) { os::setFileDialogHandler(this); }
        ~PointerWatch() override { os::setFileDialogHandler(&scripted); }
        QString choose(const os::FileDialogRequest &request) override
        {
            const QCursor *c = QApplication::overrideCursor();
            shape = c ? int(c->shape()) : -1;
            return scripted.choose(request);
        }
        os::ScriptedFileDialogs &scripted;
        int shape = -2;
    } watch(files);
    exportGrid(*screen.grid, FormatII);
    EXPECT_EQ(watch.shape, int(Qt::WaitCursor));
}

// --- each format, read back -----------------------------------------------------------------

TEST_F(GridExport, FormatIWritesTheCellsAsTabTextAndSaysSo)
{
    const QString path = dir.file(QStringLiteral("kala.xls"));
    files.answer(path);
    exportGrid(*screen.grid, FormatI);

    ASSERT_EQ(files.asked().size(), 1);
    EXPECT_EQ(files.asked()[0].mode, os::FileDialogRequest::Save);
    EXPECT_EQ(files.asked()[0].filter, kXlsFilter);
    EXPECT_EQ(files.asked()[0].defaultExtension, QStringLiteral(".xls"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, kSaved);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
    EXPECT_EQ(boxes.shown()[0].flags, 1048640);
    EXPECT_FALSE(boxes.shown()[0].systemBox);
    EXPECT_TRUE(opener.opened().isEmpty());

    // Split back: one line per row, fixed ones included, one tab between the cells of the
    // columns the user sees (the hidden one is not in the file).
    QString text = QString::fromUtf8(readFile(path));
    EXPECT_FALSE(text.contains(u8("توضيح")));
    EXPECT_FALSE(text.contains(QStringLiteral("R&D")));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    const FlexGrid &g = *screen.grid;
    ASSERT_EQ(lines.size(), g.Rows());
    for (int r = 0; r < g.Rows(); ++r) {
        SCOPED_TRACE(r);
        QStringList expected;
        for (int c = 0; c < g.Cols(); ++c) {
            if (!g.ColHidden(c))
                expected << g.TextMatrix(r, c);
        }
        EXPECT_EQ(lines[r].split(u'\t'), expected);
    }
}

TEST_F(GridExport, FormatIOnAGridWithOnlyItsTitleRowDoesNothing)
{
    screen.grid->setRows(1);
    files.answer(dir.file(QStringLiteral("x.xls")));
    exportGrid(*screen.grid, FormatI);
    EXPECT_TRUE(files.asked().isEmpty());
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The cells of the first table of an HTML document, as Qt's HTML reader sees them; a
// non-breaking space alone reads as an empty cell.
std::vector<QStringList> htmlCells(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    QTextTable *table = nullptr;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(frame)))
            break;
    std::vector<QStringList> rows;
    if (!table)
        return rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            QString text = cursor.selectedText();
            row << (text == QString(QChar(0xA0)) ? QString() : text);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(GridExport, FormatsIIAndIIIWriteTheSameHtmlTableAndOpenIt)
{
    QByteArray written[2];
    for (const int format : {FormatII, FormatIII}) {
        SCOPED_TRACE(format);
        boxes.clear();
        opener.clear();
        files.clear();
        const QString path = dir.file(QStringLiteral("grid%1.xls").arg(format));
        files.answer(path);
        exportGrid(*screen.grid, format);

        ASSERT_EQ(files.asked().size(), 1);
        EXPECT_EQ(files.asked()[0].filter, kXlsFilter);
        EXPECT_EQ(files.asked()[0].defaultExtension, QStringLiteral(".xls"));
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(opener.opened(), QList<QString>{path});
        written[format - FormatII] = readFile(path);

        const auto utf8 = runProgram(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP1256"),
                                                                QStringLiteral("-t"), QStringLiteral("UTF-8")},
                                     written[format - FormatII]);
        if (!utf8)
            GTEST_SKIP() << "iconv is not installed";
        const std::vector<QStringList> cells = htmlCells(QString::fromUtf8(*utf8));
        // The visible columns of every row, as the grid shows them.
        const FlexGrid &g = *screen.grid;
        ASSERT_EQ(int(cells.size()), g.Rows());
        for (int r = 0; r < g.Rows(); ++r) {
            SCOPED_TRACE(r);
            QStringList expected;
            for (int c = 0; c < g.Cols(); ++c) {
                if (!g.ColHidden(c))
                    expected << g.Cell(FlexGrid::CellTextDisplay, r, c).toString();
            }
            EXPECT_EQ(cells[r], expected);
        }
    }
    EXPECT_EQ(written[0], written[1]);
}

// A part of the workbook's package, as unzip gives it.
QString workbookPart(const QString &path, const QString &part)
{
    const auto bytes = runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part});
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

struct WorkbookCase {
    const char *name;
    const char *sheetName;      // handed to the dialog
    const char *expectedSheet;  // as the workbook names it
};

TEST_F(GridExport, FormatIVWritesAWorkbookAndOpensIt)
{
    const std::vector<WorkbookCase> cases = {
        {"no sheet name: the program's default", "", "Sheet1"},
        {"a Persian sheet name", "گزارش انبار", "گزارش انبار"},
        {"a name the program refuses: the default", "a/b", "Sheet1"},
    };
    if (QStandardPaths::findExecutable(QStringLiteral("xlsx2csv")).isEmpty())
        GTEST_SKIP() << "xlsx2csv is not installed";
    for (size_t i = 0; i < cases.size(); ++i) {
        const WorkbookCase &c = cases[i];
        SCOPED_TRACE(c.name);
        files.clear();
        boxes.clear();
        opener.clear();
        const QString path = dir.file(QStringLiteral("book%1.xlsx").arg(i));
        files.answer(path);
        exportGrid(*screen.grid, FormatIV, u8(c.sheetName));

        ASSERT_EQ(files.asked().size(), 1);
        EXPECT_EQ(files.asked()[0].filter, kXlsxFilter);
        EXPECT_EQ(files.asked()[0].defaultExtension, QStringLiteral(".xlsx"));
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_EQ(opener.opened(), QList<QString>{path});

        // The sheet's name and cells: the title row first, every shown column from A, the
        // grid's empty fixed column left out. xlsx2csv gives numbers without their thousands
        // separators (the format is checked below).
        const auto csv = runProgram(QStringLiteral("xlsx2csv"), {QStringLiteral("-a"), QStringLiteral("-d"),
                                                                 QStringLiteral("tab"), path});
        ASSERT_TRUE(csv);
        QStringList lines = QString::fromUtf8(*csv).split(u'\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst().trimmed(), QStringLiteral("-------- 1 - ") + u8(c.expectedSheet));
        const FlexGrid &g = *screen.grid;
        ASSERT_EQ(lines.size(), g.Rows());
        for (int r = 0; r < g.Rows(); ++r) {
            SCOPED_TRACE(r);
            QStringList expected;
            for (int col = 0; col < g.Cols(); ++col) {
                if (g.ColHidden(col) || col < g.FixedCols())
                    continue;
                QString text = g.TextMatrix(r, col);
                if (r > 0 && text.contains(QRegularExpression(QStringLiteral("^[\\d,.]+$"))))
                    text.remove(u',');
                expected << text;
            }
            EXPECT_EQ(lines[r].split(u'\t'), expected) << lines[r].toStdString();
        }
    }

    // Inside the package: right to left, the hidden column left out, numbers stored as numbers
    // and codes, dates and texts as texts, the titles bold.
    const QString path = dir.file(QStringLiteral("book0.xlsx"));
    const QString sheet = workbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_TRUE(sheet.contains(QStringLiteral("rightToLeft=\"1\""))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("hidden=")));
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"F")))) << sheet.toStdString();
    EXPECT_FALSE(workbookPart(path, QStringLiteral("xl/sharedStrings.xml")).contains(u8("توضيح")));
    const auto cellXml = [&sheet](const char *ref) {
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"[^>]*?(/>|>.*?</c>)").arg(QLatin1String(ref)));
        return re.match(sheet).captured(0);
    };
    const struct {
        const char *ref;
        bool number;
        const char *value;
    } cells[] = {
        {"A2", false, nullptr},      // 0012: a code keeps its zeros
        {"C2", true, "12"},          {"D2", true, "1234.5"},   {"C3", true, "-3"},
        {"D3", true, "250000"},      {"C4", true, "0.125"},    {"D4", true, "12345678"},
        {"E2", false, nullptr},      // a date
        {"A4", true, "77"},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.ref);
        const QString xml = cellXml(c.ref);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(xml.contains(QStringLiteral("t=\"s\"")), !c.number) << xml.toStdString();
        if (c.value) {
            EXPECT_TRUE(xml.contains(QStringLiteral("<v>%1</v>").arg(QLatin1String(c.value)))) << xml.toStdString();
        }
    }
    // The title cells use a format whose font is bold; the data cells' texts do not.
    const QString styles = workbookPart(path, QStringLiteral("xl/styles.xml"));
    const auto styleOf = [&](const char *ref) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(cellXml(ref));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    const auto boldStyle = [&](int xf) {
        const QString cellXfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
        const QStringList xfs = cellXfs.split(QStringLiteral("<xf "));
        const QRegularExpressionMatch font = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(xfs.value(xf + 1));
        const QString fonts = styles.section(QStringLiteral("<fonts"), 1).section(QStringLiteral("</fonts>"), 0, 0);
        const QStringList list = fonts.split(QStringLiteral("<font>"));
        return list.value(font.captured(1).toInt() + 1).contains(QStringLiteral("<b/>"));
    };
    // Numbers keep the decimals and thousands separators the grid shows.
    const auto numberFormat = [&](int xf) {
        const QString cellXfs = styles.section(QStringLiteral("<cellXfs"), 1).section(QStringLiteral("</cellXfs>"), 0, 0);
        const QString id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\""))
                               .match(cellXfs.split(QStringLiteral("<xf ")).value(xf + 1))
                               .captured(1);
        // The formats the program knows by number are not listed in the package.
        static const QHash<QString, QString> builtIn = {{QStringLiteral("0"), QStringLiteral("General")},
                                                         {QStringLiteral("1"), QStringLiteral("0")},
                                                         {QStringLiteral("2"), QStringLiteral("0.00")},
                                                         {QStringLiteral("3"), QStringLiteral("#,##0")},
                                                         {QStringLiteral("4"), QStringLiteral("#,##0.00")}};
        if (builtIn.contains(id))
            return builtIn.value(id);
        return QRegularExpression(QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"([^\"]*)\"").arg(id))
            .match(styles)
            .captured(1);
    };
    const struct {
        const char *ref, *format;
    } formats[] = {{"D2", "#,##0.0"}, {"D4", "#,##0"}, {"C4", "0.000"}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.ref);
        EXPECT_EQ(numberFormat(styleOf(f.ref)), QLatin1String(f.format));
    }
    // A whole number without separators keeps the general format.
    EXPECT_EQ(numberFormat(styleOf("D3")), QStringLiteral("General"));
    EXPECT_TRUE(boldStyle(styleOf("A1")));
    EXPECT_TRUE(boldStyle(styleOf("B1")));
    EXPECT_FALSE(boldStyle(styleOf("B2")));
}

// The used range of the workbook's sheet ("A1:G4").
QString sheetDimension(const QString &path)
{
    const QString sheet = workbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    return QRegularExpression(QStringLiteral("<dimension ref=\"([^\"]*)\"")).match(sheet).captured(1);
}

TEST_F(GridExport, FormatIVCopiesTheRowsAndColumnsItIsGiven)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // Fewer than the grid has: the rows and columns before the counts.
    const QString part = dir.file(QStringLiteral("part.xlsx"));
    files.answer(part);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<Frm_ExportToExcel *>(QApplication::activeModalWidget())) {
            seen = true;
            clickOption(dialog->Opt_export(FormatIV));
            QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
        }
    });
    ExportGridToExcel(&screen.window, screen.grid, 3, 4, 1, QString());
    EXPECT_TRUE(seen);
    EXPECT_EQ(sheetDimension(part), QStringLiteral("A1:C3"));

    // More rows than 16 bits hold: the count arrives wrapped, and the whole grid is copied.
    FlexGrid &g = *screen.grid;
    g.setRows(40001);
    g.setTextMatrix(40000, 2, QStringLiteral("last"));
    const QString all = dir.file(QStringLiteral("all.xlsx"));
    files.answer(all);
    exportGrid(g, FormatIV);
    EXPECT_EQ(sheetDimension(all), QStringLiteral("A1:E40001"));  // the hidden seventh column left out
}

// A fixed column that holds something (row numbers) is the user's to see: it stays, first.
TEST_F(GridExport, FormatIVKeepsAFixedColumnThatHoldsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    FlexGrid &g = *screen.grid;
    ASSERT_EQ(g.FixedCols(), 1);
    g.setColWidth(0, 600);
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    const QString path = dir.file(QStringLiteral("numbered.xlsx"));
    files.answer(path);
    exportGrid(g, FormatIV);
    EXPECT_EQ(sheetDimension(path), QStringLiteral("A1:F4"));
}

TEST_F(GridExport, FormatIVWithoutAProgramForWorkbooksConfirmsTheSavedFile)
{
    // The workbook needs no spreadsheet program to be written: a user without one is told the
    // file is saved, never that the program is missing.
    opener.setResult(false);
    const QString path = dir.file(QStringLiteral("book.xlsx"));
    files.answer(path);
    exportGrid(*screen.grid, FormatIV);
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("فايل ذخيره شد"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
    EXPECT_EQ(boxes.shown()[0].flags, int(os::MbInformation | os::MbRtlReading));
    EXPECT_FALSE(boxes.shown()[0].systemBox);
    for (const auto &box : boxes.shown())
        EXPECT_FALSE(box.text.contains(QStringLiteral("Excel")));
}

// --- failures and cancels --------------------------------------------------------------------

TEST_F(GridExport, AFileThatCannotBeWrittenIsReportedAndNothingOpens)
{
    for (const int format : {FormatI, FormatII, FormatIII, FormatIV}) {
        SCOPED_TRACE(format);
        files.clear();
        boxes.clear();
        opener.clear();
        const QString path = dir.file(QStringLiteral("missing/export.xls"));
        files.answer(path);
        exportGrid(*screen.grid, format);
        EXPECT_EQ(files.asked().size(), 1);
        ASSERT_EQ(boxes.shown().size(), 1);
        // The workbook's refusal names the file and why.
        if (format == FormatIV)
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(kNotSaved + u'\n' + os::shownPath(path) + u'\n'))
                << boxes.shown()[0].text.toStdString();
        else
            EXPECT_EQ(boxes.shown()[0].text, kNotSaved);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("EXCEL"));
        EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical | os::MbRtlReading);
        EXPECT_FALSE(boxes.texts().contains(kSaved));
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_TRUE(folderFiles().isEmpty());
    }
}

// The workbook into a folder it cannot write in (one the user may not write in, tried as a user
// without the right; one on a read-only disk; one that is not there): told in Persian to its
// end, the reason after the file's path, in place of the system's English.
TEST_F(GridExport, FormatIVIntoAFolderItCannotWriteInTellsWhyInPersian)
{
    const test::RefusedFolders refused;
    for (const test::RefusedFolder &where : refused.folders()) {
        SCOPED_TRACE(where.what);
        files.clear();
        boxes.clear();
        opener.clear();
        const QString path = QDir(where.folder).filePath(QStringLiteral("export.xls"));
        files.answer(path);
        {
            std::optional<test::WithoutRights> user;
            if (where.withoutRights) {
                user.emplace();
                ASSERT_TRUE(user->stopped());
            }
            exportGrid(*screen.grid, FormatIV);
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, kNotSaved + u'\n' + os::shownPath(path) + u'\n' + where.reason);
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Under a file-size limit (ulimit -f) below what each format writes: told as not saved, and no
// cut file is left behind as if whole (the program sets SIGXFSZ aside, as this test program does).
TEST_F(GridExport, AFileSizeLimitIsReportedAndLeavesNoCutFile)
{
    for (const int format : {FormatI, FormatII, FormatIII, FormatIV}) {
        SCOPED_TRACE(format);
        files.clear();
        boxes.clear();
        opener.clear();
        files.answer(dir.file(QStringLiteral("export.xls")));
        {
            test::FileSizeLimit limit(64);
            ASSERT_TRUE(limit.isSet());
            exportGrid(*screen.grid, format);
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, format == FormatIV ? kNotSaved + u'\n' + os::shownPath(dir.file(QStringLiteral("export.xls")))
                                                               + u'\n' + os::fileSizeLimitReason()
                                                         : kNotSaved);
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(u' ').toStdString();
    }
}

// The workbook library writes the sheet to a temporary file of its own and packs it without
// looking at what the writes returned: a sheet larger than the file-size limit, packed into a
// workbook smaller than it, was cut at the limit and told saved. Under limits between the
// package's size and the sheet's, the export is refused and leaves nothing; without a limit
// the same grid is written whole.
TEST_F(GridExport, FormatIVWhoseSheetPassesTheFileSizeLimitIsRefused)
{
    FlexGrid &g = *screen.grid;
    const int first = g.Rows();
    g.setRows(first + 2000);
    const QString names[] = {u8("پيچ مهره"), u8("کاشی سفید"), u8("سيم برق گرد")};
    for (int r = first; r < g.Rows(); ++r) {
        g.setTextMatrix(r, 1, QString::number(1000 + r));
        g.setTextMatrix(r, 2, names[r % 3]);
        g.setTextMatrix(r, 3, QString::number(r % 17));
        g.setTextMatrix(r, 4, QString::number(r * 1250.5, 'f', 1));
    }
    const QString whole = dir.file(QStringLiteral("whole.xlsx"));
    files.answer(whole);
    exportGrid(g, FormatIV);
    ASSERT_EQ(opener.opened(), QList<QString>{whole});
    const auto limits = test::limitsCuttingTheSheet(whole);
    if (!limits)
        GTEST_SKIP() << "unzip is not installed";
    ASSERT_FALSE(limits->empty());

    for (const qint64 bytes : *limits) {
        SCOPED_TRACE(bytes);
        boxes.clear();
        opener.clear();
        const QStringList before = folderFiles();
        files.answer(dir.file(QStringLiteral("cut.xlsx")));
        {
            test::FileSizeLimit limit(bytes);
            ASSERT_TRUE(limit.isSet());
            exportGrid(g, FormatIV);
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text,
                  kNotSaved + u'\n' + os::shownPath(dir.file(QStringLiteral("cut.xlsx"))) + u'\n' + os::fileSizeLimitReason());
        EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical | os::MbRtlReading);
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_EQ(folderFiles(), before);
    }
}

// The workbook is made in the temporary folder first: on a full disk there (a small disk of the
// test's own, with no room left and with less than the workbook takes) it is told in Persian,
// the folder named, in place of the workbook library's «Zip generic error», and neither the
// file nor anything in the temporary folder is left.
TEST_F(GridExport, FormatIVOnAFullTemporaryDiskIsToldInPersian)
{
    const QString whole = dir.file(QStringLiteral("whole.xlsx"));
    files.answer(whole);
    exportGrid(*screen.grid, FormatIV);
    ASSERT_EQ(opener.opened(), QList<QString>{whole});
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 1024);
    QFile::remove(whole);

    test::SmallDisk disk(4 << 20);
    if (!disk.isMounted())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << disk.error().toStdString();
    const test::TemporaryFolderAt temporary(disk.path());
    for (const qint64 room : {qint64(0), size / 2}) {
        SCOPED_TRACE(room);
        boxes.clear();
        opener.clear();
        ASSERT_TRUE(disk.leave(room));
        const QString path = dir.file(QStringLiteral("گردش.xlsx"));
        files.answer(path);
        exportGrid(*screen.grid, FormatIV);
        ASSERT_EQ(boxes.shown().size(), 1);
        const QString told = boxes.shown()[0].text;
        EXPECT_EQ(told, kNotSaved + u'\n' + os::shownPath(path) + u'\n' + os::fullTemporaryDiskReason()) << told.toStdString();
        EXPECT_EQ(latinOutsidePaths(told), QString()) << told.toStdString();
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_TRUE(folderFiles().isEmpty()) << folderFiles().join(u' ').toStdString();
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral(".filler")});
    }
}

TEST_F(GridExport, CancellingTheFileDialogWritesNothing)
{
    for (const int format : {FormatI, FormatII, FormatIII, FormatIV}) {
        SCOPED_TRACE(format);
        files.clear();
        boxes.clear();
        opener.clear();
        files.answer(QString());
        exportGrid(*screen.grid, format);
        EXPECT_EQ(files.asked().size(), 1);
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(opener.opened().isEmpty());
        EXPECT_TRUE(folderFiles().isEmpty());
    }
}

TEST_F(GridExport, AFailureInsideAFormatStillClosesTheDialog)
{
    // Without the system object the confirmation cannot be shown: the file is written, the
    // error goes nowhere and the dialog closes all the same.
    core::TemplateDone();
    const QString path = dir.file(QStringLiteral("kala.xls"));
    files.answer(path);
    exportGrid(*screen.grid, FormatI);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// --- the screens' entry ----------------------------------------------------------------------

TEST_F(GridExport, TheScreensEntryReachesTheDialogThroughTheGridsTableView)
{
    installGridExportDialog();
    const QString path = dir.file(QStringLiteral("kala.xls"));
    files.answer(path);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Frm_ExportToExcel *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        QTest::mouseClick(dialog->cmdReportToExcel(), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    FlexGrid &g = *screen.grid;
    core::ExportGridToExcel(&screen.window, g.tableView(), qint16(g.Rows()), qint16(g.Cols()), 1, QString());
    core::setGridExportDialog({});
    EXPECT_TRUE(seen);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(boxes.texts(), QStringList{kSaved});
}

TEST(DesktopOpener, TheRecordingStandInKeepsThePathsAndStepsAside)
{
    EXPECT_EQ(os::desktopOpener(), nullptr);
    {
        os::RecordingDesktopOpener outer;
        {
            os::RecordingDesktopOpener inner;
            inner.setResult(false);
            EXPECT_FALSE(os::openWithDesktop(QStringLiteral("/tmp/a.xlsx")));
            EXPECT_EQ(inner.opened(), QList<QString>{QStringLiteral("/tmp/a.xlsx")});
        }
        EXPECT_EQ(os::desktopOpener(), &outer);
        EXPECT_TRUE(os::openWithDesktop(QStringLiteral("/tmp/b.xls")));
        EXPECT_EQ(outer.opened(), QList<QString>{QStringLiteral("/tmp/b.xls")});
    }
    EXPECT_EQ(os::desktopOpener(), nullptr);
}

}  // namespace
