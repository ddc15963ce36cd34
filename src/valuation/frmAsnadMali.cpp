/*
 * Runs the money-value screen of warehouse documents in one of two families, receipts or issues,
 * chosen from the session when the screen loads. Four linked data views drive it: the documents,
 * filtered by warehouse, date range and family; the document's finance entries and its goods rows,
 * both children of the document; and the money entries, children of the rows. The money tab keeps
 * the amount and rate boxes in step, guards each change against the warehouse's active period,
 * requires a cost kind on save and stores the amount without separators. Buttons print the money
 * document and show a goods item's stock.
 */
#include "platform/reportman/ReportTypes.h"
#include "valuation/frmAsnadMali.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ui/DateFilterLine.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/Rights.h"
#include "valuation/RialValues.h"
#include "valuation/Rpt_printRial.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

// The two families `Form_Load` accepts; the value chooses captions, help page, rights, filters and
// which quantity and amount columns apply.
constexpr qint32 kAmReceipts = 1;
constexpr qint32 kAmIssues = 101;
// The least width the grid's goods-code column is given in `applyTarakoneshLayout`.
constexpr int kAmGoodsCodeWidth = 825;
// In twips; it is divided by `kTwipsPerPixel` where it is applied.
constexpr int kAmStateFrameHeight = 855;
// How far, in twips, the receipts window is moved up when the form is placed.
constexpr int kAmReceiptsRaise = 200;
using reportman::kTwipsPerPixel;
constexpr qint32 kAmStockBoxFlags = 524288;

// The stored filter date is kept per family, under the key "TarakoneshFilter" followed by the
// family number, such as "TarakoneshFilter101".
const QString kAmSettingSection = QStringLiteral("Setting");
const QString kAmFilterKey = QStringLiteral("TarakoneshFilter");
// Only the full right on this name gives audit option 0; any other right gives 1.
const QString kAmAuditAccess = QStringLiteral("aRialeSanadUsers");
const QString kAmOutOfPeriod = QStringLiteral("سند مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kAmCostKindRequired = QStringLiteral("ثبت نوع هزينه اجباري است");
const QString kAmNothingToPrint = QStringLiteral("سندي براي چاپ انتخاب نشده است");

}  // namespace

// Builds the widgets only; the data views are created in `Form_Load`, so handlers that can fire
// earlier check the view pointers for null.
frmAsnadMali::frmAsnadMali() : TypedDocumentScreen("frmAsnadMali", QString())
{
    using core::named;
    using datalib::DataCombo;

    picFilter = box("picFilter");
    // The filter line calls `cmdFilter_Click` when the filter is applied.
    const core::DateFilterLine filter = core::makeDateFilterLine(picFilter, [this] { cmdFilter_Click(); }, true);
    txtFilter = filter.txtFilter;
    cmdFilter = filter.cmdFilter;
    dcbFormTarakoneshID = named<DataCombo>(picFilter, "dcbFormTarakoneshID");
    // Kept hidden; it is bound in `Form_Load` and unbound in `unloadLast`.
    dcbFormTarakoneshID->hide();
    Chk_PrintRial = named<QCheckBox>(picFilter, "Chk_PrintRial", QStringLiteral("چاپ ريال به تفكيك نوع هزينه"));
    cmd_printRial = named<QPushButton>(picFilter, "cmd_printRial", QStringLiteral("چاپ سند ريالي"));
    filter.line->addStretch(1);
    filter.line->addWidget(Chk_PrintRial);
    filter.line->addWidget(cmd_printRial);

    picGrid = box("picGrid");
    picNavigation = box("picNavigation");
    Picture1 = box("Picture1");
    sstParent = named<QTabWidget>(this, "sstParent");
    picDetails = box("picDetails");
    // It must run before `captionedPairs`, which lays out the header boxes that this call
    // provides.
    makeHeaderBoxes(picDetails, picDetails, false);
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("رزرو2"));
    core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("رزرو3"));
    core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    core::captionedPairs(picDetails, {{QStringLiteral("شماره سريال"), txtSanadSN},
                          {QStringLiteral("نوع سند"), dcbTarakoneshID},
                          {QStringLiteral("وماک"), dcbVemakID},
                          {QStringLiteral("نوع وماک"), dcbNoeVemakID},
                          {QStringLiteral("شماره"), txtShomareh},
                          {QStringLiteral("تاريخ"), txtDate},
                          {QStringLiteral("فرستنده"), dcbTarafeSanadID},
                          {QStringLiteral("شماره اطلاعيه ورود"), dcbBarnamehID},
                          {QStringLiteral("وماک دريافت"), dcbEDVemakID},
                          {QStringLiteral("نوع وماک دريافت"), dcbEDNoeVemakID},
                          {QStringLiteral("تاريخ موثر"), txtMoaserDate},
                          {QStringLiteral("سندمرجع"), dcbMarjaSanadID},
                          {QStringLiteral("سند جايگزين"), dcbESSanadID},
                          {QStringLiteral("شماره مدرك"), txtShomareh1},
                          {QStringLiteral("توضيحات"), txtTozih},
                          {QStringLiteral("شماره برگ درخواست خريد"), txtShomareh2},
                          {QString(), fraVaziyat}});
    // `applyTarakoneshLayout` rewrites the text of these two labels, so they must be found here.
    lblTarafeSanadID = findChild<QLabel *>(QStringLiteral("lblTarafeSanadID"));
    lblShomareh1 = findChild<QLabel *>(QStringLiteral("lblShomareh1"));

    auto *financePage = new QWidget;
    picGrid2 = box("picGrid2", financePage);
    picDetails2 = box("picDetails2", financePage);
    picCommands = box("picCommands", financePage);
    dcbTarafeSanadID2 = named<DataCombo>(picDetails2, "dcbTarafeSanadID2");
    dcbTarakoneshID2 = named<DataCombo>(picDetails2, "dcbTarakoneshID2");
    core::captionedPairs(picDetails2, {{QStringLiteral("طرف سند"), dcbTarafeSanadID2}, {QStringLiteral("نوع سند"), dcbTarakoneshID2}});
    auto *financeLayout = new QVBoxLayout(financePage);
    financeLayout->addWidget(picGrid2, 1);
    financeLayout->addWidget(picDetails2);
    financeLayout->addWidget(picCommands);
    sstParent->addTab(picDetails, QStringLiteral("سند"));
    sstParent->addTab(financePage, QStringLiteral("مالي"));

    picGrid1 = box("picGrid1");
    picNavigation1 = box("picNavigation1");
    sstChild = named<QTabWidget>(this, "sstChild");
    picDetails1 = box("picDetails1");
    core::captionedPairs(picDetails1, makeRowBoxes(picDetails1, GoodsBox | RequestedBox | WasteAndValue));

    auto *rialPage = new QWidget;
    picGrid11 = box("picGrid11", rialPage);
    picDetails11 = box("picDetails11", rialPage);
    picCommands1 = box("picCommands1", rialPage);
    // Amount and rate are kept in step through the event filter installed at the end of the
    // constructor and through the amount's text-change handler.
    txtGheymat = named<QLineEdit>(picDetails11, "txtGheymat");
    txtNerkh = named<QLineEdit>(picDetails11, "txtNerkh");
    Dc_Noehazine = named<DataCombo>(picDetails11, "Dc_Noehazine");
    ChkFixPrice = named<QCheckBox>(picDetails11, "ChkFixPrice", QStringLiteral("قيمت ثابت ميباشد"));
    txtToziheMali = named<QLineEdit>(picDetails11, "txtToziheMali");
    core::captionedPairs(picDetails11, {{QStringLiteral("قيمت "), txtGheymat},
                            {QStringLiteral("نرخ"), txtNerkh},
                            {QStringLiteral("نوع هزينه"), Dc_Noehazine},
                            {QString(), ChkFixPrice},
                            {QStringLiteral("توضيحات"), txtToziheMali}});
    // `SetFormCaption` appends the family's direction to this label's text.
    lblGheymat = picDetails11->findChild<QLabel *>(QStringLiteral("lblGheymat"));
    auto *rialLayout = new QVBoxLayout(rialPage);
    rialLayout->addWidget(picGrid11, 1);
    rialLayout->addWidget(picDetails11);
    rialLayout->addWidget(picCommands1);
    sstChild->addTab(rialPage, QStringLiteral("ريال"));
    // The money page is tab 0 and the row page tab 1; the form starts on tab 1, and a new or
    // edited money row switches to tab 0.
    sstChild->addTab(picDetails1, QStringLiteral("رديف"));

    auto *rowAids = box("picRowAids");
    txtGheymateDededizer = named<QLineEdit>(rowAids, "txtGheymateDededizer");
    // Read-only: only `showProcurementPrice` writes it, for the current goods row.
    txtGheymateDededizer->setReadOnly(true);
    cmdMojoodi = named<QPushButton>(rowAids, "cmdMojoodi", QStringLiteral("&محاسبه موجودي"));
    auto *aids = new QHBoxLayout(rowAids);
    aids->setContentsMargins(2, 2, 2, 2);
    aids->addWidget(core::buddyLabel(rowAids, QStringLiteral("قيمت تداركات"), txtGheymateDededizer));
    aids->addWidget(txtGheymateDededizer);
    aids->addWidget(cmdMojoodi);
    aids->addStretch(1);

    auto *headerBar = new QHBoxLayout;
    headerBar->addWidget(Picture1, 1);
    headerBar->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(picFilter);
    layout->addWidget(picGrid, 2);
    layout->addLayout(headerBar);
    layout->addWidget(sstParent, 2);
    layout->addWidget(picGrid1, 2);
    layout->addWidget(picNavigation1);
    layout->addWidget(rowAids);
    layout->addWidget(sstChild, 3);
    resize(1000, 760);

    connect(cmd_printRial, &QPushButton::clicked, this, [this] { cmd_printRial_Click(); });
    connect(cmdMojoodi, &QPushButton::clicked, this, [this] { cmdMojoodi_Click(); });
    // It also fires on `setText`, so an amount written back from the rate recomputes the rate in
    // the receipts window.
    connect(txtGheymat, &QLineEdit::textChanged, this, [this] { txtGheymat_Change(); });
    // The filter drops "." keys in the amount box and drives the rate box's focus handling.
    txtGheymat->installEventFilter(this);
    txtNerkh->installEventFilter(this);
}

frmAsnadMali::~frmAsnadMali()
{
    Form_Unload();
}

// Everything depends on the family read here, so it runs before the views are built and first
// refreshed.
void frmAsnadMali::Form_Load()
{
    core::SessionState &s = core::session();
    m_tarakoneshID = s.gTarakoneshID;
    NoeTarakoneshID = s.gNoeTarakoneshID;
    // Any other family throws, and the screen does not load.
    if (NoeTarakoneshID != kAmReceipts && NoeTarakoneshID != kAmIssues)
        throw core::ScreenRegistryError("frmAsnadMali has no family " + std::to_string(NoeTarakoneshID));
    setWindowTitle(NoeTarakoneshID == kAmIssues ? QStringLiteral("ريالي حواله") : QStringLiteral("ريالي رسيد"));
    setHelpTopic(NoeTarakoneshID == kAmIssues ? QStringLiteral("Html\\Havale Riali.htm") : QStringLiteral("Html\\Resid Riali.htm"),
                 Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    datalib::BindComponent(*s.gConnection, dcbFormTarakoneshID, QStringLiteral("aTarakonesh"), QStringLiteral("TarakoneshID"),
                           QStringLiteral("Dsc"));
    m_filterDate = s.gTemplate->NewDateCtrl();
    m_filterDate->setTextBox(txtFilter);

    // The list's first date: the stored one when the box takes it (an empty one too, which
    // lists from the earliest documents), else the first day of the working year.
    m_toDate = documents::workingYearStart(1);
    m_filterDate->setValue(os::GetSetting(core::exeSettingsApp(), kAmSettingSection,
                                          kAmFilterKey + QString::number(NoeTarakoneshID), documents::workingYearStart(0)));
    // An unreadable stored value falls back to the start of the working year.
    m_fromDate = m_filterDate->IsValid() ? m_filterDate->Value() : documents::workingYearStart(0);

    const qint32 auditOption = session::GetAccessRight(kAmAuditAccess) == session::RightAll ? 0 : 1;
    // The menu right of the family's money screen is the mask of the finance and money views; the
    // document and row views are read-only.
    const qint32 mask =
        session::GetAccessRight(NoeTarakoneshID == kAmIssues ? QStringLiteral("mnuRialHavaleh") : QStringLiteral("mnuRialResid"));
    buildSanadView(auditOption);
    buildMaliView(mask);
    buildRowsView(auditOption);
    buildRialView(mask, auditOption);
    // The document view is the parent of the finance and row views, and the row view is the parent
    // of the money view, so each child follows its parent's current record.
    m_mali->setParent(m_sanad);
    m_rows->setParent(m_sanad);
    m_rials->setParent(m_rows);
    connectEvents();

    SetFormCaption();
    // The first fetch happens only after the events are connected, so the layout and
    // procurement-price handlers see the first record.
    m_sanad->Refresh(false, false);
    loadLists(*m_rials);
    loadLists(*m_mali);
    setTahomaFonts();
    tuneFrames();
}

void frmAsnadMali::buildSanadView(qint32 auditOption)
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv =
        newDocumentView(QStringLiteral("aSanad"), picGrid, picDetails, Picture1, picNavigation, 128,
                        QString::number(NoeTarakoneshID), session::RightView);
    m_sanad = &dv;
    dv.setSQLOrderBy(QStringLiteral("aSanad.TarakoneshID, aSanad.Shomareh"));
    // Needs `m_sanad`, set just above, because the filter is written into that view.
    SetSanadFilter(m_fromDate, m_toDate);

    const bool issues = NoeTarakoneshID == kAmIssues;
    datalib::DataViewFields &f = dv.Fields();
    // A new document takes a fresh identifier from the session as its key.
    f.Add(QStringLiteral("SanadSN"), txtSanadSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    // The document type list is limited to the family's range of transaction numbers, and disabled
    // types are excluded.
    f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID, 0)
        .setComboWhereCondition((issues ? QStringLiteral("TarakoneshID BETWEEN 100 AND 179") : QStringLiteral("TarakoneshID BETWEEN 1 AND 79")) +
                                QStringLiteral(" AND Disabled = 0"));
    f.Add(QStringLiteral("VemakID"), dcbVemakID).setDefaultValue(documents::sessionWarehouseKey());
    f.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID);
    f.Add(QStringLiteral("Shomareh"), txtShomareh);
    datalib::DvField &date = f.Add(QStringLiteral("Date"), txtDate, 2);
    date.setDefaultValue(s.gWorkShamsiDate);
    // The document date must lie between the working year's first day and the next year's first
    // day.
    date.setMinValue(documents::workingYearStart(0));
    date.setMaxValue(documents::workingYearStart(1));
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID, 1);
    // Only this warehouse's entries with Vaziyat 4 are offered.
    f.Add(QStringLiteral("BarnamehID"), dcbBarnamehID, 1)
        .setComboWhereCondition(QStringLiteral("aBarnameh.VemakID = ? AND  aBarnameh.Vaziyat = 4 "), {documents::sessionWarehouseKey()});
    f.Add(QStringLiteral("EDVemakID"), dcbEDVemakID, 1);
    f.Add(QStringLiteral("EDNoeVemakID"), dcbEDNoeVemakID, 1);
    f.Add(QStringLiteral("MoaserDate"), txtMoaserDate, 3);
    datalib::DvField &reference = f.Add(QStringLiteral("MarjaSanadID"), dcbMarjaSanadID, 1);
    // In the issue window, a reference document must be one of this warehouse's documents with
    // TarakoneshID 1; receipts may refer to any document of the warehouse.
    if (issues)
        reference.setComboWhereCondition(QStringLiteral("VemakID = ? AND TarakoneshID = 1"), {documents::sessionWarehouseKey()});
    else
        reference.setComboWhereCondition(QStringLiteral("VemakID = ?"), {documents::sessionWarehouseKey()});
    f.Add(QStringLiteral("ESSanadID"), dcbESSanadID, 1).setComboWhereCondition(QStringLiteral("VemakID = ?"), {documents::sessionWarehouseKey()});
    f.Add(QStringLiteral("Shomareh1"), txtShomareh1, 1);
    f.Add(QStringLiteral("Tozih"), txtTozih, 1);
    f.Add(QStringLiteral("Shomareh2"), txtShomareh2, 1);
    // The status is read with the record but shown in no box.
    f.Add(QStringLiteral("Vaziyat"), QString(), 1);
    f.Add(QStringLiteral("VaziyateMali"), fraVaziyat);
    addAuditFields(dv, auditOption);
}

void frmAsnadMali::buildMaliView(qint32 mask)
{
    dataview::CXDataView &dv =
        newDocumentView(QStringLiteral("aSanadeMali"), picGrid2, picDetails2, picCommands, nullptr, 79,
                        QString::number(NoeTarakoneshID), mask);
    m_mali = &dv;
    datalib::DataViewFields &f = dv.Fields();
    // The stored key, which the table has and the screen never shows.
    f.Add(QStringLiteral("SanadeMaliSN"), QString(), 1).setDefaultValue(dbvalue::fromDecimal(core::session().gIdentifier));
    // The link to the parent document; it has no box.
    f.Add(QStringLiteral("SanadID"));
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID2);
    // These ranges reach one number further than the document view's type list (181 and 80), and
    // they also exclude disabled types.
    f.Add(QStringLiteral("TarakoneshID"), dcbTarakoneshID2)
        .setComboWhereCondition(NoeTarakoneshID == kAmIssues ? QStringLiteral("TarakoneshID BETWEEN 100 AND 181  AND Disabled <> 1")
                                                             : QStringLiteral("TarakoneshID BETWEEN 1 AND 80  AND Disabled <> 1"));
}

void frmAsnadMali::buildRowsView(qint32 auditOption)
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv =
        newDocumentView(QStringLiteral("aRadifeSanad"), picGrid1, picDetails1, nullptr, picNavigation1, 31,
                        QString::number(NoeTarakoneshID), session::RightView);
    m_rows = &dv;
    dv.setSQLOrderBy(QStringLiteral("aRadifeSanad.RadifeSanadSN"));
    // Rows are edited in the grid rather than in the detail boxes, which `applyTarakoneshLayout`
    // disables.
    dv.setEditInGrid(true);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RadifeSanadSN"), txtRadifeSanadSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("SanadID"), txtSanadID1, 1);
    f.Add(QStringLiteral("MarjaRadifeSanadID"), QString(), 1);
    // The goods code under the alias KalaID1, the grid column whose width `applyTarakoneshLayout`
    // enforces.
    f.Add(QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), dcbKalaID1);
    f.Add(QStringLiteral("KalaID"), dcbKalaID);
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), dcbKalaID2, 1);
    // Hidden: the unit is shown through the goods item's unit field below.
    dcbKalaID2->setVisible(false);
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID);
    f.Add(QStringLiteral("MeghdareVaredeh"), txtMeghdareVaredeh);
    f.Add(QStringLiteral("MeghdareDarkhasti"), txtMeghdareDarkhasti);
    f.Add(QStringLiteral("MeghdareSadereh"), txtMeghdareSadereh);
    f.Add(QStringLiteral("Tartib"), QString(), 1);
    f.Add(QStringLiteral("NoeZayeatID"), dcbNoeZayeat, 1);
    f.Add(QStringLiteral("MarkazeArzeshID"), dcbMarkazeArzeshID, 1);
    addAuditFields(dv, auditOption);
}

void frmAsnadMali::buildRialView(qint32 mask, qint32 auditOption)
{
    core::SessionState &s = core::session();
    dataview::CXDataView &dv =
        newDocumentView(QStringLiteral("aRialeSanad"), picGrid11, picDetails11, picCommands1, nullptr, 31,
                        QString::number(NoeTarakoneshID), mask);
    m_rials = &dv;
    const bool issues = issueWindow();
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("RialeSanadSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("SanadID"), QString(), 1);
    f.Add(QStringLiteral("RadifeSanadID"), QString(), 1);
    // The family's own amount column is bound to the amount box; the other amount column is stored
    // without a box. Both print with thousands separators.
    const auto amount = [&](const QString &name, bool bound) {
        datalib::DvField &field = bound ? f.Add(name, txtGheymat) : f.Add(name, QString(), 1);
        field.setFormat(QStringLiteral("#,###"));
    };
    amount(QStringLiteral("GheymateVaredeh"), !issues);
    amount(QStringLiteral("GheymateSadereh"), issues);
    f.Add(QStringLiteral("aNoehazineID->Name"), Dc_Noehazine).setCaption(QStringLiteral("نوع هزينه"));
    datalib::DvField &fixed = f.Add(QStringLiteral("isfix"), ChkFixPrice);
    fixed.setCaption(QStringLiteral("قيمت ثابت ميباشد"));
    // The issue window never changes the mark: the view keeps the box shut in every state.
    fixed.setLockInsert(issues);
    fixed.setLockUpdate(issues);
    // The box is disabled as well as locked, so the mark cannot be clicked in the issue window.
    ChkFixPrice->setEnabled(!issues);
    f.Add(QStringLiteral("Tozih"), txtToziheMali);
    addAuditFields(dv, auditOption);
    // The audit fields are added by a shared helper; these two captions are set afterwards on this
    // view.
    f(QStringLiteral("IUserId")).setCaption(QStringLiteral("ثبت كنند"));
    f(QStringLiteral("UUserId")).setCaption(QStringLiteral("اصلاح كنند"));
}

void frmAsnadMali::connectEvents()
{
    using dataview::CXDataView;
    // After a command, the shared helper rearranges the screen's controls to fit the view's new
    // state.
    const auto frameFix = [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); };
    connect(m_sanad, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool fetched) {
                // The layout is reapplied only when a record was actually fetched.
                if (fetched)
                    SetTarakoneshLayout();
            },
            Qt::DirectConnection);
    // The transaction column of the document grid is kept visible whatever the grid's saved
    // properties say.
    connect(m_sanad, &CXDataView::GetGridProperties, this,
            [this] {
                datalib::FlexGrid *g = m_sanad->FlexGrid();
                const int col = g->ColIndex(QStringLiteral("TarakoneshID"));
                if (col >= 0)
                    g->setColHidden(col, false);
            },
            Qt::DirectConnection);
    connect(m_rows, &CXDataView::GetGridProperties, this, [this] { SetTarakoneshLayout(); }, Qt::DirectConnection);
    connect(m_rows, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &clip, bool) {
                // Each row shown refreshes the procurement price box from that row's key and
                // quantity in.
                showProcurementPrice(clip(QStringLiteral("RadifeSanadSN")), clip(QStringLiteral("MeghdareVaredeh")));
            },
            Qt::DirectConnection);
    // Direct connections run each handler inside the view's own call, so a cancel flag set by a
    // handler is seen before the command goes on.
    for (CXDataView *v : {m_sanad, m_rows, m_mali})
        connect(v, &CXDataView::AfterCommandClick, this, frameFix, Qt::DirectConnection);
    connect(m_rials, &CXDataView::CommandClick, this,
            [this](int c, bool &cancel) { DV_aRialeSanad_CommandClick(c, cancel); }, Qt::DirectConnection);
    connect(m_rials, &CXDataView::AfterCommandClick, this,
            [this, frameFix](int c) {
                // An edit stamps the money row's modifying user with the current session user.
                if (c == datalib::CmdEdit)
                    m_rials->Fields()(QStringLiteral("UUserId")).setValue(core::session().gUserID);
                frameFix(c);
            },
            Qt::DirectConnection);
    connect(m_mali, &CXDataView::CommandClick, this,
            [this](int c, bool &cancel) { DV_aSanadeMali_CommandClick(c, cancel); }, Qt::DirectConnection);
}

void frmAsnadMali::applyTarakoneshLayout()
{
    const bool issues = issueWindow();

    // The sender box is always shown; only its caption depends on the family.
    core::showWithLabel(dcbTarafeSanadID, true);
    lblTarafeSanadID->setText(issues ? QStringLiteral("واحد برگشت دهنده") : QStringLiteral("فرستنده"));
    core::showWithLabel(dcbEDVemakID, false);
    core::showWithLabel(dcbEDNoeVemakID, false);
    core::showWithLabel(txtMoaserDate, false);
    core::showWithLabel(dcbMarjaSanadID, issues);
    dcbMarjaSanadID->setEnabled(issues);
    // `m_sanad` may still be null when this runs before the document view exists.
    if (issues && m_sanad)
        m_sanad->Fields()(QStringLiteral("MarjaSanadID"))
            .setComboWhereCondition(QStringLiteral("VemakID = ? AND TarakoneshID = 1"), {documents::sessionWarehouseKey()});
    core::showWithLabel(txtShomareh1, !issues);
    if (!issues)
        lblShomareh1->setText(QStringLiteral("شماره درخواست خريد"));
    core::showWithLabel(txtShomareh2, false);
    core::showWithLabel(dcbBarnamehID, !issues);

    const struct {
        const char *column;
        QWidget *control;
        bool shown;
    } columns[] = {{"MeghdareVaredeh", txtMeghdareVaredeh, !issues},
                   {"MeghdareSadereh", txtMeghdareSadereh, issues},
                   {"MeghdareDarkhasti", txtMeghdareDarkhasti, false},
                   {"aVahedeSanjesh_aKala_VahedeSanjeshID", dcbVahedeSanjeshID, true},
                   {"aNoeZayeat_NoeZayeatID", dcbNoeZayeat, false},
                   {"aMarkazeArzesh_MarkazeArzeshID", dcbMarkazeArzeshID, false}};
    // Before the row view exists there is no grid; the boxes are still shown or hidden.
    datalib::FlexGrid *grid = m_rows ? m_rows->FlexGrid() : nullptr;
    for (const auto &c : columns) {
        core::showWithLabel(c.control, c.shown);
        if (!grid)
            continue;
        // Grid columns of foreign keys are named after the joined table and the key column.
        int col = grid->ColIndex(QLatin1String(c.column));
        // A unit the grid shows by its key carries the key's own name.
        if (col < 0 && c.control == dcbVahedeSanjeshID)
            col = grid->ColIndex(QStringLiteral("aKala_VahedeSanjeshID"));
        if (col >= 0)
            grid->setColHidden(col, !c.shown);
    }
    if (grid) {
        const int code = grid->ColIndex(QStringLiteral("KalaID1"));
        // The code column is only widened, never narrowed.
        if (code >= 0 && grid->ColWidth(code) < kAmGoodsCodeWidth)
            grid->setColWidth(code, kAmGoodsCodeWidth);
    }
    // Rows are only looked at here.
    for (QWidget *w : picDetails1->findChildren<QWidget *>()) {
        // Only direct children of the row page are disabled, except labels and the value-centre
        // combo; widgets nested deeper keep their state.
        if (w != dcbMarkazeArzeshID && !qobject_cast<QLabel *>(w) && w->parentWidget() == picDetails1)
            w->setEnabled(false);
    }
}

void frmAsnadMali::SetFormCaption()
{
    core::CenterForm(this);
    // Both tab sets start on their second page.
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(1);
    fraVaziyat->setFixedHeight(kAmStateFrameHeight / kTwipsPerPixel);
    // Four options one under the other do not fit that height.
    core::optionsSideBySide(fraVaziyat);
    // The warehouse box is fixed, because every document list and combo here is limited to the
    // session's warehouse.
    dcbVemakID->setEnabled(false);
    if (NoeTarakoneshID == kAmReceipts) {
        QWidget *frame = this;
        // Inside an MDI area, the subwindow frame is moved rather than the form within it.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            frame = sub;
        frame->move(frame->x(), frame->y() - kAmReceiptsRaise / kTwipsPerPixel);
    }
    for (QWidget *money : {picDetails2, picGrid2, picDetails11, picGrid11})
        money->setVisible(true);
    core::ArrangeFormRightToLeft(picDetails);
    core::ArrangeFormRightToLeft(picDetails1);
    // The caption depends on the family, as does the amount column bound to the box.
    lblGheymat->setText(QStringLiteral("قيمت ") + (issueWindow() ? QStringLiteral("صادره") : QStringLiteral("وارده")));
}

void frmAsnadMali::SetSanadFilter(const QString &fromDate, const QString &toDate)
{
    // The list runs up to the day before `toDate`, through the one rule of stored date ranges:
    // in the working year 1399 the next year's first day 000101 sorts before 99xxxx as text,
    // and a plain pair of text comparisons would list nothing.
    const std::optional<shamsi::Date> to = shamsi::rangeEnd(toDate);
    // An empty start gives no lower bound, so the list runs from the earliest documents.
    const std::optional<shamsi::Date> from = fromDate.trimmed().isEmpty() ? std::nullopt : shamsi::rangeEnd(fromDate);
    const std::optional<shamsi::Date> lastDay =
        to ? std::optional<shamsi::Date>(shamsi::fromDayNumber(shamsi::dayNumber(*to) - 1)) : std::nullopt;
    const shamsi::StoredCondition dates = shamsi::storedRangeCondition(QStringLiteral("aSanad.Date"), from, lastDay);
    QString sql = QStringLiteral("aSanad.VemakID = ? AND (") + dates.sql + u')';
    // The family decides which of the input and output marks a listed document must carry.
    sql += issueWindow() ? QStringLiteral(" AND output = 1 ") : QStringLiteral(" AND input = 1 ");
    // Only documents with Vaziyat of 4 or more and a finance status already set are listed.
    sql += QStringLiteral(" AND aSanad.Vaziyat >= 4 AND aSanad.VaziyateMali IS NOT NULL ");
    // The warehouse key binds the first placeholder, then the date condition's own parameters in
    // their order.
    QVariantList params{documents::sessionWarehouseKey()};
    params << dates.params;
    m_sanad->setSQLWhere(sql, params);
    // The remembered bounds are used when the next filter is built.
    m_fromDate = fromDate;
    m_toDate = toDate;
}

void frmAsnadMali::cmdFilter_Click()
{
    // An invalid date box does nothing, and nothing is saved.
    if (!m_sanad || !m_filterDate || !m_filterDate->IsValid())
        return;
    const QString firstDay = documents::workingYearStart(0);
    const QString nextFirstDay = documents::workingYearStart(1);
    // An empty box lists the whole working year.
    if (m_filterDate->Text().trimmed().isEmpty()) {
        SetSanadFilter(firstDay, nextFirstDay);
        m_sanad->Refresh(false, false);
    } else {
        const std::optional<shamsi::Date> d = shamsi::parseText(m_filterDate->Value());
        const std::optional<shamsi::Date> first = shamsi::parseText(firstDay);
        const std::optional<shamsi::Date> next = shamsi::parseText(nextFirstDay);
        // A date outside the working year leaves the current filter and list as they were.
        if (d && first && next && shamsi::dayNumber(*d) >= shamsi::dayNumber(*first) &&
            shamsi::dayNumber(*d) < shamsi::dayNumber(*next)) {
            SetSanadFilter(m_filterDate->Value(), nextFirstDay);
            m_sanad->Refresh(false, false);
        }
    }
    // The box's value is saved whenever the box is valid, whether or not the filter changed.
    os::SaveSetting(core::exeSettingsApp(), kAmSettingSection, kAmFilterKey + QString::number(NoeTarakoneshID),
                    m_filterDate->Value());
}

void frmAsnadMali::cmd_printRial_Click()
{
    // With no rows listed, the key is null and the "nothing to print" message is shown.
    const QVariant key = m_sanad && m_sanad->DataRows() > 0 ? (*m_sanad)(QStringLiteral("SanadSN")) : QVariant();
    if (documents::blankValue(key)) {
        inform(kAmNothingToPrint);
        return;
    }
    // The check box chooses money values by cost kind.
    printRialDocument(key, Chk_PrintRial->isChecked());
}

void frmAsnadMali::cmdMojoodi_Click()
{
    if (!m_rows || m_rows->DataRows() <= 0)
        return;
    const QVariant goods = (*m_rows)(QStringLiteral("KalaID"));
    if (documents::blankValue(goods))
        return;
    datalib::FlexGrid *grid = m_rows->FlexGrid();
    // The goods name is taken from the grid's text for the current row, and is empty when that
    // column is absent.
    const int nameCol = grid->ColIndex(QStringLiteral("aKala_KalaID"));
    const QString name = nameCol >= 0 ? grid->TextMatrix(grid->Row(), nameCol) : QString();
    const QVariant noeVemak = (*m_sanad)(QStringLiteral("NoeVemakID"));
    // The row's own key is passed only when the row view's state is 2; otherwise it is null.
    const QVariant row = m_rows->State() == 2 ? (*m_rows)(QStringLiteral("RadifeSanadSN")) : QVariant();
    QVariant q1, q2, q3, q4;
    try {
        // The procedure takes warehouse, warehouse kind, effective date, goods and row key, and
        // fills the four quantities that `stockMessage` lays out.
        core::session().gConnection->CallSP(
            QStringLiteral("sp_GetVaredehSadereh"),
            {datalib::SpArg::in((*m_sanad)(QStringLiteral("VemakID")), DbType::Decimal),
             datalib::SpArg::in(documents::blankValue(noeVemak) ? QVariant() : noeVemak, DbType::Decimal),
             datalib::SpArg::in((*m_sanad)(QStringLiteral("MoaserDate")), DbType::Text), datalib::SpArg::in(goods, DbType::Decimal),
             datalib::SpArg::in(row, DbType::Decimal), datalib::SpArg::out(q1), datalib::SpArg::out(q2), datalib::SpArg::out(q3),
             datalib::SpArg::out(q4)});
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
        return;
    }
    core::TemplateMsgBox(stockMessage(name, q1, q2, q3, q4), kAmStockBoxFlags, QStringLiteral("موجودي كالا "));
}

void frmAsnadMali::showProcurementPrice(const QVariant &rowKey, const QVariant &quantityIn)
{
    // Cleared first, so a row without a key or quantity in, or a failed call, leaves the box
    // empty.
    txtGheymateDededizer->clear();
    if (documents::blankValue(rowKey) || documents::blankValue(quantityIn))
        return;
    // The output starts as a decimal zero, so an unset output prints empty through
    // `procurementPriceText`.
    QVariant price = dbvalue::fromDecimal(Decimal());
    try {
        core::session().gConnection->CallSP(QStringLiteral("_sp_GetGheymateDededizer2"),
                                            {datalib::SpArg::in(rowKey, DbType::Decimal),
                                             datalib::SpArg::in(quantityIn, DbType::Decimal), datalib::SpArg::out(price)});
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
        return;
    }
    txtGheymateDededizer->setText(procurementPriceText(price));
}

// The period start is read anew on each call. A database error shows its message and refuses the
// change.
bool frmAsnadMali::withinActivePeriod()
{
    std::optional<QString> start;
    try {
        start = core::Preferences(*core::session().gConnection).dorehVemak();
    } catch (const DbError &e) {
        os::messageBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
        return false;
    }
    // With no period start stored, every document is inside; a document dated before the start is
    // refused with a message.
    if (!beforeActivePeriod((*m_sanad)(QStringLiteral("MoaserDate")), start))
        return true;
    inform(kAmOutOfPeriod);
    return false;
}

void frmAsnadMali::DV_aRialeSanad_CommandClick(int aCommand, bool &aCancel)
{
    switch (aCommand) {
    case datalib::CmdNew:
    case datalib::CmdEdit:
        // Outside the period, the new or edit command is cancelled before the view changes state.
        if (!withinActivePeriod()) {
            aCancel = true;
            return;
        }
        // The money page is brought forward so the user edits where the boxes are.
        if (sstChild->currentIndex() != 0)
            sstChild->setCurrentIndex(0);
        // Remembered for the save, which must set the document link only on a new row.
        m_newRialRow = aCommand == datalib::CmdNew;
        return;
    case datalib::CmdDelete:
        aCancel = !withinActivePeriod();
        return;
    case datalib::CmdSave:
        // The cost kind must be filled and must match an entry of its list, not merely typed text.
        if (documents::blankValue(Dc_Noehazine->BoundText()) || !Dc_Noehazine->MatchedWithList()) {
            inform(kAmCostKindRequired);
            aCancel = true;
            return;
        }
        // A new money row is tied to the current document's key.
        if (m_newRialRow)
            m_rials->Fields()(QStringLiteral("SanadID")).setValue((*m_sanad)(QStringLiteral("SanadSN")));
        // The stored value is the amount box's text with every "," removed.
        keepAmount(QString(txtGheymat->text()).remove(u','));
        return;
    default:
        return;
    }
}

void frmAsnadMali::DV_aSanadeMali_CommandClick(int aCommand, bool &aCancel)
{
    if (aCommand == datalib::CmdNew || aCommand == datalib::CmdEdit || aCommand == datalib::CmdDelete ||
        aCommand == datalib::CmdSave)
        aCancel = !withinActivePeriod();
}

void frmAsnadMali::txtGheymat_Change()
{
    // The issue window does not derive the rate from the amount, and nothing happens before the
    // row view exists.
    if (issueWindow() || !m_rows)
        return;
    // For example, "1,500,000" over a quantity in of 3 gives a rate of 500000 to four places; an
    // empty or 0 quantity empties the rate box.
    txtNerkh->setText(rateFor(txtGheymat->text(), (*m_rows)(QStringLiteral("MeghdareVaredeh"))));
}

void frmAsnadMali::txtNerkh_LostFocus()
{
    // `m_amountGiven` is taken when the rate box gains focus: if an amount was already there,
    // leaving the rate box does not overwrite it.
    if (m_amountGiven || !m_rows)
        return;
    // The issue window values the quantity out, which its rows carry.
    const QVariant quantity = (*m_rows)(issueWindow() ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh"));
    // For example, a rate of 250 with quantity 4 writes "1000" into the amount box; with no
    // quantity the amount box stays as it was.
    if (const std::optional<QString> amount = amountFor(txtNerkh->text(), quantity)) {
        txtGheymat->setText(*amount);
        keepAmount(*amount);
    }
}

void frmAsnadMali::keepAmount(const QString &amount)
{
    // The amount is typed with its thousands separators; the row stores the number.
    if (!m_rials || m_rials->State() == 0)
        return;
    const QString field = issueWindow() ? QStringLiteral("GheymateSadereh") : QStringLiteral("GheymateVaredeh");
    const std::optional<Decimal> value = Decimal::parse(amount.trimmed());
    // An empty or unreadable amount stores null.
    m_rials->Fields()(field).setValue(amount.trimmed().isEmpty() || !value ? QVariant() : dbvalue::fromDecimal(*value));
}

bool frmAsnadMali::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtGheymat) {
        // The "." key is swallowed, because amounts are whole rials.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("."))
            return true;
        // Focus moves to the rate box through a queued call, so it happens after the current focus
        // change has finished.
        if (event->type() == QEvent::FocusOut && txtGheymat->isEnabled())
            QMetaObject::invokeMethod(txtNerkh, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    } else if (watched == txtNerkh) {
        // The snapshot decides whether leaving the rate box may write an amount.
        if (event->type() == QEvent::FocusIn)
            m_amountGiven = amountGiven(txtGheymat->text());
        else if (event->type() == QEvent::FocusOut)
            txtNerkh_LostFocus();
    }
    // Every event but the swallowed "." also reaches the base filter, including the focus events
    // handled here.
    return ScreenBase::eventFilter(watched, event);
}

// Information messages carry the window title, which names the family.
void frmAsnadMali::inform(const QString &message)
{
    os::messageBox(message, os::MbInformation | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

void frmAsnadMali::unloadMore()
{
    // The date control is finished and released before the views.
    if (m_filterDate)
        m_filterDate->Done();
    m_filterDate.reset();
    // The views are finished children first: finance, money, rows, then the document view.
    for (dataview::CXDataView *v : {m_mali, m_rials, m_rows, m_sanad}) {
        if (v)
            v->Done();
    }
    // Nulled so any later handler finds no view.
    m_sanad = m_mali = m_rows = m_rials = nullptr;
}

void frmAsnadMali::unloadLast()
{
    // Releases the bindings of the hidden transaction combo and the replacement-document combo.
    datalib::UnboundComponent(dcbFormTarakoneshID);
    datalib::UnboundComponent(dcbESSanadID);
}

}  // namespace vemak::valuation
