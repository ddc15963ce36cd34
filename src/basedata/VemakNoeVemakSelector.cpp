/*
 * Drives a read-only grid of warehouse and type pairs and turns its current row into a filter text
 * for another data view. SetUp builds the viewer and grid, hooks the grid's row change and returns
 * the first filter. setAssignmentView names the view that later row changes re-filter, and ties
 * the grid's enabled state to that view's state. Done releases the viewer and forgets both
 * pointers; the destructor calls it too. The keys are parsed from the hidden cells on every call
 * rather than kept, so the filter always follows the grid's current row.
 */
#include "basedata/VemakNoeVemakSelector.h"

#include "core/ui/FormBuilders.h"
#include "core/SessionState.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"

namespace vemak::basedata {

const QString VemakNoeVemakSelector::kNoRows = QStringLiteral(" 1 = 2 ");

VemakNoeVemakSelector::VemakNoeVemakSelector(const QString &firstPiece, const QString &secondPiece, QObject *parent)
    : QObject(parent), m_first(firstPiece), m_second(secondPiece)
{
}

VemakNoeVemakSelector::~VemakNoeVemakSelector()
{
    Done();
}

QString VemakNoeVemakSelector::SetUp(QWidget *picGrd_aVemak, const QString &viewName)
{
    m_viewer = dataview::NewXViewer(*core::session().gConnection);
    m_viewer->Init(picGrd_aVemak, nullptr);
    m_viewer->setViewName(viewName);
    m_viewer->setAccessRight(8);
    m_grid = m_viewer->FlexGrid();
    m_grid->setFontName(QStringLiteral("Tahoma"));
    m_grid->setFontSize(9);
    m_viewer->Refresh();
    connect(m_grid, &datalib::FlexGrid::RowColChange, this, [this] { FLX_aVemakaNoeVemak_RowColChange(); });
    // A grid needs at least two rows before row 1 is read as data, the same test keyOf makes.
    // Marking row 1 as applied means the first row-change event for it does not query again.
    if (m_grid->Rows() > 1) {
        m_lastRow = 1;
        return currentFilter();
    }
    return kNoRows;
}

void VemakNoeVemakSelector::setAssignmentView(dataview::CXDataView *view)
{
    m_view = view;
    if (!view)
        return;
    // State 0 is the only one that enables the grid. Any other state of the assignment view
    // disables it, and a return to 0 enables it again, provided the viewer still exists.
    connect(&view->DataView().engine(), &datalib::DataViewEngine::stateChanged, this, [this](int state) {
        if (m_viewer)
            m_viewer->Viewer().setEnabled(state == 0);
    });
}

void VemakNoeVemakSelector::Done()
{
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
    m_grid = nullptr;
    m_view = nullptr;
}

std::optional<Decimal> VemakNoeVemakSelector::keyOf(const QString &column) const
{
    if (!m_grid || m_grid->Rows() < 2)
        return std::nullopt;
    const int col = m_grid->ColIndex(column);
    const int row = m_grid->Row();
    if (col < 0 || row < 1)
        return std::nullopt;
    // The trimmed cell text goes to Decimal::parse, and its optional result is returned as it
    // stands, so only a parsed number ever reaches currentFilter.
    return Decimal::parse(m_grid->TextMatrix(row, col).trimmed());
}

std::optional<Decimal> VemakNoeVemakSelector::currentVemak() const
{
    return keyOf(QStringLiteral("HiddenVemakSN"));
}

std::optional<Decimal> VemakNoeVemakSelector::currentNoeVemak() const
{
    return keyOf(QStringLiteral("HiddenNoeVemakSN"));
}

QString VemakNoeVemakSelector::currentFilter() const
{
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    if (!vemak || !noeVemak)
        return kNoRows;
    // With pieces P and Q and keys 3 and 7, the filter is P followed by 3, then Q, then 7. Either
    // key missing gives kNoRows instead.
    return m_first + vemak->toString() + m_second + noeVemak->toString();
}

void VemakNoeVemakSelector::FLX_aVemakaNoeVemak_RowColChange()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    // A cell change within the row already applied, or a repeated event for it, ends here without
    // a query.
    if (m_grid->Row() == m_lastRow)
        return;
    core::Hourglass hourglass;
    // The row is recorded before the refresh, and even when no view is set, so a later event for
    // the same row is skipped.
    m_lastRow = m_grid->Row();
    if (m_view) {
        m_view->setSQLWhere(currentFilter());
        m_view->Refresh(false, false);
    }
}

}  // namespace vemak::basedata
