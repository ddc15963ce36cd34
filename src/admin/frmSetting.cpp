/*
 * Builds the settings window from four named panes and, on load, opens two data views: a list of
 * the Setting table ordered by SettingId, and an in-grid editable VemakSetting view attached as
 * its detail. Form_Load must run after construction, because both views are tied to the panes made
 * there. unloadMore drops the two view pointers, so kindsView and switchView return null after
 * unload.
 */
#include "admin/frmSetting.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vemak::admin {

frmSetting::frmSetting() : session::ScreenBase("frmSetting", QStringLiteral("تنظيمات"))
{
    setHelpTopic(QStringLiteral("Html\\Setting.htm"));
    picSetting = box("picSetting");
    PicVemakSetting = box("PicVemakSetting");
    picCommand = box("picCommand");
    picNavigation = box("picNavigation");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommand, 1);
    bottom->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picSetting, 1);
    // The switch grid gets twice the height of the kinds grid. The command and navigation panes
    // share the bottom row.
    layout->addWidget(PicVemakSetting, 2);
    layout->addLayout(bottom);
    resize(800, 600);
}

frmSetting::~frmSetting()
{
    Form_Unload();
}

void frmSetting::Form_Load()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &kinds = newView();
    m_kinds = &kinds;
    // Only the switch view is given the command and navigation panes, so the kinds list has no
    // toolbar of its own.
    kinds.Init(picSetting, nullptr, nullptr, nullptr, 127);
    kinds.setTableName(QStringLiteral("Setting"));
    kinds.setAccessRight(8);
    kinds.setSQLOrderBy(QStringLiteral("SettingId"));
    kinds.Fields().Add(QStringLiteral("SettingID"));
    kinds.Fields().Add(QStringLiteral("Dsc"));

    dataview::CXDataView &switches = newView();
    m_switches = &switches;
    switches.Init(PicVemakSetting, nullptr, picCommand, picNavigation, 79);
    switches.setTableName(QStringLiteral("VemakSetting"));
    switches.setEditInGrid(true);
    // The current gVemakSN is bound as a parameter rather than spliced into the SQL text. With
    // gSNOption 0 no filter is set at all.
    if (s.gSNOption != 0)
        switches.setSQLWhere(QStringLiteral("VemakId = ?"), {dbvalue::fromDecimal(s.gVemakSN)});
    datalib::DataViewFields &f = switches.Fields();
    // New rows start with the same decimal default that the serial fields of the users and
    // assignment screens use.
    f.Add(QStringLiteral("VemakSettingSn"), QStringLiteral("textbox"))
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    f(QStringLiteral("VemakSettingSn")).setCaption(QStringLiteral("سريال"));
    // The kind's code, titled as the kinds' list titles it.
    f.Add(QStringLiteral("SettingId")).setCaption(QStringLiteral("کد تنظيمات"));
    // Both combo fields get 0 as their third argument. The warehouse combo lists only rows with an
    // Identifier, while the empty condition on the warehouse type combo leaves its list
    // unfiltered.
    datalib::DvField &vemak = f.Add(QStringLiteral("VemakId->dsc"), QStringLiteral("DataCombo"), 0);
    vemak.setComboWhereCondition(QStringLiteral(" Identifier Is Not Null"));
    vemak.setCaption(QStringLiteral("وماک"));
    datalib::DvField &noeVemak = f.Add(QStringLiteral("NoeVemakId->Dsc"), QStringLiteral("DataCombo"), 0);
    noeVemak.setComboWhereCondition(QString());
    noeVemak.setCaption(QStringLiteral("نوع وماک"));
    datalib::DvField &task = f.Add(QStringLiteral("Task"), QStringLiteral("CheckBox"));
    task.setDefaultValue(qint64(0));
    task.setCaption(QStringLiteral("بلي"));
    // The switch view is attached before the first refresh, so it already follows the kinds view
    // when the kinds rows load.
    switches.setParent(&kinds);

    kinds.Refresh(false, false);
    loadLists(switches);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
}

void frmSetting::unloadMore()
{
    // Cleared at unload so the accessors return null rather than pointers into the unloaded
    // screen.
    m_switches = nullptr;
    m_kinds = nullptr;
}

}  // namespace vemak::admin
