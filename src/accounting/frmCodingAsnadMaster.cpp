/*
 * Builds the screen for accounting-document templates. The upper grid shows aShablonAsnad rows
 * joined to the transaction description, and the lower grid shows the aNoeKalaMoin rows of the
 * template currently shown, linked to it through setParent. Each time the upper view fills its
 * details it raises FillDetailsWithData. DV_aShablon_FillDetailsWithData then resets the lower
 * view's rights from the template's NeedNoeKala flag. Form_Load creates the lower view after
 * connecting that signal, so it calls the handler once itself for the template already on screen.
 * unloadMore calls Done on both views before freeing them.
 */
#include "accounting/frmCodingAsnadMaster.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "session/Rights.h"

#include <QVBoxLayout>

namespace vemak::accounting {

namespace {

// The rights every user has on the goods kinds of a template that is not split by kind.
constexpr int kViewOnly = 8;

// Both views run on the warehouse connection, and their engines carry the screen's object name, so
// each view is tied to this screen rather than to a generic one.
std::unique_ptr<dataview::CXDataView> templateView(QWidget *screen)
{
    std::unique_ptr<dataview::CXDataView> view = dataview::NewXDataView(session::warehouseConnection());
    view->DataView().engine().setScreenName(screen->objectName());
    return view;
}

}  // namespace

// The template grid gets stretch 3 and the goods-kind grid stretch 2, so extra height goes mostly
// to the templates; the command and navigation boxes keep their natural heights.
frmCodingAsnadMaster::frmCodingAsnadMaster() : session::ScreenBase("frmCodingAsnadMaster", QStringLiteral("کدينگ اسناد "))
{
    picShabloon = box("picShabloon");
    Pic1 = box("Pic1");
    Pic2 = box("Pic2");
    picCodingAsnad = box("picCodingAsnad");
    picCommand = box("picCommand");
    picNavigation = box("picNavigation");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picShabloon, 3);
    layout->addWidget(Pic1);
    layout->addWidget(Pic2);
    layout->addWidget(picCodingAsnad, 2);
    layout->addWidget(picCommand);
    layout->addWidget(picNavigation);
    resize(900, 620);
}

frmCodingAsnadMaster::~frmCodingAsnadMaster()
{
    Form_Unload();
}

void frmCodingAsnadMaster::Form_Load()
{
    const core::SessionState &s = core::session();
    m_shablon = templateView(this);
    dataview::CXDataView &shablon = *m_shablon;
    // Edit added to the options: without it Moin, the one column to change, could not be reached.
    shablon.Init(picShabloon, nullptr, Pic1, Pic2, 208 | datalib::OptEdit);
    shablon.setTableName(QStringLiteral("aShablonAsnad"));
    shablon.setAccessRight(session::GetAccessRight(QStringLiteral("aShablonAsnad")));
    shablon.setEditInGrid(true);
    shablon.AddJoin(QStringLiteral("aShablonAsnad"), 1, QStringLiteral("atarakonesh"), QStringLiteral("tarakoneshID"),
                    QStringLiteral("tarakoneshID"));
    datalib::DataViewFields &f = shablon.Fields();
    f.Add(QStringLiteral("ShablonSN"));
    // Every column except Moin is created disabled, so in-grid editing can change only the ledger
    // account; MoinDsc follows Moin through the VW_AgentsMaster join.
    f.Add(QStringLiteral("TarakoneshID->atarakonesh.dsc"), QStringLiteral("Text<Disabled>")).setCaption(QStringLiteral("تراکنش"));
    f.Add(QStringLiteral("Moin"), QStringLiteral("TextBox")).setCaption(QStringLiteral("معين"));
    f.Add(QStringLiteral("Moin->VW_AgentsMaster.ACC_AGENT_DESC AS MoinDsc"), QStringLiteral("<Disabled>"))
        .setCaption(QStringLiteral("شرح معين"));
    // Option base 0 with default 0 means a new row's first frame option stands for stored value 0.
    datalib::DvField &side = f.Add(QStringLiteral("BedBes"), QStringLiteral("Frame(بستانکار,بدهکار)<Disabled>"));
    side.setOptionBase(0);
    side.setDefaultValue(0);
    side.setCaption(QStringLiteral("ماهيت حساب"));
    datalib::DvField &split = f.Add(QStringLiteral("NeedNoeKala"), QStringLiteral("Frame(ندارد,دارد)<Disabled>"));
    split.setOptionBase(0);
    split.setDefaultValue(0);
    split.setCaption(QStringLiteral("تفکيک نوع کالا"));
    const struct {
        const char *field;
        const char16_t *caption;
    } levels[] = {{"Tafsili1", u"سطح تفصيلي 1"}, {"Tafsili2", u"سطح تفصيلي 2"}, {"Tafsili3", u"سطح تفصيلي 3"},
                  {"Tafsili4", u"سطح تفصيلي 4"}, {"Tafsili5", u"سطح تفصيلي 5"}, {"Tafsili6", u"سطح تفصيلي 6"}};
    for (const auto &level : levels)
        f.Add(QString::fromLatin1(level.field), QStringLiteral("Text<Disabled>")).setCaption(QString::fromUtf16(level.caption));
    // A direct connection runs the handler inside the emission, so the goods-kind rights are
    // already set when the emitting call returns.
    connect(&shablon, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool) { DV_aShablon_FillDetailsWithData(clip); }, Qt::DirectConnection);
    shablon.Refresh(false, false);

    m_noeKalaMoin = templateView(this);
    dataview::CXDataView &kinds = *m_noeKalaMoin;
    kinds.Init(picCodingAsnad, nullptr, picCommand, picNavigation, 223);
    kinds.setTableName(QStringLiteral("aNoeKalaMoin"));
    // The goods kinds start view-only and are opened only by the handler, for a template whose
    // split flag is 1.
    kinds.setAccessRight(kViewOnly);
    kinds.setEditInGrid(true);
    kinds.AddJoin(QStringLiteral("aNoeKalaMoin"), 1, QStringLiteral("aNoekala"), QStringLiteral("NoekalaID"),
                  QStringLiteral("NoeKalasn"));
    kinds.Fields().Add(QStringLiteral("NoeKalaMoinSN"));
    kinds.Fields().Add(QStringLiteral("shablonID"), QString(), s.gSNOption);
    kinds.Fields()
        .Add(QStringLiteral("NoekalaID->aNoekala.dsc"), QStringLiteral("datacombo"))
        .setCaption(QStringLiteral("                  نوع کالا                  "));
    // Linking to the template view makes the goods-kind grid follow the template row that is
    // shown.
    kinds.setParent(&shablon);
    kinds.Refresh(false, false);
    // The template shown at load was shown before its goods kinds had a view.
    if (shablon.DataRows() > 0) {
        datalib::FieldValues clip;
        clip.set(QStringLiteral("NeedNoeKala"), shablon.Fields()(QStringLiteral("NeedNoeKala")).Value());
        DV_aShablon_FillDetailsWithData(clip);
    }
    core::CenterForm(this);
}

void frmCodingAsnadMaster::unloadMore()
{
    if (m_shablon)
        m_shablon->Done();
    if (m_noeKalaMoin)
        m_noeKalaMoin->Done();
    m_noeKalaMoin.reset();
    m_shablon.reset();
}

void frmCodingAsnadMaster::DV_aShablon_FillDetailsWithData(const datalib::FieldValues &aClip)
{
    // Returns without changing anything before both views exist or while the template view is
    // empty. A null split flag also leaves the current rights in place. Otherwise NeedNoeKala 1
    // gives the user's "aNoeKala" rights, and any other value (0, or 2) gives kViewOnly, which is
    // 8.
    if (!m_noeKalaMoin || !m_shablon || m_shablon->DataRows() == 0)
        return;
    const QVariant split = aClip.value(QStringLiteral("NeedNoeKala"));
    if (dbvalue::isNull(split))
        return;
    if (split.toInt() == 1)
        m_noeKalaMoin->setAccessRight(session::GetAccessRight(QStringLiteral("aNoeKala")));
    else
        m_noeKalaMoin->setAccessRight(kViewOnly);
}

}  // namespace vemak::accounting
