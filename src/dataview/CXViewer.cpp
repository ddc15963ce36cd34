#include "dataview/CXViewer.h"

#include "dataview/CXDataView.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QTableView>

namespace vemak::dataview {

class CXViewer::Events final : public datalib::DataViewEvents {
public:
    explicit Events(CXViewer &owner) : m_owner(owner) {}
    void CommandClick(int aCommand, bool &aCancel) override { Q_EMIT m_owner.CommandClick(aCommand, aCancel); }
    void AfterCommandClick(int aCommand) override { Q_EMIT m_owner.AfterCommandClick(aCommand); }
    void GetGridProperties() override { Q_EMIT m_owner.GetGridProperties(); }

private:
    CXViewer &m_owner;
};

CXViewer::CXViewer(datalib::Connection &connection, QObject *parent)
    : QObject(parent), m_events(std::make_unique<Events>(*this)), m_view(std::make_unique<datalib::DataView>(connection))
{
    m_view->engine().setViewerMode(true);
    m_view->engine().setEvents(m_events.get());
    bindToSession(*m_view);
}

CXViewer::~CXViewer()
{
    Done();
}

void CXViewer::Done()
{
    if (m_view)
        m_view->Done();
}

bool CXViewer::Refresh()
{
    return e().Refresh(false, false);
}

std::unique_ptr<CXViewer> NewXViewer(datalib::Connection &aConnection)
{
    return std::make_unique<CXViewer>(aConnection);
}

void printViewerRows(CXViewer &viewer)
{
    if (viewer.DataRows() < 1)
        return;
    viewer.FlexGrid()->PrintGrid(QVariant(), true);
}

void exportViewerGrid(QWidget *owner, CXViewer &viewer)
{
    datalib::FlexGrid *g = viewer.FlexGrid();
    core::Hourglass hourglass;
    core::ExportGridToExcel(owner, g->tableView(), qint16(g->Rows()), qint16(g->Cols()), 1, QString());
}

void setReportGridProperties(CXViewer &viewer)
{
    datalib::FlexGrid &g = *viewer.FlexGrid();
    g.setAllowSelection(false);
    g.setAllowUserFreezing(1);
    g.setAllowUserResizing(1);
    g.setSelectionMode(1);
    g.setFocusRect(1);
    g.setExplorerBar(7);
    g.setFontName(QStringLiteral("Tahoma"));
    g.setFontSize(9);
    g.setFontBold(false);
    g.Refresh();
    g.setAutoSizeMode(0);
    if (g.Cols() > 0)
        g.AutoSize(0, g.Cols() - 1);
}

}  // namespace vemak::dataview
