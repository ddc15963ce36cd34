/*
 * The preview window shows one page of a report at a time, scaled from twips to screen pixels by
 * the zoom, in a scroll area beside a table-of-contents tree. PageWidget keeps no state of its
 * own: on every paint and hit test it reads the report, the current page and the zoom from its
 * ReportViewer, so the viewer only needs to call updatePageWidget after any of these changes. Each
 * toolbar tool wraps a QAction owned by the viewer, and every trigger passes through
 * onToolTriggered, which does the engine's work and then hands the click to the report. When the
 * report's pages change, the viewer rebuilds the contents tree and selects a valid page again. The
 * print dialog hook and the standard set-up are shared by every viewer in the process and kept in
 * function-local statics.
 */
#include "platform/reportman/ReportViewer.h"

#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vemak::reportman {

namespace {

// Both painting and the twips/pixel conversions use this margin. A zoom that is not one of these
// steps gets its own entry, which fillZoomBox appends after them.
constexpr int kPaperMargin = 12;  // pixels of grey around the sheet
const int kZoomSteps[] = {50, 75, 100, 125, 150, 200, 400};

// The hook is empty until setPrintDialogHook sets it; while it is empty, printDialogHook falls
// back to qtPrintDialog.
ReportViewer::PrintDialogHook &hookSlot()
{
    static ReportViewer::PrintDialogHook hook;
    return hook;
}

ReportViewer::StandardSetUp &standardSetUpSlot()
{
    static ReportViewer::StandardSetUp setUp;
    return setUp;
}

// Runs the dialog modally; only Accepted counts as a chosen printer.
bool qtPrintDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// --- tools

QString ToolbarTool::caption() const
{
    // Every property is read from and written to the QAction itself, so a change made directly on
    // action() shows here as well.
    return m_action->text();
}

void ToolbarTool::setCaption(const QString &caption)
{
    m_action->setText(caption);
}

QString ToolbarTool::toolTip() const
{
    return m_action->toolTip();
}

void ToolbarTool::setToolTip(const QString &tip)
{
    m_action->setToolTip(tip);
}

bool ToolbarTool::isEnabled() const
{
    return m_action->isEnabled();
}

void ToolbarTool::setEnabled(bool on)
{
    m_action->setEnabled(on);
}

bool ToolbarTool::isVisible() const
{
    return m_action->isVisible();
}

void ToolbarTool::setVisible(bool on)
{
    m_action->setVisible(on);
}

// --- the page

class PageWidget : public QWidget {
public:
    // The widget is created without a parent; QScrollArea::setWidget reparents it and takes
    // ownership. Mouse tracking lets mouseMoveEvent run with no button held, so the link cursor
    // can follow the pointer.
    explicit PageWidget(ReportViewer *viewer) : QWidget(nullptr), m_viewer(viewer)
    {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setLayoutDirection(Qt::LeftToRight);  // the page is drawn as printed
    }

    // Null when the report is gone or the index is out of range, for example -1 when there are no
    // pages.
    const Page *page() const
    {
        Report *r = m_viewer->report();
        const int i = m_viewer->currentPage();
        if (!r || i < 0 || i >= r->pages().count())
            return nullptr;
        return &r->pages().page(i);
    }

    // Pixels per twip. At 100% this is 1/15, so an A4 width of 11906 twips draws about 794 pixels
    // wide.
    qreal scale() const { return m_viewer->zoomPercent() / 100.0 / kTwipsPerPixel; }

    QPointF toTwips(const QPointF &p) const { return (p - QPointF(kPaperMargin, kPaperMargin)) / scale(); }
    QPoint toWidget(const QPointF &twips) const
    {
        return (twips * scale() + QPointF(kPaperMargin, kPaperMargin)).toPoint();
    }

    // The fixed size makes the scroll area show scroll bars when needed. With no page it uses A4
    // portrait; at 100% that is int(793.7) + 24 = 817 pixels wide.
    void updateSize()
    {
        const Page *p = page();
        const QSize sheet = p ? p->size : QSize(11906, 16838);
        const qreal s = scale();
        setFixedSize(int(sheet.width() * s) + 2 * kPaperMargin, int(sheet.height() * s) + 2 * kPaperMargin);
        update();
    }

    // Items are searched from last to first, so where link rectangles overlap, the item drawn on
    // top wins. Items without a link are skipped.
    const DrawItem *linkAt(const QPointF &pos) const
    {
        const Page *p = page();
        if (!p)
            return nullptr;
        const QPointF t = toTwips(pos);
        for (auto it = p->items.crbegin(); it != p->items.crend(); ++it) {
            if (!it->link.isEmpty() && QRectF(it->rect).contains(t))
                return &*it;
        }
        return nullptr;
    }

protected:
    // The painter is moved and scaled into twips, so renderPage draws in layout units; the clip
    // keeps any overflow on the white sheet. The shadow is drawn 3 pixels down and to the right.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const Page *p = page();
        if (!p)
            return;
        const qreal s = scale();
        const QRectF paper(kPaperMargin, kPaperMargin, p->size.width() * s, p->size.height() * s);
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(paper, Qt::white);
        painter.translate(kPaperMargin, kPaperMargin);
        painter.scale(s, s);
        painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(p->size)));
        renderPage(painter, *p);
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        setCursor(linkAt(e->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    // The name and link are copied before the report's handler runs, so nothing held during the
    // call points into the page's items.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        if (const DrawItem *item = linkAt(e->position())) {
            const QString name = item->name;
            const QString link = item->link;
            m_viewer->linkClicked(name, link);
        }
    }

private:
    ReportViewer *m_viewer;
};

// --- the viewer

ReportViewer::ReportViewer(Report *report, QWidget *parent) : QWidget(parent), m_report(report)
{
    // Closing only hides the viewer and emits closed; the viewer is not deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_texts[0] = QStringLiteral("&Table of Contents");
    m_texts[1] = QStringLiteral("Page Width");
    m_texts[2] = QStringLiteral("Whole Page");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolbar);

    // The order of these calls fixes the tool indexes 0 to 3 and places the engine tools before
    // the zoom box.
    ToolbarTool &toc = makeTool(ToolbarTool::TableOfContents, m_texts[0]);
    toc.action()->setCheckable(true);
    makeTool(ToolbarTool::Print, QStringLiteral("&Print..."));
    makeTool(ToolbarTool::Back, QStringLiteral("&Back"));
    makeTool(ToolbarTool::Forward, QStringLiteral("F&orward"));

    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_zoomBoxAction = m_toolbar->addWidget(m_zoomBox);
    fillZoomBox();
    // activated fires only on a user's choice. Its item data is -1, -2 or a percentage.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setMargin(4);
    m_toolbar->addWidget(m_pageLabel);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_toc = new QTreeWidget(m_splitter);
    // Strips the mnemonic for the header, so "&Table of Contents" shows as "Table of Contents".
    m_toc->setHeaderLabel(QString(m_texts[0]).remove(u'&'));
    m_toc->setVisible(false);
    // Both a click and keyboard activation jump to the page that fillTableOfContents stored under
    // UserRole.
    connect(m_toc, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { setCurrentPage(item->data(0, Qt::UserRole).toInt()); });
    connect(m_toc, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { setCurrentPage(item->data(0, Qt::UserRole).toInt()); });
    m_scroll = new QScrollArea(m_splitter);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_page = new PageWidget(this);
    m_scroll->setWidget(m_page);
    // The fitted zooms follow the room the page has, which changes also when the contents
    // list opens or the splitter moves, not only with the window.
    m_scroll->installEventFilter(this);
    // The scroll area takes any extra width from the splitter; the contents tree keeps its own
    // width.
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);

    if (m_report)
        connect(m_report.data(), &Report::pagesChanged, this, &ReportViewer::onPagesChanged);
    resize(900, 700);
    // Called last because it needs every widget above. It also sets the label, the tree and the
    // page when there is no report.
    onPagesChanged();
}

ReportViewer::~ReportViewer() = default;

// A tool's index is its position in m_tools. The lambda holds a raw pointer, which stays valid
// because the unique_ptr's target does not move when the vector reallocates.
ToolbarTool &ReportViewer::makeTool(int id, const QString &caption)
{
    auto *action = new QAction(caption, this);
    auto tool = std::unique_ptr<ToolbarTool>(new ToolbarTool(id, int(m_tools.size()), action));
    ToolbarTool *t = tool.get();
    connect(action, &QAction::triggered, this, [this, t] { onToolTriggered(t); });
    m_toolbar->addAction(action);
    m_tools.push_back(std::move(tool));
    return *t;
}

// The comparison is exact and includes the "&", so "Back" does not match "&Back".
ToolbarTool *ReportViewer::toolByCaption(const QString &caption) const
{
    for (const auto &t : m_tools) {
        if (t->caption() == caption)
            return t.get();
    }
    return nullptr;
}

ToolbarTool *ReportViewer::engineTool(ToolbarTool::EngineTool id) const
{
    for (const auto &t : m_tools) {
        if (t->id() == id)
            return t.get();
    }
    return nullptr;
}

// Program tool ids start at FirstProgramTool and go up in the order the tools are added. An empty
// tool tip leaves the action's default.
ToolbarTool &ReportViewer::addTool(const QString &caption, const QString &toolTip)
{
    ToolbarTool &t = makeTool(m_nextProgramTool++, caption);
    if (!toolTip.isEmpty())
        t.setToolTip(toolTip);
    return t;
}

// A size of zero or less keeps the default size of QFont.
void ReportViewer::setToolbarFont(const QString &name, double points, bool bold)
{
    QFont f(fontFamilyFor(name));
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    setToolbarFont(f);
}

// The zoom box and the page label are set explicitly as well as the toolbar.
void ReportViewer::setToolbarFont(const QFont &font)
{
    m_toolbar->setFont(font);
    m_zoomBox->setFont(font);
    m_pageLabel->setFont(font);
}

QFont ReportViewer::toolbarFont() const
{
    return m_toolbar->font();
}

void ReportViewer::setToolbarVisible(bool on)
{
    m_toolbar->setVisible(on);
}

// isHidden is used, so the answer does not depend on whether the viewer window itself is shown
// yet.
bool ReportViewer::isToolbarVisible() const
{
    return !m_toolbar->isHidden();
}

// An index out of range or a disabled tool is ignored. trigger takes the same path as a real
// click.
void ReportViewer::clickTool(int index)
{
    if (index >= 0 && index < toolCount() && tool(index).isEnabled())
        tool(index).action()->trigger();
}

QString ReportViewer::viewerText(int index) const
{
    return index >= 0 && index < 3 ? m_texts[index] : QString();
}

// Text 0 renames the contents tool and the tree header. Texts 1 and 2 rebuild the zoom box so its
// fitted entries show the new text.
void ReportViewer::setViewerText(int index, const QString &text)
{
    if (index < 0 || index >= 3)
        return;
    m_texts[index] = text;
    if (index == 0) {
        if (ToolbarTool *t = engineTool(ToolbarTool::TableOfContents))
            t->setCaption(text);
        m_toc->setHeaderLabel(QString(text).remove(u'&'));
    } else {
        fillZoomBox();
    }
}

// Signals stay blocked while the box is rebuilt. For example, m_zoom 90 is not in the list, so
// "90%" is appended and selected; -1 selects the page-width entry.
void ReportViewer::fillZoomBox()
{
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->clear();
    m_zoomBox->addItem(m_texts[1], -1);
    m_zoomBox->addItem(m_texts[2], -2);
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QString::number(z) + u'%', z);
    int index = m_zoomBox->findData(m_zoom);
    if (index < 0) {
        m_zoomBox->addItem(QString::number(m_zoom) + u'%', m_zoom);
        index = m_zoomBox->count() - 1;
    }
    m_zoomBox->setCurrentIndex(index);
}

// Fitted zooms pass through unchanged; other values are clamped, so 5 becomes 10, 1000 becomes
// 800, and -3 becomes 10.
void ReportViewer::setZoom(int zoom)
{
    if (zoom != -1 && zoom != -2)
        zoom = qBound(10, zoom, 800);
    m_zoom = zoom;
    fillZoomBox();
    updatePageWidget();
}

// For example, an 800x600 viewport with A4 gives a room of 772x572. The width fit is
// 100*772*15/11906 ≈ 97.26%. The page would then be about 1092 pixels tall, more than 600, so a
// 16-pixel bar makes it 95.25%. The whole-page zoom takes min(97.26, 50.96) = 50.96%.
double ReportViewer::zoomPercent() const
{
    if (m_zoom > 0)
        return m_zoom;
    const Page *p = m_page ? m_page->page() : nullptr;
    const QSize sheet = p ? p->size : QSize(11906, 16838);
    // The room without scroll bars, so that the fit does not depend on the bars the last fit
    // brought: a page fitted to the width of a viewport with no bar, then given a vertical one,
    // was a bar wider than its room and scrolled sideways.
    const QSize room = m_scroll->maximumViewportSize() - QSize(2 * kPaperMargin + 4, 2 * kPaperMargin + 4);
    // The floor of 50 pixels keeps a tiny or negative room from giving a zero or negative scale.
    double widthPercent = 100.0 * qMax(50, room.width()) * kTwipsPerPixel / sheet.width();
    if (m_zoom == -1) {
        // A page taller than the room at that width scrolls, and its vertical bar takes room.
        if (sheet.height() * widthPercent / 100.0 / kTwipsPerPixel + 2 * kPaperMargin > room.height() + 2 * kPaperMargin + 4) {
            const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
            widthPercent = 100.0 * qMax(50, room.width() - bar) * kTwipsPerPixel / sheet.width();
        }
        return qBound(10.0, widthPercent, 800.0);
    }
    const double heightPercent = 100.0 * qMax(50, room.height()) * kTwipsPerPixel / sheet.height();
    return qBound(10.0, qMin(widthPercent, heightPercent), 800.0);
}

int ReportViewer::pageCount() const
{
    return m_report ? m_report->pages().count() : 0;
}

// The index is clamped: with 5 pages, 7 gives 4 and -3 gives 0; with no pages it is -1. The widget
// and the navigation always refresh, but the signal is sent only on a real change.
void ReportViewer::setCurrentPage(int index)
{
    const int count = pageCount();
    index = count == 0 ? -1 : qBound(0, index, count - 1);
    const bool changed = index != m_currentPage;
    m_currentPage = index;
    updatePageWidget();
    updateNavigation();
    if (changed)
        Q_EMIT currentPageChanged(index);
}

// Going past either end is left to the clamping in setCurrentPage.
void ReportViewer::nextPage()
{
    setCurrentPage(m_currentPage + 1);
}

void ReportViewer::previousPage()
{
    setCurrentPage(m_currentPage - 1);
}

void ReportViewer::firstPage()
{
    setCurrentPage(0);
}

void ReportViewer::lastPage()
{
    setCurrentPage(pageCount() - 1);
}

bool ReportViewer::isTableOfContentsVisible() const
{
    return !m_toc->isHidden();
}

// The blocker keeps the action's toggled signal quiet when the program sets the state. The page
// widget is refreshed because a fitted zoom depends on the room the tree leaves.
void ReportViewer::setTableOfContentsVisible(bool on)
{
    m_toc->setVisible(on);
    if (ToolbarTool *t = engineTool(ToolbarTool::TableOfContents)) {
        const QSignalBlocker block(t->action());
        t->action()->setChecked(on);
    }
    updatePageWidget();
}

void ReportViewer::setStandardSetUp(StandardSetUp setUp)
{
    standardSetUpSlot() = std::move(setUp);
}

const ReportViewer::StandardSetUp &ReportViewer::standardSetUp()
{
    return standardSetUpSlot();
}

void ReportViewer::setPrintDialogHook(PrintDialogHook hook)
{
    hookSlot() = std::move(hook);
}

ReportViewer::PrintDialogHook ReportViewer::printDialogHook()
{
    return hookSlot() ? hookSlot() : PrintDialogHook(qtPrintDialog);
}

// Negative qualities -1, -2 and -3 map to 150, 200 and 300 dpi, and any other negative value maps
// to 600. The printer's page layout comes from the first page. Nothing is printed when there are
// no pages or the dialog is cancelled.
bool ReportViewer::print()
{
    if (!m_report || m_report->pages().isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    const int quality = m_report->printQuality();
    // The platform's qualities: -1 draft, -2 low, -3 medium, -4 high; positive: dpi.
    if (quality > 0)
        printer.setResolution(quality);
    else if (quality < 0)
        printer.setResolution(quality == -1 ? 150 : quality == -2 ? 200 : quality == -3 ? 300 : 600);
    printer.setDocName(m_report->caption());
    printer.setPageLayout(pageLayoutOf(m_report->pages().page(0)));
    if (!printDialogHook()(printer, this))
        return false;
    printPages(m_report->pages(), printer);
    return true;
}

QWidget *ReportViewer::pageWidget() const
{
    return m_page;
}

// The point is in the page widget's own coordinates, without the scroll offset.
QPoint ReportViewer::pageToWidget(const QPointF &twips) const
{
    return m_page->toWidget(twips);
}

void ReportViewer::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT closed();
}

// Only the fitted zooms (-1 and -2) depend on the window size.
void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_zoom < 0)
        updatePageWidget();
}

// Watches the scroll area, whose size also changes when the splitter moves. The event is always
// passed on.
bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize && m_zoom < 0)
        updatePageWidget();
    return QWidget::eventFilter(watched, event);
}

// PageUp and PageDown work with any modifier; Home and End need Ctrl. Every other key goes to
// QWidget.
void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// The current page is kept while it is still valid. The -2 sentinel makes setCurrentPage emit the
// signal even when the same index, such as 0, is selected again after a rerun.
void ReportViewer::onPagesChanged()
{
    const int count = pageCount();
    int current = m_currentPage;
    if (count == 0)
        current = -1;
    else if (current < 0 || current >= count)
        current = 0;
    m_currentPage = -2;  // so setCurrentPage reports the change
    fillTableOfContents();
    setCurrentPage(current);
}

// The QPointer stops the report's handler from running for a viewer that was destroyed during the
// engine's work.
void ReportViewer::onToolTriggered(ToolbarTool *tool)
{
    const QPointer<ReportViewer> self(this);
    switch (tool->id()) {
    case ToolbarTool::TableOfContents:
        setTableOfContentsVisible(tool->action()->isChecked());
        break;
    case ToolbarTool::Print:
        print();
        break;
    case ToolbarTool::Back:
        previousPage();
        break;
    case ToolbarTool::Forward:
        nextPage();
        break;
    default:
        break;
    }
    if (self && m_report)
        m_report->raiseToolbarClick(*tool);
}

void ReportViewer::updatePageWidget()
{
    if (m_page)
        m_page->updateSize();
}

// For example, page 3 of 10 shows "3 / 10". Back is enabled from the second page on, Forward up to
// the second-to-last page, and Print whenever there is a page.
void ReportViewer::updateNavigation()
{
    const int count = pageCount();
    m_pageLabel->setText(count == 0 ? QString() : QString::number(m_currentPage + 1) + QStringLiteral(" / ")
                                                            + QString::number(count));
    if (ToolbarTool *t = engineTool(ToolbarTool::Back))
        t->setEnabled(m_currentPage > 0);
    if (ToolbarTool *t = engineTool(ToolbarTool::Forward))
        t->setEnabled(m_currentPage >= 0 && m_currentPage < count - 1);
    if (ToolbarTool *t = engineTool(ToolbarTool::Print))
        t->setEnabled(count > 0);
}

// parents holds the current chain of ancestors, and a bookmark's level is clamped to its depth.
// For example, levels 0,1,1,0,2 give A, B and C under A, then D, and E under D, because 2 is
// clamped to 1.
void ReportViewer::fillTableOfContents()
{
    m_toc->clear();
    if (!m_report)
        return;
    QList<QTreeWidgetItem *> parents;
    for (const Bookmark &b : m_report->pages().bookmarks()) {
        const int level = qBound(0, b.level, int(parents.size()));
        parents = parents.mid(0, level);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_toc) : new QTreeWidgetItem(parents.last());
        item->setText(0, b.text);
        item->setData(0, Qt::UserRole, b.page);
        parents.append(item);
    }
    m_toc->expandAll();
}

// The click is dropped if the report no longer exists.
void ReportViewer::linkClicked(const QString &name, const QString &link)
{
    if (m_report)
        m_report->raiseLinkClick(name, link);
}

}  // namespace vemak::reportman
