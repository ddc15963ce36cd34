/*
 * Builds the older flat list of the requirement flags: one rules view over aAccessVemak, placed in
 * the grid, command and navigation boxes, given the column list VemakCode, NoeVemakCode,
 * TarakoneshID, and loaded once in Form_Load.
 */
#include "admin/frmAccessVemak.h"

#include "admin/AccessViews.h"
#include "core/ui/FormHelpers.h"

namespace vemak::admin {

frmAccessVemak::frmAccessVemak() : session::ScreenBase("frmAccessVemak", QStringLiteral("محدوديت روي  وماک نوع وماک  تراکنش به ..."))
{
    PicTbl = box("PicTbl");
    PicCommand = box("PicCommand");
    PicNavigate = box("PicNavigate");
    placeGridAndBar(this, PicTbl, PicCommand, PicNavigate, 1000, 600);
}

frmAccessVemak::~frmAccessVemak()
{
    Form_Unload();
}

void frmAccessVemak::Form_Load()
{
    dataview::CXDataView &rules = newView();
    m_rules = &rules;
    // The two flags are the reverse of frmAccessVemak_New's call (true, false here), and this view
    // gets no parent, so it is not tied to any other view.
    setUpRulesView(rules, PicTbl, PicCommand, PicNavigate,
                   QStringLiteral("aVemak.VemakCode , aNoeVemak.NoeVemakCode , aTarakonesh.TarakoneshID"), true, false);
    rules.Refresh(false, false);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

}  // namespace vemak::admin
