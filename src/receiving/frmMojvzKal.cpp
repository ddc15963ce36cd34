/*
 * Lays out and wires the screen of permits for goods outside warehouse stock on the shared permit
 * base. The constructor places the header and row controls; Form_Load then builds two data views
 * and arranges the tabs. The header view lists the site's permits, and the row view, made the
 * header's child, edits the goods rows in its grid with the header's access right. Each fill of
 * the details recomputes the enabled commands from the permit's state and the rights. Validation
 * checks the factory, the date and the rows a final permit needs, and permitsWithNumber asks a
 * stored procedure how many permits of the chosen factory carry a number.
 */
#include "receiving/frmMojvzKal.h"

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/KeyboardLayout.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace vemak::receiving {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdPrint;

const QString frmMojvzKal::kCaption = QStringLiteral("مجوز خروج كالاي غير وماکي");
const QString frmMojvzKal::kFinalNeedsRows = QStringLiteral("سند بدون رديف نهايي نمي گردد");
const QString frmMojvzKal::kNoFactory = QStringLiteral("كارخانه را انتخاب نماييد");
const QString frmMojvzKal::kPrintStatement =
    QStringLiteral(" SELECT ProductPlanning.dbo.pFactory.Name AS FactoryDsc, dbo.aMojavezKhorooj.Shomareh, dbo.aMojavezKhorooj.[Date], ") +
    QStringLiteral("         dbo.aMojavezKhorooj.NameRanandeh, dbo.aMojavezKhorooj.ShomarehMashin, dbo.aMojavezKhorooj.ShomarehGovahinameh, ") +
    QStringLiteral("         dbo.aMojavezKhorooj.BongaheBarbari, dbo.aMojavezKhorooj.Tozih, dbo.aRadifeMojavez.Meghdar, ") +
    QStringLiteral("         dbo.aRadifeMojavez.KalaDsc as Dsc,dbo.aVahedeSanjesh.Dsc AS VahedeSanjesh ,dbo.aMojavezKhorooj.Vaziyat  ") +
    QStringLiteral("       , dbo.aMojavezKhorooj.Maghsad,dbo.aMojavezKhorooj.TimeKhorooj") +
    QStringLiteral(" FROM      dbo.aVahedeSanjesh INNER JOIN ") +
    QStringLiteral("   dbo.aMojavezKhorooj INNER JOIN ") +
    QStringLiteral("   dbo.aRadifeMojavez ON dbo.aMojavezKhorooj.MojavezSN = dbo.aRadifeMojavez.MojavezID INNER JOIN ") +
    QStringLiteral("   ProductPlanning.dbo.pFactory ON dbo.aMojavezKhorooj.FactoryID = ProductPlanning.dbo.pFactory.FactorySN ON ") +
    QStringLiteral("   dbo.aVahedeSanjesh.VahedeSanjeshSN = dbo.aRadifeMojavez.VahedeSanjeshID ") +
    QStringLiteral(" Where dbo.aMojavezKhorooj.MojavezSN = ") + QStringLiteral("?") +
    QStringLiteral(" ORDER BY ProductPlanning.dbo.pFactory.Name, dbo.aMojavezKhorooj.Shomareh ");

frmMojvzKal::frmMojvzKal()
    : ExitPermitScreen("frmMojvzKal", kCaption, QStringLiteral("Html\\Mojavez Exit Kala ghir Vemak.htm"))
{
    QWidget *d = picDtl_aMojavezKhorooj;
    dcbFactoryID = core::named<datalib::DataCombo>(d, "dcbFactoryID");
    place(0, 0, QStringLiteral("كارخانه"), dcbFactoryID);
    place(0, 1, QStringLiteral("شماره"), txtShomareh);
    place(0, 2, QStringLiteral("تاريخ"), txtDate);
    place(1, 0, QStringLiteral("نام راننده"), txtNameRanandeh);
    place(1, 1, QStringLiteral("شماره گواهينامه"), txtShomarehGovahinameh);
    place(1, 2, QStringLiteral("شماره ماشين"), txtShomarehMashin);
    place(2, 0, QStringLiteral("بنگاه باربري"), txtBongaheBarbari);
    place(2, 1, QStringLiteral("مقصد"), txtMaghsad);
    place(2, 2, QStringLiteral("ساعت خروج"), txtTimeKhorooj);
    place(3, 0, QStringLiteral("توضيحات"), txtTozih);
    place(3, 1, QString(), fraVaziyat);
    place(3, 2, QString(), lblTimeHint);
    place(4, 0, QString(), txtMojavezSN);

    QWidget *r = picDtl_aRadifeMojavez;
    txtKalaDsc = core::named<QLineEdit>(r, "txtKalaDsc");
    dcbVahedeSanjeshID = core::named<datalib::DataCombo>(r, "dcbVahedeSanjeshID");
    txtMeghdar = core::named<QLineEdit>(r, "txtMeghdar");
    txtMojavezID = core::named<QLineEdit>(r, "txtMojavezID");
    // The row's own key and its link to the permit are filled through the view's fields, not
    // typed, so both boxes stay hidden and disabled.
    for (QLineEdit *hidden : {txtMojavezID, txtRadifeMojavezSN}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    auto *rowPanel = new QHBoxLayout(r);
    rowPanel->addWidget(txtKalaDsc, 2);
    rowPanel->addWidget(dcbVahedeSanjeshID, 1);
    rowPanel->addWidget(txtMeghdar, 1);
    rowPanel->addWidget(txtMojavezID);
    rowPanel->addWidget(txtRadifeMojavezSN);
    // The row view's command panel is inserted second in the layout that holds the row grid; the
    // cast needs that layout to be a box layout.
    picCommandsChi = box("picCommandsChi", picGrd_aRadifeMojavez->parentWidget());
    static_cast<QBoxLayout *>(picGrd_aRadifeMojavez->parentWidget()->layout())->insertWidget(1, picCommandsChi);
}

frmMojvzKal::~frmMojvzKal()
{
    // Runs the screen's unload when the object is destroyed.
    Form_Unload();
}

void frmMojvzKal::Form_Load()
{
    setTahomaFonts();
    BuildNonStockPermitViews();
    ArrangeNonStockPermitScreen();
    tuneFrames();
}

void frmMojvzKal::BuildNonStockPermitViews()
{
    core::SessionState &s = core::session();
    const QVariant site = dbvalue::fromDecimal(s.gIdentifier);
    dataview::CXDataView &dv = newView();
    m_header = &dv;
    dv.Init(picGrd_aMojavezKhorooj, picDtl_aMojavezKhorooj, picCommandsPa, picNavigationPa, 95);
    dv.setTableName(QStringLiteral("aMojavezKhorooj"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("mnuMojavezKhorooj")));
    // The site's fraction of the key, bound: 1.101 is of the site 0.101, 1.102 is not.
    dv.setSQLWhere(QStringLiteral("aMojavezKhorooj.FactoryID IS NOT NULL  AND (MojavezSN - FLOOR(MojavezSN)) = ?"), {site});
    dv.setSQLOrderBy(QStringLiteral("pFactory.FactoryID, aMojavezKhorooj.Shomareh"));
    datalib::DataViewFields &f = dv.Fields();
    // A new permit's key starts from the site value, so its fractional part is the one the list's
    // where clause compares against; the session's key option goes with it.
    f.Add(QStringLiteral("MojavezSN"), txtMojavezSN, s.gSNOption).setDefaultValue(site);
    f.Add(QStringLiteral("FactoryID"), dcbFactoryID);
    f.Add(QStringLiteral("Shomareh"), txtShomareh);
    // A new permit is dated with the working Shamsi date.
    f.Add(QStringLiteral("Date"), txtDate, 2).setDefaultValue(core::GetWorkingShamsiDate());
    addTravelFields(f);
    // The description is no grid column here.
    addClosingFields(f, 1);

    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { DV_FillDetailsWithData(); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &) {
                // The screen opens on parent tab 1, so the first New or Edit switches back to tab
                // 0. Print is handled here with this screen's report name and statement. The
                // cancel flag is never set.
                if ((aCommand == CmdNew || aCommand == CmdEdit) && sstParent->currentIndex() != 0)
                    sstParent->setCurrentIndex(0);
                else if (aCommand == CmdPrint)
                    printPermit(QStringLiteral("MojavezKoroojVemak"), kPrintStatement);
            },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &, datalib::ErrorList &aErrMsgs) { DV_GetDataValidation(aErrMsgs); },
            Qt::DirectConnection);

    dataview::CXDataView &rows = newView();
    m_rows = &rows;
    rows.Init(picGrd_aRadifeMojavez, picDtl_aRadifeMojavez, picCommandsChi, picNavigationCh, 15);
    rows.setTableName(QStringLiteral("aRadifeMojavez"));
    rows.setAccessRight(dv.AccessRight());
    rows.setEditInGrid(true);
    datalib::DataViewFields &r = rows.Fields();
    r.Add(QStringLiteral("RadifeMojavezSN"), txtRadifeMojavezSN, s.gSNOption).setDefaultValue(site);
    r.Add(QStringLiteral("MojavezID"), txtMojavezID, 1);
    r.Add(QStringLiteral("KalaDsc"), txtKalaDsc);
    r.Add(QStringLiteral("VahedeSanjeshID"), dcbVahedeSanjeshID);
    r.Add(QStringLiteral("Meghdar"), txtMeghdar);
    connect(&rows, &dataview::CXDataView::CommandClick, this,
            [](int aCommand, bool &) {
                // The goods description is typed in Persian.
                if (aCommand == CmdNew || aCommand == CmdEdit)
                    os::SetPersianKeyboard();
            },
            Qt::DirectConnection);
    // After each command on either view, the manifest re-applies its container tuning to the whole
    // screen.
    for (dataview::CXDataView *view : {&dv, &rows})
        connect(view, &dataview::CXDataView::AfterCommandClick, this,
                [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);

    holdToTemporaryPermits(dv, &rows);
    rows.setParent(&dv);
    // Refresh comes last, once both views, their signal handlers and the parent link are set, so
    // the first fill already runs the command-enabling handler.
    dv.Refresh(false, false);
}

void frmMojvzKal::ArrangeNonStockPermitScreen()
{
    core::CenterForm(this);
    // Both tab sets open on tab 1; New or Edit on the header brings the parent back to tab 0.
    sstParent->setCurrentIndex(1);
    sstChild->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDtl_aMojavezKhorooj);
    core::ArrangeFormRightToLeft(picGrd_aRadifeMojavez);
}

void frmMojvzKal::DV_FillDetailsWithData()
{
    // Details can be filled before both views are stored; in that case no command is touched.
    if (!m_header || !m_rows)
        return;
    const int r = m_header->AccessRight();
    const int r2 = m_rows->AccessRight();
    // Example: for a final permit, New follows the insert right, Edit and Delete are off whatever
    // the rights, Print is on, and no row command is on. For a temporary permit whose rights hold
    // insert and update but not delete, New and Edit are on, Delete is off and Print is off.
    const bool f = stateText() == kFinalState;
    m_header->setCommandEnabled(CmdNew, r & session::RightInsert);
    m_header->setCommandEnabled(CmdEdit, !f && (r & session::RightUpdate));
    m_header->setCommandEnabled(CmdDelete, !f && (r & session::RightDelete));
    m_header->setCommandEnabled(CmdPrint, f);
    m_rows->setCommandEnabled(CmdNew, !f && (r2 & session::RightInsert));
    m_rows->setCommandEnabled(CmdEdit, !f && (r2 & session::RightUpdate));
    m_rows->setCommandEnabled(CmdDelete, !f && (r2 & session::RightDelete));
}

void frmMojvzKal::DV_GetDataValidation(datalib::ErrorList &aErrMsgs)
{
    // The factory must be set and must match an item of the list; typed text that matches nothing
    // fails too.
    if (dbvalue::isNull(m_header->Fields()(QStringLiteral("FactoryID")).Value()) || !dcbFactoryID->MatchedWithList())
        aErrMsgs.set(QStringLiteral("FactoryID"), kNoFactory);
    // A date after the server's today is refused, and the date box takes focus.
    if (dateAfterServerToday()) {
        aErrMsgs.set(QStringLiteral("Date"), kDateAfterToday);
        txtDate->setFocus(Qt::OtherFocusReason);
    }
    // The permit's stored rows: a new permit has none.
    if (dbvalue::toText(m_header->Fields()(QStringLiteral("Vaziyat")).Value()).trimmed() == kFinalState &&
        (m_header->State() == 1 || m_rows->DataRows() == 0))
        aErrMsgs.set(QStringLiteral("Vaziyat"), kFinalNeedsRows);
}

int frmMojvzKal::permitsWithNumber(const QString &number)
{
    // The typed number and the chosen factory's bound key, both as text, go to the stored
    // procedure, whose result is returned as the count.
    return core::session().gConnection->CallSP(
        QStringLiteral("sp_ShomarehMojavezExists"),
        {datalib::SpArg::in(number, DbType::Text), datalib::SpArg::in(dbvalue::toText(dcbFactoryID->BoundText()), DbType::Text)});
}

}  // namespace vemak::receiving
