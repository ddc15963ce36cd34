#include "admin/frmAccessVemak.h"

#include "admin/frmAccessVemak_New.h"
#include "core/ui/FormHelpers.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::admin {

frmAccessVemak::frmAccessVemak() : session::ScreenBase("frmAccessVemak", QStringLiteral("محدوديت روي  وماک نوع وماک  تراکنش به ..."))
{
    PicTbl = box("PicTbl");
    PicCommand = box("PicCommand");
    PicNavigate = box("PicNavigate");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicCommand, 1);
    bottom->addWidget(PicNavigate);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PicTbl, 1);
    layout->addLayout(bottom);
    resize(1000, 600);
}

frmAccessVemak::~frmAccessVemak()
{
    Form_Unload();
}

void frmAccessVemak::Form_Load()
{
    dataview::CXDataView &rules = newView();
    m_rules = &rules;
    rules.Init(PicTbl, nullptr, PicCommand, PicNavigate, 207);
    rules.setTableName(QStringLiteral("aAccessVemak"));
    rules.setAccessRight(session::GetAccessRight(QStringLiteral("aAccessVemak")));
    rules.AddJoin(QStringLiteral("aAccessVemak"), 1, QStringLiteral("_vw_DarkhastType"), QStringLiteral("DarkhastForMojavez"),
                  QStringLiteral("DarkhastType"));
    rules.setEditInGrid(true);
    rules.setSQLOrderBy(QStringLiteral("aVemak.VemakCode , aNoeVemak.NoeVemakCode , aTarakonesh.TarakoneshID"));
    addRuleFields(rules, true, false);
    rules.Refresh(false, false);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

}  // namespace vemak::admin
