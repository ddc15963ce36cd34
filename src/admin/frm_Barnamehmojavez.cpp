/*
 * Opens a single grid over aBarnamehMojavez with in-grid editing, ordered by warehouse code. The
 * warehouse and warehouse type are shown as combos and the permit flag as a check box.
 * placeGridAndBar lays out the grid and its bars, and unloadMore clears the only view pointer.
 */
#include "admin/frm_Barnamehmojavez.h"

#include "admin/AccessViews.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"

namespace vemak::admin {

frm_Barnamehmojavez::frm_Barnamehmojavez() : session::ScreenBase("frm_Barnamehmojavez", QStringLiteral("فرم وماک  بارنامه مجوز"))
{
    PicTbl = box("PicTbl");
    PicCommand = box("PicCommand");
    PicNavigate = box("PicNavigate");
    placeGridAndBar(this, PicTbl, PicCommand, PicNavigate, 700, 500);
}

frm_Barnamehmojavez::~frm_Barnamehmojavez()
{
    Form_Unload();
}

void frm_Barnamehmojavez::Form_Load()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &view = newView();
    m_view = &view;
    view.Init(PicTbl, nullptr, PicCommand, PicNavigate, 207);
    view.setTableName(QStringLiteral("aBarnamehMojavez"));
    view.setAccessRight(15);
    view.setEditInGrid(true);
    view.setSQLOrderBy(QStringLiteral("aVemak.VemakCode"));
    // The current gVemakSN is bound as a parameter rather than written into the filter text.
    if (s.gSNOption != 0)
        view.setSQLWhere(QStringLiteral("VemakId = ?"), {dbvalue::fromDecimal(s.gVemakSN)});
    view.Fields().Add(QStringLiteral("BarnameMojavezSn"));
    view.Fields().Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo"));
    view.Fields().Add(QStringLiteral("NoevemakId"), QStringLiteral("DataCombo"));
    view.Fields().Add(QStringLiteral("MOjavezBarnameh"), QStringLiteral("CheckBox")).setCaption(QStringLiteral("مجوز بارنامه"));
    // The view is refreshed before the form is centred and styled, so the rows are already loaded
    // when the fonts and frames are tuned.
    view.Refresh(false, false);
    core::CenterForm(this);
    tuneFrames();
    setTahomaFonts();
}

}  // namespace vemak::admin
