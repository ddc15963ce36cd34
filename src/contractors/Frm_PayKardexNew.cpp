/*
 * Runs the contractor kardex screen from a profile of flags. It chains views master to detail:
 * contractors, their kardex headers, the kardex rows (under an item list or straight under the
 * header), and the consumed materials of the current row. Form_Load builds the views in that
 * order, applies button rights and profile options, then refreshes the contractors so the chain
 * fills. The rows' signals all pass through connectRowsView. A store hook stamps the header's user
 * and records removed document rows with the row's own store. The buttons import document rows,
 * add goods without movement, add consumed materials, open invoices or removed items, and print
 * kardex reports. ShowKardexTotals sums the loaded rows and asks the server for the balance.
 */
#include "contractors/Frm_PayKardexNew.h"

#include "contractors/KardexReports.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/base/HalfEven.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Controls.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::contractors {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

const QString Frm_PayKardexNew::kConfirm = QStringLiteral("آيا براي عمل درج مطمئن هستيد ؟");
const QString Frm_PayKardexNew::kConfirmTitle = QStringLiteral("توجه");
const QString Frm_PayKardexNew::kNoReport = QStringLiteral("گزارشي براي نمايش موجود نميباشد.");
const QString Frm_PayKardexNew::kNotNumbers = QStringLiteral("مقادير مقداري و ريالي ميبايست بطور عددي وارد گردند.");

namespace {

// The transaction column whose combo rowCommand narrows on New and Edit.
const QString kTypeField = QStringLiteral("PayTarakoneshID");

// Trims, then parses in the C locale: "12" and " 3.5 " pass, while "" and "1,000" fail.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// The opener's part of a kardex report: the rows, the bindings, no document state asked.
void showKardexLines(KardexMember member, const datalib::Recordset &rows, bool groups)
{
    // Each member names one shared report object, which is refilled on every call.
    KardexLineReport &report = kardexReport(member);
    report.dataControl().setRecordset(rows);
    report.bindKardexLines(groups);
    // The status caption is cleared when the report has such a label; without one the step is
    // skipped.
    if (reportman::Label *status = report.label(QStringLiteral("lblStatus")))
        status->setCaption(QString());
    report.Show();
}

}  // namespace

// The plain constructor builds the live kardex profile.
Frm_PayKardexNew::Frm_PayKardexNew() : Frm_PayKardexNew(kLiveKardexScreen) {}

Frm_PayKardexNew::Frm_PayKardexNew(const KardexScreenProfile &profile)
    : session::ScreenBase(profile.className, QString::fromUtf16(profile.caption)), m_profile(profile)
{
    // The help topic is set only for profiles that carry a help key.
    if (profile.helpKey)
        setHelpTopic(QStringLiteral("Html\\Kardex Peimankaran2.htm"));
    PicG_Tarafesanad = box("PicG_Tarafesanad");
    PicG_paykardex = box("PicG_paykardex");
    PicC_paykardex = box("PicC_paykardex");
    PicN_paykardex = box("PicN_paykardex");
    PicGKala = box("PicGKala");
    PicG_PayRadife = box("PicG_PayRadife");
    PicD_PayRadife = box("PicD_PayRadife");
    PicC_PayRadife = box("PicC_PayRadife");
    PicN_PayRadife = box("PicN_PayRadife");
    PicG_PayMavad = box("PicG_PayMavad");
    PicC_PayMavad = box("PicC_PayMavad");
    PicN_PayMavad = box("PicN_PayMavad");

    // Each button is found by name on the form and given its caption.
    auto button = [this](const char *name, const QString &caption) { return core::named<QPushButton>(this, name, caption); };
    Cmd_Pay_DarjSanadToPayradifekardex = button("Cmd_Pay_DarjSanadToPayradifekardex", QStringLiteral("درج اطلاعات از اسناد وماک"));
    Cmd_darjAll = button("Cmd_darjAll", QStringLiteral("درج اطلاعات براي تمامي پيمانكاران از اسناد وماک"));
    CmdDispalyWithOutGardash = button("CmdDispalyWithOutGardash", QStringLiteral("درج كالاهاي بدون گردش"));
    Cmd_PayMavadmasrafi = button("Cmd_PayMavadmasrafi", QStringLiteral("درج مواد مصرفي"));
    Cmd_Factor = button("Cmd_Factor", QStringLiteral("نمايش فاكتور"));
    CmdShowDelItems = button("CmdShowDelItems", QStringLiteral(" مشاهده اقلام حذف شده از كاردكس"));
    Cmd_RptPayKardex = button("Cmd_RptPayKardex", QStringLiteral("گزارش كاردكس پيمانكار"));
    Cmd_RptPayKardex_Kala = button("Cmd_RptPayKardex_Kala", QStringLiteral("گزارش كاردكس كالا / گروه كالا"));
    ChkGKala = core::named<QCheckBox>(this, "ChkGKala", QStringLiteral("گزارش كاردكس به احتساب گروه كالا"));

    Fra_withoutGardesh = core::named<QGroupBox>(this, "Fra_withoutGardesh", QStringLiteral("درج كالاهاي بدون گردش"));
    DcbKala = core::named<datalib::DataCombo>(Fra_withoutGardesh, "DcbKala");
    DcbTarakonesh = core::named<datalib::DataCombo>(Fra_withoutGardesh, "DcbTarakonesh");
    TxtMegdar = core::named<QLineEdit>(Fra_withoutGardesh, "TxtMegdar");
    TxtRial = core::named<QLineEdit>(Fra_withoutGardesh, "TxtRial");
    CmdOk = core::named<QPushButton>(Fra_withoutGardesh, "CmdOk", QStringLiteral("درج"));
    CmdCancel = core::named<QPushButton>(Fra_withoutGardesh, "CmdCancel", QStringLiteral("انصراف"));
    auto *panel = new QGridLayout(Fra_withoutGardesh);
    panel->addWidget(new QLabel(QStringLiteral("كالا"), Fra_withoutGardesh), 0, 0);
    panel->addWidget(DcbKala, 0, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("تراكنش"), Fra_withoutGardesh), 1, 0);
    panel->addWidget(DcbTarakonesh, 1, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("مقدار "), Fra_withoutGardesh), 2, 0);
    panel->addWidget(TxtMegdar, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("ريال "), Fra_withoutGardesh), 2, 2);
    panel->addWidget(TxtRial, 2, 3);
    panel->addWidget(CmdOk, 3, 2);
    panel->addWidget(CmdCancel, 3, 3);

    lblmeghdareVaredeh = core::named<QLabel>(this, "lblmeghdareVaredeh");
    lblmeghdareSadereh = core::named<QLabel>(this, "lblmeghdareSadereh");
    lblRialVaredeh = core::named<QLabel>(this, "lblRialVaredeh");
    lblRialSadereh = core::named<QLabel>(this, "lblRialSadereh");
    Lblmjd = core::named<QLabel>(this, "Lblmjd");

    auto *headers = new QVBoxLayout;
    headers->addWidget(PicG_paykardex, 1);
    auto *headerBars = new QHBoxLayout;
    headerBars->addWidget(PicC_paykardex, 1);
    headerBars->addWidget(PicN_paykardex);
    headers->addLayout(headerBars);
    auto *top = new QHBoxLayout;
    top->addWidget(PicG_Tarafesanad, 2);
    top->addLayout(headers, 3);
    top->addWidget(PicGKala, 3);

    auto *buttons = new QGridLayout;
    buttons->addWidget(Cmd_Pay_DarjSanadToPayradifekardex, 0, 0);
    buttons->addWidget(Cmd_darjAll, 0, 1);
    buttons->addWidget(CmdDispalyWithOutGardash, 0, 2);
    buttons->addWidget(Cmd_PayMavadmasrafi, 0, 3);
    buttons->addWidget(Cmd_Factor, 1, 0);
    buttons->addWidget(CmdShowDelItems, 1, 1);
    buttons->addWidget(Cmd_RptPayKardex, 1, 2);
    buttons->addWidget(Cmd_RptPayKardex_Kala, 1, 3);
    buttons->addWidget(ChkGKala, 2, 0, 1, 2);

    auto *rowBars = new QHBoxLayout;
    rowBars->addWidget(PicC_PayRadife, 1);
    rowBars->addWidget(PicN_PayRadife);
    auto *totals = new QHBoxLayout;
    // The totals labels go in this order, with the balance last.
    for (QLabel *label : {lblmeghdareSadereh, lblRialSadereh, lblmeghdareVaredeh, lblRialVaredeh, Lblmjd})
        totals->addWidget(label);
    auto *rows = new QVBoxLayout;
    rows->addWidget(PicG_PayRadife, 3);
    rows->addLayout(totals);
    rows->addLayout(rowBars);
    auto *middle = new QHBoxLayout;
    middle->addLayout(rows, 3);
    middle->addWidget(PicD_PayRadife, 1);

    auto *materialBars = new QHBoxLayout;
    materialBars->addWidget(PicC_PayMavad, 1);
    materialBars->addWidget(PicN_PayMavad);

    // Five grids of five rows with the buttons between them are taller than the main window's
    // area: the form scrolls.
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addLayout(top, 2);
    layout->addLayout(buttons);
    layout->addWidget(Fra_withoutGardesh);
    layout->addLayout(middle, 3);
    layout->addWidget(PicG_PayMavad, 2);
    layout->addLayout(materialBars);
    resize(1000, 720);

    connect(Cmd_Pay_DarjSanadToPayradifekardex, &QPushButton::clicked, this, [this] { Cmd_Pay_DarjSanadToPayradifekardex_Click(); });
    connect(Cmd_darjAll, &QPushButton::clicked, this, [this] { Cmd_darjAll_Click(); });
    connect(CmdDispalyWithOutGardash, &QPushButton::clicked, this, [this] { CmdDispalyWithOutGardash_Click(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(Cmd_Factor, &QPushButton::clicked, this, [this] { Cmd_Factor_Click(); });
    connect(CmdShowDelItems, &QPushButton::clicked, this, [this] { CmdShowDelItems_Click(); });
    connect(Cmd_PayMavadmasrafi, &QPushButton::clicked, this, [this] { Cmd_PayMavadmasrafi_Click(); });
    connect(Cmd_RptPayKardex, &QPushButton::clicked, this, [this] { Cmd_RptPayKardex_Click(); });
    connect(Cmd_RptPayKardex_Kala, &QPushButton::clicked, this, [this] { Cmd_RptPayKardex_Kala_Click(); });
    // Ticking the group box changes which procedure the balance comes from, so the totals are
    // recomputed at once.
    connect(ChkGKala, &QCheckBox::clicked, this, [this] { ShowKardexTotals(); });
}

Frm_PayKardexNew::~Frm_PayKardexNew()
{
    Form_Unload();
}

// Build order matters: each view is made parented to one already built, and
// BuildConsumedMaterialView refreshes the contractors only after all views exist.
void Frm_PayKardexNew::Form_Load()
{
    core::CenterForm(this);
    // Nothing is shown yet: the header and the item enable what works on them.
    for (QPushButton *later : {Cmd_PayMavadmasrafi, Cmd_RptPayKardex, Cmd_RptPayKardex_Kala})
        later->setEnabled(false);
    Cmd_Factor->setEnabled(false);
    BuildContractorView();
    BuildKardexHeaderView();
    BuildKardexRowViews();
    BuildConsumedMaterialView();
    ApplyImportRights();
    // The panel's combos are bound only for profiles that offer goods without movement;
    // m_combosBound then marks them for unloadLast.
    if (m_profile.withoutMovement)
        BindWithoutMovementCombos();
    Fra_withoutGardesh->hide();
    setTahomaFonts();
    tuneFrames();
    if (m_profile.enterAsTab)
        core::installEnterMovesFocus(this);
    // Removals are remembered only when both the profile and the warehouse preference ask for it.
    m_removalMemory = m_profile.removalMemory && core::Preferences(session::warehouseConnection()).deleteKardex();
    // A profile without removal memory hides the button for good: rowShown shows it only when
    // removal memory is on.
    if (!m_profile.removalMemory)
        CmdShowDelItems->setVisible(false);
}

void Frm_PayKardexNew::BuildContractorView()
{
    dataview::CXDataView &dv = newView();
    m_contractors = &dv;
    // A grid with no bars: the contractor list is only browsed and picked.
    dv.Init(PicG_Tarafesanad, nullptr, nullptr, nullptr, 127);
    dv.setTableName(QStringLiteral("aTarafesanad"));
    dv.setAccessRight(session::RightView);
    // The profile supplies the contractor condition as Latin-1 text.
    dv.setSQLWhere(QString::fromLatin1(m_profile.contractorCondition));
    dv.setSQLOrderBy(QStringLiteral("TarafesanadCode"));
    dv.Fields().Add(QStringLiteral("TarafeSanadSn"), QString(), core::session().gSNOption);
    dv.Fields().Add(QStringLiteral("TarafeSanadCode"));
    dv.Fields().Add(QStringLiteral("Dsc"));
}

void Frm_PayKardexNew::BuildKardexHeaderView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newTableView(QStringLiteral("aPaykardex"), PicG_paykardex, nullptr, PicC_paykardex, PicN_paykardex, 15);
    m_headers = &dv;
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("PaykardexSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("TarafeSanadID"), QString(), 1);
    f.Add(QStringLiteral("sal"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("DateStart"), QStringLiteral("TextBox"), 2);
    f.Add(QStringLiteral("With_MohasebehMazad"), QStringLiteral("CheckBox"));
    f.Add(QStringLiteral("UserID"), QString(), s.gSNOption).setDefaultValue(s.gUserID);
    // Headers follow the contractor shown.
    dv.setParent(m_contractors);
    // A header shown (fetched true) or gone (false) toggles the import, report and removed-items
    // buttons.
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this, [this](const datalib::FieldValues &, bool fetched) { headerShown(fetched); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &) {
                // Editing a header writes the session user into it before the edit starts.
                if (command == CmdEdit)
                    m_headers->Fields()(QStringLiteral("UserID")).setValue(core::session().gUserID);
            },
            Qt::DirectConnection);
}

void Frm_PayKardexNew::BuildKardexRowViews()
{
    const core::SessionState &s = core::session();
    // Profiles without an item list put the rows straight under the header.
    if (!m_profile.itemView) {
        BuildKardexRowsUnderHeader();
        return;
    }
    dataview::CXDataView &items = newView();
    m_items = &items;
    items.Init(PicGKala, nullptr, nullptr, nullptr, 127);
    items.setViewName(QStringLiteral("Vw_aPayRadifekardex"));
    items.setAccessRight(session::RightView);
    items.setSQLOrderBy(QStringLiteral("Kalacode"));
    // The item view is joined to its kardex header through paykardexID.
    items.AddJoin(QStringLiteral("Vw_aPayRadifekardex"), 1, QStringLiteral("apaykardex"), QStringLiteral("paykardexID"),
                  QStringLiteral("paykardexsn"));
    for (const char *shown : {"GKalaCode", "GKalaName", "KalaCode", "KalaName", "Vahed"})
        items.Fields().Add(QString::fromLatin1(shown));
    for (const char *hidden : {"paykardexID", "KalaID", "GorooheKalaID"})
        items.Fields().Add(QString::fromLatin1(hidden), QString(), s.gSNOption);
    // Items follow the header shown.
    items.setParent(m_headers);

    dataview::CXDataView &rows = newRowsView();
    // No row shows before an item does.
    rows.setSQLWhere(QStringLiteral("1 = 0"));
    datalib::DataViewFields &f = rows.Fields();
    f.Add(QStringLiteral("KalaID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("PayTarakoneshID->{Isnull(aPayTarakonesh.DisplayName,aPayTarakonesh.Dsc) } as PayTarakoneshID"),
          QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("تراكنش"));
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2).setDefaultValue(core::TodayShamsi(QString()));
    f.Add(QStringLiteral("ShomarehSanad"));
    for (const char *box : {"shomarehMarja", "MeghdareVaredeh", "RialVaredeh", "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"})
        f.Add(QString::fromLatin1(box), QStringLiteral("TextBox"));
    f(QStringLiteral("RialSadereh")).setFormat(QStringLiteral("#,###"));
    // The status frame counts from 1, so the default of 1 picks its first option.
    datalib::DvField &status = f.Add(QStringLiteral("Status"), QStringLiteral("Frame(موقت,نهايي,Res1,Res2)"));
    status.setOptionBase(1);
    status.setDefaultValue(1);
    status.setCaption(QStringLiteral("وضعيت"));
    for (const char *hidden : {"PayRadifekardexSn", "PaykardexID", "RadifeSanadID", "SakhtarID", "UserID"})
        f.Add(QString::fromLatin1(hidden), QString(), s.gSNOption);
    // The items are a view without a key: the rows follow its kardex column, and the item
    // shown filters them.
    rows.setParent(m_items, QStringLiteral("paykardexID"), QStringLiteral("PaykardexID"));

    // Each item shown rewrites the rows' condition to its goods before the rows are read.
    connect(&items, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &item, bool fetched) { itemShown(item, fetched); }, Qt::DirectConnection);
    connectRowsView(rows);
}

// A view on `table` whose rows are typed in its grid, under the table's own rights.
dataview::CXDataView &Frm_PayKardexNew::newTableView(const QString &table, QWidget *grid, QWidget *details, QWidget *commands,
                                                     QWidget *navigation, int options)
{
    dataview::CXDataView &dv = newView();
    dv.Init(grid, details, commands, navigation, options);
    dv.setTableName(table);
    dv.setAccessRight(session::GetAccessRight(table));
    dv.setEditInGrid(true);
    return dv;
}

dataview::CXDataView &Frm_PayKardexNew::newRowsView()
{
    dataview::CXDataView &rows =
        newTableView(QStringLiteral("aPayRadifekardex"), PicG_PayRadife, PicD_PayRadife, PicC_PayRadife, PicN_PayRadife, 143);
    // m_rows is set here for both row layouts, before any signal can use it.
    m_rows = &rows;
    return rows;
}

void Frm_PayKardexNew::connectRowsView(dataview::CXDataView &rows)
{
    // All signals use direct connections so the handlers run inside the view's own call, before it
    // goes on.
    connect(&rows, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) { rowShown(row, fetched); }, Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { rowCommand(command, cancel); },
            Qt::DirectConnection);
    // A removed document row is remembered for its kardex in the delete's own transaction, so
    // the import never brings back a row whose removal was written, nor forgets one that stays.
    rows.setStoreHook([this](const datalib::StoreHookCall &call) { rowStored(call); });
    connect(&rows, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { rowCommandDone(command); },
            Qt::DirectConnection);
}

// The goods of a row and their unit, joined to `table`; the goods' alias is returned.
QString Frm_PayKardexNew::joinGoodsAndUnit(dataview::CXDataView &dv, const QString &table)
{
    // Returns the akala alias, so callers can chain further joins on the goods, such as the goods
    // group.
    const QString kala = dv.AddJoin(table, 1, QStringLiteral("akala"), QStringLiteral("kalaID"), QStringLiteral("KalaSn"));
    dv.AddJoin(kala, 1, QStringLiteral("aVahedeSanjesh"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("VahedeSanjeshSn"));
    return kala;
}

void Frm_PayKardexNew::BuildKardexRowsUnderHeader()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &rows = newRowsView();
    // Goods, unit and goods group are joined only for display; the disabled combos show them
    // beside the stored KalaID.
    const QString kala = joinGoodsAndUnit(rows, QStringLiteral("aPayRadifekardex"));
    rows.AddJoin(kala, 1, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaID"), QStringLiteral("GorooheKalaSN"));
    datalib::DataViewFields &f = rows.Fields();
    f.Add(QStringLiteral("PayRadifekardexSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("PaykardexID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("PayTarakoneshID->{Isnull(aPayTarakonesh.DisplayName,aPayTarakonesh.Dsc) } as PayTarakoneshID"),
          QStringLiteral("DataCombo"));
    // Taken once: a row added after midnight still carries the day the screen opened.
    f.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2).setDefaultValue(core::TodayShamsi(QString()));
    f.Add(QStringLiteral("RadifeSanadID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("ShomarehSanad"));
    f.Add(QStringLiteral("aGorooheKala.GorooheKalaSn as GorooheKalaSn"), QStringLiteral("DataCombo<Disabled>"), 1);
    f.Add(QStringLiteral("aGorooheKala.GorooheKalaCode"), QStringLiteral("DataCombo<Disabled>"));
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"), QStringLiteral("DataCombo<Disabled>"));
    // Only this KalaID combo can be typed; BuildConsumedMaterialView refreshes its list for this
    // layout.
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("aVahedeSanjesh.Dsc"), QStringLiteral("DataCombo<Disabled>"));
    for (const char *box : {"shomarehMarja", "MeghdareVaredeh", "RialVaredeh", "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"})
        f.Add(QString::fromLatin1(box), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("SakhtarID"), QString(), s.gSNOption);
    datalib::DvField &status = f.Add(QStringLiteral("Status"), QStringLiteral("Frame(موقت,نهايي,Res1,Res2)"));
    status.setOptionBase(1);
    status.setDefaultValue(1);
    status.setCaption(QStringLiteral("وضعيت"));
    f.Add(QStringLiteral("UserID"), QString(), s.gSNOption);
    // Rows follow the header directly, with no item filter.
    rows.setParent(m_headers);
    connectRowsView(rows);
}

void Frm_PayKardexNew::rowStored(const datalib::StoreHookCall &call)
{
    // A row added or changed makes its kardex the user's in the row's own transaction: the
    // stamp is written with the row or not at all.
    if (m_headerUserPending && (call.kind == datalib::StoreKind::Insert || call.kind == datalib::StoreKind::Update)) {
        // The kardex comes from the written values first, then from the row's before image, then
        // from the header shown, so an update that leaves PaykardexID alone still finds it.
        QVariant kardex = call.writtenValue(QStringLiteral("PaykardexID"));
        if (dbvalue::isNull(kardex))
            kardex = call.beforeValue(QStringLiteral("PaykardexID"));
        if (dbvalue::isNull(kardex))
            if (const std::optional<Decimal> shown = currentKardex())
                kardex = dbvalue::fromDecimal(*shown);
        // When no source gives a kardex, no stamp is written.
        if (!dbvalue::isNull(kardex))
            session::warehouseConnection().Execute(QStringLiteral("UPDATE aPaykardex SET UserID = ? WHERE PaykardexSn = ?"),
                                                   {core::session().gUserID, kardex});
    }
    // Only deletes are remembered, and only while removal memory is on.
    if (call.kind != datalib::StoreKind::Delete || !m_removalMemory)
        return;
    const QVariant radif = call.beforeValue(QStringLiteral("RadifeSanadID"));
    const QVariant kardex = call.beforeValue(QStringLiteral("PaykardexID"));
    // A hand-typed row has no RadifeSanadID and is not remembered.
    if (dbvalue::isNull(radif) || dbvalue::isNull(kardex))
        return;
    session::warehouseConnection().Execute(QStringLiteral(" insert into aTblDelRadifSanadKardex (radifesanadid,paykardexid) values (?,?)"),
                                           {radif, kardex});
}

void Frm_PayKardexNew::BuildConsumedMaterialView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newTableView(QStringLiteral("apayMavadMasrafi"), PicG_PayMavad, nullptr, PicC_PayMavad, PicN_PayMavad, 15);
    m_materials = &dv;
    joinGoodsAndUnit(dv, QStringLiteral("apayMavadMasrafi"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("payMavadMasrafiSn"), QString(), s.gSNOption);
    f.Add(QStringLiteral("PayRadifekardexID"), QString(), s.gSNOption);
    f.Add(QStringLiteral("KalaID->KalaCode as KalaCode"));
    f.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    f.Add(QStringLiteral("aVahedeSanjesh.Dsc"));
    for (const char *box : {"Meghdare", "meghdareAll_m", "meghdare_m", "meghdare_P", "Rial", "RialAll_m", "Rial_m", "Rial_P"})
        f.Add(QString::fromLatin1(box), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Userid"), QString(), s.gSNOption);
    // Materials follow the row shown.
    dv.setParent(m_rows);
    // Refreshing the contractors last fills the whole chain below them once every view and signal
    // is in place.
    m_contractors->Refresh(false, false);
    loadLists(*m_rows);
    loadLists(dv);
    // In item mode KalaID has no combo to refresh; its value comes from the item on New.
    if (!m_profile.itemView)
        m_rows->Fields()(QStringLiteral("KalaID")).RefreshCombo(3, 3);
}

void Frm_PayKardexNew::ApplyImportRights()
{
    const QString single = QStringLiteral("Cmd_Pay_DarjSanadToPayradifekardex");
    // CmdDispalyWithOutGardash shares the single-import right rather than having one of its own.
    const std::pair<QPushButton *, QString> buttons[] = {
        {Cmd_darjAll, QStringLiteral("Cmd_darjAll")},
        {Cmd_Pay_DarjSanadToPayradifekardex, single},
        {Cmd_PayMavadmasrafi, QStringLiteral("Cmd_PayMavadmasrafi")},
        {CmdDispalyWithOutGardash, single},
    };
    // Exactly every right, as the screens have always asked: a mask with more bits would hide
    // the buttons too.
    for (const auto &[button, name] : buttons)
        button->setVisible(session::GetAccessRight(name) == session::RightAll);
    // Profile flags can only hide further; they never show a button the rights hid.
    if (!m_profile.allContractorsImport)
        Cmd_darjAll->setVisible(false);
    if (!m_profile.withoutMovement)
        CmdDispalyWithOutGardash->setVisible(false);
}

void Frm_PayKardexNew::BindWithoutMovementCombos()
{
    datalib::Connection &conn = session::warehouseConnection();
    datalib::BindComponent(conn, DcbKala, QStringLiteral(" select * from v_kalagardesh"), QStringLiteral("KalaSn"),
                           QStringLiteral("kalaName"), 3, 3);
    datalib::BindComponent(conn, DcbTarakonesh,
                           QStringLiteral("Select PayTarakoneshSn,Dsc From aPayTarakonesh Where PayTarakoneshSn in ( select "
                                          "paytarakoneshsn from VW_PayTarakoneshSN)"),
                           QStringLiteral("PayTarakoneshSn"), QStringLiteral("Dsc"), 3, 3);
    m_combosBound = true;
}

void Frm_PayKardexNew::unloadMore()
{
    // Other profiles leave the ending order to the base class.
    if (!m_profile.headersEndFirst)
        return;
    // The older screen ends its views from the headers down, the contractors last.
    endViewsInOrder({m_headers, m_rows, m_materials, m_contractors});
}

void Frm_PayKardexNew::unloadLast()
{
    if (m_combosBound) {
        datalib::UnboundComponent(DcbKala);
        datalib::UnboundComponent(DcbTarakonesh);
        m_combosBound = false;
    }
    // The pointers are cleared so late signals and the guards in ShowKardexTotals and
    // currentKardex see no view.
    m_materials = nullptr;
    m_rows = nullptr;
    m_items = nullptr;
    m_headers = nullptr;
    m_contractors = nullptr;
}

std::optional<Decimal> Frm_PayKardexNew::currentKardex() const
{
    // A header still being typed, or no header at all, gives nullopt, so the import, add and
    // removed-items actions do nothing.
    if (!m_headers || !m_headers->DataView().engine().hasStoredCurrentRow())
        return std::nullopt;
    return dbvalue::toDecimal(m_headers->Fields()(QStringLiteral("PaykardexSn")).Value());
}

void Frm_PayKardexNew::headerShown(bool fetched)
{
    // Enabled only when a header row was fetched; an empty contractor disables all five.
    for (QPushButton *b : {Cmd_Pay_DarjSanadToPayradifekardex, Cmd_darjAll, CmdDispalyWithOutGardash, CmdShowDelItems, Cmd_RptPayKardex})
        b->setEnabled(fetched);
}

void Frm_PayKardexNew::itemShown(const datalib::FieldValues &item, bool fetched)
{
    // When no item is fetched the parameter is null, and under standard SQL null comparison
    // "kalaID = ?" then matches no row.
    m_rows->setSQLWhere(QStringLiteral("kalaID = ?"), {fetched ? item.value(QStringLiteral("KalaID")) : QVariant()});
    Cmd_PayMavadmasrafi->setEnabled(fetched);
    Cmd_RptPayKardex_Kala->setEnabled(fetched);
    // Totals wait for rowShown, when the rows for the new item have been read.
    m_totalsPending = fetched;
}

void Frm_PayKardexNew::LockRowFields(bool locked)
{
    // Only the profile's first lockedFieldCount names are locked.
    for (std::size_t i = 0; i < m_profile.lockedFieldCount; ++i)
        m_rows->Fields()(QString::fromLatin1(m_profile.lockedFields[i])).setLockUpdate(locked);
}

void Frm_PayKardexNew::rowShown(const datalib::FieldValues &row, bool fetched)
{
    // Totals are computed once per item change, on the first row shown after it.
    if (m_totalsPending) {
        m_totalsPending = false;
        ShowKardexTotals();
    }
    if (!m_items) {
        // No item list: the row shown stands for the goods.
        Cmd_PayMavadmasrafi->setEnabled(fetched);
        Cmd_RptPayKardex_Kala->setEnabled(fetched);
    }
    // A row is imported when it carries a RadifeSanadID. Imported rows lock the profile's fields,
    // lose material editing and enable the invoice button.
    const bool imported = fetched && !dbvalue::isNull(row.value(QStringLiteral("RadifeSanadID")));
    LockRowFields(imported);
    bool materials = fetched;
    if (imported) {
        // The rights cache's row decides; a user without it cannot remove document rows.
        const bool mayDelete =
            m_profile.importedDeleteByRight && (session::GetAccessFlags(QStringLiteral("CmdDeletePayRadifKardex")) & 1) != 0;
        m_rows->setCommandEnabled(CmdDelete, mayDelete);
        CmdShowDelItems->setVisible(mayDelete && m_profile.removalMemory);
        materials = false;
    } else {
        // A hand-typed row may always be deleted once fetched.
        m_rows->setCommandEnabled(CmdDelete, fetched);
    }
    // New, Edit and Delete on materials follow the same flag, so materials are edited only under a
    // fetched hand-typed row.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        m_materials->setCommandEnabled(command, materials);
    Cmd_Factor->setEnabled(imported);
}

void Frm_PayKardexNew::rowCommand(int command, bool &cancel)
{
    const bool entering = command == CmdNew || command == CmdEdit;
    datalib::DvField &type = m_rows->Fields()(kTypeField);
    // On New and Edit the type combo offers only the profile's typable types; any other command
    // clears the filter so stored types still show their text.
    type.setComboWhereCondition(entering ? QString::fromLatin1(m_profile.typableTypes) : QString());
    type.RefreshCombo(3, 3);
    // The stamp is set on the header shown and marked pending for rowStored; a header not yet
    // stored is left alone.
    if (entering && m_headers->DataView().engine().hasStoredCurrentRow()) {
        m_headers->Fields()(QStringLiteral("UserID")).setValue(core::session().gUserID);
        m_headerUserPending = true;
    }
    // With removal memory on, deleting a row without a RadifeSanadID is cancelled silently.
    if (command == CmdDelete && m_removalMemory) {
        const std::optional<Decimal> radif = dbvalue::toDecimal(m_rows->Fields()(QStringLiteral("RadifeSanadID")).Value());
        // While removals are remembered, only document rows may go.
        if (!radif)
            cancel = true;
    }
}

void Frm_PayKardexNew::rowCommandDone(int command)
{
    datalib::Connection &conn = session::warehouseConnection();
    try {
        // A new row in item mode takes the item's KalaID.
        if (command == CmdNew && m_items)
            m_rows->Fields()(QStringLiteral("KalaID")).setValue(m_items->Fields()(QStringLiteral("KalaID")).Value());
        // The row's store wrote the stamp.
        if (command == CmdSave || command == datalib::CmdAbort)
            m_headerUserPending = false;
        // After a delete, when no aPayRadifekardex row of that goods remains, the item list is
        // re-read so the goods drops out.
        if (command == CmdDelete && m_items) {
            const QVariant kala = m_items->Fields()(QStringLiteral("KalaID")).Value();
            const QVariant left = conn.scalar(QStringLiteral("Select Count(*) From aPayRadifekardex Where KalaID = ?"), {kala});
            if (left.toLongLong() == 0)
                m_items->Refresh(false, false);
        }
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
    }
    // Totals are recomputed after every command, even after a database error.
    ShowKardexTotals();
    // Only profiles that ask for it rearrange the frames after a row command.
    if (m_profile.frameFixAfterRowCommand)
        dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

bool Frm_PayKardexNew::confirmed() const
{
    // Only the Yes button confirms; closing the box or choosing No declines.
    return os::systemMessageBox(kConfirm, os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading, kConfirmTitle) ==
           os::MbResultYes;
}

void Frm_PayKardexNew::runImport(const QString &procedure, const QList<QVariant> &args)
{
    core::Hourglass hourglass;
    QList<datalib::SpArg> spArgs;
    for (const QVariant &a : args)
        spArgs.append(datalib::SpArg::in(a));
    // Only the procedure call is caught; the re-read of the rows runs only after it succeeds.
    try {
        session::warehouseConnection().CallSP(procedure, spArgs);
    } catch (const DbError &e) {
        // A refused import added nothing: the rows stay as they were shown.
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
        return;
    }
    m_rows->Refresh(false, false);
}

void Frm_PayKardexNew::Cmd_Pay_DarjSanadToPayradifekardex_Click()
{
    // Needs a stored header and a confirmation. Passes the connection's identifier, the kardex,
    // the header's DateStart and the session user.
    const std::optional<Decimal> kardex = currentKardex();
    if (!kardex || !confirmed())
        return;
    datalib::Connection &conn = session::warehouseConnection();
    runImport(QStringLiteral("dbo.Sp_Pay_DarjSanadToPayradifekardex"),
              {dbvalue::fromDecimal(conn.identifier()), dbvalue::fromDecimal(*kardex),
               m_headers->Fields()(QStringLiteral("DateStart")).Value(), core::session().gUserID});
}

void Frm_PayKardexNew::Cmd_darjAll_Click()
{
    // Works on all contractors, so it needs no header, only confirmation.
    if (!confirmed())
        return;
    runImport(QStringLiteral("dbo.Sp_Pay_DarjSanadToPayradifekardex_All"),
              {dbvalue::fromDecimal(session::warehouseConnection().identifier()), core::session().gUserID});
}

void Frm_PayKardexNew::CmdDispalyWithOutGardash_Click()
{
    // Both combos are reset to "0", which CmdOk_Click treats as nothing chosen.
    TxtRial->clear();
    TxtMegdar->clear();
    DcbKala->setBoundText(QStringLiteral("0"));
    DcbTarakonesh->setBoundText(QStringLiteral("0"));
    Fra_withoutGardesh->show();
    DcbKala->setFocus();
}

void Frm_PayKardexNew::CmdOk_Click()
{
    // Both texts must parse as numbers before anything else is checked.
    if (!isNumber(TxtMegdar->text()) || !isNumber(TxtRial->text())) {
        core::TemplateMsgBox(kNotNumbers);
        return;
    }
    const std::optional<Decimal> type = dbvalue::toDecimal(DcbTarakonesh->BoundText());
    const std::optional<Decimal> item = dbvalue::toDecimal(DcbKala->BoundText());
    const std::optional<Decimal> kardex = currentKardex();
    // A missing or zero type or goods, or no stored header, returns without a message.
    if (!type || type->isZero() || !item || item->isZero() || !kardex)
        return;
    qint16 output = 0;
    try {
        core::Hourglass hourglass;
        session::warehouseConnection().CallSP(
            QStringLiteral("Sp_AddPayRadifekardex"),
            {datalib::SpArg::in(dbvalue::fromDecimal(core::session().gIdentifier)), datalib::SpArg::in(dbvalue::fromDecimal(*kardex)),
             datalib::SpArg::in(type->toString()), datalib::SpArg::in(item->toString()),
             datalib::SpArg::in(TxtMegdar->text().trimmed().toDouble()), datalib::SpArg::in(TxtRial->text().trimmed().toDouble()),
             datalib::SpArg::inOut(output)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
        return;
    }
    // Only an output of 1 re-reads the items and closes the panel; any other value leaves the
    // panel open with what was typed.
    if (output != 1)
        return;
    m_items->Refresh(false, false);
    Fra_withoutGardesh->hide();
}

void Frm_PayKardexNew::CmdCancel_Click()
{
    Fra_withoutGardesh->hide();
}

void Frm_PayKardexNew::Cmd_Factor_Click()
{
    // Each click opens a window of its own, through the registry: the invoices belong to
    // the procurement screens.
    const QVariant radif = m_rows->Fields()(QStringLiteral("RadifeSanadID")).Value();
    QWidget *w = core::createScreen(QStringLiteral("frmVFactorFormV"));
    core::showScreen(w);
    core::focusScreen(w);
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    QMetaObject::invokeMethod(w, "ShowFactor_RadifeSanadID", Qt::DirectConnection, Q_ARG(QVariant, radif));
}

void Frm_PayKardexNew::CmdShowDelItems_Click()
{
    const std::optional<Decimal> kardex = currentKardex();
    if (!kardex)
        return;
    // One removed-items window is made and reused; each click re-filters it to the header shown.
    if (!m_delItems)
        m_delItems = core::createScreen(QStringLiteral("FrmKardexDelItems"));
    QMetaObject::invokeMethod(m_delItems, "InitDataView", Qt::DirectConnection, Q_ARG(double, kardex->toDouble()));
    core::showScreen(m_delItems);
}

// Uses the item's kardex in item mode and the header's key otherwise. A null or blank key becomes
// -1.
QVariant Frm_PayKardexNew::itemKardexKey() const
{
    const QVariant key = m_items ? m_items->Fields()(QStringLiteral("paykardexID")).Value()
                         : (m_headers ? m_headers->Fields()(QStringLiteral("PaykardexSn")).Value() : QVariant());
    return dbvalue::isNull(key) || key.toString().trimmed().isEmpty() ? QVariant(-1) : key;
}

// The group box chooses both the procedure and the second argument's column: goods group under
// Sp_RptPayKardex_Gkala, goods under Sp_RptPayKardex3. Without item, only the kardex key is sent.
datalib::Recordset Frm_PayKardexNew::kardexLines(bool item)
{
    const bool groups = ChkGKala->isChecked();
    QList<datalib::SpArg> args{datalib::SpArg::in(itemKardexKey())};
    if (item)
        args.append(datalib::SpArg::in(m_items ? m_items->Fields()(groups ? QStringLiteral("GorooheKalaID") : QStringLiteral("KalaID")).Value()
                                               : m_rows->Fields()(groups ? QStringLiteral("GorooheKalaSn") : QStringLiteral("KalaID")).Value()));
    return session::warehouseConnection().SPRecordset(groups ? QStringLiteral("dbo.Sp_RptPayKardex_Gkala") : QStringLiteral("dbo.Sp_RptPayKardex3"),
                                                      args);
}

// Each figure and each running step is rounded half-even to 4 places. For rows with issued 10,
// received 4 and consumed 1.5 the balance is 10 - 4 - 1.5 = 4.5.
Decimal Frm_PayKardexNew::ComputeContractorBalance()
{
    const datalib::Recordset lines = kardexLines(true);
    Decimal balance;
    // An empty figure counts as nothing moved.
    const auto figure = [&lines](int row, const char *column) {
        return roundHalfEven(dbvalue::toDecimal(lines.rows().value(row, QString::fromLatin1(column))).value_or(Decimal()), 4);
    };
    for (int r = 0; r < lines.recordCount(); ++r)
        balance = roundHalfEven(balance + figure(r, "MeghdareSadereh") - figure(r, "MeghdareVaredeh") - figure(r, "MeghdareAll_m"), 4);
    return balance;
}

void Frm_PayKardexNew::ShowKardexTotals()
{
    // Returns before the views exist, when the labels are missing, or when the profile shows no
    // totals.
    if (!m_rows || !lblmeghdareVaredeh || !m_profile.totals)
        return;
    core::Hourglass hourglass;
    datalib::DataViewEngine &rows = m_rows->DataView().engine();
    // Sums every loaded column whose key matches the name regardless of case; empty or unparsable
    // cells count as 0.
    const auto sum = [&rows](const char *key) {
        Decimal total;
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (rows.columnKey(c).compare(QString::fromLatin1(key), Qt::CaseInsensitive) != 0)
                continue;
            for (qint64 r = 0; r < rows.DataRows(); ++r)
                total += dbvalue::toDecimal(rows.cellValue(r, c)).value_or(Decimal());
        }
        return total;
    };
    // An item without rows reads nothing rather than keeping the last item's figures.
    const bool any = rows.DataRows() > 0;
    Decimal balance;
    // The server is asked for the balance only when rows are loaded; after a database error the
    // balance shows 0.
    if (any) {
        try {
            balance = ComputeContractorBalance();
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
        }
    }
    lblmeghdareVaredeh->setText(QStringLiteral(" مقدار صادره:  ") + core::FormatAmount(sum("MeghdareVaredeh")));
    lblmeghdareSadereh->setText(QStringLiteral(" مقدار وارده:  ") + core::FormatAmount(sum("MeghdareSadereh")));
    lblRialVaredeh->setText(QStringLiteral(" ريال صادره:  ") + core::FormatAmount(sum("RialVaredeh")));
    lblRialSadereh->setText(QStringLiteral(" ريال وارده:  ") + core::FormatAmount(sum("RialSadereh")));
    Lblmjd->setText(QStringLiteral(" موجودي نزد پيمانكار ") + (ChkGKala->isChecked() ? QStringLiteral("(با احتساب گروه كالا)") : QString()) +
                    QStringLiteral(" :  ") + core::FormatAmount(balance));
}

// Needs a stored current row with a PayRadifekardexSn, plus a confirmation.
void Frm_PayKardexNew::Cmd_PayMavadmasrafi_Click()
{
    const QVariant radif = m_rows->Fields()(QStringLiteral("PayRadifekardexSn")).Value();
    if (!m_rows->DataView().engine().hasStoredCurrentRow() || dbvalue::isNull(radif) || !confirmed())
        return;
    {
        // The hourglass stays for the call and the re-read of the materials, and ends when the
        // block closes.
        core::Hourglass hourglass;
        try {
            session::warehouseConnection().CallSP(
                QStringLiteral("dbo.sp_Insert_apayMavadMasrafi"),
                {datalib::SpArg::in(dbvalue::fromDecimal(session::warehouseConnection().identifier())), datalib::SpArg::in(radif),
                 datalib::SpArg::in(core::session().gUserID)});
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
            return;
        }
        m_materials->Refresh(false, false);
    }
}

void Frm_PayKardexNew::printKardex(bool item)
{
    // The hourglass covers only the fetch, not the report window.
    datalib::Recordset lines;
    try {
        core::Hourglass hourglass;
        lines = kardexLines(item);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign, windowTitle());
        return;
    }
    // An empty result shows a message instead of an empty report.
    if (lines.isEmpty()) {
        core::TemplateMsgBox(kNoReport);
        return;
    }
    const QVariant mazad = m_headers->Fields()(QStringLiteral("With_MohasebehMazad")).Value();
    // The header's With_MohasebehMazad picks the report: any nonzero value uses the extended one,
    // and null or 0 the one without extension.
    const bool extended = !dbvalue::isNull(mazad) && mazad.toInt() != 0;
    if (extended)
        ShowKardexReport(lines);
    else
        ShowKardexReportWithoutExtension(lines);
    // Profiles with report captions name the report after the button that printed it.
    if (m_profile.reportCaptions)
        kardexReport(extended ? KardexMember::KardexPay : KardexMember::KardexPayWithoutExtension)
            .setCaption((item ? Cmd_RptPayKardex_Kala : Cmd_RptPayKardex)->text());
}

void Frm_PayKardexNew::Cmd_RptPayKardex_Click()
{
    printKardex(false);
}

void Frm_PayKardexNew::Cmd_RptPayKardex_Kala_Click()
{
    printKardex(true);
}

void Frm_PayKardexNew::ShowKardexReport(const datalib::Recordset &rows)
{
    // The report binds goods-group lines when the group box is ticked.
    showKardexLines(KardexMember::KardexPay, rows, ChkGKala->isChecked());
}

void Frm_PayKardexNew::ShowKardexReportWithoutExtension(const datalib::Recordset &rows)
{
    showKardexLines(KardexMember::KardexPayWithoutExtension, rows, ChkGKala->isChecked());
}

}  // namespace vemak::contractors
