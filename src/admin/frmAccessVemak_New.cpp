#include "admin/frmAccessVemak_New.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::admin {

void addRuleFields(dataview::CXDataView &view, bool withTransaction, bool withReplacement)
{
    datalib::DataViewFields &f = view.Fields();
    f.Add(QStringLiteral("AccessVemakSN"), QString(), core::session().gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    f.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo")).setComboWhereCondition(QStringLiteral(" Identifier Is Not Null"));
    f.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    if (withTransaction)
        f.Add(QStringLiteral("TarakoneshID"), QStringLiteral("DataCombo"));
    else
        f.Add(QStringLiteral("TarakoneshID"), QString(), 1);
    // The table has no declared captions: each flag is titled with the document it requires.
    const struct {
        const char *flag;
        const char *caption;
    } flags[] = {{"Barnameh", "اطلاعيه ورود"}, {"Darkhast", "درخواست"}, {"Mojavez", "مجوز"}, {"Marja", "سند مرجع"}};
    for (const auto &flag : flags)
        f.Add(QString::fromLatin1(flag.flag), QStringLiteral("CheckBox")).setCaption(QString::fromUtf8(flag.caption));
    if (withReplacement)
        f.Add(QStringLiteral("VoroodKhorooj"), QStringLiteral("checkbox")).setCaption(QStringLiteral("تيک جايگزين"));
    f.Add(QStringLiteral("DarkhastForMojavez->darkhastTypeSharh"), QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("نوع درخواست مجوز"));
}

frmAccessVemak_New::frmAccessVemak_New()
    : session::ScreenBase("frmAccessVemak_New", QStringLiteral("محدوديت روي  وماک نوع وماک  تراکنش به ..."))
{
    setHelpTopic(QStringLiteral("Html\\MS Dastresi Vemak noe Vemak Trakonesh.htm"));
    PicTarakonesh = box("PicTarakonesh");
    PicTbl = box("PicTbl");
    PicCommand = box("PicCommand");
    PicNavigate = box("PicNavigate");
    Command1 = new QPushButton(QStringLiteral("Frm_Access_Vemak_Old"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("فرم وماک  بارنامه مجوز"), this);
    Command2->setObjectName(QStringLiteral("Command2"));

    auto *grids = new QHBoxLayout;
    grids->addWidget(PicTarakonesh, 1);
    grids->addWidget(PicTbl, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicCommand, 1);
    bottom->addWidget(PicNavigate);
    bottom->addWidget(Command2);
    bottom->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);
    resize(1000, 600);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmAccessVemak_New::~frmAccessVemak_New()
{
    Form_Unload();
}

void frmAccessVemak_New::Form_Load()
{
    dataview::CXDataView &tarakonesh = newView();
    m_tarakonesh = &tarakonesh;
    tarakonesh.Init(PicTarakonesh, nullptr, nullptr, nullptr, 127);
    tarakonesh.setTableName(QStringLiteral("aTarakonesh"));
    tarakonesh.setAccessRight(8);
    tarakonesh.setSQLOrderBy(QStringLiteral("tarakoneshID"));
    tarakonesh.Fields().Add(QStringLiteral("TarakoneshID"));
    tarakonesh.Fields().Add(QStringLiteral("Dsc"));

    dataview::CXDataView &rules = newView();
    m_rules = &rules;
    rules.Init(PicTbl, nullptr, PicCommand, PicNavigate, 207);
    rules.setTableName(QStringLiteral("aAccessVemak"));
    rules.setAccessRight(session::GetAccessRight(QStringLiteral("aAccessVemak")));
    rules.AddJoin(QStringLiteral("aAccessVemak"), 1, QStringLiteral("_vw_DarkhastType"), QStringLiteral("DarkhastForMojavez"),
                  QStringLiteral("DarkhastType"));
    rules.setEditInGrid(true);
    rules.setSQLOrderBy(QStringLiteral("aVemak.VemakCode , aNoeVemak.NoeVemakCode"));
    addRuleFields(rules, false, true);

    rules.setParent(&tarakonesh);
    tarakonesh.Refresh(false, false);
    loadLists(rules);

    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

void frmAccessVemak_New::unloadMore()
{
    m_rules = nullptr;
    m_tarakonesh = nullptr;
}

void frmAccessVemak_New::Command1_Click()
{
    if (core::session().gSNOption != 0)
        return;
    core::showScreen(core::sharedScreen(QStringLiteral("frmAccessVemak")));
}

void frmAccessVemak_New::Command2_Click()
{
    core::showScreen(core::sharedScreen(QStringLiteral("frm_Barnamehmojavez")));
}

}  // namespace vemak::admin
