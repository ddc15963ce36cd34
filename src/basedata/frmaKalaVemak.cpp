#include "basedata/frmaKalaVemak.h"

#include "basedata/AssignmentScreens.h"
#include "basedata/GoodsScreens.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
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
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;

const QString frmaKalaVemak::kLogFieldNames = QStringLiteral("KalaVemakSN<~>KalaID<~>VemakID<~>NoeVemakID<~>");

namespace {

const QString kFromGoods = QStringLiteral(
    "SELECT KalaSN, akala.KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(varchar, aKala.KalaCode)");
const QString kToGoods = QStringLiteral(
    "SELECT KalaSN, akala.KalaCode, Convert(varchar, akala.KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(varchar, aKala.KalaCode)");
const QString kGoodsCodeMessage = QStringLiteral("كد كالا را مشخص نماييد");

QString goodsExclusion(const Decimal &vemak, const Decimal &noeVemak)
{
    return QStringLiteral(" KalaSN NOT IN (SELECT KalaID From aKalaVemak Where VemakID = ") + vemak.toString() +
           QStringLiteral(" AND aKalaVemak.NoeVemakId =  ") + noeVemak.toString() + QStringLiteral(" ) ");
}

}  // namespace

frmaKalaVemak::frmaKalaVemak()
{
    setObjectName(QStringLiteral("frmaKalaVemak"));
    setWindowTitle(QStringLiteral("كالاهاي وماک"));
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
    fraVaziyat = core::optionFrame(d, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("فعال"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("غير فعال موقت"));
    opnVaziyat3 = core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("غير فعال نهايي"));
    auto *detail = new QGridLayout(d);
    detail->addWidget(txtKalaVemakSN, 0, 1);
    detail->addWidget(lblVemakID, 1, 0);
    detail->addWidget(dcbVemakID, 1, 1);
    detail->addWidget(lblNoeVemakID, 2, 0);
    detail->addWidget(dcbNoeVemakID, 2, 1);
    detail->addWidget(fraVaziyat, 0, 2, 3, 1);
    detail->setRowStretch(3, 1);

    dcmbFKala = core::named<datalib::DataCombo>(this, "dcmbFKala");
    dcmbTKala = core::named<datalib::DataCombo>(this, "dcmbTKala");
    cmdDarjKala_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKala_frmaKalaVemak", QStringLiteral("درج كالا "));
    cmdDarjKalaHa_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKalaHa_frmaKalaVemak", QStringLiteral("درج تمامي كالاها"));

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(QStringLiteral("از :"), this));
    band->addWidget(dcmbFKala, 1);
    band->addWidget(new QLabel(QStringLiteral("تا :"), this));
    band->addWidget(dcmbTKala, 1);
    band->addWidget(cmdDarjKala_frmaKalaVemak);
    band->addWidget(cmdDarjKalaHa_frmaKalaVemak);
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
    resize(960, 560);

    connect(dcmbFKala, &datalib::DataCombo::LostFocus, this, [this] { dcmbFKala_LostFocus(); });
    connect(cmdDarjKala_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKala_frmaKalaVemak_Click(); });
    connect(cmdDarjKalaHa_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKalaHa_frmaKalaVemak_Click(); });
}

frmaKalaVemak::~frmaKalaVemak()
{
    Form_Unload();
}

void frmaKalaVemak::Form_Load()
{
    SetUp();
    LayoutForm();
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    datalib::Connection &connection = *core::session().gConnection;
    datalib::BindComponent(connection, dcmbFKala, kFromGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QString(), 3, 3);
    datalib::BindComponent(connection, dcmbTKala, kToGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QString(), 3, 3);
    m_combosBound = true;
}

void frmaKalaVemak::SetUp()
{
    core::SessionState &s = core::session();
    m_selector = std::make_unique<VemakNoeVemakSelector>(QStringLiteral(" aKalaVemak.VemakId = "),
                                                         QStringLiteral(" AND aKalaVemak.NoeVemakId =  "));
    const QString filter = m_selector->SetUp(picGrd_aVemak, QStringLiteral("V_aVemakaNoeVemak"));

    m_dv = dataview::NewXDataView(*s.gConnection);
    CXDataView &dv = *m_dv;
    dv.Init(picGrd_aKalaVemak, picDtl_aUserVemak, picCommandsPa, picNavigationPa, 95);
    dv.setTableName(QStringLiteral("aKalaVemak"));
    dv.setAccessRight(session::GetAccessRight(dv.TableName()));
    dv.setEditInGrid(true);
    dv.setSQLWhere(filter);
    dv.setSQLOrderBy(QStringLiteral("aKala.KalaCode"));
    datalib::DataViewFields &fields = dv.Fields();
    fields.Add(QStringLiteral("KalaVemakSN"), txtKalaVemakSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(placeholderKey()));
    // The goods column keeps the caption declared for aKalaVemak.KalaID; the code beside it
    // has none declared and is titled as aKala.KalaCode is.
    fields.Add(QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), QStringLiteral("DataCombo Disabled"))
        .setCaption(QStringLiteral("كد كالا"));
    fields.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    fields.Add(QStringLiteral("aKala.IsActive AS IsActive"), fraVaziyat);
    fields.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    fields.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID, 1);
    fields.Add(QStringLiteral("Enabled"), QStringLiteral("CheckBox"));
    for (const char *hidden : {"Ins", "Upd", "Del", "Tozih"})
        fields.Add(QString::fromLatin1(hidden), QString(), 1);

    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aKalaVemak_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_written = true; },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int aCommand) { DV_aKalaVemak_AfterCommandClick(aCommand); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::BindDBComponent, this, [this](QObject *aComponent) { DV_aKalaVemak_BindDBComponent(aComponent); },
            Qt::DirectConnection);
    m_selector->setAssignmentView(&dv);
    dv.Refresh(false, false);

    cmdDarjKala_frmaKalaVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjKala_frmaKalaVemak")) & 1);
    cmdDarjKalaHa_frmaKalaVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjKalaHa_frmaKalaVemak")) & 1);
}

// The selector takes its place beside the assignments through the window's layout.
void frmaKalaVemak::LayoutForm()
{
    core::CenterForm(this);
    sstParent->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDtl_aUserVemak);
    core::ArrangeFormRightToLeft(picGrd_aKalaVemak);
}

void frmaKalaVemak::Form_Unload()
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
    if (m_combosBound) {
        datalib::UnboundComponent(dcmbFKala);
        datalib::UnboundComponent(dcmbTKala);
        m_combosBound = false;
    }
}

void frmaKalaVemak::DV_aKalaVemak_CommandClick(int aCommand, bool &aCancel)
{
    CXDataView &dv = *m_dv;
    if (aCommand == CmdNew && !m_selector->hasPair()) {
        aCancel = true;
        exclaim(kChoosePairMessage);
        return;
    }
    datalib::DvField &goods = dv.Fields()(QStringLiteral("KalaID"));
    if ((aCommand == CmdNew || aCommand == CmdEdit) && m_selector->hasPair())
        setExclusionList(dv, QStringLiteral("KalaID"), goodsExclusion(*m_selector->currentVemak(), *m_selector->currentNoeVemak()),
                         QStringLiteral("KalaSN"), aCommand == CmdEdit);
    else
        goods.setComboWhereCondition(QString());
    goods.RefreshCombo(3, 3);

    if (dv.State() == 0 && (aCommand == CmdEdit || aCommand == CmdDelete))
        m_oldImage = logImage(dv, kLogFieldNames);
}

void frmaKalaVemak::DV_aKalaVemak_AfterCommandClick(int aCommand)
{
    CXDataView &dv = *m_dv;
    if (aCommand == CmdNew && m_selector->hasPair()) {
        dv.Fields()(QStringLiteral("VemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentVemak()));
        dv.Fields()(QStringLiteral("NoeVemakId")).setValue(dbvalue::fromDecimal(*m_selector->currentNoeVemak()));
    }
    fraVaziyat->setEnabled(false);
    if (m_written) {
        const QString newImage = logImage(dv, kLogFieldNames);
        session::InsertLog(dv.TableName(), Decimal(), dv.State(), kLogFieldNames, m_oldImage, newImage);
        m_written = false;
    }
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void frmaKalaVemak::DV_aKalaVemak_BindDBComponent(QObject *aComponent)
{
    dataview::refreshOwnCombo(*m_dv, aComponent, {"KalaID", "KalaID1"});
}

void frmaKalaVemak::dcmbFKala_LostFocus()
{
    if (dbvalue::toText(dcmbFKala->BoundText()).trimmed().isEmpty() || !dcmbTKala->Text().trimmed().isEmpty())
        return;
    dcmbTKala->setBoundText(dcmbFKala->BoundText());
}

void frmaKalaVemak::cmdDarjKala_frmaKalaVemak_Click()
{
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return;
    }
    if (!dcmbFKala->MatchedWithList() || !dcmbTKala->MatchedWithList()) {
        exclaim(kGoodsCodeMessage);
        return;
    }
    insertGoods(dbvalue::toText(dcmbFKala->BoundText()), dbvalue::toText(dcmbTKala->BoundText()), false);
}

void frmaKalaVemak::cmdDarjKalaHa_frmaKalaVemak_Click()
{
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return;
    }
    insertGoods(QString(), QString(), true);
}

void frmaKalaVemak::insertGoods(const QString &first, const QString &last, bool all)
{
    QList<BulkArg> args{decimalArg(placeholderKey()), decimalArg(*m_selector->currentVemak()),
                        decimalArg(*m_selector->currentNoeVemak())};
    if (all)
        args << integerArg(-1) << integerArg(-1);
    else
        args << textArg(first) << textArg(last);
    if (!callBulkProcedure(m_dv->TableName(), QStringLiteral("_sp_Insert_aKalaVemak"), args))
        return;
    core::Hourglass hourglass;
    m_dv->Refresh(false, false);
}

void frmaKalaVemak::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Kala of Vemak Noe Vemak.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmaKalaVemak::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
