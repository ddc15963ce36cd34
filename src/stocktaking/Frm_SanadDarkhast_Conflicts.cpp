/*
 * Builds a report that compares distribution requests with production issue documents over a date
 * range, the user's warehouses and types, and a goods range. Form_Load fills the lists with only
 * what the session user has enabled, binds both goods combos, and creates the report view.
 * CmdCalc_Click and CmdExportToExcell_Click use that view, so Form_Load must come first.
 * CmdCalc_Click checks the dates, builds the six arguments of "SP_Sanad_Darkhast_Conflicts",
 * refreshes the view and then lays out and captions its grid. Leaving the first goods combo copies
 * its key to the last.
 */
#include "stocktaking/Frm_SanadDarkhast_Conflicts.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/KeyList.h"
#include "dataview/ReportGrid.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

const QString Frm_SanadDarkhast_Conflicts::kCaption = QStringLiteral("مغايرت درخواست پخش با حواله توليدي");

namespace {

// The warehouses are those enabled for the user bound to the placeholder. The description is
// aliased "وماک", which FillVemakList uses as the display column.
const QString kConflictsWarehouses = QStringLiteral(
    "SELECT VemakSN,Dsc AS وماک From Vw_aVemak WHERE VemakSN IN(SELECT VemakID FROM aUserVemak  WHERE UserID = ? And Enabled = 1 ) ");
// The placeholders are the user, then the warehouse. FillVemakTypeList binds the session warehouse
// here, not the rows chosen in LstVemak.
const QString kConflictsTypes = QStringLiteral(
    "SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak  WHERE UserID = ? AND "
    "VemakID = ? And Enabled = 1 ) ");
// The code made text before it is joined, so that a numeric code column reads as well.
const QString kConflictsGoods = QStringLiteral(
    "Select KalaSN , Convert(Varchar(20), KalaCode) + '_'+ Dsc as KalaDSC From Akala Where isactive=1  Order By KalaCode");
// The six placeholders are bound in order: from date, to date, warehouse keys, type keys, first
// goods and last goods.
const QString kConflictsCall = QStringLiteral(" exec SP_Sanad_Darkhast_Conflicts ?, ?, ?, ?, ?, ?");
// These are the open goods bounds, kept as decimal text and parsed when used. They apply when
// neither combo matches its list.
const QString kConflictsFirstGoods = QStringLiteral("0.000");
const QString kConflictsLastGoods = QStringLiteral("999999.999");

const QString kConflictsDateTitle = QStringLiteral("خطاي ورود داده کاربر");

// Maps each procedure column to its caption. The table is applied after every run by
// SetConflictsColumnTitles.
const dataview::ReportTitle kConflictsTitles[] = {
    {"Vemak", "وماک"},
    {"NoeVemak", "نوع وماک"},
    {"MojavezNo", "شماره درخواست"},
    {"Shomareh", "شماره حواله"},
    {"MojavezDate", "تاريخ درخواست"},
    {"SanadDate", "تاريخ حواله"},
    {"KalaDsc", "عنوان کالا"},
    {"TotalDarkhast", "مقدار درخواست"},
    {"Totalhavaheh", "مقدار حواله"},
};

// The combo's chosen goods key; `open` when none is chosen.
QVariant conflictsGoodsEnd(const datalib::DataCombo *combo, const QString &open)
{
    // A bound text that is not a number counts as no choice. For example, DcFkala bound to 120 and
    // DcTkala empty give 120 and 999999.999.
    const std::optional<Decimal> key = dbvalue::toDecimal(combo->BoundText());
    return dbvalue::fromDecimal(key ? *key : *Decimal::parse(open));
}

}  // namespace

Frm_SanadDarkhast_Conflicts::Frm_SanadDarkhast_Conflicts() : ScreenBase("Frm_SanadDarkhast_Conflicts", kCaption)
{
    FraInformation = core::named<QGroupBox>(this, "FraInformation", QStringLiteral("دريافت اطلاعات جهت ايجاد گزارش"));
    FDate = core::named<core::ShamsiD>(FraInformation, "FDate");
    TDate = core::named<core::ShamsiD>(FraInformation, "TDate");
    LstVemak = core::named<dataview::KeyList>(FraInformation, "LstVemak");
    LstNoeVemak = core::named<dataview::KeyList>(FraInformation, "LstNoeVemak");
    DcFkala = core::named<datalib::DataCombo>(FraInformation, "DcFkala");
    DcTkala = core::named<datalib::DataCombo>(FraInformation, "DcTkala");
    CmdCalc = core::named<QPushButton>(this, "CmdCalc", QStringLiteral("اجراي گزارش"));
    CmdExportToExcell = core::named<QPushButton>(this, "CmdExportToExcell", QStringLiteral("اکسل"));
    CmdExit = core::named<QPushButton>(this, "CmdExit", QStringLiteral("خروج"));
    PicReport = box("PicReport");
    PicNavigation = box("PicNavigation");

    auto *criteria = new QGridLayout(FraInformation);
    const auto label = [this](const char *name, const char *text) {
        return core::named<QLabel>(FraInformation, name, QString::fromUtf8(text));
    };
    criteria->addWidget(label("LblFDate", "از تاريخ:"), 0, 0);
    criteria->addWidget(FDate, 0, 1);
    criteria->addWidget(label("LblDate", "تا تاريخ:"), 0, 2);
    criteria->addWidget(TDate, 0, 3);
    criteria->addWidget(label("lblVemak", "وماک:"), 1, 0);
    criteria->addWidget(LstVemak, 1, 1);
    criteria->addWidget(label("LblNoeVemak", "نوع وماک:"), 1, 2);
    criteria->addWidget(LstNoeVemak, 1, 3);
    criteria->addWidget(label("LblFkala", "از کالا:"), 2, 0);
    criteria->addWidget(DcFkala, 2, 1);
    criteria->addWidget(label("LblTkala", "تا کالا:"), 2, 2);
    criteria->addWidget(DcTkala, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {CmdCalc, CmdExportToExcell, CmdExit})
        buttons->addWidget(b);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(PicNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraInformation);
    layout->addLayout(buttons);
    layout->addWidget(PicReport, 1);
    layout->addLayout(bar);
    resize(900, 620);

    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(CmdExportToExcell, &QPushButton::clicked, this, [this] { CmdExportToExcell_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
    // Leaving the first goods combo proposes the same goods as the last.
    connect(DcFkala, &datalib::DataCombo::LostFocus, this, [this] { DcFkala_LostFocus(); });
}

Frm_SanadDarkhast_Conflicts::~Frm_SanadDarkhast_Conflicts()
{
    Form_Unload();
}

void Frm_SanadDarkhast_Conflicts::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    FDate->setDateString(core::ShamsiDateOf(os::clock().now().date(), 0).left(2) + QStringLiteral("0101"));
    TDate->setDateString(core::TodayShamsi());
    FillVemakList();
    FillVemakTypeList();
    datalib::Connection &connection = session::warehouseConnection();
    for (datalib::DataCombo *combo : {DcFkala, DcTkala})
        datalib::BindComponent(connection, combo, kConflictsGoods, QStringLiteral("KalaSN"), QStringLiteral("KalaDSC"));

    // The view is made here and kept in m_report, which CmdCalc_Click, the grid formatting and the
    // export all use. It is read-only: editing in the grid is off.
    dataview::CXDataView &v = newView();
    m_report = &v;
    v.setAccessRight(8);
    v.setEditInGrid(false);
    v.Init(PicReport, nullptr, nullptr, PicNavigation, 127);
}

void Frm_SanadDarkhast_Conflicts::unloadMore()
{
    for (datalib::DataCombo *combo : {DcFkala, DcTkala})
        datalib::UnboundComponent(combo);
}

void Frm_SanadDarkhast_Conflicts::FillVemakList()
{
    const core::SessionState &s = core::session();
    // The session user's id fills the placeholder. Every warehouse starts selected, so a run with
    // no change covers all of them.
    LstVemak->fill(session::warehouseConnection().Execute(kConflictsWarehouses, {s.gUserID}), QStringLiteral("VemakSN"),
                   QStringLiteral("وماک"));
    LstVemak->selectAll();
}

void Frm_SanadDarkhast_Conflicts::FillVemakTypeList()
{
    const core::SessionState &s = core::session();
    // The types depend only on the session warehouse, so a change in LstVemak does not refill this
    // list.
    LstNoeVemak->fill(session::warehouseConnection().Execute(kConflictsTypes, {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}),
                      QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    LstNoeVemak->selectAll();
}

void Frm_SanadDarkhast_Conflicts::CmdSelect_Click(int Index)
{
    // Index 0 selects all warehouses and 1 clears them; any other index does nothing.
    if (Index == 0)
        LstVemak->selectAll();
    else if (Index == 1)
        LstVemak->clearSelection();
}

void Frm_SanadDarkhast_Conflicts::CmdSelectNoeVemak_Click(int Index)
{
    if (Index == 0)
        LstNoeVemak->selectAll();
    else if (Index == 1)
        LstNoeVemak->clearSelection();
}

void Frm_SanadDarkhast_Conflicts::DcFkala_LostFocus()
{
    // The last goods is only replaced when the first holds a numeric key; otherwise it is left as
    // it was.
    const QVariant first = DcFkala->BoundText();
    if (dbvalue::toDecimal(first))
        DcTkala->setBoundText(first);
}

void Frm_SanadDarkhast_Conflicts::CmdCalc_Click()
{
    // The dates are trimmed before the empty test. When both are empty, only the start date is
    // reported.
    const QString from = FDate->DateString().trimmed();
    const QString to = TDate->DateString().trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        os::systemMessageBox(from.isEmpty() ? QStringLiteral("تاريخ شروع را صحيح وارد بفرماييد")
                                            : QStringLiteral("تاريخ پايان را صحيح وارد بفرماييد"),
                             os::MbCritical, kConflictsDateTitle);
        return;
    }
    {
        // The hourglass lives only in this block, so it ends before the buttons are enabled again
        // and the grid is formatted.
        core::Hourglass hourglass;
        CmdExit->setEnabled(false);
        CmdExportToExcell->setEnabled(false);
        QVariant firstGoods = dbvalue::fromDecimal(*Decimal::parse(kConflictsFirstGoods));
        QVariant lastGoods = dbvalue::fromDecimal(*Decimal::parse(kConflictsLastGoods));
        // If either combo matches, both ends are recomputed. The unmatched side falls back to its
        // open bound through conflictsGoodsEnd.
        if (DcFkala->MatchedWithList() || DcTkala->MatchedWithList()) {
            firstGoods = conflictsGoodsEnd(DcFkala, kConflictsFirstGoods);
            lastGoods = conflictsGoodsEnd(DcTkala, kConflictsLastGoods);
        }
        // The key lists are joined in the spaced form for this procedure.
        m_report->setSQLSelect(kConflictsCall, {from, to, LstVemak->joinedKeys(dataview::KeyListForm::Spaced),
                                                LstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced), firstGoods,
                                                lastGoods});
        m_report->Refresh(false, false);
    }
    CmdExit->setEnabled(true);
    CmdExportToExcell->setEnabled(true);
    // The layout and captions are applied again after each refresh, once the new rows are in the
    // grid.
    FormatConflictsGrid();
    SetConflictsColumnTitles();
}

void Frm_SanadDarkhast_Conflicts::FormatConflictsGrid()
{
    dataview::layoutReportGrid(*m_report->FlexGrid(), {{QStringLiteral("TotalDarkhast"), QStringLiteral("Totalhavaheh")},
                                                       {QStringLiteral("Vemak"), QStringLiteral("NoeVemak")},
                                                       2});
}

void Frm_SanadDarkhast_Conflicts::SetConflictsColumnTitles()
{
    dataview::captionReportGrid(*m_report->FlexGrid(), kConflictsTitles);
}

void Frm_SanadDarkhast_Conflicts::CmdExportToExcell_Click()
{
    datalib::FlexGrid *grid = m_report->FlexGrid();
    core::Hourglass hourglass;
    // The whole grid is exported, with its row and column counts narrowed to qint16.
    dataview::ExportGridToExcel(this, grid, qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
}

}  // namespace vemak::stocktaking
