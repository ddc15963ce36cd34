#include "dataview/CXDataView.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/RowStore.h"

#include <algorithm>
#include "platform/os/UserSettings.h"

namespace vemak::dataview {

class CXDataView::Events final : public datalib::DataViewEvents {
public:
    explicit Events(CXDataView &owner) : m_owner(owner) {}
    void BindDBComponent(QObject *aComponent) override { Q_EMIT m_owner.BindDBComponent(aComponent); }
    void FillDetailsWithData(const FieldValues &aClip, bool aFetched) override
    {
        Q_EMIT m_owner.FillDetailsWithData(aClip, aFetched);
    }
    void GetDataValidation(const FieldValues &aValues, ErrorList &aErrMsgs) override
    {
        Q_EMIT m_owner.GetDataValidation(aValues, aErrMsgs);
    }
    void CommandClick(int aCommand, bool &aCancel) override { Q_EMIT m_owner.CommandClick(aCommand, aCancel); }
    void AfterCommandClick(int aCommand) override { Q_EMIT m_owner.AfterCommandClick(aCommand); }
    void GetGridProperties() override { Q_EMIT m_owner.GetGridProperties(); }
    void AfterSPExecute(int aSPKind, const StoreCommand &aCommand) override
    {
        Q_EMIT m_owner.AfterSPExecute(aSPKind, aCommand);
    }

private:
    CXDataView &m_owner;
};

CXDataView::CXDataView(datalib::Connection &connection, QObject *parent)
    : QObject(parent), m_events(std::make_unique<Events>(*this)), m_view(std::make_unique<datalib::DataView>(connection))
{
    m_view->engine().setEvents(m_events.get());
    bindToSession(*m_view);
}

CXDataView::~CXDataView()
{
    Done();
}

void CXDataView::Done()
{
    if (m_view)
        m_view->Done();
}

void CXDataView::PrintGrid(bool aPrintWithParent)
{
    datalib::DataViewEngine &view = e();
    const bool kept = view.PrintWithParent();
    view.setPrintWithParent(aPrintWithParent || kept);
    view.PrintGrid();
    view.setPrintWithParent(kept);
}

void bindToSession(datalib::DataView &view)
{
    view.engine().setKeyOptionSource([] { return core::session().gSNOption; });
    view.setColumnSettingsPlace([&view] {
        const QString id = view.engine().ID();
        return datalib::ColumnSettingsPlace{
            core::exeSettingsApp(), os::viewerSettingsSection(core::session().gUserID, id) + QStringLiteral("\\ColWidth")};
    });
}

std::unique_ptr<CXDataView> NewXDataView(datalib::Connection &aConnection)
{
    return std::make_unique<CXDataView>(aConnection);
}

bool refreshOwnCombo(CXDataView &view, QObject *component, std::initializer_list<const char *> fields)
{
    if (!component)
        return false;
    for (const char *name : fields) {
        datalib::DvField &f = view.Fields()(QString::fromLatin1(name));
        if (component == f.Component()) {
            f.RefreshCombo(3, 3);
            view.IgnoreDefaultAction();
            return true;
        }
    }
    return false;
}

void CXDataView::holdColumnAtStore(const QString &column, const QString &refusal)
{
    addStoreCheck([column, refusal](const datalib::StoreHookCall &call) {
        if (call.kind != datalib::StoreKind::Update)
            return;
        const bool written = std::any_of(call.written.cbegin(), call.written.cend(), [&](const datalib::ColumnValue &v) {
            return v.column.compare(column, Qt::CaseInsensitive) == 0;
        });
        if (written && !dbvalue::sameValue(call.writtenValue(column), call.beforeValue(column)))
            throw DbError(refusal);
    });
}

}  // namespace vemak::dataview
