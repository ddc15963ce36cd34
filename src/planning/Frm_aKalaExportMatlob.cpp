/*
 * Keeps the desired level of each product in one editable grid on the single-grid base. Form_Load
 * builds the view with a key field, a product list and the level, then reads it. Both closing the
 * window and destroying the object run Form_Unload and swallow any exception it raises. unloadMore
 * clears the view pointer.
 */
#include "planning/Frm_aKalaExportMatlob.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QCloseEvent>

namespace vemak::planning {

Frm_aKalaExportMatlob::Frm_aKalaExportMatlob()
    : SingleGridScreen("Frm_aKalaExportMatlob", QStringLiteral("سطح مطلوب محصولات صادراتي"), QSize(640, 480))
{
    // The help topic opens with Shift, Ctrl and Alt held together.
    setHelpTopic(QStringLiteral("Html\\Parametrhay Sefareshdehi4.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

Frm_aKalaExportMatlob::~Frm_aKalaExportMatlob()
{
    // Nothing of an unload that fails is worth a message on the way out.
    try {
        Form_Unload();
    } catch (...) {
    }
}

void Frm_aKalaExportMatlob::Form_Load()
{
    const core::SessionState &s = core::session();
    core::CenterForm(this);

    dataview::CXDataView &levels = newView();
    DV_aKalaExportMatlob = &levels;
    levels.Init(Pic_Grid, nullptr, Pic_Cmd, Pic_Nav, 159);
    levels.setTableName(QStringLiteral("aKalaExportMatlob"));
    levels.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaExportMatlob")));
    levels.setEditInGrid(true);
    datalib::DataViewFields &f = levels.Fields();
    // How the key is shown follows the session's gSNOption, and a new row takes the session
    // identifier as its default.
    f.Add(QStringLiteral("KalaExportMatlobSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    datalib::DvField &kala = f.Add(QStringLiteral("kalaID->{convert(varchar,kalacode) + ' - ' + Dsc }"), QStringLiteral("DataCombo"));
    // The product list offers only goods that have a Forooshcode.
    kala.setComboWhereCondition(QStringLiteral(" Forooshcode is not null "));
    kala.setCaption(QStringLiteral("كالا"));
    f.Add(QStringLiteral("Matlob"), QStringLiteral("TextBox"));
    levels.Refresh(false, false);

    tuneFrames();
    setTahomaFonts();
}

void Frm_aKalaExportMatlob::closeEvent(QCloseEvent *event)
{
    try {
        // An exception from unloading must not stop the window from closing; the base closeEvent
        // still runs.
        Form_Unload();
    } catch (...) {
    }
    session::ScreenBase::closeEvent(event);
}

void Frm_aKalaExportMatlob::unloadMore()
{
    // Cleared so that no code keeps using the released view.
    DV_aKalaExportMatlob = nullptr;
}

}  // namespace vemak::planning
