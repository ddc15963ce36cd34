#include "basedata/FrmaVemakTarakonesh.h"

#include "basedata/AssignmentScreens.h"
#include "basedata/GoodsScreens.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/TransactionTypes.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;

const QString FrmaVemakTarakonesh::kLogFieldNames = QStringLiteral(
    "VemakTarakoneshId<~>TarakoneshId<~>VemakID<~>NoeVemakID<~>MinDate<~>MaxDate<~>MohlatVorood<~>MohlatNahaee<~>Status<~>");

namespace {

const QString kInsertProcedure = QStringLiteral("sp_Insert_aVemakTarakonesh");
const QString kUpdateProcedure = QStringLiteral("sp_Update_aVemakTarakonesh");
const QString kPeriodMessage = QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است");
const QString kStartDateMessage = QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد");
const QString kEndDateMessage = QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد");

// The types the pair has not got. A withdrawn type is offered by no type list, and the
// pseudo-codes are withdrawn rows.
QString typeExclusion(const Decimal &vemak, const Decimal &noeVemak)
{
    return QStringLiteral(" TarakoneshID NOT IN (SELECT TarakoneshID From aVemakTarakonesh Where aVemakTarakonesh.VemakID = ") +
           vemak.toString() + QStringLiteral(" AND aVemakTarakonesh.NoeVemakId =  ") + noeVemak.toString() +
           QStringLiteral(" ) ") + QStringLiteral(" AND ") +
           core::tarakonesh::typeList(core::tarakonesh::TypeList::NotWithdrawn).condition;
}

}  // namespace

FrmaVemakTarakonesh::FrmaVemakTarakonesh()
{
    setObjectName(QStringLiteral("FrmaVemakTarakonesh"));
    setWindowTitle(QStringLiteral("تراكنشهاي هر وماک - نوع وماک"));
    setLayoutDirection(Qt::RightToLeft);

    picGrd_aVemak = core::named<QWidget>(this, "picGrd_aVemak");
    sstParent = core::named<QTabWidget>(this, "sstParent");
    picDtl_aUserVemak = core::named<QWidget>(sstParent, "picDtl_aUserVemak");
    picGrd_aKalaVemak = core::named<QWidget>(sstParent, "picGrd_aKalaVemak");
    sstParent->addTab(picDtl_aUserVemak, QStringLiteral("مشخصات"));
    sstParent->addTab(picGrd_aKalaVemak, QStringLiteral("فهرست"));
    picCommandsPa = core::named<QWidget>(this, "picCommandsPa");
    picNavigationPa = core::named<QWidget>(this, "picNavigationPa");

    QWidget *d = picDtl_aUserVemak;
    txtKalaVemakSN = core::named<QLineEdit>(d, "txtKalaVemakSN");
    lblVemakID = core::named<QLabel>(d, "lblVemakID", QStringLiteral("وماک"));
    dcbVemakID = core::named<datalib::DataCombo>(d, "dcbVemakID");
    lblNoeVemakID = core::named<QLabel>(d, "lblNoeVemakID", QStringLiteral("نوع وماک"));
    dcbNoeVemakID = core::named<datalib::DataCombo>(d, "dcbNoeVemakID");
    auto *detail = new QGridLayout(d);
    detail->addWidget(txtKalaVemakSN, 0, 1);
    detail->addWidget(lblVemakID, 1, 0);
    detail->addWidget(dcbVemakID, 1, 1);
    detail->addWidget(lblNoeVemakID, 2, 0);
    detail->addWidget(dcbNoeVemakID, 2, 1);
    detail->setRowStretch(3, 1);

    Label3 = core::named<QLabel>(this, "Label3", QStringLiteral("از"));
    txtFDate = core::named<QLineEdit>(this, "txtFDate");
    Label4 = core::named<QLabel>(this, "Label4", QStringLiteral("تا"));
    txtTDate = core::named<QLineEdit>(this, "txtTDate");
    fraDays = core::named<QGroupBox>(this, "fraDays", QStringLiteral("چند روز ؟"));
    Label11 = core::named<QLabel>(fraDays, "Label11", QStringLiteral("مهلت ورود"));
    txtBeforDay = core::named<QLineEdit>(fraDays, "txtBeforDay", QStringLiteral("15"));
    Label15 = core::named<QLabel>(fraDays, "Label15", QStringLiteral("مهلت نهايي"));
    txtBeforDayMasraf = core::named<QLineEdit>(fraDays, "txtBeforDayMasraf", QStringLiteral("15"));
    auto *days = new QHBoxLayout(fraDays);
    days->addWidget(Label11);
    days->addWidget(txtBeforDay);
    days->addWidget(Label15);
    days->addWidget(txtBeforDayMasraf);
    cmdDarjKalaHa_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKalaHa_frmaKalaVemak", QStringLiteral("درج كليه تراكنشها"));
    Command1 = core::named<QPushButton>(this, "Command1", QStringLiteral("بروزآوري كليه تراكنشها"));

    auto *band = new QHBoxLayout;
    band->addWidget(Label3);
    band->addWidget(txtFDate);
    band->addWidget(Label4);
    band->addWidget(txtTDate);
    band->addWidget(fraDays);
    band->addWidget(cmdDarjKalaHa_frmaKalaVemak);
    band->addWidget(Command1);
    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommandsPa, 1);
    bars->addWidget(picNavigationPa);
    auto *assignments = new QVBoxLayout;
    assignments->addWidget(sstParent, 1);
    assignments->addLayout(bars);
    assignments->addLayout(band);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picGrd_aVemak, 2);
    layout->addLayout(assignments, 3);
    resize(1000, 560);

    connect(cmdDarjKalaHa_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKalaHa_frmaKalaVemak_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

FrmaVemakTarakonesh::~FrmaVemakTarakonesh()
{
    Form_Unload();
}

void FrmaVemakTarakonesh::Form_Load()
{
    core::SessionState &s = core::session();
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate);
    const QString year = core::ShamsiDateOf(os::clock().now().date(), 0).left(2);
    m_fromDate->setValue(year + QStringLiteral("0101"));
    m_toDate->setValue(year + QStringLiteral("1229"));

    SetUp();
    LayoutForm();
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void FrmaVemakTarakonesh::SetUp()
{
    core::SessionState &s = core::session();
    m_selector = std::make_unique<VemakNoeVemakSelector>(QStringLiteral(" aVemakTarakonesh.VemakId = "),
                                                         QStringLiteral(" AND aVemakTarakonesh.NoeVemakId =  "));
    const QString filter = m_selector->SetUp(picGrd_aVemak, QStringLiteral("V_aVemakaNoeVemak_Tran"));

    m_dv = dataview::NewXDataView(*s.gConnection);
    CXDataView &dv = *m_dv;
    dv.Init(picGrd_aKalaVemak, picDtl_aUserVemak, picCommandsPa, picNavigationPa, 95);
    dv.setTableName(QStringLiteral("aVemakTarakonesh"));
    dv.setAccessRight(session::GetAccessRight(dv.TableName()));
    cmdDarjKalaHa_frmaKalaVemak->setEnabled(dv.AccessRight() == 15);
    Command1->setEnabled(dv.AccessRight() == 15);
    dv.setEditInGrid(true);
    dv.setSQLWhere(filter);
    dv.setSQLOrderBy(core::tarakonesh::tartibOrder());
    datalib::DataViewFields &fields = dv.Fields();
    fields.Add(QStringLiteral("VemakTarakoneshId"), txtKalaVemakSN, s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(placeholderKey()));
    fields.Add(QStringLiteral("TarakoneshId->TarakoneshCode as TarakoneshId1"), QStringLiteral("DataCombo <Disabled>"), 1);
    fields.Add(QStringLiteral("TarakoneshId"), QStringLiteral("DataCombo"));
    fields.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    fields.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID, 1);
    fields.Add(QStringLiteral("MinDate"), QStringLiteral("TextBox"), 2);
    fields.Add(QStringLiteral("MaxDate"), QStringLiteral("TextBox"), 2);
    fields.Add(QStringLiteral("MohlatVorood"), QStringLiteral("TextBox")).setDefaultValue(15);
    fields.Add(QStringLiteral("MohlatNahaee"), QStringLiteral("TextBox")).setDefaultValue(15);
    fields.Add(QStringLiteral("Status"), QStringLiteral("CheckBox")).setDefaultValue(1);

    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aVemakTarakonesh_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_written = true; },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this,
            [this](int aCommand) { DV_aVemakTarakonesh_AfterCommandClick(aCommand); }, Qt::DirectConnection);
    m_logFieldNames = kLogFieldNames;
    m_selector->setAssignmentView(&dv);
    dv.Refresh(false, false);
}

// The selector takes its place beside the assignments through the window's layout.
void FrmaVemakTarakonesh::LayoutForm()
{
    core::CenterForm(this);
    sstParent->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDtl_aUserVemak);
    core::ArrangeFormRightToLeft(picGrd_aKalaVemak);
}

void FrmaVemakTarakonesh::Form_Unload()
{
    if (m_dv || m_selector)
        dataview::clsManiFest().RollbackTuning(this);
    if (m_selector) {
        m_selector->Done();
        m_selector.reset();
    }
    if (m_dv) {
        m_dv->Done();
        m_dv.reset();
    }
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
}

void FrmaVemakTarakonesh::DV_aVemakTarakonesh_CommandClick(int aCommand, bool &aCancel)
{
    CXDataView &dv = *m_dv;
    if (aCommand == CmdNew && !m_selector->hasPair()) {
        aCancel = true;
        exclaim(kChoosePairMessage);
        return;
    }
    datalib::DvField &type = dv.Fields()(QStringLiteral("TarakoneshID"));
    if ((aCommand == CmdNew || aCommand == CmdEdit) && m_selector->hasPair())
        setExclusionList(dv, QStringLiteral("TarakoneshID"),
                         typeExclusion(*m_selector->currentVemak(), *m_selector->currentNoeVemak()),
                         QStringLiteral("TarakoneshID"), aCommand == CmdEdit);
    else
        type.setComboWhereCondition(QString());
    type.RefreshCombo(3, 3);

    if (dv.State() == 0 && (aCommand == CmdEdit || aCommand == CmdDelete))
        m_oldImage = logImage(dv, kLogFieldNames);
}

void FrmaVemakTarakonesh::DV_aVemakTarakonesh_AfterCommandClick(int aCommand)
{
    CXDataView &dv = *m_dv;
    if (aCommand == CmdNew && m_selector->hasPair()) {
        dv.Fields()(QStringLiteral("VemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentVemak()));
        dv.Fields()(QStringLiteral("NoeVemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentNoeVemak()));
    }
    if (m_written) {
        m_logFieldNames = kLogFieldNames;
        const QString newImage = logImage(dv, m_logFieldNames);
        session::InsertLog(dv.TableName(), Decimal(), dv.State(), m_logFieldNames, m_oldImage, newImage);
        m_written = false;
    }
}

bool FrmaVemakTarakonesh::bandReady()
{
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return false;
    }
    if (m_fromDate->Value().isEmpty()) {
        exclaim(kStartDateMessage);
        return false;
    }
    if (m_toDate->Value().isEmpty()) {
        exclaim(kEndDateMessage);
        return false;
    }
    if (core::ShamsiLongDate(m_fromDate->Value()) > core::ShamsiLongDate(m_toDate->Value())) {
        os::systemMessageBox(kPeriodMessage, os::MbOkOnly);
        return false;
    }
    return true;
}

void FrmaVemakTarakonesh::bulk(const QString &procedure, bool withKey)
{
    if (!bandReady())
        return;
    QList<BulkArg> args;
    if (withKey)
        args << decimalArg(placeholderKey());
    args << decimalArg(*m_selector->currentVemak()) << decimalArg(*m_selector->currentNoeVemak())
         << textArg(m_fromDate->Value()) << textArg(m_toDate->Value()) << doubleArg(datalib::leadingNumber(txtBeforDay->text()))
         << doubleArg(datalib::leadingNumber(txtBeforDayMasraf->text()));
    if (!callBulkProcedure(m_dv->TableName(), procedure, args))
        return;
    core::Hourglass hourglass;
    m_dv->Refresh(false, false);
}

void FrmaVemakTarakonesh::cmdDarjKalaHa_frmaKalaVemak_Click()
{
    bulk(kInsertProcedure, true);
}

void FrmaVemakTarakonesh::Command1_Click()
{
    bulk(kUpdateProcedure, false);
}

void FrmaVemakTarakonesh::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Taraconesh of Vemak Noe Vemak.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmaVemakTarakonesh::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
