/*
 * Builds a report from an owning store of sections: the five fixed ones, then header/footer pairs
 * added per group. It looks up sections, controls and field values by name and runs the preview
 * window. sections() gives the print order, with group headers outermost first and their footers
 * in reverse, so groups nest. Field columns are added on first write, and a read comes from the
 * current row when there is one, otherwise from the fetch row. The viewer is made on first use;
 * Show runs the report before showing it, and a modal Show blocks in a local event loop until the
 * viewer closes.
 */
#include "platform/reportman/Report.h"

#include "platform/os/ProgramTitle.h"
#include "platform/reportman/ReportViewer.h"

#include <QEventLoop>

namespace vemak::reportman {

QSize PageSettings::sheetSize() const
{
    QSize s = paperSize == PaperSize::Custom ? customSize : paperSizeTwips(paperSize);
    // The sheet is transposed only when it is still taller than wide, so a custom size already
    // given landscape is not swapped back.
    if (orientation == Orientation::Landscape && s.width() < s.height())
        s.transpose();
    return s;
}

Report::Report(QObject *parent) : QObject(parent)
{
    m_reportHeader = &makeSection(Section::Type::ReportHeader, QStringLiteral("ReportHeader"));
    m_pageHeader = &makeSection(Section::Type::PageHeader, QStringLiteral("PageHeader"));
    m_detail = &makeSection(Section::Type::Detail, QStringLiteral("Detail"));
    m_pageFooter = &makeSection(Section::Type::PageFooter, QStringLiteral("PageFooter"));
    m_reportFooter = &makeSection(Section::Type::ReportFooter, QStringLiteral("ReportFooter"));
    // Every change of the pages (Load, clear, a run) reaches listeners as pagesChanged.
    m_pages.setChangeListener([this] { Q_EMIT pagesChanged(); });
}

Report::~Report()
{
    // Deleting a null pointer does nothing, so a report whose preview was never opened is
    // unaffected.
    delete m_viewer.data();
}

Section &Report::makeSection(Section::Type type, const QString &name)
{
    // Each Section is a separate heap object, so the returned reference stays valid as the store
    // grows.
    m_sectionStore.push_back(std::make_unique<Section>(*this, type, name));
    return *m_sectionStore.back();
}

Section &Report::addGroup(const QString &headerName, const QString &footerName, const QString &groupBy)
{
    // section() compares names without case, so "Group1" clashes with "GROUP1".
    if (section(headerName) || section(footerName) || headerName.isEmpty() || footerName.isEmpty())
        throw ReportError(QStringLiteral("نام بخش گزارش تكراري يا خالي است: ") + headerName);
    Section &header = makeSection(Section::Type::GroupHeader, headerName);
    Section &footer = makeSection(Section::Type::GroupFooter, footerName);
    header.m_partner = &footer;
    footer.m_partner = &header;
    header.setGroupBy(groupBy);
    m_groupHeaders.push_back(&header);
    m_groupFooters.push_back(&footer);
    return header;
}

QList<Section *> Report::sections() const
{
    // With groups G1 then G2 the order is ReportHeader, PageHeader, G1 header, G2 header, Detail,
    // G2 footer, G1 footer, PageFooter, ReportFooter.
    QList<Section *> out{m_reportHeader, m_pageHeader};
    for (Section *s : m_groupHeaders)
        out.append(s);
    out.append(m_detail);
    for (auto it = m_groupFooters.rbegin(); it != m_groupFooters.rend(); ++it)
        out.append(*it);
    out << m_pageFooter << m_reportFooter;
    return out;
}

Section *Report::section(const QString &name) const
{
    for (const auto &s : m_sectionStore) {
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    }
    return nullptr;
}

Control *Report::control(const QString &name) const
{
    // The search follows creation order, not print order; the first section holding the name wins.
    for (const auto &s : m_sectionStore) {
        if (Control *c = s->control(name))
            return c;
    }
    return nullptr;
}

Label *Report::label(const QString &name) const
{
    // The cast gives null both when no control has the name and when it is of another type.
    return dynamic_cast<Label *>(control(name));
}

Field *Report::field(const QString &name) const
{
    return dynamic_cast<Field *>(control(name));
}

TextControl *Report::textControl(const QString &name) const
{
    return dynamic_cast<TextControl *>(control(name));
}

void Report::setRightToLeft(bool on)
{
    m_rightToLeft = on;
    m_positionsFromRight = on;
}

void Report::setFieldValue(const QString &column, const QVariant &value)
{
    int index = m_rows.columnIndex(column);
    // An unknown column is appended and every existing row is padded with a null value, so each
    // row keeps one value per column.
    if (index < 0) {
        ColumnInfo info;
        info.name = column;
        m_rows.columns.append(info);
        for (auto &row : m_rows.rows)
            row.append(QVariant());
        index = m_rows.columnCount() - 1;
    }
    if (m_fetchRow.size() < m_rows.columnCount())
        m_fetchRow.resize(m_rows.columnCount());
    m_fetchRow[index] = value;
    ++m_fetchWrites;
}

QVariant Report::fieldValue(const QString &column) const
{
    const int index = m_rows.columnIndex(column);
    if (index < 0)
        return {};
    // Outside the stored rows the value comes from the fetch row; value() gives a null QVariant
    // for an index past its end.
    if (m_currentRow >= 0 && m_currentRow < m_rows.rowCount())
        return m_rows.rows[m_currentRow].value(index);
    return m_fetchRow.value(index);
}

bool Report::hasField(const QString &column) const
{
    return m_rows.columnIndex(column) >= 0;
}

void Report::Stop()
{
    m_stopRequested = true;
}

void Report::addBookmark(const QString &text, int level)
{
    // The bookmark points at the current page, 0-based, and at page 0 before the first page
    // starts.
    m_pages.addBookmark(Bookmark{text, qMax(0, m_pageNumber - 1), level});
}

namespace {

// A preview without a caption still names the program, not the executable.
QString previewTitle(const QString &caption)
{
    return caption.isEmpty() ? os::programTitle() : caption;
}

}  // namespace

void Report::setCaption(const QString &caption)
{
    m_caption = caption;
    if (m_viewer)
        m_viewer->setWindowTitle(previewTitle(caption));
}

ReportViewer *Report::viewer()
{
    // The viewer is built once; its closed signal is forwarded as viewerClosed.
    if (!m_viewer) {
        m_viewer = new ReportViewer(this);
        m_viewer->setWindowTitle(previewTitle(m_caption));
        connect(m_viewer.data(), &ReportViewer::closed, this, &Report::viewerClosed);
    }
    return m_viewer;
}

bool Report::hasViewer() const
{
    return !m_viewer.isNull();
}

void Report::Show(bool modal)
{
    ReportViewer *v = viewer();
    // The run happens before the viewer shows, so it opens on the new pages; an empty result
    // leaves no current page (-1).
    Run();
    v->setWindowTitle(previewTitle(m_caption));
    v->setCurrentPage(m_pages.isEmpty() ? -1 : 0);
    if (modal)
        v->setWindowModality(Qt::ApplicationModal);
    if (m_maximized)
        v->showMaximized();
    else
        v->show();
    v->raise();
    v->activateWindow();
    // The local loop blocks this call until the viewer emits closed, while still handling events.
    if (modal) {
        QEventLoop loop;
        connect(v, &ReportViewer::closed, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void Report::Close()
{
    if (m_viewer)
        m_viewer->close();
}

void Report::raiseToolbarClick(ToolbarTool &tool)
{
    // The tools of the program's set-up work alike in every preview: a report's handler knows
    // only the tools it added, and one that forwarded the set-up's too would act twice.
    if (const auto &setUpTools = ReportViewer::standardSetUp().toolClick; setUpTools && setUpTools(*this, tool))
        return;
    // A handler may add handlers (a tool that opens another report); walk a copy.
    const auto handlers = m_toolbarClick;
    for (const auto &h : handlers)
        h(tool);
}

void Report::raiseLinkClick(const QString &controlName, const QString &link)
{
    // The handler list is copied, as for toolbar clicks, so a handler that adds another does not
    // disturb the walk.
    const auto handlers = m_linkClick;
    for (const auto &h : handlers)
        h(controlName, link);
}

}  // namespace vemak::reportman
