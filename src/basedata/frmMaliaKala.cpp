/*
 * Shows the goods table with its financial links: sales product, detail account code, value-centre
 * code, package counts and the master-data detail code, each joined from its own view. Form_Load
 * builds the view with a detail pane, sends updates to the _MaliaKala_Update procedure under the
 * MaliaKala access right, and cancels New and Delete, so rows are only browsed and edited. Code
 * and name are locked on update, and this class fills the detail-code combo itself when the view
 * binds it. The unload hooks clear the field pointer first and the view pointer last; both point
 * into the view that newView made.
 */
#include "basedata/frmMaliaKala.h"

#include "basedata/GoodsScreens.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/KeyboardLayout.h"
#include "session/Rights.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::basedata {

frmMaliaKala::frmMaliaKala() : ScreenBase("frmMaliaKala", QStringLiteral("کد فروش / جامع مالي کالا"))
{
    setHelpTopic(QStringLiteral("Html\\Code Mali Kala.htm"));
    picGrd_aKala = core::named<QWidget>(this, "picGrd_aKala");
    picDtl_aKala = core::named<QWidget>(this, "picDtl_aKala");
    picCommands = core::named<QWidget>(this, "picCommands");
    picNavigation = core::named<QWidget>(this, "picNavigation");
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("اکسل"));

    QWidget *d = picDtl_aKala;
    // The serial-number box is hidden, yet Form_Load binds it, so the key travels with the row
    // without being shown.
    txtKalaSN = core::named<QLineEdit>(d, "txtKalaSN");
    txtKalaSN->hide();
    txtForooshCode = core::named<QLineEdit>(d, "txtForooshCode");
    txtForooshCode->hide();
    DcbKalaCostAccDetails = core::named<datalib::DataCombo>(d, "DcbKalaCostAccDetails");
    DcbKalaCostAccDetails->hide();
    txtKalaCode = core::named<QLineEdit>(d, "txtKalaCode");
    txtDsc = core::named<QLineEdit>(d, "txtDsc");
    dcbVahedeSanjeshID = core::named<datalib::DataCombo>(d, "dcbVahedeSanjeshID");
    dcbProductId = core::named<datalib::DataCombo>(d, "dcbProductId");
    dcbV_SaleNoInPak = core::named<datalib::DataCombo>(d, "dcbV_SaleNoInPak");
    txtNoInPackage = core::named<QLineEdit>(d, "txtNoInPackage");
    DcbKalaAccDetails = core::named<datalib::DataCombo>(d, "DcbKalaAccDetails");
    dcbACC_DET_CODE = core::named<datalib::DataCombo>(d, "dcbACC_DET_CODE");
    dcbCost_CODE = core::named<datalib::DataCombo>(d, "dcbCost_CODE");

    auto *grid = new QGridLayout(d);
    // Each heading is parented to the detail pane so that it lives in the same grid as its
    // control.
    auto label = [d](const QString &text) { return new QLabel(text, d); };
    grid->addWidget(label(QStringLiteral("كد كالا")), 0, 0);
    grid->addWidget(txtKalaCode, 0, 1);
    grid->addWidget(label(QStringLiteral("نام كالا")), 0, 2);
    grid->addWidget(txtDsc, 0, 3);
    grid->addWidget(label(QStringLiteral("واحد سنجش")), 0, 4);
    grid->addWidget(dcbVahedeSanjeshID, 0, 5);
    grid->addWidget(label(QStringLiteral("کد فروش")), 1, 0);
    grid->addWidget(dcbProductId, 1, 1);
    grid->addWidget(label(QStringLiteral("تعداد در كارتن- فروش")), 1, 2);
    grid->addWidget(dcbV_SaleNoInPak, 1, 3);
    grid->addWidget(label(QStringLiteral("تعداد در کارتن")), 1, 4);
    grid->addWidget(txtNoInPackage, 1, 5);
    grid->addWidget(label(QStringLiteral("کد تفصيلي - جامع مالي")), 2, 0);
    // The master-data detail code spans three columns, since its descriptions are wider than the
    // other combos.
    grid->addWidget(DcbKalaAccDetails, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("کد تفصيلي")), 3, 0);
    grid->addWidget(dcbACC_DET_CODE, 3, 1);
    grid->addWidget(label(QStringLiteral("کد مرکز ارزش")), 3, 2);
    grid->addWidget(dcbCost_CODE, 3, 3);
    grid->addWidget(txtKalaSN, 4, 0);
    grid->addWidget(txtForooshCode, 4, 1);
    // The cost-type combo and its heading stay on the form, hidden and bound to nothing.
    QLabel *costHeading = label(QStringLiteral("کد تفصيلي/مرکز ارزش نوع هزينه"));
    costHeading->setObjectName(QStringLiteral("lblKalaCostAccDetails"));
    costHeading->hide();
    grid->addWidget(costHeading, 4, 2);
    grid->addWidget(DcbKalaCostAccDetails, 4, 3);

    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommands, 1);
    bars->addWidget(picNavigation);
    bars->addWidget(cmdExcel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrd_aKala, 1);
    layout->addWidget(picDtl_aKala);
    layout->addLayout(bars);
    resize(960, 620);

    // Watched only for focus, so that the Persian layout is set when the name field is entered.
    txtDsc->installEventFilter(this);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

frmMaliaKala::~frmMaliaKala()
{
    Form_Unload();
}

void frmMaliaKala::Form_Load()
{
    core::SessionState &s = core::session();
    // newView returns the view; m_dv only refers to it, and unloadLast clears it.
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(picGrd_aKala, picDtl_aKala, picCommands, picNavigation, 223);
    // Editing goes through the detail pane instead of the grid cells.
    dv.setEditInGrid(false);
    dv.setTableName(QStringLiteral("aKala"));
    dv.setSQLOrderBy(QStringLiteral(" KalaCode "));
    const QString kala = QStringLiteral("aKala");
    // Each join pairs a column of aKala with the key of a view. ForooshCode is joined twice, to
    // the sales products and to their package counts, and the field expressions below name those
    // views to say which join they read.
    dv.AddJoin(kala, 1, QStringLiteral("v_AccDetails"), QStringLiteral("ACC_DET_CODE"), QStringLiteral("ACC_DET_CODE"));
    dv.AddJoin(kala, 1, QStringLiteral("v_costcenter"), QStringLiteral("Cost_CODE"), QStringLiteral("Cost_CODE"));
    dv.AddJoin(kala, 1, QStringLiteral("V_SaleProducts"), QStringLiteral("ForooshCode"), QStringLiteral("ProductId"));
    dv.AddJoin(kala, 1, QStringLiteral("V_SaleNoInPak"), QStringLiteral("ForooshCode"), QStringLiteral("ProductId"));
    dv.AddJoin(kala, 1, QStringLiteral("VW_MDAccDetails"), QStringLiteral("KalaAccDetails"), QStringLiteral("ACC_DET_CODE"));
    dv.setUpdateSPName(QStringLiteral("_MaliaKala_Update"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("MaliaKala")));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("KalaSN"), txtKalaSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    // The code and name are the goods screen's: shown, never changed here.
    f.Add(QStringLiteral("KalaCode"), txtKalaCode).setLockUpdate(true);
    f.Add(QStringLiteral("Dsc"), txtDsc).setLockUpdate(true);
    f.Add(QStringLiteral("ForooshCode->V_SaleProducts.ProductnameDesc"), dcbProductId).setCaption(QStringLiteral("کد فروش"));
    // The field is kept so DV_aKala_BindDBComponent can recognise its combo among all bound
    // components.
    m_accDetCode = &f.Add(QStringLiteral("ACC_DET_CODE-> AccDetailsDsc"), dcbACC_DET_CODE);
    m_accDetCode->setCaption(QStringLiteral("کد تفصيلي"));
    f.Add(QStringLiteral("Cost_CODE->Cost_CODEDsc AS Cost_CODE"), dcbCost_CODE).setCaption(QStringLiteral("کد مرکز ارزش"));
    f.Add(QStringLiteral("NoInPackage"), txtNoInPackage).setCaption(QStringLiteral("تعداد در کارتن"));
    f.Add(QStringLiteral("DateEjad"), QString(), 2);
    f.Add(QStringLiteral("ForooshCode->V_SaleNoInPak.NoInPackage AS ForooshCode1"), dcbV_SaleNoInPak)
        .setCaption(QStringLiteral("تعداد در كارتن فروش"));
    f.Add(QStringLiteral("KalaAccDetails-> AccDetailsDsc AS AccDetailsDsc2"), DcbKalaAccDetails)
        .setCaption(QStringLiteral(" کد تفصيلي مستر ديتا "));
    // The direct connection runs the handler during the emit, so the aCancel it writes is already
    // set when the view goes on to act on the command.
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aKala_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::BindDBComponent, this,
            [this](QObject *aComponent) { DV_aKala_BindDBComponent(aComponent); }, Qt::DirectConnection);
    dv.Refresh(false, false);
    core::CenterForm(this);
    setTahomaFonts();
}

void frmMaliaKala::unloadMore()
{
    // Cleared first, so a bind notice that arrives after unload finds no field and does nothing.
    m_accDetCode = nullptr;
}

void frmMaliaKala::unloadLast()
{
    m_dv = nullptr;
}

void frmMaliaKala::DV_aKala_CommandClick(int aCommand, bool &aCancel)
{
    // New and Delete are refused because goods are created and removed on the goods screen; here
    // only the existing rows' financial codes change.
    if (aCommand == datalib::CmdNew || aCommand == datalib::CmdDelete)
        aCancel = true;
}

void frmMaliaKala::DV_aKala_BindDBComponent(QObject *aComponent)
{
    // Only the detail-code combo is handled: its field refills the list, and the view is told to
    // skip its default action for that component, while every other component gets the default.
    // The null checks turn the handler into a no-op after unloadMore.
    if (m_accDetCode && aComponent && aComponent == m_accDetCode->Component()) {
        m_accDetCode->RefreshCombo(3, 3);
        m_dv->IgnoreDefaultAction();
    }
}

void frmMaliaKala::cmdExcel_Click()
{
    // Before Form_Load or after unload there is no view, and nothing is exported.
    if (m_dv)
        exportViewGrid(this, *m_dv);
}

bool frmMaliaKala::eventFilter(QObject *watched, QEvent *event)
{
    // The layout is switched on each focus entry; the event still goes on to the base filter, so
    // the field receives focus as usual.
    if (watched == txtDsc && event->type() == QEvent::FocusIn)
        os::SetPersianKeyboard();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vemak::basedata
