/*
 * Shows the transaction types beside the aAccessVemak rules of the selected type, and opens two
 * related screens from its buttons. Form_Load creates the transaction list first, then the rules
 * view, ties the rules to the list with setParent and refreshes only the list; the rules' combo
 * lists are loaded after that refresh. unloadMore clears both view pointers, so the getters return
 * null once the screen has unloaded. Both click handlers look the other screen up by name through
 * the shared screen registry.
 */
#include "admin/frmAccessVemak_New.h"

#include "admin/AccessViews.h"
#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::admin {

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

    // The transaction list takes one quarter of the width and the rules grid three quarters
    // (stretch 1 against 3).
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
    setUpTransactionList(tarakonesh, PicTarakonesh);

    dataview::CXDataView &rules = newView();
    m_rules = &rules;
    setUpRulesView(rules, PicTbl, PicCommand, PicNavigate, QStringLiteral("aVemak.VemakCode , aNoeVemak.NoeVemakCode"), false, true);

    // The parent is set before the list's refresh, so the first transaction selected by that
    // refresh already reaches the rules view.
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
    // When gSNOption is non-zero the click does nothing: no message is shown and the button stays
    // enabled.
    if (core::session().gSNOption != 0)
        return;
    core::showScreen(core::sharedScreen(QStringLiteral("frmAccessVemak")));
}

void frmAccessVemak_New::Command2_Click()
{
    core::showScreen(core::sharedScreen(QStringLiteral("frm_Barnamehmojavez")));
}

}  // namespace vemak::admin
