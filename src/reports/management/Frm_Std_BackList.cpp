/*
 * Lays out the screen's three boxes and, on load, binds a data view to the Std_BackList table.
 * Rows show the newest year and month first and are edited in the grid. The key is shown but
 * locked, and the user name is filled in by default. m_view points at the view that newView
 * returns, and unloadMore only clears that pointer.
 */
#include "reports/management/Frm_Std_BackList.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::reports {

Frm_Std_BackList::Frm_Std_BackList()
    : session::ScreenBase("Frm_Std_BackList", QStringLiteral("فرم ريالهاي پشت ليست براي درج در محاسبات گزارشات سود و زيان"))
{
    setHelpTopic(QStringLiteral("Html\\Re Riali Darje Rial Poshte List.htm"));
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicC, 1);
    bottom->addWidget(PicN);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicG, 1);
    layout->addLayout(bottom);
    resize(700, 500);
}

Frm_Std_BackList::~Frm_Std_BackList()
{
    Form_Unload();
}

void Frm_Std_BackList::Form_Load()
{
    const core::SessionState &s = core::session();
    core::CenterForm(this);
    dataview::CXDataView &view = newView();
    m_view = &view;
    view.Init(PicG, nullptr, PicC, PicN, 159);
    view.setTableName(QStringLiteral("Std_BackList"));
    view.setAccessRight(session::GetAccessRight(QStringLiteral("Std_BackList")));
    // Newest year first, and within a year the newest month, so the latest month sits at the top.
    view.setSQLOrderBy(QStringLiteral("Sal desc, Mah desc"));
    view.setEditInGrid(true);
    datalib::DataViewFields &f = view.Fields();
    // The key is a column the user sees, never types into: the server gives it.
    datalib::DvField &key = f.Add(QStringLiteral("Std_BackListID"));
    key.setKeyShown(true);
    key.setCaption(QStringLiteral("شماره سيستم"));
    key.setLockInsert(true);
    key.setLockUpdate(true);
    f.Add(QStringLiteral("Sal"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Mah"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Dastmozd"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Sarbar"), QStringLiteral("TextBox"));
    // The default joins the session's user id and name, e.g. user 7 named admin gives "7_admin".
    f.Add(QStringLiteral("UserName"), QStringLiteral("TextBox"), 1)
        .setDefaultValue(QString(QString::number(s.gUserID) + u'_' + s.gUserName));
    // Refreshed only after every field is added, so the grid opens with all its columns.
    view.Refresh(false, false);
    setTahomaFonts();
    tuneFrames();
}

}  // namespace vemak::reports
