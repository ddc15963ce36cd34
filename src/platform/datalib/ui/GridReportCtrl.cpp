#include "platform/datalib/ui/GridReportCtrl.h"

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Render.h"
#include "platform/reportman/Report.h"

#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace vemak::datalib {

namespace {

using reportman::Align;
using reportman::Label;
using reportman::Section;

ReportForms *&formsSlot()
{
    static ReportForms *forms = nullptr;
    return forms;
}

// Names of the controls the print adds to the form's sections; the form's own keep theirs.
const QString kOwnPrefix = QStringLiteral("grid");
constexpr int kMargin = 567;            // 1 cm
constexpr int kRowHeight = 300;         // twips: a line of Tahoma 8 with room around it
constexpr int kParentItemsPerLine = 3;
constexpr int kGap = 60;
constexpr double kDesignScale = 0.5;    // the design window draws the print at half size
constexpr int kCellRoom = 120;          // twips beside a cell's text, inside its borders

// The fonts the print form gives its header and rows (Tahoma 8, the titles bold); the
// layout measures with them.
reportman::FontSpec captionFont()
{
    reportman::FontSpec f;
    f.bold = true;
    return f;
}

reportman::FontSpec cellFont()
{
    return reportman::FontSpec();
}

// The width of the text's widest word in that font.
int longestWord(const QString &text, const reportman::FontSpec &font)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    int widest = 0;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, reportman::textWidth(word, font));
    return widest;
}

QString captionName(int i)
{
    return kOwnPrefix + QStringLiteral("Caption") + QString::number(i + 1);
}

QString fieldName(int i)
{
    return kOwnPrefix + QStringLiteral("Col") + QString::number(i + 1);
}

void removeOwnControls(Section &section)
{
    for (int i = section.controlCount() - 1; i >= 0; --i) {
        const QString name = section.controlAt(i)->name();
        if (name.startsWith(kOwnPrefix))
            section.removeControl(name);
    }
}

// The bottom of the form's own controls of a section (where the print's controls begin).
int ownBottom(const Section &section)
{
    int bottom = 0;
    for (int i = 0; i < section.controlCount(); ++i) {
        const reportman::Control *c = section.controlAt(i);
        if (!c->name().startsWith(kOwnPrefix))
            bottom = std::max(bottom, c->top() + c->height());
    }
    return bottom;
}

// The data view a grid belongs to, if any.
DataViewEngine *viewOfGrid(const FlexGrid &grid)
{
    if (datalib::DataView *view = datalib::DataView::ofGrid(&grid))
        return &view->engine();
    return nullptr;
}

// The rows of a grid a print walks: its data rows, not the entry row.
int lastDataRow(FlexGrid &grid)
{
    const int rows = grid.Rows();  // counts every row of a view first
    return rows - 1 - (grid.entryRow() ? 1 : 0);
}

void startPrint(FlexGrid &grid, DataViewEngine *view, bool withParent)
{
    auto *ctrl = new GridReportCtrl(grid, view, withParent);
    ctrl->setParent(&grid);
    if (!ctrl->Start())
        delete ctrl;
}

}  // namespace

GridReportCtrl::GridReportCtrl(FlexGrid &grid, DataViewEngine *view, bool withParent)
    : m_grid(&grid), m_view(view), m_withParent(withParent)
{
}

DataViewEngine *GridReportCtrl::DataView() const
{
    return m_view;
}

FlexGrid *GridReportCtrl::grid() const
{
    return m_grid;
}

QString GridReportCtrl::title() const
{
    QString caption = m_view ? m_view->title() : QString();
    if (caption.trimmed().isEmpty() && m_grid)
        caption = screenOf(m_grid)->windowTitle();
    if (caption.trimmed().isEmpty() && m_view)
        caption = m_view->TableName();
    return caption.trimmed();
}

GridReportCtrl::~GridReportCtrl()
{
    // The design window goes before the print it shows.
    m_design.reset();
    m_form.reset();
}

ReportForms *GridReportCtrl::programForms()
{
    return formsSlot();
}

void GridReportCtrl::setProgramForms(ReportForms *forms)
{
    formsSlot() = forms;
}

bool GridReportCtrl::Start()
{
    ReportForms *forms = programForms();
    if (!forms || !m_grid)
        return false;
    std::unique_ptr<GridReportForm> form;
    forms->GetReportForm(form, this);
    if (!form)
        return false;
    m_form = std::move(form);
    m_form->setReportCtrl(this);
    reportman::Report &report = m_form->report();
    // Every run walks the rows from the first.
    report.onReportStart([this] {
        m_nextRow = m_grid ? m_grid->FixedRows() : 0;
        m_lastRow = m_grid ? lastDataRow(*m_grid) : -1;
    });
    connect(&report, &reportman::Report::viewerClosed, this, &QObject::deleteLater);
    // Added after the form's own, so it sees the fonts the form gives the header.
    report.pageHeader().onBeforePrint([this] { fitTitles(); });
    layOut();
    try {
        report.Show(false);
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
        return false;
    }
    return true;
}

void GridReportCtrl::Restart()
{
    if (!m_form || !m_grid)
        return;
    layOut();
    try {
        m_form->report().Run();
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical);
    }
}

void GridReportCtrl::collectColumns()
{
    m_columns.clear();
    FlexGrid &g = *m_grid;
    for (int c = g.FixedCols(); c < g.Cols(); ++c) {
        if (!g.ColHidden(c) && g.ColWidth(c) > 0)
            m_columns.append(c);
    }
}

void GridReportCtrl::collectParentRow()
{
    m_parentItems.clear();
    if (!m_withParent || !m_view || !m_view->Parent())
        return;
    DataViewEngine &master = *m_view->Parent();
    const auto item = [](const QString &caption, const QString &text) -> QString { return caption + QStringLiteral(": ") + text; };
    // The master's row as its grid shows it; a master without a grid by its columns.
    auto *masterView = qobject_cast<datalib::DataView *>(master.parent());
    if (FlexGrid *mg = masterView ? masterView->flexGrid() : nullptr) {
        const int row = mg->Row();
        if (row < mg->FixedRows())
            return;
        for (int c = mg->FixedCols(); c < mg->Cols(); ++c) {
            if (!mg->ColHidden(c) && mg->ColWidth(c) > 0)
                m_parentItems << item(mg->TextMatrix(mg->FixedRows() - 1, c),
                                      mg->Cell(FlexGrid::CellTextDisplay, row, c).toString());
        }
        return;
    }
    const qint64 row = master.currentRow();
    if (row < 0)
        return;
    for (int c = 0; c < master.columnCount(); ++c) {
        if (!master.columnHidden(c))
            m_parentItems << item(master.columnCaption(c), master.cellText(row, c));
    }
}

void GridReportCtrl::layOut()
{
    reportman::Report &report = m_form->report();
    FlexGrid &g = *m_grid;
    collectColumns();
    collectParentRow();

    // The page: each column as wide as its title and its texts, on A4, turned when they do
    // not fit; then the texts that may wrap give up room, never below their longest word, so a
    // date, a number or a code never breaks across lines; then the titles' words (see the
    // header).
    const QVector<ColumnNeed> needs = measureColumns();
    QVector<int> widths;
    int total = 0;
    for (const ColumnNeed &n : needs) {
        widths.append(n.natural);
        total += n.natural;
    }
    report.setRightToLeft(true);
    reportman::PageSettings &page = report.pageSettings();
    page.paperSize = reportman::PaperSize::A4;
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = kMargin;
    page.orientation = reportman::Orientation::Portrait;
    int printable = page.sheetSize().width() - 2 * kMargin;
    if (total > printable) {
        page.orientation = reportman::Orientation::Landscape;
        printable = page.sheetSize().width() - 2 * kMargin;
    }
    if (total > printable) {
        qint64 slack = 0;
        qint64 titlesRoom = 0;
        int rowsLeast = 0;
        for (const ColumnNeed &n : needs) {
            slack += n.natural - n.minimum;
            titlesRoom += n.minimum - n.rowsMinimum;
            rowsLeast += n.rowsMinimum;
        }
        const qint64 excess = total - printable;
        total = 0;
        for (int i = 0; i < widths.size(); ++i) {
            const ColumnNeed &n = needs[i];
            if (slack >= excess)
                widths[i] = n.natural - int(std::ceil(double(n.natural - n.minimum) * double(excess) / double(slack)));
            else if (rowsLeast <= printable)  // the titles give way, in a smaller size (fitTitles)
                widths[i] = n.rowsMinimum + (titlesRoom > 0 ? int(std::floor(double(n.minimum - n.rowsMinimum) *
                                                                              double(printable - rowsLeast) / double(titlesRoom)))
                                                            : 0);
            else  // even the rows' words do not fit: all columns narrowed alike
                widths[i] = int(std::floor(n.rowsMinimum * double(printable) / rowsLeast));
            total += widths[i];
        }
    }
    const int tableWidth = m_columns.isEmpty() ? printable : total;

    Section &header = report.pageHeader();
    Section &detail = report.detail();
    removeOwnControls(header);
    removeOwnControls(detail);
    removeOwnControls(report.pageFooter());

    // The form's own header labels (the title) stand centred over the table, or over as much
    // of the page as a longer title needs.
    for (int i = 0; i < header.controlCount(); ++i) {
        if (auto *text = dynamic_cast<reportman::TextControl *>(header.controlAt(i))) {
            const int width = std::clamp(reportman::textWidth(text->text(), captionFont()) + 2 * kCellRoom, tableWidth,
                                         std::max(tableWidth, printable));
            text->setGeometry(0, text->top(), width, std::max(text->height(), kRowHeight));
            text->setAlignment(Align::Center);
        }
    }
    int y = ownBottom(header) + kGap;

    if (!m_parentItems.isEmpty()) {
        const int perLine = std::min<int>(kParentItemsPerLine, int(m_parentItems.size()));
        int widest = 0;
        for (const QString &text : std::as_const(m_parentItems))
            widest = std::max(widest, reportman::textWidth(text, captionFont()) + kCellRoom);
        const int itemWidth = std::min(std::max(tableWidth, printable), std::max(tableWidth, widest * perLine)) / perLine;
        for (int i = 0; i < m_parentItems.size(); ++i) {
            const int line = i / perLine;
            const int at = i % perLine;
            Label *item = header.addLabel(kOwnPrefix + QStringLiteral("Parent") + QString::number(i + 1), m_parentItems[i],
                                          QRect(at * itemWidth, y + line * kRowHeight, itemWidth, kRowHeight));
            item->setFont(captionFont());
            item->setAlignment(Align::Right);
        }
        y += ((int(m_parentItems.size()) + perLine - 1) / perLine) * kRowHeight + kGap;
    }

    int x = 0;
    const int captionRow = g.FixedRows() - 1;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QRect cell(x, y, widths[i], kRowHeight);
        Label *caption = header.addLabel(captionName(i),
                                         captionRow >= 0 ? g.TextMatrix(captionRow, m_columns[i]) : QString(), cell);
        caption->setFont(captionFont());
        caption->setAlignment(Align::Center);
        caption->setBorder(true);
        caption->setBackColor(QColor(0xE0, 0xE0, 0xE0));
        caption->setCanGrow(true);
        reportman::Field *field = detail.addField(fieldName(i), fieldName(i), QRect(x, 0, widths[i], kRowHeight));
        field->setFont(cellFont());
        field->setAlignment(Align::Right);
        field->setBorder(true);
        field->setCanGrow(true);
        x += widths[i];
    }
    // A wrapped title or text makes its whole row taller, so the row's cells keep one height.
    header.setGrowsInRows(true);
    detail.setGrowsInRows(true);
    header.setHeight(y + (m_columns.isEmpty() ? 0 : kRowHeight));
    detail.setHeight(m_columns.isEmpty() ? 0 : kRowHeight);
    report.pageFooter().setHeight(kRowHeight);
    // The header is measured before it prints: its titles have their sizes from the start.
    fitTitles();
}

void GridReportCtrl::fitTitles()
{
    if (!m_form)
        return;
    Section &header = m_form->report().pageHeader();
    for (int i = 0; i < m_columns.size(); ++i) {
        auto *caption = dynamic_cast<reportman::TextControl *>(header.control(captionName(i)));
        if (!caption)
            continue;
        const int room = caption->width() - kCellRoom;
        reportman::FontSpec font = caption->font();
        // Half a point at a time: the widths of a font's sizes do not keep one ratio.
        while (font.size > kLeastTitlePoints && longestWord(caption->text(), font) > room)
            font.size = std::max(kLeastTitlePoints, font.size - 0.5);
        caption->setFont(font);
    }
}

QVector<GridReportCtrl::ColumnNeed> GridReportCtrl::measureColumns() const
{
    QVector<ColumnNeed> needs;
    FlexGrid &g = *m_grid;
    const int captionRow = g.FixedRows() - 1;
    const int lastRow = lastDataRow(g);
    const reportman::FontSpec titleFont = captionFont();
    const reportman::FontSpec textFont = cellFont();
    // A long text wraps past the width of this many characters of its font.
    const int longest = reportman::textWidth(QString(FlexGrid::kUsualTextChars, u'ب'), textFont);
    for (const int col : std::as_const(m_columns)) {
        ColumnNeed need;
        int widestText = 0;
        const auto take = [&widestText](const QString &text, const reportman::FontSpec &font, int &widestWord) {
            widestText = std::max(widestText, reportman::textWidth(text, font));
            widestWord = std::max(widestWord, longestWord(text, font));
        };
        int titleWord = 0;
        if (captionRow >= 0)
            take(g.TextMatrix(captionRow, col), titleFont, titleWord);
        QSet<QString> seen;
        for (int row = g.FixedRows(); row <= lastRow; ++row) {
            if (g.RowHidden(row))
                continue;
            const QString text = g.Cell(FlexGrid::CellTextDisplay, row, col).toString();
            if (!seen.contains(text)) {
                seen.insert(text);
                take(text, textFont, need.rowsMinimum);
            }
        }
        need.rowsMinimum += kCellRoom;
        need.minimum = std::max(need.rowsMinimum, titleWord + kCellRoom);
        need.natural = std::max(need.minimum, std::min(widestText + kCellRoom, longest));
        needs.append(need);
    }
    return needs;
}

void GridReportCtrl::FetchData(bool &eof)
{
    if (!m_form || !m_grid) {
        eof = true;
        return;
    }
    FlexGrid &g = *m_grid;
    while (m_nextRow <= m_lastRow && g.RowHidden(m_nextRow))
        ++m_nextRow;
    if (m_nextRow > m_lastRow) {
        eof = true;
        return;
    }
    reportman::Report &report = m_form->report();
    for (int i = 0; i < m_columns.size(); ++i)
        report.setFieldValue(fieldName(i), g.Cell(FlexGrid::CellTextDisplay, m_nextRow, m_columns[i]).toString());
    ++m_nextRow;
}

void GridReportCtrl::ShowDesignForm()
{
    ReportForms *forms = programForms();
    if (!forms || !m_form)
        return;
    std::unique_ptr<GridDesignForm> design;
    QString detailName;
    QString headerName;
    forms->GetDesignForm(design, this, detailName, headerName);
    if (!design)
        return;
    design->setReportCtrl(this);
    m_design = std::move(design);
    m_detailBoxName = detailName;
    m_headerBoxName = headerName;
    QWidget *window = m_design->widget();
    drawDesign(window->findChild<QWidget *>(headerName), QStringLiteral("PageHeader"));
    drawDesign(window->findChild<QWidget *>(detailName), QStringLiteral("Detail"));
    window->show();
}

void GridReportCtrl::drawDesign(QWidget *box, const QString &sectionName)
{
    if (!box)
        return;
    Section *section = m_form->report().section(sectionName);
    if (!section)
        return;
    for (QLabel *old : box->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    // The section at half size, read from the right as the print is.
    int width = 0;
    for (int i = 0; i < section->controlCount(); ++i)
        width = std::max(width, section->controlAt(i)->left() + section->controlAt(i)->width());
    const auto px = [](int twips) { return int(std::lround(twips * kDesignScale / reportman::kTwipsPerPixel)); };
    box->setFixedSize(px(width) + 2, px(section->height()) + 2);
    for (int i = 0; i < section->controlCount(); ++i) {
        const reportman::Control *c = section->controlAt(i);
        const auto *text = dynamic_cast<const reportman::TextControl *>(c);
        if (!text || !c->isVisible())
            continue;
        auto *label = new QLabel(box);
        label->setObjectName(c->name());
        const auto *field = dynamic_cast<const reportman::Field *>(c);
        // A field shows what it prints: the column's caption stands over it in the header.
        label->setText(field ? QString() : text->text());
        label->setFrameShape(text->border().any() ? QFrame::Box : QFrame::NoFrame);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSizeF(std::max(5.0, text->font().size * kDesignScale * 1.5));
        label->setFont(f);
        label->setGeometry(box->width() - 1 - px(c->left() + c->width()), 1 + px(c->top()), px(c->width()), px(c->height()));
        label->show();
    }
}

void printViewGrid(DataViewEngine &view)
{
    auto *owner = qobject_cast<datalib::DataView *>(view.parent());
    FlexGrid *grid = owner ? owner->flexGrid() : nullptr;
    if (grid)
        startPrint(*grid, &view, view.PrintWithParent());
}

void printFlexGrid(FlexGrid &grid, bool withParent)
{
    DataViewEngine *view = viewOfGrid(grid);
    startPrint(grid, view, withParent || (view && view->PrintWithParent()));
}

}  // namespace vemak::datalib

namespace vemak::datalib {

// The grid's member lives with the rest of the grid print.
void FlexGrid::PrintGrid(const QVariant &, bool withParent)
{
    printFlexGrid(*this, withParent);
}

}  // namespace vemak::datalib
