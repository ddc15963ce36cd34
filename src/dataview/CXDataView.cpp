#include "dataview/CXDataView.h"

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

std::unique_ptr<CXDataView> NewXDataView(datalib::Connection &aConnection)
{
    return std::make_unique<CXDataView>(aConnection);
}

}  // namespace vemak::dataview
