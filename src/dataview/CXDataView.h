#pragma once
// The screens' handle on a data view of the library: one DataView, every member forwarded
// by name, and the library's seven notifications raised as signals a screen connects to.
// Connect with direct connections only: handlers answer through their reference arguments
// (aCancel, aErrMsgs) before the view goes on.

#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FilterControl.h"

#include <QObject>
#include <initializer_list>
#include <memory>

namespace vemak::datalib {
class Connection;
}

namespace vemak::dataview {

using datalib::DvField;
using datalib::ErrorList;
using datalib::FieldValues;
using datalib::StoreCommand;

class CXDataView : public QObject {
    Q_OBJECT
public:
    explicit CXDataView(datalib::Connection &connection, QObject *parent = nullptr);
    ~CXDataView() override;

    // The library's view (also indexed by field name: DataView()("UserID")).
    datalib::DataView &DataView() { return *m_view; }
    QVariant operator()(const QString &field) const { return m_view->engine().field(field).Value(); }
    void Done();

    void setParent(CXDataView *master) { m_view->engine().setParent(master ? &master->m_view->engine() : nullptr); }
    // A master that is a view: the link is named (the master's column, the detail's column).
    void setParent(CXDataView *master, const QString &masterColumn, const QString &detailColumn)
    {
        m_view->engine().setParent(master ? &master->m_view->engine() : nullptr, masterColumn, detailColumn);
    }
    datalib::DataViewEngine *Parent() const { return m_view->engine().Parent(); }

    void setInsertSPName(const QString &name) { e().setInsertSPName(name); }
    QString InsertSPName() const { return e().InsertSPName(); }
    void setUpdateSPName(const QString &name) { e().setUpdateSPName(name); }
    QString UpdateSPName() const { return e().UpdateSPName(); }
    void setDeleteSPName(const QString &name) { e().setDeleteSPName(name); }
    QString DeleteSPName() const { return e().DeleteSPName(); }
    void IgnoreDefaultAction() { e().IgnoreDefaultAction(); }
    // Runs inside the transaction of every row the view stores (DataViewEngine::storeHook).
    void setStoreHook(datalib::StoreHook hook) { e().storeHook = std::move(hook); }
    // Runs in that transaction before the row's statement (DataViewEngine::storeCheck).
    void setStoreCheck(datalib::StoreHook check) { e().storeCheck = std::move(check); }
    // Refuses, inside the write, an update that changes `column` of a stored row (a
    // document's warehouse): a closed box keeps a screen from changing it, this keeps every
    // store of the view from doing so.
    void holdColumnAtStore(const QString &column, const QString &refusal);
    // Adds a check after those the view already runs: a screen's own rule and a rule of the
    // commands it shares with another screen each add theirs, whichever is set up first.
    void addStoreCheck(datalib::StoreHook check)
    {
        datalib::StoreHook earlier = std::move(e().storeCheck);
        if (!earlier) {
            e().storeCheck = std::move(check);
            return;
        }
        e().storeCheck = [earlier = std::move(earlier), check = std::move(check)](const datalib::StoreHookCall &call) {
            earlier(call);
            check(call);
        };
    }
    // The states in which a stored row may be edited or deleted (DataViewEngine::setStateGuard).
    void setStateGuard(datalib::RowStateGuard guard) { e().setStateGuard(std::move(guard)); }

    void setDetailsNormalColor(quint32 c) { m_view->setDetailsNormalColor(c); }
    void setDetailsNewColor(quint32 c) { m_view->setDetailsNewColor(c); }
    void setDetailsEditColor(quint32 c) { m_view->setDetailsEditColor(c); }
    void setDetailsDeleteColor(quint32 c) { m_view->setDetailsDeleteColor(c); }

    void setSQLWhere(const QString &condition, const QVariantList &params = {}) { e().setSQLWhere(condition, params); }
    QString SQLWhere() const { return e().SQLWhere(); }
    void setSQLOrderBy(const QString &order) { e().setSQLOrderBy(order); }
    QString SQLOrderBy() const { return e().SQLOrderBy(); }
    void setSQLRows(const QString &rows) { e().setSQLRows(rows); }
    QString SQLRows() const { return e().SQLRows(); }
    void setSQLSelect(const QString &select, const QVariantList &params = {}) { e().setSQLSelect(select, params); }
    QString SQLSelect() const { return e().SQLSelect(); }
    void setViewName(const QString &view) { e().setViewName(view); }
    QString ViewName() const { return e().ViewName(); }
    void setDataSource(const datalib::Recordset *rows) { e().setDataSource(rows); }
    QString Sql() const { return e().Sql(); }

    datalib::FlexGrid *Grid() const { return m_view->flexGrid(); }
    datalib::FlexGrid *FlexGrid() const { return m_view->flexGrid(); }
    datalib::DataViewFields &Fields() { return m_view->Fields(); }
    datalib::FilterControl &FilterCtrl() { return m_view->FilterCtrl(); }

    void setTableName(const QString &table) { e().setTableName(table); }
    QString TableName() const { return e().TableName(); }
    void setEditInGrid(bool on) { m_view->setEditInGrid(on); }
    bool EditInGrid() const { return m_view->EditInGrid(); }
    void setCommandEnabled(int command, bool on) { e().setCommandEnabled(command, on); }
    bool CommandEnabled(int command) const { return e().CommandEnabled(command); }
    int State() const { return e().State(); }
    void setAccessRight(int mask) { e().setAccessRight(mask); }
    int AccessRight() const { return e().AccessRight(); }
    void setDetailBackGround(quint32 colour) { m_view->setDetailBackGround(colour); }
    void setSettingID(const QString &id) { e().setSettingID(id); }
    QString SettingID() const { return e().SettingID(); }
    void setCellTextInTooltip(bool on) { m_view->setCellTextInTooltip(on); }
    void setLoadPK(bool on) { e().setLoadPK(on); }
    bool LoadPK() const { return e().LoadPK(); }
    QString ID() const { return e().ID(); }
    void setPrintWithParent(bool on) { e().setPrintWithParent(on); }
    bool PrintWithParent() const { return e().PrintWithParent(); }
    void setEnabled(bool on) { m_view->setEnabled(on); }
    bool Enabled() const { return m_view->Enabled(); }

    void Init(QWidget *apicGrid, QWidget *apicDetails, QWidget *apicCommands, QWidget *apicNavigation, int aOptions)
    {
        m_view->Init(apicGrid, apicDetails, apicCommands, apicNavigation, aOptions);
    }
    bool Refresh(bool aSkipRefreshCombo = false, bool aIgnoreLoadPK = false)
    {
        return e().Refresh(aSkipRefreshCombo, aIgnoreLoadPK);
    }
    // A timer's re-read: the reader's scroll stays (DataView::refreshInPlace).
    bool RefreshInPlace(bool aSkipRefreshCombo = false, bool aIgnoreLoadPK = false)
    {
        return m_view->refreshInPlace(aSkipRefreshCombo, aIgnoreLoadPK);
    }
    bool Edit() { return e().Edit(); }
    bool AddNew() { return e().AddNew(); }
    bool Save() { return e().Save(); }
    bool Delete() { return e().Delete(); }
    bool CanLostFocus() const { return e().CanLostFocus(); }
    void FetchCurRecord() { e().FetchCurRecord(); }
    QString AddJoin(const QString &aLeftTableName, int aTableJoin, const QString &aRightTableName,
                    const QString &aLeftFieldName, const QString &aRightFieldName)
    {
        return e().AddJoin(aLeftTableName, aTableJoin, aRightTableName, aLeftFieldName, aRightFieldName);
    }
    qint64 DataRows() { return e().DataRows(); }
    // Prints the grid; with the flag the master's current row prints above it.
    void PrintGrid(bool aPrintWithParent = false);

Q_SIGNALS:
    void BindDBComponent(QObject *aComponent);
    void FillDetailsWithData(const vemak::datalib::FieldValues &aClip, bool aFetched);
    void GetDataValidation(const vemak::datalib::FieldValues &aValues, vemak::datalib::ErrorList &aErrMsgs);
    void CommandClick(int aCommand, bool &aCancel);
    void AfterCommandClick(int aCommand);
    void GetGridProperties();
    void AfterSPExecute(int aSPKind, const vemak::datalib::StoreCommand &aCommand);

private:
    datalib::DataViewEngine &e() { return m_view->engine(); }
    const datalib::DataViewEngine &e() const { return m_view->engine(); }

    // Turns the library's notifications into this object's signals.
    class Events;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<datalib::DataView> m_view;
};

// The screens' factory: a new data view on the connection.
// What the session gives every view and viewer of the screens: the key option (gSNOption)
// and the place of the user's column widths, "ViewerSettings\<user>\<view ID>\ColWidth"
// of the program's settings, beside the column choices of the report screens.
void bindToSession(datalib::DataView &view);

std::unique_ptr<CXDataView> NewXDataView(datalib::Connection &aConnection);

// A BindDBComponent handler's answer for the goods look-ups a screen fills itself: when the
// component is that of one of `fields`, its list is read again (RefreshCombo 3, 3) and the
// view skips its own binding. True when the component was one of them.
bool refreshOwnCombo(CXDataView &view, QObject *component, std::initializer_list<const char *> fields);

}  // namespace vemak::dataview
