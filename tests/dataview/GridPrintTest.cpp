// The grid print as a user reaches it: the Print button of a data view, PrintGrid of a
// screen's view and of a viewer's grid, on the demo database. The print is exported to PDF
// and read back with pdftotext: the title, the column captions and every row in order, the
// first column at the right edge, pages growing with the rows, the master row above the
// rows of a detail. Also the print's fonts, the Design tool and its window, and every other
// tool of its preview as the rights of the user logged in offer it.

#include "core/SessionState.h"
#include "dataview/CReportMan.h"
#include "dataview/CXDataView.h"
#include "dataview/CXInterface.h"
#include "dataview/CXViewer.h"
#include "dataview/frmDesign.h"
#include "dataview/rptPublic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/FileDialog.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/ReportViewer.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/PreviewTools.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vemak;
using namespace vemak::datalib;
using namespace vemak::dataview;
using vemak::test::TestDataFolder;

namespace {

// What pdftotext reads, as a reader compares it: compatibility forms folded (the shaped
// Arabic letters), direction marks gone.
QString plain(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks).simplified();
}

struct PdfWord {
    QString text;
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMid = 0;
};

struct PdfPage {
    double width = 0;
    QList<PdfWord> words;
};

// The words of every page with their boxes (pdftotext -bbox).
QList<PdfPage> readPdf(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    QList<PdfPage> pages;
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        PdfPage p;
        p.width = page.match(QStringLiteral("<page ") + parts[i]).captured(1).toDouble();
        auto it = word.globalMatch(parts[i]);
        while (it.hasNext()) {
            const auto m = it.next();
            QString text = m.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            const double yMin = m.captured(2).toDouble();
            p.words.append({plain(text), m.captured(1).toDouble(), m.captured(3).toDouble(), yMin,
                            (yMin + m.captured(4).toDouble()) / 2});
        }
        pages.append(p);
    }
    return pages;
}

// The lines of a page from the top, each read from the right as the print reads. pdftotext
// gives each shaped Arabic letter as a word of its own: letters that touch make one word.
QStringList linesOf(const PdfPage &page)
{
    // Words of one printed line share their middle within a few points (Arabic letters stand
    // taller than Latin ones).
    QList<PdfWord> byMiddle = page.words;
    std::stable_sort(byMiddle.begin(), byMiddle.end(), [](const PdfWord &a, const PdfWord &b) { return a.yMid < b.yMid; });
    QList<QList<PdfWord>> grouped;
    for (const PdfWord &w : byMiddle) {
        if (grouped.isEmpty() || w.yMid - grouped.last().first().yMid > 3.0)
            grouped.append(QList<PdfWord>());
        grouped.last().append(w);
    }
    QStringList lines;
    for (QList<PdfWord> &words : grouped) {
        std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMax > b.xMax; });
        QString line;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (i > 0 && words[i - 1].xMin - words[i].xMax > 0.5)
                line += QLatin1Char(' ');
            line += words[i].text;
        }
        lines << line;
    }
    return lines;
}

QStringList allLines(const QList<PdfPage> &pages)
{
    QStringList lines;
    for (const PdfPage &p : pages)
        lines << linesOf(p);
    return lines;
}

// The word of a page nearest the top whose text is `text`.
const PdfWord *findWord(const PdfPage &page, const QString &text)
{
    const PdfWord *found = nullptr;
    for (const PdfWord &w : page.words) {
        if (w.text == text && (!found || w.yMin < found->yMin))
            found = &w;
    }
    return found;
}

// A screen with a grid and a command bar, and a second pair for a detail view.
struct PrintScreen {
    PrintScreen()
    {
        window.setObjectName(QStringLiteral("frmPrintTest"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *box : {grid, commands, detailGrid, detailCommands})
            layout->addWidget(box);
        window.resize(800, 600);
    }
    void show()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    QWidget *detailGrid = new QWidget(&window);
    QWidget *detailCommands = new QWidget(&window);
};

class GridPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        system.setInterface(&programInterface());
    }
    void TearDown() override { system.setInterface(nullptr); }

    std::unique_ptr<CXDataView> typesView(PrintScreen &s)
    {
        auto dv = NewXDataView(*conn);
        dv->Init(s.grid, nullptr, s.commands, nullptr, OptPrint | OptRefresh);
        dv->setTableName(QStringLiteral("aNoeVemak"));
        dv->Fields().Add(QStringLiteral("NoeVemakCode"));
        dv->Fields().Add(QStringLiteral("Dsc"));
        dv->setSQLOrderBy(QStringLiteral("NoeVemakCode"));
        return dv;
    }

    // The rows of a statement as texts, a row's cells joined by blanks.
    QStringList expectedLines(const QString &sql)
    {
        const Recordset rs = conn->Execute(sql);
        QStringList lines;
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << dbvalue::toText(v);
            lines << plain(cells.join(QLatin1Char(' ')));
        }
        return lines;
    }

    void addTypes(int count)
    {
        for (int i = 0; i < count; ++i, ++m_nextType)
            conn->Execute(QStringLiteral("INSERT INTO aNoeVemak (NoeVemakSN, NoeVemakCode, Dsc) VALUES (?, ?, ?)"),
                          QVariantList{dbvalue::fromDecimal(*Decimal::parse(QString::number(m_nextType) + QStringLiteral(".101"))),
                                       m_nextType, QString(QStringLiteral("نوع ") + QString::number(m_nextType))});
    }

    // Reads the rows and gives the columns the widths a screen gives them.
    static void refresh(CXDataView &dv)
    {
        ASSERT_TRUE(dv.Refresh());
        dv.FlexGrid()->setColWidth(1, 1500);
        dv.FlexGrid()->setColWidth(2, 2500);
    }

    static GridReportCtrl *printOf(FlexGrid *grid)
    {
        return grid ? grid->findChild<GridReportCtrl *>() : nullptr;
    }

    QList<PdfPage> exportPdf(GridReportCtrl &ctrl, const QString &name)
    {
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(name));
        pdf.Export(ctrl.reportForm()->report().pages());
        return readPdf(dir.file(name));
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> conn;
    SystemObject system;
    os::ScriptedMessageBoxes boxes;
    vemak::test::TempDir dir;
    int m_nextType = 100;
};

TEST_F(GridPrintTest, ThePrintButtonPrintsTheTitleCaptionsAndEveryRowInOrder)
{
    PrintScreen s;
    auto dv = typesView(s);
    s.show();
    refresh(*dv);
    auto *print = s.commands->findChild<QToolButton *>(QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);

    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    auto *form = dynamic_cast<rptPublic *>(ctrl->reportForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1->caption(), QStringLiteral("aNoeVemak"));
    ASSERT_TRUE(form->hasViewer());
    EXPECT_TRUE(form->viewer()->isVisible());
    // The table's name is for the page; the title bar names the program.
    EXPECT_EQ(form->viewer()->windowTitle(), QStringLiteral("سيستم وماک"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    const QList<PdfPage> pages = exportPdf(*ctrl, QStringLiteral("types.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = linesOf(pages[0]);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("aNoeVemak"));
    FlexGrid &g = *dv->FlexGrid();
    EXPECT_EQ(lines[1], plain(g.TextMatrix(0, 1) + QLatin1Char(' ') + g.TextMatrix(0, 2)));
    EXPECT_EQ(lines.mid(2), expectedLines(QStringLiteral("SELECT NoeVemakCode, Dsc FROM aNoeVemak ORDER BY NoeVemakCode")));
}

TEST_F(GridPrintTest, TheFirstColumnStandsAtTheRightEdge)
{
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    const QList<PdfPage> pages = exportPdf(*ctrl, QStringLiteral("edge.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const PdfPage &page = pages[0];
    // The code of the first row (1) stands right of every letter of its description.
    const PdfWord *code = findWord(page, QStringLiteral("1"));
    ASSERT_NE(code, nullptr);
    int letters = 0;
    for (const PdfWord &w : page.words) {
        if (&w != code && std::abs(w.yMin - code->yMin) < 1.0) {
            EXPECT_LT(w.xMax, code->xMin) << w.text.toStdString();
            ++letters;
        }
    }
    EXPECT_EQ(letters, plain(QStringLiteral("مواد اوليه")).remove(QLatin1Char(' ')).size());
    // The rightmost text of the page is in the first column, at the right margin (1 cm, 28.35
    // points).
    FlexGrid &g = *dv->FlexGrid();
    const PdfWord *rightmost = nullptr;
    for (const PdfWord &w : page.words)
        if (!rightmost || w.xMax > rightmost->xMax)
            rightmost = &w;
    ASSERT_NE(rightmost, nullptr);
    EXPECT_GT(rightmost->xMax, page.width - 28.35 - g.ColWidth(1) / 20.0);
    EXPECT_LT(rightmost->xMax, page.width - 28.35 + 1);  // a glyph's box may pass its advance a little
}

TEST_F(GridPrintTest, EveryRowOfTheViewPrintsAndPagesGrowWithTheRows)
{
    PrintScreen s;
    auto dv = typesView(s);
    int pagesBefore = 0;
    const struct {
        int added;
    } rounds[] = {{0}, {60}, {300}};  // 300 more rows than one read of the list brings
    for (const auto &r : rounds) {
        SCOPED_TRACE(r.added);
        addTypes(r.added);
        refresh(*dv);
        dv->PrintGrid();
        GridReportCtrl *ctrl = printOf(dv->FlexGrid());
        ASSERT_NE(ctrl, nullptr);
        const QList<PdfPage> pages = exportPdf(*ctrl, QStringLiteral("rows.pdf"));
        EXPECT_EQ(int(pages.size()), ctrl->reportForm()->report().pages().count());
        EXPECT_GT(int(pages.size()), pagesBefore);
        pagesBefore = int(pages.size());
        // Every row once, in order, under the title and captions of each page.
        QStringList rows;
        for (const PdfPage &p : pages) {
            const QStringList lines = linesOf(p);
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[0], QStringLiteral("aNoeVemak"));
            rows << lines.mid(2);
        }
        EXPECT_EQ(rows, expectedLines(QStringLiteral("SELECT NoeVemakCode, Dsc FROM aNoeVemak ORDER BY NoeVemakCode")));
        delete ctrl;
    }
}

TEST_F(GridPrintTest, PrintWithParentPutsTheMastersRowAboveTheRows)
{
    PrintScreen s;
    auto master = NewXDataView(*conn);
    master->Init(s.grid, nullptr, s.commands, nullptr, OptPrint);
    master->setTableName(QStringLiteral("aVemak"));
    master->Fields().Add(QStringLiteral("VemakCode"));
    master->Fields().Add(QStringLiteral("Dsc"));
    master->setSQLOrderBy(QStringLiteral("VemakCode"));
    auto detail = NewXDataView(*conn);
    detail->Init(s.detailGrid, nullptr, s.detailCommands, nullptr, OptPrint);
    detail->setTableName(QStringLiteral("aUserVemak"));
    detail->Fields().Add(QStringLiteral("UserID"));
    detail->Fields().Add(QStringLiteral("VemakID"), QString(), 1);
    detail->Fields().Add(QStringLiteral("Tozih"));
    detail->setSQLOrderBy(QStringLiteral("UserID"));
    detail->setParent(master.get());
    ASSERT_TRUE(master->Refresh());
    ASSERT_TRUE(detail->Refresh());
    master->FlexGrid()->setRow(2);  // the second warehouse by code
    for (FlexGrid *g : {master->FlexGrid(), detail->FlexGrid()}) {
        g->setColWidth(g->ColIndex(QStringLiteral("VemakCode")), 1500);
        g->setColWidth(g->ColIndex(QStringLiteral("UserID")), 1500);
        g->setColWidth(g->ColIndex(QStringLiteral("Dsc")), 3000);
        g->setColWidth(g->ColIndex(QStringLiteral("Tozih")), 3000);
    }

    const QString masterCode = master->FlexGrid()->TextMatrix(2, 1);
    const QString masterName = master->FlexGrid()->TextMatrix(2, 2);
    const struct {
        bool withParent;
    } cases[] = {{false}, {true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.withParent);
        detail->PrintGrid(c.withParent);
        GridReportCtrl *ctrl = printOf(detail->FlexGrid());
        ASSERT_NE(ctrl, nullptr);
        const QStringList lines = allLines(exportPdf(*ctrl, QStringLiteral("parent.pdf")));
        FlexGrid &mg = *master->FlexGrid();
        FlexGrid &dg = *detail->FlexGrid();
        const QStringList items{mg.TextMatrix(0, 1) + QStringLiteral(": ") + masterCode,
                                mg.TextMatrix(0, 2) + QStringLiteral(": ") + masterName};
        EXPECT_EQ(ctrl->parentItems(), c.withParent ? items : QStringList());
        // Between the title and the detail's captions: the master's row, word for word.
        const qsizetype captionLine = lines.indexOf(plain(dg.TextMatrix(0, dg.ColIndex(QStringLiteral("UserID"))) +
                                                          QLatin1Char(' ') +
                                                          dg.TextMatrix(0, dg.ColIndex(QStringLiteral("Tozih")))));
        ASSERT_GE(captionLine, 1) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("aUserVemak"));
        QStringList above = lines.mid(1, captionLine - 1).join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList expectedWords = plain(items.join(QLatin1Char(' '))).split(QLatin1Char(' '));
        std::sort(above.begin(), above.end());
        std::sort(expectedWords.begin(), expectedWords.end());
        EXPECT_EQ(above, c.withParent ? expectedWords : QStringList());
        // The detail's rows are the master's.
        const QStringList expected = expectedLines(
            QStringLiteral("SELECT UserID, Tozih FROM aUserVemak WHERE VemakID = 5.101 ORDER BY UserID"));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected);
        delete ctrl;
    }
    EXPECT_FALSE(detail->PrintWithParent());
}

TEST_F(GridPrintTest, AViewersGridPrintsWithAnEmptyTitle)
{
    PrintScreen s;
    auto viewer = NewXViewer(*conn);
    viewer->Init(s.grid, nullptr);
    viewer->setSQLSelect(QStringLiteral("SELECT VemakCode, Dsc FROM aVemak ORDER BY VemakCode"));
    ASSERT_TRUE(viewer->Refresh());
    viewer->FlexGrid()->setColWidth(1, 1500);
    viewer->FlexGrid()->setColWidth(2, 3000);
    viewer->FlexGrid()->PrintGrid(QVariant(), true);
    GridReportCtrl *ctrl = printOf(viewer->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    auto *form = dynamic_cast<rptPublic *>(ctrl->reportForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Label1->caption(), QString());
    EXPECT_EQ(form->viewer()->windowTitle(), QStringLiteral("سيستم وماک"));
    const QStringList lines = allLines(exportPdf(*ctrl, QStringLiteral("viewer.pdf")));
    ASSERT_GE(lines.size(), 1);
    FlexGrid &g = *viewer->FlexGrid();
    EXPECT_EQ(lines[0], plain(g.TextMatrix(0, 1) + QLatin1Char(' ') + g.TextMatrix(0, 2)));
    EXPECT_EQ(lines.mid(1), expectedLines(QStringLiteral("SELECT VemakCode, Dsc FROM aVemak ORDER BY VemakCode")));
}

TEST_F(GridPrintTest, AGridOfAScreensOwnPrintsItsShownRowsAndColumns)
{
    QWidget box;
    FlexGrid grid(&box);
    grid.setCols(4);
    grid.setRows(1);
    grid.setTextMatrix(0, 1, QStringLiteral("كد"));
    grid.setTextMatrix(0, 2, QStringLiteral("hidden"));
    grid.setTextMatrix(0, 3, QStringLiteral("شرح"));
    grid.AddItem(QStringLiteral("\t1\tx\tاول"));
    grid.AddItem(QStringLiteral("\t2\ty\tدوم"));
    grid.AddItem(QStringLiteral("\t3\tz\tسوم"));
    grid.setColHidden(2, true);
    grid.setRowHidden(2, true);
    grid.PrintGrid();
    GridReportCtrl *ctrl = printOf(&grid);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->printedColumns(), (QVector<int>{1, 3}));
    const QStringList lines = allLines(exportPdf(*ctrl, QStringLiteral("own.pdf")));
    EXPECT_EQ(lines, (QStringList{plain(QStringLiteral("كد شرح")), plain(QStringLiteral("1 اول")), plain(QStringLiteral("3 سوم"))}));
}

TEST_F(GridPrintTest, ColumnTitlesNeverBreakInsideAWordWhenTheirWordsDoNotFitThePage)
{
    // Twelve columns whose titles hold one long word each: side by side at the header's size they
    // are wider than a landscape page. With short rows the titles give way while the rows keep
    // their words; with long codes even the rows' words do not fit.
    const int columns = 12;
    const auto title = [](int c) { return QStringLiteral("مقدارموجوديابتدايدوره كالاي انبار %1").arg(c); };
    reportman::FontSpec titleFont;
    titleFont.bold = true;
    const int printable = reportman::paperSizeTwips(reportman::PaperSize::A4).height() - 2 * 567;
    ASSERT_GT(columns * reportman::textWidth(QStringLiteral("مقدارموجوديابتدايدوره"), titleFont), printable);
    const struct {
        const char *name;
        QString cell;
        bool rowsKeepTheirWords;
    } cases[] = {{"short rows", QStringLiteral("12345"), true},
                 {"long codes", QStringLiteral("12345678901234567890123"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget box;
        FlexGrid grid(&box);
        grid.setCols(columns + 1);
        grid.setRows(1);
        QString row;
        for (int col = 1; col <= columns; ++col) {
            grid.setTextMatrix(0, col, title(col));
            row += u'\t' + c.cell;
        }
        for (int r = 0; r < 3; ++r)
            grid.AddItem(row);
        if (!c.rowsKeepTheirWords)
            ASSERT_GT(columns * reportman::textWidth(c.cell, reportman::FontSpec()), printable);
        grid.PrintGrid();
        GridReportCtrl *ctrl = printOf(&grid);
        ASSERT_NE(ctrl, nullptr);
        const reportman::Pages &pages = ctrl->reportForm()->report().pages();
        ASSERT_GE(pages.count(), 1);
        const reportman::Page &page = pages.page(0);
        EXPECT_GT(page.size.width(), page.size.height());
        int titles = 0;
        int cells = 0;
        for (const reportman::DrawItem &item : page.items) {
            const bool isTitle = item.name.startsWith(QLatin1String("gridCaption"));
            if (item.kind != reportman::DrawItem::Kind::Text || !(isTitle || item.name.startsWith(QLatin1String("gridCol"))))
                continue;
            SCOPED_TRACE(item.name.toStdString());
            EXPECT_GE(item.rect.left(), page.leftMargin);
            EXPECT_LE(item.rect.right(), page.size.width() - page.rightMargin);
            if (!isTitle && !c.rowsKeepTheirWords)
                continue;
            (isTitle ? titles : cells)++;
            const int room = item.rect.width() - 2 * reportman::textInset(item.border);
            EXPECT_GE(item.font.size, GridReportCtrl::kLeastTitlePoints);
            for (const QString &word : item.text.split(u' ', Qt::SkipEmptyParts))
                EXPECT_LE(reportman::textWidth(word, item.font), room) << word.toStdString() << " at " << item.font.size;
        }
        EXPECT_EQ(titles, columns);
        EXPECT_EQ(cells, c.rowsKeepTheirWords ? 3 * columns : 0);
        delete ctrl;
    }
}

TEST_F(GridPrintTest, HeaderAndDetailTakeTheirFontsBeforeEachPrint)
{
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    const reportman::Pages &pages = ctrl->reportForm()->report().pages();
    ASSERT_EQ(pages.count(), 1);
    int header = 0;
    int detail = 0;
    for (const reportman::DrawItem &item : pages.page(0).items) {
        if (item.kind != reportman::DrawItem::Kind::Text)
            continue;
        SCOPED_TRACE(item.name.toStdString());
        EXPECT_EQ(item.font.name, QStringLiteral("Tahoma"));
        EXPECT_EQ(item.font.size, 8.0);
        const bool inHeader = item.name == QLatin1String("Label1") || item.name.startsWith(QLatin1String("gridCaption"));
        EXPECT_EQ(item.font.bold, inHeader);
        (inHeader ? header : detail)++;
    }
    EXPECT_EQ(header, 3);  // the title and two captions
    EXPECT_EQ(detail, 2 * 3);
}

TEST_F(GridPrintTest, TheDesignToolShowsTheDesignAndRedesignLaysThePrintOutAgain)
{
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    reportman::ReportViewer *viewer = ctrl->reportForm()->report().viewer();
    reportman::ToolbarTool *design = viewer->toolByCaption(QStringLiteral("Design"));
    ASSERT_NE(design, nullptr);
    viewer->clickTool(design->index());

    auto *window = dynamic_cast<frmDesign *>(ctrl->designForm());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("طراحي"));
    EXPECT_EQ(window->cmdReDesign->text(), QStringLiteral("طراحي مجدد"));
    EXPECT_EQ(window->cmdCancel->text(), QStringLiteral("بازگشت"));
    EXPECT_EQ(window->reportCtrl(), ctrl);
    // The header's title and captions, the detail's fields, in their places from the right.
    const QStringList headerTexts = [&] {
        QStringList t;
        for (QLabel *l : window->picHeader->findChildren<QLabel *>())
            t << l->text();
        return t;
    }();
    FlexGrid &g = *dv->FlexGrid();
    EXPECT_TRUE(headerTexts.contains(QStringLiteral("aNoeVemak")));
    EXPECT_TRUE(headerTexts.contains(g.TextMatrix(0, 1)));
    EXPECT_TRUE(headerTexts.contains(g.TextMatrix(0, 2)));
    QLabel *first = window->picDetail->findChild<QLabel *>(QStringLiteral("gridCol1"));
    QLabel *second = window->picDetail->findChild<QLabel *>(QStringLiteral("gridCol2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(first->x(), second->x());

    // The user hides a column of the grid; "طراحي مجدد" prints without it.
    g.setColHidden(2, true);
    QTest::mouseClick(window->cmdReDesign, Qt::LeftButton);
    EXPECT_EQ(ctrl->printedColumns(), QVector<int>{1});
    const QStringList lines = allLines(exportPdf(*ctrl, QStringLiteral("redesign.pdf")));
    EXPECT_EQ(lines.mid(2), expectedLines(QStringLiteral("SELECT NoeVemakCode FROM aNoeVemak ORDER BY NoeVemakCode")));

    QTest::mouseClick(window->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// Every tool the grid print's preview shows works, as a user presses it: the pages kept and
// loaded again, each export written, the run stopped, «Design» as before and «بازگشت» closing
// the preview. A clerk who may only look at reports is offered «Design» and the engine's tools.
TEST_F(GridPrintTest, EveryToolOfThePreviewWorksAndAClerkWhoMayOnlyLookHasNoneToKeepOrExport)
{
    os::ScriptedFileDialogs dialogs;
    PrintScreen s;
    auto dv = typesView(s);
    s.show();
    refresh(*dv);
    auto *printButton = s.commands->findChild<QToolButton *>(QStringLiteral("Print"));
    ASSERT_NE(printButton, nullptr);
    QTest::mouseClick(printButton, Qt::LeftButton);
    QPointer<GridReportCtrl> ctrl = printOf(dv->FlexGrid());
    ASSERT_TRUE(ctrl);
    reportman::Report &report = ctrl->reportForm()->report();
    reportman::ReportViewer *viewer = report.viewer();
    test::expectOffered(*viewer, false, true, {QStringLiteral("Design")});
    const auto press = [&viewer](const QString &caption) {
        reportman::ToolbarTool *tool = viewer->toolByCaption(caption);
        ASSERT_NE(tool, nullptr) << caption.toStdString();
        viewer->clickTool(tool->index());
    };

    const reportman::Pages shown = report.pages();
    const struct {
        const char *tool;
        const char *file;
        QByteArray start;
        bool told;  // "فايل ذخيره شد" and where
    } writes[] = {
        {"ذخيره", "grid.rdf", "", false},     {"PDF", "grid.pdf", "%PDF", true}, {"RTF", "grid.rtf", "{\\rtf", true},
        {"Excel", "grid.xlsx", "PK", true}, {"Text", "grid.txt", "", true},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.tool);
        boxes.clear();
        dialogs.answer(dir.file(QString::fromLatin1(w.file)));
        press(QString::fromUtf8(w.tool));
        QFile file(dir.file(QString::fromLatin1(w.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_GT(bytes.size(), 0);
        EXPECT_TRUE(bytes.startsWith(w.start));
        EXPECT_EQ(boxes.texts(), w.told ? QStringList{QStringLiteral("فايل ذخيره شد\n") + os::shownPath(file.fileName())}
                                        : QStringList{});
    }
    // The text export holds the rows of the grid.
    QFile text(dir.file(QStringLiteral("grid.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(dv->FlexGrid()->TextMatrix(1, 2)));

    // The kept pages come back after the rows changed and the print ran again.
    addTypes(60);
    refresh(*dv);
    report.Run();
    ASSERT_FALSE(report.pages() == shown);
    dialogs.answer(dir.file(QStringLiteral("grid.rdf")));
    press(QStringLiteral("بازيابي"));
    EXPECT_TRUE(report.pages() == shown);

    // «توقف» while the rows print ends the run after that row.
    int printed = 0;
    report.detail().onBeforePrint([&] {
        if (++printed == 1)
            press(QStringLiteral("توقف"));
    });
    report.Run();
    EXPECT_TRUE(report.wasStopped());
    EXPECT_EQ(printed, 1);

    press(QStringLiteral("Design"));
    ASSERT_NE(ctrl->designForm(), nullptr);
    EXPECT_TRUE(ctrl->designForm()->widget()->isVisible());
    ctrl->designForm()->widget()->close();

    press(QStringLiteral("بازگشت"));
    EXPECT_FALSE(viewer->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ctrl);

    // A clerk who may only look at reports, as the report manager was told at his login.
    auto reports = std::make_shared<CReportMan>();
    reports->SetUserID(2, true, QStringLiteral("12"), QString(), QString());
    core::session().gReportMan = reports;
    auto forget = qScopeGuard([] { core::session().gReportMan.reset(); });
    QTest::mouseClick(printButton, Qt::LeftButton);
    ctrl = printOf(dv->FlexGrid());
    ASSERT_TRUE(ctrl);
    viewer = ctrl->reportForm()->report().viewer();
    test::expectOffered(*viewer, true, true, {QStringLiteral("Design")});
    dialogs.clear();
    for (const QString &tool : test::setUpTools())
        viewer->clickTool(viewer->toolByCaption(tool)->index());
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(viewer->isVisible());
    press(QStringLiteral("Design"));
    ASSERT_NE(ctrl->designForm(), nullptr);
    EXPECT_TRUE(ctrl->designForm()->widget()->isVisible());
    ctrl->designForm()->widget()->close();
    ctrl->reportForm()->report().Close();
}

TEST_F(GridPrintTest, RedesignWithoutAReportControlDoesNothing)
{
    frmDesign window;
    QTest::mouseClick(window.cmdReDesign, Qt::LeftButton);
    EXPECT_EQ(window.reportCtrl(), nullptr);
    EXPECT_EQ(window.picHeader->objectName(), QStringLiteral("picHeader"));
    EXPECT_EQ(window.picDetail->objectName(), QStringLiteral("picDetail"));
}

TEST_F(GridPrintTest, ClosingThePreviewEndsThePrint)
{
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    QPointer<GridReportCtrl> ctrl = printOf(dv->FlexGrid());
    ASSERT_TRUE(ctrl);
    ctrl->reportForm()->report().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ctrl);
}

TEST_F(GridPrintTest, WithoutTheProgramsFormsNothingPrints)
{
    system.setInterface(nullptr);
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    EXPECT_EQ(printOf(dv->FlexGrid()), nullptr);
    // A screen's own print hook still takes the command.
    int printed = 0;
    dv->DataView().engine().printHook = [&printed](DataViewEngine &) { ++printed; };
    dv->PrintGrid();
    EXPECT_EQ(printed, 1);
}

// The plain text pdftotext reads from a file, direction marks left out.
QString pdfPlainText(const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return QString::fromUtf8(tool.readAllStandardOutput()).remove(marks);
}

TEST_F(GridPrintTest, APrintOfAScreenReadsBackWithItsCaptionWholeDatesAndSearchablePersian)
{
    // The goods screen as the main window shows it: inside a sub-window, titled; many wide
    // columns, so the print turns the page and narrows the texts that may wrap.
    QMdiArea area;
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("frmGoodsPrint"));
    screen->setWindowTitle(QStringLiteral("كالا"));
    auto *layout = new QVBoxLayout(screen);
    auto *box = new QWidget(screen);
    layout->addWidget(box);
    area.addSubWindow(screen);
    area.resize(900, 600);
    area.show();
    auto dv = NewXDataView(*conn);
    dv->Init(box, nullptr, nullptr, nullptr, OptPrint);
    dv->setTableName(QStringLiteral("aKala"));
    dv->Fields().Add(QStringLiteral("KalaCode"));
    dv->Fields().Add(QStringLiteral("Dsc"));
    dv->Fields().Add(QStringLiteral("DateEjad"), QString(), 2);
    for (int i = 1; i <= 8; ++i)
        dv->Fields().Add(QStringLiteral("{aKala.Dsc + ' ' + aKala.Dsc} AS Long%1").arg(i));
    dv->setSQLWhere(QStringLiteral("aKala.KalaCode < '100010'"));
    dv->setSQLOrderBy(QStringLiteral("KalaCode"));
    ASSERT_TRUE(dv->Refresh());
    dv->PrintGrid();
    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->title(), QStringLiteral("كالا"));
    EXPECT_EQ(ctrl->reportForm()->report().viewer()->windowTitle(), QStringLiteral("كالا"));
    const reportman::Report &report = ctrl->reportForm()->report();
    EXPECT_EQ(report.pageSettings().orientation, reportman::Orientation::Landscape);

    // Rows of one record share one height: a wrapped text makes all its cells taller.
    bool wrapped = false;
    for (int p = 0; p < report.pages().count(); ++p) {
        QMap<int, QSet<int>> heightsByTop;
        for (const reportman::DrawItem &item : report.pages().page(p).items) {
            if (item.name.startsWith(QLatin1String("gridCol")))
                heightsByTop[item.rect.top()].insert(item.rect.height());
        }
        for (auto it = heightsByTop.cbegin(); it != heightsByTop.cend(); ++it) {
            EXPECT_EQ(it.value().size(), 1) << "a row at " << it.key();
            wrapped = wrapped || *it.value().cbegin() > 300;
        }
    }
    EXPECT_TRUE(wrapped) << "the long texts wrap";

    const QString pdf = dir.file(QStringLiteral("goods.pdf"));
    reportman::PdfExport out;
    out.setFileName(pdf);
    out.Export(report.pages());
    const QString text = pdfPlainText(pdf);
    // The title is the screen's caption, on the first line.
    EXPECT_EQ(text.split(u'\n').first().trimmed(), QStringLiteral("كالا"));
    // Ordinary letters, never presentation forms: a search for the typed text finds it.
    static const QRegularExpression shaped(QStringLiteral("[\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    EXPECT_FALSE(text.contains(shaped));
    const Recordset rows = conn->Execute(
        QStringLiteral("SELECT KalaCode, Dsc, DateEjad FROM aKala WHERE KalaCode < '100010' ORDER BY KalaCode"));
    ASSERT_GT(rows.recordCount(), 3);
    FlexGrid &g = *dv->FlexGrid();
    const int dateCol = g.ColIndex(QStringLiteral("DateEjad_Text"));
    ASSERT_GE(dateCol, 0);
    for (int r = 0; r < rows.recordCount(); ++r) {
        SCOPED_TRACE(r);
        const QString code = rows.rows().value(r, QStringLiteral("KalaCode")).toString();
        const QString date = g.TextMatrix(r + 1, dateCol);
        ASSERT_FALSE(date.isEmpty());
        // The code and the date each stand whole on a line of their row.
        const QStringList lines = text.split(u'\n').filter(code);
        ASSERT_EQ(lines.size(), 1) << text.toStdString();
        EXPECT_TRUE(lines.first().contains(date)) << lines.first().toStdString();
        // The description's words, as typed (Arabic yeh and kaf and all).
        for (const QString &word : rows.rows().value(r, QStringLiteral("Dsc")).toString().split(u' '))
            EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
}

TEST_F(GridPrintTest, APrintToAPdfFromThePreviewIsSearchableAsThePdfExport)
{
    PrintScreen s;
    auto dv = typesView(s);
    refresh(*dv);
    dv->PrintGrid();
    GridReportCtrl *ctrl = printOf(dv->FlexGrid());
    ASSERT_NE(ctrl, nullptr);
    reportman::ReportViewer *viewer = ctrl->reportForm()->report().viewer();
    const QString file = dir.file(QStringLiteral("printed.pdf"));
    reportman::ReportViewer::setPrintDialogHook([&file](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    });
    viewer->clickTool(viewer->engineTool(reportman::ToolbarTool::Print)->index());
    reportman::ReportViewer::setPrintDialogHook({});
    const QString text = pdfPlainText(file);
    // A search types the letters; the shaped forms a printer's PDF carries are not found.
    EXPECT_TRUE(text.contains(QStringLiteral("مواد اوليه"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("قطعات يدكي"))) << text.toStdString();
    static const QRegularExpression shaped(QStringLiteral("[\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    EXPECT_FALSE(text.contains(shaped));
}

}  // namespace
