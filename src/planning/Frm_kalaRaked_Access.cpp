/*
 * Edits the unit-person pairs of the decision stage in one grid edited in place. Each row names a
 * unit, shown by name through a join to V_tDeparteman_Raked on DepID, and a user, together with an
 * activation day, an active flag and six role check boxes.
 */
#include "planning/Frm_kalaRaked_Access.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/os/Clock.h"
#include "session/Rights.h"

namespace vemak::planning {

Frm_kalaRaked_Access::Frm_kalaRaked_Access()
    : SingleGridScreen("Frm_kalaRaked_Access", QStringLiteral("تعيين دسترسيهاي مربوط به كالاهاي راكد"), QSize(900, 520))
{
}

Frm_kalaRaked_Access::~Frm_kalaRaked_Access()
{
    Form_Unload();
}

void Frm_kalaRaked_Access::Form_Load()
{
    const core::SessionState &s = core::session();
    core::CenterForm(this);

    dataview::CXDataView &pairs = newView();
    DV_Access = &pairs;
    // No details pane is given, so every edit happens in the grid itself.
    pairs.Init(Pic_Grid, nullptr, Pic_Cmd, Pic_Nav, 159);
    pairs.setTableName(QStringLiteral("akalaRaked_Access"));
    pairs.setAccessRight(session::GetAccessRight(QStringLiteral("akalaRaked_Access")));
    pairs.setEditInGrid(true);
    pairs.AddJoin(QStringLiteral("akalaRaked_Access"), 1, QStringLiteral("V_tDeparteman_Raked"), QStringLiteral("DepID"),
                  QStringLiteral("DepID"));
    datalib::DataViewFields &f = pairs.Fields();
    f.Add(QStringLiteral("akalaRaked_AccessSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("DepID->DepName"), QStringLiteral("DataCombo")).setCaption(QStringLiteral("واحد"));
    f.Add(QStringLiteral("UserID"), QStringLiteral("DataCombo"));
    // The day the pair is defined, in the stored form; nobody types it.
    f.Add(QStringLiteral("DateAcitve"), QStringLiteral("TextBox<Disabled>"), 2)
        .setDefaultValue(core::ShamsiDateOf(os::clock().now().date(), 0));
    f.Add(QStringLiteral("IsActive"), QStringLiteral("CheckBox")).setDefaultValue(1);
    // These role columns carry the same names, in the same order, as the six roles
    // KalaRakedDecision::readRoles fills.
    for (const char *role : {"Starter", "Finisher", "RialTamamShode", "RialDededizer", "Raked", "Status2"})
        f.Add(QString::fromLatin1(role), QStringLiteral("CheckBox"));
    pairs.Refresh(false, false);

    setTahomaFonts();
    tuneFrames();
}

void Frm_kalaRaked_Access::unloadMore()
{
    DV_Access = nullptr;
}

}  // namespace vemak::planning
