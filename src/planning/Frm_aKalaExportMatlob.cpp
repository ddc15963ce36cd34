#include "planning/Frm_aKalaExportMatlob.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::planning {

Frm_aKalaExportMatlob::Frm_aKalaExportMatlob()
    : session::ScreenBase("Frm_aKalaExportMatlob", QStringLiteral("سطح مطلوب محصولات صادراتي"))
{
    setHelpTopic(QStringLiteral("Html\\Parametrhay Sefareshdehi4.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    Pic_Grid = box("Pic_Grid");
    Pic_Cmd = box("Pic_Cmd");
    Pic_Nav = box("Pic_Nav");
    auto *bar = new QHBoxLayout;
    bar->addWidget(Pic_Cmd, 1);
    bar->addWidget(Pic_Nav);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pic_Grid, 1);
    layout->addLayout(bar);
    resize(640, 480);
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
    f.Add(QStringLiteral("KalaExportMatlobSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    datalib::DvField &kala = f.Add(QStringLiteral("kalaID->{convert(varchar,kalacode) + ' - ' + Dsc }"), QStringLiteral("DataCombo"));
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
        Form_Unload();
    } catch (...) {
    }
    session::ScreenBase::closeEvent(event);
}

void Frm_aKalaExportMatlob::unloadMore()
{
    DV_aKalaExportMatlob = nullptr;
}

}  // namespace vemak::planning
