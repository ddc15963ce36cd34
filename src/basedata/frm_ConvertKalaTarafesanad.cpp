/*
 * Builds a screen of two mapping tabs. mappingTab lays out each tab. Form_Load makes the goods
 * mapping view first and the Vemak mapping view second; each view inner-joins its table to a
 * lookup view, is edited in its grid and takes its access right from its table. unloadMore ends
 * the views in that same order, and unloadLast clears the pointers so none is used after it has
 * ended.
 */
#include "basedata/frm_ConvertKalaTarafesanad.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/datalib/DataViewEngine.h"
#include "session/Rights.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::basedata {

using namespace datalib;

namespace {

// New, Edit, Delete, Print, Filter, Refresh and Close.
constexpr int kMappingOptions = OptNew | OptEdit | OptDelete | OptPrint | OptFilter | OptRefresh | OptClose;
// The assert keeps the seven flags together at 223.
static_assert(kMappingOptions == 223);
// Both views pass this to AddJoin as the join kind.
constexpr int kInnerJoin = 3;

// A tab's grid above its command bar and navigator.
QWidget *mappingTab(QWidget *parent, const char *name, QWidget *&grid, QWidget *&commands, QWidget *&navigator,
                    const char *gridName, const char *commandsName, const char *navigatorName)
{
    // The grid takes all the spare height, and the bar below gives the command area the spare
    // width.
    auto *tab = new QWidget(parent);
    tab->setObjectName(QString::fromLatin1(name));
    grid = core::named<QWidget>(tab, gridName);
    commands = core::named<QWidget>(tab, commandsName);
    navigator = core::named<QWidget>(tab, navigatorName);
    auto *bars = new QHBoxLayout;
    bars->addWidget(commands, 1);
    bars->addWidget(navigator);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(grid, 1);
    layout->addLayout(bars);
    return tab;
}

}  // namespace

frm_ConvertKalaTarafesanad::frm_ConvertKalaTarafesanad()
    : session::ScreenBase("frm_ConvertKalaTarafesanad", QStringLiteral("کانورت کالا و طرف حساب"))
{
    SSTab1 = core::named<QTabWidget>(this, "SSTab1");
    Picture2 = mappingTab(SSTab1, "Picture2", picVemakConvert, picCommandVemak, pivNavVemak, "picVemakConvert", "picCommandVemak",
                          "pivNavVemak");
    // The goods tab is kept only by the tab widget, not in a member.
    QWidget *goods = mappingTab(SSTab1, "tabKala", picKalaConvert, picCommandkala, picNavKala, "picKalaConvert", "picCommandkala",
                                "picNavKala");
    SSTab1->addTab(Picture2, QStringLiteral("وماک"));
    SSTab1->addTab(goods, QStringLiteral("کالا"));
    // The screen opens on the Vemak tab.
    SSTab1->setCurrentIndex(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    resize(760, 480);
}

frm_ConvertKalaTarafesanad::~frm_ConvertKalaTarafesanad()
{
    Form_Unload();
}

void frm_ConvertKalaTarafesanad::Form_Load()
{
    const core::SessionState &s = core::session();

    dataview::CXDataView &kala = newView();
    m_kala = &kala;
    kala.Init(picKalaConvert, nullptr, picCommandkala, picNavKala, kMappingOptions);
    kala.setTableName(QStringLiteral("akalaConvert"));
    // akalaConvert.KalaID is joined to Vw_akala_tarabar.KalaSN, so with an inner join a mapping
    // whose goods are missing from the view is not listed.
    kala.AddJoin(QStringLiteral("akalaConvert"), kInnerJoin, QStringLiteral("Vw_akala_tarabar"), QStringLiteral("KalaID"),
                 QStringLiteral("KalaSN"));
    kala.setAccessRight(session::GetAccessRight(QStringLiteral("akalaConvert")));
    kala.setEditInGrid(true);
    DataViewFields &f = kala.Fields();
    f.Add(QStringLiteral("kalaConvertSN"), QString(), 1);
    // kalaID is shown through the joined view's kalaDsc, named kalaName, in a combo.
    f.Add(QStringLiteral("kalaID -> Vw_akala_tarabar.kalaDsc as kalaName"), QStringLiteral("Datacombo"))
        .setCaption(QStringLiteral("کالاي اصلي"));
    f.Add(QStringLiteral("goodID"), QStringLiteral("textbox")).setCaption(QStringLiteral("کالاي کانورت"));
    f.Add(QStringLiteral("Description"), QStringLiteral("textbox")).setCaption(QStringLiteral("توضيحات"));
    // New rows are stamped with the session's user.
    f.Add(QStringLiteral("Insert_userID"), QStringLiteral("TextBox<Disabled>"), 1).setDefaultValue(s.gUserID);
    // The day the screen opened: a screen left open past midnight stamps that day still.
    f.Add(QStringLiteral("Insert_Date"), QStringLiteral("TextBox<Disabled>"), 1).setDefaultValue(core::TodayShamsi());
    kala.Refresh(false, false);

    dataview::CXDataView &vemak = newView();
    m_vemak = &vemak;
    // This view uses the same options and grid editing as the goods view.
    vemak.Init(picVemakConvert, nullptr, picCommandVemak, pivNavVemak, kMappingOptions);
    vemak.setTableName(QStringLiteral("VemakTarabarMAP"));
    // VemakTarabarMAP.vemakID is joined to Vw_vemak_tarabar.vemakSN, so mappings missing from that
    // view are not listed.
    vemak.AddJoin(QStringLiteral("VemakTarabarMAP"), kInnerJoin, QStringLiteral("Vw_vemak_tarabar"), QStringLiteral("vemakID"),
                  QStringLiteral("vemakSN"));
    vemak.setAccessRight(session::GetAccessRight(QStringLiteral("VemakTarabarMAP")));
    vemak.setEditInGrid(true);
    DataViewFields &g = vemak.Fields();
    g.Add(QStringLiteral("vemaktarabarSN"), QString(), 1);
    g.Add(QStringLiteral("vemakID -> Vw_vemak_tarabar.vemakDsc as vemakDsc"), QStringLiteral("Datacombo"))
        .setCaption(QStringLiteral("وماک اصلي"));
    g.Add(QStringLiteral("vemakTarabarID"), QStringLiteral("textbox")).setCaption(QStringLiteral("وماک کانورت"));
    vemak.Refresh(false, false);

    // Tuning comes after both views are built, so it covers both tabs.
    tuneFrames();
    core::CenterForm(this);
    setTahomaFonts();
}

void frm_ConvertKalaTarafesanad::unloadMore()
{
    // The goods mapping ends before the warehouse mapping, its order of making.
    endViewsInOrder({m_kala, m_vemak});
}

void frm_ConvertKalaTarafesanad::unloadLast()
{
    // The views have already ended in unloadMore; clearing the pointers keeps them from being
    // reached afterwards.
    m_kala = nullptr;
    m_vemak = nullptr;
}

}  // namespace vemak::basedata
