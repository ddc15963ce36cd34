/*
 * Builds a screen of two data views on the warehouse connection: an active-warehouse list (aVemak
 * rows with a nonzero Identifier and isActive = 1) and an editable grid of aAutoInvoiceFromVemak
 * settings, linked to that list through setParent. The constructor only creates and stacks the
 * five boxes. Form_Load creates both views, binds them to those boxes and refreshes the list.
 * unloadMore ends both views with Done and then releases them.
 */
#include "accounting/FrmAutoInvoiceFromVemak.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QVBoxLayout>

namespace vemak::accounting {

FrmAutoInvoiceFromVemak::FrmAutoInvoiceFromVemak() : session::ScreenBase("FrmAutoInvoiceFromVemak", QString())
{
    PicGM = box("PicGM");
    PicNM = box("PicNM");
    PicGD = box("PicGD");
    PicCD = box("PicCD");
    PicND = box("PicND");
    auto *layout = new QVBoxLayout(this);
    // The stretch factors 2 and 3 give the two grids the spare height, with the settings grid
    // taking the larger share.
    layout->addWidget(PicGM, 2);
    layout->addWidget(PicNM);
    layout->addWidget(PicGD, 3);
    layout->addWidget(PicCD);
    layout->addWidget(PicND);
    resize(760, 600);
}

FrmAutoInvoiceFromVemak::~FrmAutoInvoiceFromVemak()
{
    Form_Unload();
}

void FrmAutoInvoiceFromVemak::Form_Load()
{
    const core::SessionState &s = core::session();
    core::CenterForm(this);
    datalib::Connection &conn = session::warehouseConnection();

    m_vemak = dataview::NewXDataView(conn);
    m_vemak->DataView().engine().setScreenName(objectName());
    dataview::CXDataView &vemak = *m_vemak;
    vemak.Init(PicGM, nullptr, nullptr, PicNM, 127);
    vemak.setTableName(QStringLiteral("aVemak"));
    vemak.setSQLOrderBy(QStringLiteral("VemakCode"));
    // isnull treats a null Identifier as 0, so warehouses without an Identifier are left out of
    // the list.
    vemak.setSQLWhere(QStringLiteral("isnull(Identifier,0) <> 0 and isActive = 1"));
    vemak.setAccessRight(8);
    vemak.setEditInGrid(false);

    m_settings = dataview::NewXDataView(conn);
    m_settings->DataView().engine().setScreenName(objectName());
    dataview::CXDataView &settings = *m_settings;
    settings.Init(PicGD, nullptr, PicCD, PicND, 143);
    settings.setTableName(QStringLiteral("aAutoInvoiceFromVemak"));
    settings.setAccessRight(session::GetAccessRight(QStringLiteral("aAutoInvoiceFromVemak")));
    settings.setEditInGrid(true);
    datalib::DataViewFields &f = settings.Fields();
    f.Add(QStringLiteral("autovemaksn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("vemakid"), QString(), 1);
    f.Add(QStringLiteral("noevemakid->dsc"), QStringLiteral("Datacombo")).setCaption(QStringLiteral("نوع وماک"));
    f.Add(QStringLiteral("TarakoneshID->dsc"), QStringLiteral("Datacombo")).setCaption(QStringLiteral("نوع تراكنش"));
    datalib::DvField &enabled = f.Add(QStringLiteral("enabled"), QStringLiteral("checkbox"));
    enabled.setDefaultValue(1);
    enabled.setCaption(QStringLiteral("فعال"));
    // The parent link is set before the list's first Refresh, so it is already in place when the
    // warehouse rows are read.
    settings.setParent(&vemak);

    vemak.Refresh(false, false);
    // The settings follow the warehouse without reading their lists: the grid's combos need them once.
    loadLists(settings);
    tuneFrames();
    setTahomaFonts();
}

void FrmAutoInvoiceFromVemak::unloadMore()
{
    // The null checks let unloading run even when Form_Load never created the views. Both views
    // are ended before either pointer is reset.
    if (m_vemak)
        m_vemak->Done();
    if (m_settings)
        m_settings->Done();
    m_settings.reset();
    m_vemak.reset();
}

}  // namespace vemak::accounting
