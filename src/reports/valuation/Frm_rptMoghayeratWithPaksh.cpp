/*
 * Runs a dispatch-versus-receipt discrepancy report and shows it in one of two data views, chosen
 * by the option buttons. Each run first recreates the session temp table #T_MoghayeratWithPaksh on
 * the warehouse connection, then has Sp_rpt_MoghayeratWithPaksh2 fill it, then points the chosen
 * view at it. The linked option shows every column in the Frame_ATF panel; the unlinked option
 * shows three columns in the Frame_D panel. The temp table belongs to that connection's session,
 * so creation, execution and the views' selects must all use the same connection in that order.
 * After each refresh, captions are written onto the grid columns.
 */
#include "reports/valuation/Frm_rptMoghayeratWithPaksh.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace vemak::reports {

namespace {

// A caption on its column when the grid has it; the layout steps each ignore a missing one.
void pakhshCaption(datalib::FlexGrid &g, const char *key, const QString &caption)
{
    // Matching is case-insensitive and applies to every column whose key matches. The caption goes
    // into the last fixed row. A grid with no fixed rows, or without that column, is left
    // unchanged.
    const QString k = QString::fromLatin1(key);
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColKey(c).compare(k, Qt::CaseInsensitive) == 0 && g.FixedRows() > 0)
            g.setTextMatrix(g.FixedRows() - 1, c, caption);
}

// The product code of a combo as a number written back as text: no choice gives 0.
dataview::ReportArg pakhshProduct(datalib::DataCombo *combo)
{
    // The bound text is trimmed and read with toLongLong, so empty or non-numeric text gives 0.
    // For example, " 0125 " becomes 125 and is sent as the number 125, losing its leading zero.
    return dataview::ReportArg::number(double(dbvalue::toText(combo->BoundText()).trimmed().toLongLong()));
}

}  // namespace

const QString Frm_rptMoghayeratWithPaksh::kCaption = QStringLiteral("24-گزارش مغايرت حواله با رسيد شركتهاي پخش");
const QString Frm_rptMoghayeratWithPaksh::kMissingDate = QStringLiteral("انتخاب از/تا تاريخ براي اين گزارش اجباري است");
// Drops any earlier #T_MoghayeratWithPaksh on this connection and creates it empty, so each run
// starts with no leftover rows from the last one.
const QString Frm_rptMoghayeratWithPaksh::kMakeTable = QStringLiteral(
    " IF (Select object_id('Tempdb..#T_MoghayeratWithPaksh ')) is not null drop table  #T_MoghayeratWithPaksh "
    "Create Table #T_MoghayeratWithPaksh (SanadSn Decimal(18, 3), Shomareh varchar(30), Moaserdate varchar(10), "
    "TarafeSanad varchar(200), KalaCode varchar(30), MeghdareSadereh Decimal(18,3), Amount Decimal(18,3))");

Frm_rptMoghayeratWithPaksh::Frm_rptMoghayeratWithPaksh() : ScreenBase("Frm_rptMoghayeratWithPaksh", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Re Meghdari Moghayerat Havale ba Resid Company.htm"));
    auto *kind = core::named<QGroupBox>(this, "Frame1", QStringLiteral("نوع گزارش"));
    Opt_Atf = core::named<QRadioButton>(kind, "Opt_Atf", QStringLiteral("عطف شده با مغايرت"));
    Opt_AtfNashode = core::named<QRadioButton>(kind, "Opt_AtfNashode", QStringLiteral("عطف نشده"));
    // The unlinked option starts checked, so the first SetPanel shows Frame_D and hides Frame_ATF.
    Opt_AtfNashode->setChecked(true);
    auto *kinds = new QVBoxLayout(kind);
    kinds->addWidget(Opt_Atf);
    kinds->addWidget(Opt_AtfNashode);
    auto *products = core::named<QGroupBox>(this, "Frame3", QStringLiteral("محصولات"));
    dbcFKala = core::named<datalib::DataCombo>(products, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(products, "dbcTKala");
    auto *dates = core::named<QGroupBox>(this, "Frame2", QStringLiteral("محدوده تاريخي"));
    TxtFdate = core::named<QLineEdit>(dates, "TxtFdate");
    TxtTdate = core::named<QLineEdit>(dates, "TxtTdate");
    // Each filter frame gets one row: label, first control, label, second control, with both
    // controls stretching equally.
    for (const auto &[frame, a, b, la, lb] :
         {std::tuple<QGroupBox *, QWidget *, QWidget *, QString, QString>{products, dbcFKala, dbcTKala, QStringLiteral("از"), QStringLiteral("تا")},
          {dates, TxtFdate, TxtTdate, QStringLiteral("از :"), QStringLiteral("تا :")}}) {
        auto *l = new QHBoxLayout(frame);
        l->addWidget(new QLabel(la, frame));
        l->addWidget(a, 1);
        l->addWidget(new QLabel(lb, frame));
        l->addWidget(b, 1);
    }
    LstVemak = core::named<dataview::KeyList>(this, "LstVemak");
    lstEDVemak = core::named<dataview::KeyList>(this, "lstEDVemak");
    for (dataview::KeyList *list : {LstVemak, lstEDVemak}) {
        list->setButtonsVisible(true);
        list->cmdSelectAll()->setText(QStringLiteral("انتخاب همه"));
        list->cmdClear()->setText(QStringLiteral("حذف انتخابها"));
    }
    Cmd_OK = core::named<QPushButton>(this, "Cmd_OK", QStringLiteral("نمايش گزارش"));
    Frame_D = box("Frame_D");
    Frame_ATF = box("Frame_ATF");
    PicG = box("PicG", Frame_ATF);
    PicC = box("PicC", Frame_ATF);
    PicN = box("PicN", Frame_ATF);
    PicGD = box("PicGD", Frame_D);
    PicDC = box("PicDC", Frame_D);
    PicND = box("PicND", Frame_D);
    // In each result panel, the grid sits beside its navigation box, with the remaining box
    // underneath.
    for (const auto &[panel, g, c, n] : {std::tuple{Frame_ATF, PicG, PicC, PicN}, std::tuple{Frame_D, PicGD, PicDC, PicND}}) {
        auto *l = new QVBoxLayout(panel);
        auto *row = new QHBoxLayout;
        row->addWidget(g, 1);
        row->addWidget(n);
        l->addLayout(row, 1);
        l->addWidget(c);
    }
    auto *lists = new QHBoxLayout;
    for (const auto &[label, list] : {std::pair{QStringLiteral("از وماک"), LstVemak}, std::pair{QStringLiteral("به وماک"), lstEDVemak}}) {
        auto *col = new QVBoxLayout;
        col->addWidget(new QLabel(label, this));
        col->addWidget(list, 1);
        lists->addLayout(col);
    }
    auto *filters = new QVBoxLayout;
    filters->addWidget(kind);
    filters->addWidget(dates);
    filters->addWidget(products);
    filters->addWidget(Cmd_OK);
    auto *top = new QHBoxLayout;
    top->addLayout(filters);
    top->addLayout(lists, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame_ATF, 1);
    layout->addWidget(Frame_D, 1);
    resize(900, 640);
    connect(Cmd_OK, &QPushButton::clicked, this, [this] { Cmd_OK_Click(); });
    // Clicking either option only swaps the visible panel; the grid contents change on the next
    // Cmd_OK.
    for (QRadioButton *o : {Opt_Atf, Opt_AtfNashode})
        connect(o, &QRadioButton::clicked, this, [this] { SetPanel(); });
}

Frm_rptMoghayeratWithPaksh::~Frm_rptMoghayeratWithPaksh()
{
    Form_Unload();
}

void Frm_rptMoghayeratWithPaksh::Form_Load()
{
    core::installEnterMovesFocus(this);
    // The form stays hidden while its views, date controls and lists are set up, and is shown
    // again before SetPanel.
    hide();
    core::CenterForm(this);
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(PicG, nullptr, PicC, PicN, 152);
    // "where 1 <> 1" returns no rows, so the linked grid starts empty with one placeholder column
    // before any run.
    dv.setSQLSelect(QStringLiteral(" SELECT ' ' AS ' ' where 1 <> 1 "));
    dv.Refresh(false, false);
    // After a command in the linked view, linkedLayout puts back the captions and the zero-width
    // SanadSn column.
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int) { linkedLayout(); });
    dataview::CXDataView &dvD = newView();
    m_dvD = &dvD;
    dvD.Init(PicGD, nullptr, PicDC, PicND, 216);
    core::SessionState &s = core::session();
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(TxtFdate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(TxtTdate);
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    // The from-date defaults to the first of the current month, found by replacing today's last
    // two characters with "01".
    m_fromDate->setValue(today.left(today.size() - 2) + QStringLiteral("01"));
    m_toDate->setValue(today);
    datalib::Connection &connection = session::warehouseConnection();
    const QString goods = QStringLiteral(
        "SELECT     Kalacode, Convert(Varchar,aKala.KalaCode) + ' - ' + dsc Name  From akala  WHERE  Forooshcode is not null");
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::BindComponent(connection, combo, goods, QStringLiteral("Kalacode"), QStringLiteral("Name"));
    // The from-warehouse list offers only active warehouses enabled for the current user. The
    // to-warehouse list below offers every active one.
    LstVemak->fill(connection,
                   QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE  vemaksn IN(SELECT vemakid FROM auservemak Where userid = ") +
                       QString::number(s.gUserID) + QStringLiteral(" And Enabled = 1) and IsActive = 1"),
                   QStringLiteral("vemaksn"), QStringLiteral("وماک"));
    lstEDVemak->fill(connection, QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE  IsActive  = 1"), QStringLiteral("vemaksn"),
                     QStringLiteral("وماک"));
    show();
    SetPanel();
    setTahomaFonts();
    tuneFrames();
}

void Frm_rptMoghayeratWithPaksh::unloadMore()
{
    m_dv = nullptr;
    m_dvD = nullptr;
    // Done is called only on controls that exist. The reset leaves both pointers null, so a second
    // unload passes over them.
    for (std::unique_ptr<datalib::DateCtrl> *ctrl : {&m_fromDate, &m_toDate}) {
        if (*ctrl)
            (*ctrl)->Done();
        ctrl->reset();
    }
}

void Frm_rptMoghayeratWithPaksh::SetPanel()
{
    const bool unlinked = Opt_AtfNashode->isChecked();
    Frame_D->setVisible(unlinked);
    Frame_ATF->setVisible(!unlinked);
    Frame_D->repaint();
    Frame_ATF->repaint();
}

void Frm_rptMoghayeratWithPaksh::Cmd_OK_Click()
{
    // Both views come from Form_Load, so a run before it or after unload does nothing.
    if (!m_dv || !m_dvD)
        return;
    const QString from = m_fromDate->Value().trimmed();
    const QString to = m_toDate->Value().trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        os::systemMessageBox(kMissingDate, os::MbOkOnly);
        return;
    }
    // The hourglass is held in an optional so the catch can end it before the modal message box.
    // Otherwise it would last until the function returns.
    std::optional<core::Hourglass> hourglass(std::in_place);
    // The visible panel is made to match the option the run will use.
    SetPanel();
    const bool linked = Opt_Atf->isChecked();
    try {
        datalib::Connection &connection = session::warehouseConnection();
        connection.Execute(kMakeTable);
        using dataview::ReportArg;
        // Every value bound: the dates keep their leading zero, the lists cannot change the statement.
        dataview::ReportCall call(QStringLiteral("Sp_rpt_MoghayeratWithPaksh2"), QStringLiteral("Exec"));
        // Arguments go in the procedure's order: from-date, to-date, from-warehouse keys,
        // to-warehouse keys (each list joined in its spaced form), the linked flag (1 or 0), then
        // the two product codes.
        call << ReportArg::text(from, false) << ReportArg::text(to, false)
             << ReportArg::text(LstVemak->joinedKeys(dataview::KeyListForm::Spaced))
             << ReportArg::text(lstEDVemak->joinedKeys(dataview::KeyListForm::Spaced)) << ReportArg::int16(linked ? 1 : 0)
             << pakhshProduct(dbcFKala) << pakhshProduct(dbcTKala);
        // The statement text is recorded before execute, so it holds the attempted call even when
        // execution throws.
        m_lastStatement = call.literal();
        call.execute(connection);
        // Only the view for the chosen option is re-pointed and refreshed; the other keeps its
        // last contents.
        dataview::CXDataView &view = linked ? *m_dv : *m_dvD;
        view.setSQLSelect(linked ? QStringLiteral("Select * from #T_MoghayeratWithPaksh")
                                 : QStringLiteral("Select Shomareh , Moaserdate , TarafeSanad from #T_MoghayeratWithPaksh"));
        view.setPrintWithParent(true);
        view.Refresh(false, false);
        // Captions are written after Refresh, onto the grid as it stands after the new select.
        linked ? linkedLayout() : unlinkedLayout();
    } catch (const DbError &e) {
        hourglass.reset();
        os::systemMessageBox(e.message(), os::MbOkOnly);
    }
}

void Frm_rptMoghayeratWithPaksh::unlinkedLayout()
{
    datalib::FlexGrid &g = *m_dvD->FlexGrid();
    pakhshCaption(g, "TarafeSanad", QStringLiteral("گيرنده"));
    pakhshCaption(g, "Shomareh", QStringLiteral("شماره حواله"));
    pakhshCaption(g, "Moaserdate", QStringLiteral("تاريخ حواله"));
}

void Frm_rptMoghayeratWithPaksh::linkedLayout()
{
    // A command click can arrive after unload, so the view pointer is checked first.
    if (!m_dv)
        return;
    datalib::FlexGrid &g = *m_dv->FlexGrid();
    pakhshCaption(g, "TarafeSanad", QStringLiteral("گيرنده"));
    pakhshCaption(g, "Shomareh", QStringLiteral("شماره حواله"));
    pakhshCaption(g, "Moaserdate", QStringLiteral("تاريخ حواله"));
    pakhshCaption(g, "KalaCode", QStringLiteral("كد كالا"));
    pakhshCaption(g, "MeghdareSadereh", QStringLiteral("مقدار صادره"));
    pakhshCaption(g, "Amount", QStringLiteral("مقدار وارده"));
    // The SanadSn column stays in the data but gets a width of zero, so it is not seen.
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColKey(c).compare(QStringLiteral("SanadSn"), Qt::CaseInsensitive) == 0)
            g.setColWidth(c, 0);
}

}  // namespace vemak::reports
