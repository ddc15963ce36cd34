/*
 * Assigns users to warehouses. The read-only warehouse list is the master, and the editable user
 * rows are linked to it through setParent, so the user rows follow the chosen warehouse. Form_Load
 * defines both views, reads the warehouses and then loads the user grid's lists. unloadMore clears
 * both pointers.
 */
#include "planning/Frm_aUserVemakForparameter.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::planning {

Frm_aUserVemakForparameter::Frm_aUserVemakForparameter()
    : session::ScreenBase("Frm_aUserVemakForparameter", QStringLiteral("دسترسي وماک - پارامترهاي سفارش دهي"))
{
    Pic_Vemak = box("Pic_Vemak");
    Pic_VemakNav = box("Pic_VemakNav");
    Pic_Users = box("Pic_Users");
    Pic_UsersCmd = box("Pic_UsersCmd");
    Pic_UsersNav = box("Pic_UsersNav");
    auto *bar = new QHBoxLayout;
    bar->addWidget(Pic_UsersCmd, 1);
    bar->addWidget(Pic_UsersNav);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Pic_Vemak, 2);
    layout->addWidget(Pic_VemakNav);
    layout->addWidget(Pic_Users, 3);
    layout->addLayout(bar);
    resize(700, 560);
}

Frm_aUserVemakForparameter::~Frm_aUserVemakForparameter()
{
    Form_Unload();
}

void Frm_aUserVemakForparameter::Form_Load()
{
    dataview::CXDataView &vemak = newView();
    DV_aVemak = &vemak;
    // The warehouse list has only a navigator and no command box, because it is not edited here.
    vemak.Init(Pic_Vemak, nullptr, nullptr, Pic_VemakNav, 127);
    vemak.setTableName(QStringLiteral("avemak"));
    vemak.setAccessRight(8);
    // Only warehouses that have an identifier are listed.
    vemak.setSQLWhere(QStringLiteral("identifier is not null"));
    vemak.Fields().Add(QStringLiteral("VemakSn"), QString(), 1);
    vemak.Fields().Add(QStringLiteral("VemakCode"));
    vemak.Fields().Add(QStringLiteral("Dsc"));

    dataview::CXDataView &users = newView();
    DV_aUserVemakForparameter = &users;
    users.Init(Pic_Users, nullptr, Pic_UsersCmd, Pic_UsersNav, 207);
    users.setTableName(QStringLiteral("aUserVemakForparameter"));
    // Whoever may open the screen sees the list; changing it takes the table's own rights.
    users.setAccessRight(session::GetAccessRight(QStringLiteral("aUserVemakForparameter")));
    users.setEditInGrid(true);
    users.setSQLOrderBy(QStringLiteral("aVemak.VemakCode"));
    datalib::DataViewFields &f = users.Fields();
    // The key is shown whatever the key option says; a new row asks the site's next serial.
    datalib::DvField &id = f.Add(QStringLiteral("ID"));
    id.setKeyShown(true);
    id.setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    // The warehouse column cannot be edited in the grid.
    f.Add(QStringLiteral("VemakID->{VemakCode}"), QStringLiteral("DataCombo<Disabled>"));
    f.Add(QStringLiteral("UserID->{CONVERT(varchar, Users.UserId) + ' - ' + Users.UserName} AS UserID"), QStringLiteral("DataCombo"));
    // Linked only after the user fields are defined, so the first warehouse read also brings its
    // users.
    users.setParent(&vemak);

    vemak.Refresh(false, false);
    // The user grid's lists are loaded after the warehouses have been read.
    loadLists(users);

    core::CenterForm(this);
    tuneFrames();
    setTahomaFonts();
}

void Frm_aUserVemakForparameter::unloadMore()
{
    // Both pointers are cleared together with the views they point to.
    DV_aVemak = DV_aUserVemakForparameter = nullptr;
}

}  // namespace vemak::planning
