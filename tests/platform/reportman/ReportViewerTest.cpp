// The preview window, offscreen, driven as a user drives it: the toolbar's tools and the
// program's own, paging, zoom, the localised texts, printing through the dialog hook,
// clicking a link, and pages loaded from a file without the query.

#include "ReportTestSupport.h"

#include "platform/datalib/Connection.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vemak;
using namespace vemak::reportman;
using namespace vemak::reportman::test;
using vemak::test::TempDir;
using vemak::test::TestDataFolder;

// Three pages of rows whose codes are links carrying "code,row".
std::unique_ptr<Report> linkedReport(int rows = 60)
{
    // The report lives on the heap, so the onFormat lambda's reference to it stays valid after the
    // unique_ptr is returned and moved to the caller.
    auto report = std::make_unique<Report>();
    Report &r = *report;
    r.setRightToLeft(true);
    r.setCaption(QStringLiteral("Rows"));
    r.pageSettings().paperSize = PaperSize::A5;
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = 100;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = 100;
    r.pageHeader().setHeight(400);
    // The page header has only a page-number field with no data column, so each page carries its
    // own number.
    r.pageHeader().addField(QStringLiteral("txtPageNo"), {}, {0, 0, 800, 400})->setSpecial(SpecialField::PageNumber);
    r.detail().setHeight(400);
    // Both detail fields show the Code column. Only F_KalaCode is given a hyperlink, so the link
    // test can click F_Plain to check that a field without a link raises nothing.
    Field *code = r.detail().addField(QStringLiteral("F_KalaCode"), QStringLiteral("Code"), {0, 0, 1500, 400});
    r.detail().addField(QStringLiteral("F_Plain"), QStringLiteral("Code"), {2000, 0, 1500, 400});
    // Runs once per detail row. The link is the code, a comma, then the row number, so row 7 links
    // to "K7,7". Rows 0, 25, 50 and so on add a bookmark named by their code, so 60 rows give the
    // three bookmarks K0, K25 and K50.
    r.detail().onFormat([&r, code] {
        code->setHyperlink(r.fieldValue(QStringLiteral("Code")).toString() + u',' + QString::number(r.currentRow()));
        if (r.currentRow() % 25 == 0)
            r.addBookmark(r.fieldValue(QStringLiteral("Code")).toString());
    });
    QList<QVariantList> data;
    // Row i holds the code "Ki", so a code and its row number always agree. The link and
    // table-of-contents tests rely on this.
    for (int i = 0; i < rows; ++i)
        data.append({QStringLiteral("K%1").arg(i)});
    // The rows are set in memory, so no connection is needed unless a test sets a source.
    r.dataControl().setRows(rowsOf({QStringLiteral("Code")}, data));
    return report;
}

TEST(ReportViewer, EngineToolsComeFirstAndTheProgramRenamesAndAddsTools)
{
    auto report = linkedReport();
    ReportViewer *v = report->viewer();
    // The engine's four tools keep these captions, ampersand accelerators included, at indexes 0
    // to 3.
    const QStringList engine = {QStringLiteral("&Table of Contents"), QStringLiteral("&Print..."), QStringLiteral("&Back"),
                                QStringLiteral("F&orward")};
    // Before any addTool the viewer holds only the engine's tools.
    ASSERT_EQ(v->toolCount(), engine.size());
    for (int i = 0; i < v->toolCount(); ++i) {
        EXPECT_EQ(v->tool(i).caption(), engine[i]);
        EXPECT_EQ(v->tool(i).index(), i);
        EXPECT_TRUE(v->tool(i).isEngineTool());
    }
    // The set-up a report start does: append tools, then walk every tool and rename.
    const QStringList added = {QStringLiteral("Save"), QStringLiteral("Load"), QStringLiteral("PDF"), QStringLiteral("RTF"),
                               QStringLiteral("Excel"), QStringLiteral("Text"), QStringLiteral("Stop"), QStringLiteral("Close")};
    // Added tools are appended after the engine's tools, at indexes 4 to 11.
    for (const QString &caption : added)
        v->addTool(caption);
    ASSERT_EQ(v->toolCount(), engine.size() + added.size());
    // Tools are matched by their full caption, accelerator ampersand included. A rename changes
    // only the caption, never the tool's index.
    for (int i = 0; i < v->toolCount(); ++i) {
        if (v->tool(i).caption() == QStringLiteral("&Back"))
            v->tool(i).setCaption(QStringLiteral("prev"));
        else if (v->tool(i).caption() == QStringLiteral("F&orward"))
            v->tool(i).setCaption(QStringLiteral("next"));
        else if (v->tool(i).caption() == QStringLiteral("&Print..."))
            v->tool(i).setCaption(QStringLiteral("print"));
    }
    EXPECT_EQ(v->tool(2).caption(), QStringLiteral("prev"));
    EXPECT_EQ(v->tool(3).caption(), QStringLiteral("next"));
    EXPECT_EQ(v->tool(1).caption(), QStringLiteral("print"));
    EXPECT_EQ(v->tool(4).caption(), QStringLiteral("Save"));
    EXPECT_FALSE(v->tool(4).isEngineTool());
    // Close is the eighth added tool: 4 + 7 gives index 11. toolByCaption returns that same tool
    // object, not a copy.
    EXPECT_EQ(v->toolByCaption(QStringLiteral("Close")), &v->tool(11));

    // The family name goes through fontFamilyFor, so the test compares against the mapped family
    // rather than the literal "TAHOMA".
    v->setToolbarFont(QStringLiteral("TAHOMA"), 8, false);
    EXPECT_EQ(v->toolbarFont().family(), fontFamilyFor(QStringLiteral("TAHOMA")));
    EXPECT_EQ(v->toolbarFont().pointSizeF(), 8.0);
    EXPECT_FALSE(v->toolbarFont().bold());
    v->setToolbarVisible(true);
    EXPECT_TRUE(v->isToolbarVisible());
}

// The program's set-up of every preview: before the report's own start, only for a report
// shown in a preview, and its tools handled in every preview, a report with a toolbar handler
// of its own (the grid print's «Design») included; that handler keeps its own tools and the
// engine's, and never gets the set-up's, so a handler that forwards them does not act twice.
TEST(ReportViewer, TheProgramsSetUpComesFirstAndHandlesItsToolsInEveryPreview)
{
    // The standard set-up is global state, so it is saved here and restored at the end to keep
    // other tests unaffected.
    const ReportViewer::StandardSetUp kept = ReportViewer::standardSetUp();
    QStringList calls;
    // The first function runs once per preview. It adds Close only when it is absent, so a second
    // Show never adds a duplicate.
    ReportViewer::setStandardSetUp({[&calls](Report &r) {
                                        calls << QStringLiteral("set-up");
                                        if (!r.viewer()->toolByCaption(QStringLiteral("Close")))
                                            r.viewer()->addTool(QStringLiteral("Close"));
                                    },
                                    [&calls](Report &r, ToolbarTool &tool) {
                                        calls << QStringLiteral("standard ") + tool.caption();
                                        // Returning false lets the click go on to the report's own
                                        // handler.
                                        if (tool.caption() != QStringLiteral("Close"))
                                            return false;
                                        r.Close();
                                        return true;
                                    }});
    // A report only exported is not shown: no set-up.
    auto exported = linkedReport(3);
    // Run without Show makes no viewer, so the set-up never runs.
    exported->Run();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(exported->hasViewer());

    auto plain = linkedReport(3);
    plain->onReportStart([&calls] { calls << QStringLiteral("own start"); });
    plain->Show();
    // The program's set-up runs before the report's own start handler.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("set-up"), QStringLiteral("own start")}));
    ReportViewer *v = plain->viewer();
    v->clickTool(v->toolByCaption(QStringLiteral("Close"))->index());
    EXPECT_EQ(calls.last(), QStringLiteral("standard Close"));
    EXPECT_FALSE(v->isVisible());

    // The report's own tool, an engine tool and the set-up's.
    const struct {
        const char *tool;
        bool setUps;
        bool closes;
    } kClicks[] = {{"Design", false, false}, {"", false, false}, {"Close", true, true}};
    for (const auto &c : kClicks) {
        SCOPED_TRACE(c.tool);
        auto handled = linkedReport(3);
        // Design is added before Show, so the set-up's Close follows it in the tool list.
        handled->viewer()->addTool(QStringLiteral("Design"));
        handled->onToolbarClick([&calls](ToolbarTool &tool) { calls << QStringLiteral("own ") + tool.caption(); });
        handled->Show();
        // Calls from Show are cleared, so only those of the click are compared.
        calls.clear();
        ReportViewer *hv = handled->viewer();
        ToolbarTool *tool = *c.tool ? hv->toolByCaption(QString::fromUtf8(c.tool)) : hv->engineTool(ToolbarTool::TableOfContents);
        ASSERT_NE(tool, nullptr);
        hv->clickTool(tool->index());
        // The standard handler sees every tool. The report's own handler also gets Design and the
        // engine tool, but never Close, which the set-up handled and which would otherwise act
        // twice.
        QStringList expected{QStringLiteral("standard ") + tool->caption()};
        if (!c.setUps)
            expected << QStringLiteral("own ") + tool->caption();
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(hv->isVisible(), !c.closes);
    }
    // Restores the global set-up saved at the start.
    ReportViewer::setStandardSetUp(kept);
}

TEST(ReportViewer, EveryToolClickReachesTheReportAfterTheEngineActs)
{
    auto report = linkedReport();
    QStringList clicks;
    QList<int> pagesAtClick;
    // The handler reads the current page, so the recorded pages show whether the engine has
    // already moved when the report is told.
    report->onToolbarClick([&](ToolbarTool &tool) {
        clicks << tool.caption();
        pagesAtClick << report->viewer()->currentPage();
    });
    ReportViewer *v = report->viewer();
    ToolbarTool &design = v->addTool(QStringLiteral("Design"));
    report->Show();
    ASSERT_GE(v->pageCount(), 3);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->currentPage(), 0);
    // On the first page Back is disabled.
    EXPECT_FALSE(v->engineTool(ToolbarTool::Back)->isEnabled()) << "no page before the first";

    v->clickTool(v->engineTool(ToolbarTool::Forward)->index());
    v->clickTool(design.index());
    v->clickTool(v->engineTool(ToolbarTool::Back)->index());
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("F&orward"), QStringLiteral("Design"), QStringLiteral("&Back")}));
    // Forward has already moved to page 1 when its handler runs, Design leaves the page alone, and
    // Back has already returned to page 0.
    EXPECT_EQ(pagesAtClick, (QList<int>{1, 1, 0}));

    // The toolbar's own buttons, pressed with the mouse.
    QWidget *button = nullptr;
    // The button is the visible widget tied to the action, other than the viewer itself and any
    // menu.
    for (QObject *o : design.action()->associatedObjects()) {
        if (auto *w = qobject_cast<QWidget *>(o); w && w != v && w->isVisible() && !qobject_cast<QMenu *>(w))
            button = w;
    }
    ASSERT_NE(button, nullptr);
    // A real mouse press on the toolbar button takes the same path as clickTool.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.last(), QStringLiteral("Design"));
}

TEST(ReportViewer, PagesZoomAndTexts)
{
    // With 150 rows the report runs to more than three pages.
    auto report = linkedReport(150);
    ReportViewer *v = report->viewer();
    report->Show();
    const int count = v->pageCount();
    ASSERT_EQ(count, report->pages().count());
    ASSERT_GT(count, 3);
    // Counts page changes. A move that stays on the same page must not emit.
    QSignalSpy changed(v, &ReportViewer::currentPageChanged);
    v->lastPage();
    EXPECT_EQ(v->currentPage(), count - 1);
    EXPECT_FALSE(v->engineTool(ToolbarTool::Forward)->isEnabled());
    // At the last page nextPage does nothing. The four signals come from lastPage, previousPage,
    // PageUp and firstPage only.
    v->nextPage();
    EXPECT_EQ(v->currentPage(), count - 1);
    v->previousPage();
    EXPECT_EQ(v->currentPage(), count - 2);
    // The PageUp key steps back one page, as previousPage does.
    QTest::keyClick(v, Qt::Key_PageUp);
    EXPECT_EQ(v->currentPage(), count - 3);
    v->firstPage();
    EXPECT_EQ(v->currentPage(), 0);
    EXPECT_EQ(changed.count(), 4);

    // Zoom: a percentage scales the sheet; -1 fits its width, -2 the whole page.
    const QSize sheet = report->pages().page(0).size;
    v->setZoom(100);
    const int width100 = v->pageWidget()->width();
    v->setZoom(200);
    // The page widget is 24 pixels wider than the drawn sheet. Doubling the zoom doubles the rest,
    // with a tolerance of 2.
    EXPECT_NEAR(v->pageWidget()->width() - 24, 2 * (width100 - 24), 2);
    // At 100% the sheet's width divided by 15 gives its width in pixels, within one.
    EXPECT_NEAR(width100 - 24, sheet.width() / 15.0, 1);
    v->resize(800, 600);
    // Zoom -1 fits the width. After the resize the page widget must fit inside the viewport and
    // fall short of it by less than 40.
    v->setZoom(-1);
    // The page widget's parent is the viewport, and the viewport's parent is the scroll area.
    QWidget *viewport = v->pageWidget()->parentWidget();
    EXPECT_LE(v->pageWidget()->width(), viewport->width());
    EXPECT_GT(v->pageWidget()->width(), viewport->width() - 40);
    // The width fit fills the room the window gives, with the vertical bar the tall page
    // needs and no sideways scrolling; again after the window grows and when the contents
    // list takes part of the room.
    auto *scroll = qobject_cast<QAbstractScrollArea *>(viewport->parentWidget());
    ASSERT_NE(scroll, nullptr);
    // The last size is narrower and taller, to check that the fit also follows a shrinking window.
    for (const QSize size : {QSize(800, 600), QSize(1200, 760), QSize(500, 700)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        v->resize(size);
        // The resize is handled through events, so they are processed before the scroll bars are
        // read.
        QCoreApplication::processEvents();
        // A width fit never scrolls sideways, yet the tall page still needs the vertical bar.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(v->pageWidget()->width(), viewport->width());
        EXPECT_GT(v->pageWidget()->width(), viewport->width() - 8);
    }
    // Zoom -2 fits the whole page in both directions. The zoom box stores -2 as its item data.
    v->setZoom(-2);
    EXPECT_LE(v->pageWidget()->height(), viewport->height());
    EXPECT_LE(v->pageWidget()->width(), viewport->width());
    EXPECT_EQ(v->zoomBox()->currentData().toInt(), -2);
    v->setZoom(85);
    // A percentage zoom is shown in the box as its number followed by "%".
    EXPECT_EQ(v->zoomBox()->currentText(), QStringLiteral("85%"));

    // Texts 0, 1 and 2: the table of contents and the two fitted zooms.
    const QString toc = QStringLiteral("فهرست مطالب");
    // Text 0 captions the table-of-contents tool and the list's header. Texts 1 and 2 label the
    // first two zoom-box items.
    v->setViewerText(0, toc);
    v->setViewerText(1, QStringLiteral("width"));
    v->setViewerText(2, QStringLiteral("page"));
    EXPECT_EQ(v->engineTool(ToolbarTool::TableOfContents)->caption(), toc);
    EXPECT_EQ(v->tableOfContents()->headerItem()->text(0), toc);
    EXPECT_EQ(v->zoomBox()->itemText(0), QStringLiteral("width"));
    EXPECT_EQ(v->zoomBox()->itemText(1), QStringLiteral("page"));
    EXPECT_EQ(v->viewerText(2), QStringLiteral("page"));

    // The table of contents leads to its pages.
    v->clickTool(v->engineTool(ToolbarTool::TableOfContents)->index());
    EXPECT_TRUE(v->isTableOfContentsVisible());
    // There is one top-level entry per bookmark. With 150 rows, rows 0, 25, …, 125 give six
    // entries.
    ASSERT_EQ(v->tableOfContents()->topLevelItemCount(), report->pages().bookmarks().size());
    const Bookmark last = report->pages().bookmarks().last();
    // The last bookmark lies beyond page 0, so a jump to it moves visibly.
    ASSERT_GT(last.page, 0);
    QTreeWidgetItem *item = v->tableOfContents()->topLevelItem(v->tableOfContents()->topLevelItemCount() - 1);
    v->tableOfContents()->setCurrentItem(item);
    // The signal is emitted directly, as a click on the item would emit it.
    Q_EMIT v->tableOfContents()->itemClicked(item, 0);
    EXPECT_EQ(v->currentPage(), last.page);
    EXPECT_EQ(item->text(0), last.text);
}

TEST(ReportViewer, PrintingGoesThroughTheDialogHook)
{
    TempDir dir;
    auto report = linkedReport();
    // With print quality -3 the printer passed to the hook reports a resolution of 300.
    report->setPrintQuality(-3);
    ReportViewer *v = report->viewer();
    report->Show();
    int asked = 0;
    bool answer = false;
    const QString file = dir.file(QStringLiteral("printed.pdf"));
    int resolution = 0;
    // The hook stands in for the print dialog. It redirects output to a PDF file, and its return
    // value is the user's answer.
    ReportViewer::setPrintDialogHook([&](QPrinter &printer, QWidget *parent) {
        ++asked;
        EXPECT_EQ(parent, v);
        resolution = printer.resolution();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return answer;
    });
    // The Print tool goes through the hook. Because it answers false, nothing is written.
    v->clickTool(v->engineTool(ToolbarTool::Print)->index());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(file)) << "cancelled";
    answer = true;
    // print() asks the hook again. This time it answers true, so the file is written.
    EXPECT_TRUE(v->print());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(resolution, 300);
    ASSERT_TRUE(QFileInfo::exists(file));
    const QString info = runProgram(QStringLiteral("pdfinfo"), {file});
    // The printed PDF has exactly as many pages as the report.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(report->pages().count()))))
        << info.toStdString();
    const QString text = readable(runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    // K59 is the code of the last of 60 rows, so the last page reached the printer.
    EXPECT_TRUE(text.contains(QStringLiteral("K59")));
    // An empty hook clears the global set before this test.
    ReportViewer::setPrintDialogHook({});
}

TEST(ReportViewer, ClickingALinkRaisesTheLinkEventWithItsValue)
{
    auto report = linkedReport();
    QList<QPair<QString, QString>> links;
    report->onLinkClick([&](const QString &name, const QString &link) { links.append({name, link}); });
    report->Show();
    ReportViewer *v = report->viewer();
    // At a fixed zoom, pageToWidget maps sheet coordinates to points on the page widget.
    v->setZoom(100);
    v->setCurrentPage(1);
    const QList<Found> codes = itemsNamed(report->pages(), QStringLiteral("F_KalaCode"));
    const QList<Found> plain = itemsNamed(report->pages(), QStringLiteral("F_Plain"));
    int onPage1 = -1;
    // Each row draws one F_KalaCode item in order, so the index of the first one on page 1 is also
    // its row number.
    for (int i = 0; i < codes.size(); ++i) {
        if (codes[i].page == 1 && onPage1 < 0)
            onPage1 = i;
    }
    // Page 0 also holds rows, so the first row on page 1 has an index above zero.
    ASSERT_GT(onPage1, 0);
    QWidget *page = v->pageWidget();
    const QPoint inCode = v->pageToWidget(QRectF(codes[onPage1].item->rect).center());
    // F_Plain is drawn once per row as well, so the same index finds the same row's plain field.
    const QPoint inPlain = v->pageToWidget(QRectF(plain[onPage1].item->rect).center());
    QTest::mouseClick(page, Qt::LeftButton, {}, inPlain);
    EXPECT_TRUE(links.isEmpty()) << "a field that is no link";
    QTest::mouseClick(page, Qt::LeftButton, {}, inCode);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].first, QStringLiteral("F_KalaCode"));
    // The link is the one set in onFormat for that row, for example "K12,12" for row 12.
    EXPECT_EQ(links[0].second, QStringLiteral("K%1,%1").arg(onPage1));
}

TEST(ReportViewer, LoadedPagesShowWithoutTheQuery)
{
    TestDataFolder folder;
    TempDir dir;
    // A real connection to the test server, so that statements can be counted.
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    auto report = linkedReport();
    report->dataControl().setConnection(conn.get());
    // The query replaces the in-memory rows. Its Code alias matches the column the fields read.
    report->dataControl().setSource(QStringLiteral("SELECT Name AS Code FROM Common..uAccess ORDER BY AccessSN"));
    report->Show();
    const Pages shown = report->pages();
    ASSERT_GE(shown.count(), 1);
    const QString file = dir.file(QStringLiteral("saved.rdf"));
    // The pages the query produced are written to a file.
    report->pages().Save(file);

    auto other = linkedReport();
    other->dataControl().setConnection(conn.get());
    // A different query is set, but it must never run.
    other->dataControl().setSource(QStringLiteral("SELECT Name AS Code FROM Common..uAccess"));
    ReportViewer *v = other->viewer();
    // Showing the viewer directly, without Show, runs nothing, so it starts with no pages.
    v->show();
    EXPECT_EQ(v->pageCount(), 0);
    // The statement count taken here proves that loading issues no statement.
    const qint64 statements = conn->statementCount();
    other->pages().Load(file);
    EXPECT_EQ(conn->statementCount(), statements);
    // Loading alone fills the viewer and moves it to the first page.
    EXPECT_EQ(v->pageCount(), shown.count());
    EXPECT_EQ(v->currentPage(), 0);
    // The loaded pages compare equal to the ones that were saved.
    EXPECT_TRUE(other->pages() == shown);
}

// The preview's title bar: the report's caption, whenever it is set; a report without one
// names the program, not the executable.
TEST(ReportViewer, ThePreviewIsTitledWithTheCaptionOrTheProgramsName)
{
    // The first and last cases fall back to the program's name. In the last one a caption is set
    // and then cleared after the preview is shown.
    const struct {
        const char *before;  // set before the preview is made
        const char *after;   // null: left as it is once shown
        const char *shown;
    } cases[] = {{"", nullptr, "سيستم وماک"},
                 {"گزارش تاخير كالا روز", nullptr, "گزارش تاخير كالا روز"},
                 {"", "مجوزهاي باز در سيستم", "مجوزهاي باز در سيستم"},
                 {"گزارش", "", "سيستم وماک"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        auto report = linkedReport(3);
        report->setCaption(QString::fromUtf8(c.before));
        report->Show();
        // A null after leaves the caption as it was set before Show.
        if (c.after)
            report->setCaption(QString::fromUtf8(c.after));
        EXPECT_EQ(report->viewer()->windowTitle(), QString::fromUtf8(c.shown));
        // Each case closes its preview before the next one runs.
        report->Close();
    }
}

TEST(ReportViewer, WindowSettingsAndClosing)
{
    auto report = linkedReport(3);
    report->setCaption(QStringLiteral("گزارش"));
    // Maximising is asked for before the preview exists, and the window must take it on Show.
    report->setMaximized(true);
    bool viewerExistedAtStart = false;
    // The viewer already exists when the report starts, so tools and zoom set in this handler take
    // effect in the shown preview.
    report->onReportStart([&] {
        viewerExistedAtStart = report->hasViewer();
        report->viewer()->addTool(QStringLiteral("Design"));
        report->viewer()->setZoom(-1);
    });
    // viewerClosed must fire once per Close.
    QSignalSpy closed(report.get(), &Report::viewerClosed);
    report->Show();
    ReportViewer *v = report->viewer();
    EXPECT_TRUE(viewerExistedAtStart);
    EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("گزارش"));
    EXPECT_EQ(v->zoom(), -1);
    EXPECT_NE(v->toolByCaption(QStringLiteral("Design")), nullptr);
    report->Close();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Shown again (a second print of the same report): one window, fresh pages.
    report->Show();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(report->viewer(), v);
}

}  // namespace
