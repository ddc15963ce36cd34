/*
 * Unlike the price screens, this screen owns its single view, made on the warehouse connection and
 * tagged with the screen's object name for its engine. Loading builds and refreshes the view, then
 * tunes the control container through the manifest. Unloading undoes the tuning and then closes
 * the view.
 */
#include "valuation/Frm_aNoehazine.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DataViewEngine.h"
#include "session/Rights.h"

#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

const QString kNhTable = QStringLiteral("aNoeHazine");
// Edit, delete, print, filter, refresh and close, which leave out New; the kinds are added in
// the grid, so New is given as well.
constexpr int kNhOptions = 222 | datalib::OptNew;

}  // namespace

Frm_aNoehazine::Frm_aNoehazine() : ScreenBase("Frm_aNoehazine", QStringLiteral("انواع هزينه"))
{
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicG, 1);
    layout->addWidget(PicC);
    layout->addWidget(PicN);
    resize(520, 420);
    setHelpTopic(QStringLiteral("Html\\noe Hazineh.htm"));
}

Frm_aNoehazine::~Frm_aNoehazine()
{
    Form_Unload();
}

void Frm_aNoehazine::Form_Load()
{
    core::CenterForm(this);
    m_view = dataview::NewXDataView(session::warehouseConnection());
    m_view->DataView().engine().setScreenName(objectName());
    dataview::CXDataView &dv = *m_view;
    dv.Init(PicG, nullptr, PicC, PicN, kNhOptions);
    dv.setTableName(kNhTable);
    dv.setAccessRight(session::GetAccessRight(kNhTable));
    dv.setEditInGrid(true);
    datalib::DataViewFields &f = dv.Fields();
    datalib::DvField &key = f.Add(QStringLiteral("NoeHazine_Sn"), QString(), 0);
    key.setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    key.setKeyShown(true);
    key.setCaption(QStringLiteral("شماره سيستم"));
    f.Add(QStringLiteral("Name"), QStringLiteral("TextBox")).setCaption(QStringLiteral("نوع هزينه"));
    f.Add(QStringLiteral("Ref_Code"), QString(), 1);
    dv.Refresh(false, false);
    // The flag is set only after the tuning call returns, so an unload that follows a failed load
    // skips the rollback.
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    m_tunedHere = true;
    setTahomaFonts();
}

void Frm_aNoehazine::unloadMore()
{
    try {
        if (m_tunedHere)
            dataview::clsManiFest().RollbackTuning(this);
    } catch (const std::exception &) {
    }
    // Cleared so that a second unload does not roll back again.
    m_tunedHere = false;
    try {
        if (m_view)
            m_view->Done();
    } catch (const std::exception &) {
    }
    // The reset releases the view even when Done threw, and view() then returns null.
    m_view.reset();
}

}  // namespace vemak::valuation
