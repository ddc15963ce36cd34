#pragma once
// The screens' handle on a read-only grid of the library: a DataView in viewer mode (grid and
// navigator, never editing), members forwarded by name, and three notifications as signals.

#include "platform/datalib/ui/DataView.h"

#include <QObject>
#include <memory>

namespace vemak::dataview {

class CXViewer : public QObject {
    Q_OBJECT
public:
    explicit CXViewer(datalib::Connection &connection, QObject *parent = nullptr);
    ~CXViewer() override;

    datalib::DataView &Viewer() { return *m_view; }
    void Done();

    void setParent(CXViewer *master) { e().setParent(master ? &master->e() : nullptr); }
    datalib::DataViewEngine *Parent() const { return m_view->engine().Parent(); }

    void setSQLSelect(const QString &select, const QVariantList &params = {}) { e().setSQLSelect(select, params); }
    QString SQLSelect() const { return ce().SQLSelect(); }
    void setSQLWhere(const QString &condition, const QVariantList &params = {}) { e().setSQLWhere(condition, params); }
    QString SQLWhere() const { return ce().SQLWhere(); }
    void setSQLOrderBy(const QString &order) { e().setSQLOrderBy(order); }
    QString SQLOrderBy() const { return ce().SQLOrderBy(); }
    void setSQLRows(const QString &rows) { e().setSQLRows(rows); }
    QString SQLRows() const { return ce().SQLRows(); }
    QString Sql() const { return ce().Sql(); }
    datalib::FlexGrid *Grid() const { return m_view->flexGrid(); }
    datalib::FlexGrid *FlexGrid() const { return m_view->flexGrid(); }
    void setViewName(const QString &view) { e().setViewName(view); }
    QString ViewName() const { return ce().ViewName(); }
    int State() const { return ce().State(); }
    void setAccessRight(int mask) { e().setAccessRight(mask); }
    int AccessRight() const { return ce().AccessRight(); }
    void setCellTextInTooltip(bool on) { m_view->setCellTextInTooltip(on); }
    bool CellTextInTooltip() const { return m_view->CellTextInTooltip(); }
    void Init(QWidget *apicGrid, QWidget *apicNavigation) { m_view->InitViewer(apicGrid, apicNavigation); }
    bool Refresh();
    // Whether the viewer has rows to read: a statement or a recordset was given.
    bool hasSource() const { return ce().hasSource(); }
    void setDataSource(const datalib::Recordset *rows) { e().setDataSource(rows); }
    qint64 DataRows() { return e().DataRows(); }

Q_SIGNALS:
    void CommandClick(int aCommand, bool &aCancel);
    void AfterCommandClick(int aCommand);
    void GetGridProperties();

private:
    datalib::DataViewEngine &e() { return m_view->engine(); }
    const datalib::DataViewEngine &ce() const { return m_view->engine(); }

    class Events;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<datalib::DataView> m_view;
};

std::unique_ptr<CXViewer> NewXViewer(datalib::Connection &aConnection);

// What the report screens do with a viewer's result. Print: the grid's own print with the
// printer dialog, only for a result of one row or more (the viewer's grid has no heading
// lines but its title row, so the older "more than two grid lines" never printed one row).
void printViewerRows(CXViewer &viewer);
// Export: the grid export dialog for the viewer's grid with its row and column counts,
// style 1 and no sheet name, under the hourglass.
void exportViewerGrid(QWidget *owner, CXViewer &viewer);
// The report screens' grid: whole rows selected, columns frozen, resized, sorted and moved by
// the user, Tahoma 9 not bold, every column sized to its contents.
void setReportGridProperties(CXViewer &viewer);

}  // namespace vemak::dataview
