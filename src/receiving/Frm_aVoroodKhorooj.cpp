#include "receiving/Frm_aVoroodKhorooj.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/os/KeyboardLayout.h"
#include "platform/os/MessageBox.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::receiving {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

const QString Frm_aVoroodKhorooj::kCaption = QStringLiteral("ورود  و  خروج");
const QString Frm_aVoroodKhorooj::kExitQuestion = QStringLiteral("آيا خروج ماشين فوق را تاييد مي كنيد؟");
const QString Frm_aVoroodKhorooj::kExitTitle = QStringLiteral("اعلام خروج");
const QString Frm_aVoroodKhorooj::kExitRecorded = QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست");

namespace {

const QString kTable = QStringLiteral("aVoroodKhorooj");
const QString kKey = QStringLiteral("VoroodKhoroojId");

// Yes/No with the question icon, No the default, read right to left.
constexpr qint32 kExitQuestionFlags = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;

// Why a register row may not be changed or deleted now (its exit recorded, a notice or a
// permit naming it), in the server's words; empty when it may. Inside a store it reads on the
// store's own transaction.
QString gateRecordRefusal(const QVariant &key)
{
    QVariant message;
    core::session().gConnection->CallSP(QStringLiteral("sp_Check_VoroodKhorooj"),
                                        {datalib::SpArg::in(key, DbType::Decimal), datalib::SpArg::out(message)});
    return dbvalue::toText(message);
}

// Inside a store: the notices and exit permits naming the record, and the range a new one
// would take, are held to the commit before the server's check reads them. The check is the
// server's procedure, whose own reads hold nothing once they return; without this another
// clerk's notice could take the record between the check and the write.
void holdGateRecordNamers(const QVariant &key)
{
    datalib::Connection &db = *core::session().gConnection;
    for (const QString &table : {QStringLiteral("aBarnameh"), QStringLiteral("aMojavezKhorooj")})
        db.readForUpdate(table, QStringLiteral("COUNT(*)"), QStringLiteral("VoroodKhoroojId = ?"), {key});
}

}  // namespace

Frm_aVoroodKhorooj::Frm_aVoroodKhorooj()
{
    setObjectName(QStringLiteral("Frm_aVoroodKhorooj"));
    setWindowTitle(kCaption);
    setLayoutDirection(Qt::RightToLeft);
    pic_Grid1 = core::named<QWidget>(this, "pic_Grid1");
    pic_Cmd1 = core::named<QWidget>(this, "pic_Cmd1");
    pic_Nav1 = core::named<QWidget>(this, "pic_Nav1");
    cmdElamKhorooj = core::named<QPushButton>(this, "cmdElamKhorooj", QStringLiteral("اعلام خروج"));
    Label1 = core::named<QLabel>(this, "Label1", QStringLiteral("ورود  و  خروج :"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(pic_Cmd1, 1);
    bar->addWidget(cmdElamKhorooj);
    bar->addWidget(pic_Nav1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(pic_Grid1, 1);
    layout->addLayout(bar);
    resize(820, 520);
    connect(cmdElamKhorooj, &QPushButton::clicked, this, [this] { cmdElamKhorooj_Click(); });
}

Frm_aVoroodKhorooj::~Frm_aVoroodKhorooj()
{
    Form_Unload();
}

void Frm_aVoroodKhorooj::Form_Load()
{
    BuildRegisterView();
    core::CenterForm(this);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
}

void Frm_aVoroodKhorooj::BuildRegisterView()
{
    core::SessionState &s = core::session();
    m_dv = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &dv = *m_dv;
    dv.Init(pic_Grid1, nullptr, pic_Cmd1, pic_Nav1, 223);
    dv.setTableName(kTable);
    dv.setAccessRight(session::GetAccessRight(kTable));
    // Newest entry first, by day across 1399/1400 (the stored yymmdd text alone would put
    // every 14xx day below the 13xx ones).
    dv.setSQLOrderBy(shamsi::storedDateOrder(QStringLiteral("DateVorood"), true) + QStringLiteral(" , TimeVorood Desc"));
    dv.setSQLWhere(QStringLiteral("aVoroodKhorooj.VemakId = ?"), {dbvalue::fromDecimal(s.gVemakSN)});

    datalib::DataViewFields &f = dv.Fields();
    f.Add(kKey, QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("VemakId"), QStringLiteral("DataCombo <Disabled>")).setDefaultValue(dbvalue::fromDecimal(s.gVemakSN));
    f.Add(QStringLiteral("Shomareh"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("NameRanandeh"), QStringLiteral("TextBox"));
    f.Add(QStringLiteral("Tozih"), QStringLiteral("TextBox"), 1);
    f.Add(QStringLiteral("MashinId"), QString(), 1);
    f.Add(QStringLiteral("TimeVorood"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("DateVorood"), QStringLiteral("TextBox <Disabled>"), 2);
    f.Add(QStringLiteral("TimeKorooj"), QStringLiteral("TextBox <Disabled>"));
    f.Add(QStringLiteral("DateKorooj"), QStringLiteral("TextBox <Disabled>"), 2);
    f.Add(QStringLiteral("VaznePor"), QStringLiteral("TextBox"), 1);
    f.Add(QStringLiteral("VazneKhali"), QStringLiteral("TextBox"), 1);

    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) {
                cmdElamKhorooj->setEnabled(false);
                cmdElamKhorooj->setEnabled(m_dv && (m_dv->AccessRight() & session::RightInsert));
            },
            Qt::DirectConnection);
    // A row that has left is changed by nobody, also when its exit was announced after this
    // screen's check before Save or Delete: the store reads the exit inside the write.
    dv.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("DateKorooj"),
            datalib::StateSet::only({QVariant(), QString()}),
            kExitRecorded));
    // A notice or permit another clerk made on the record after the check on Save or Delete
    // keeps it as the notice or permit read it: the same check again inside the write.
    dv.setStoreCheck([](const datalib::StoreHookCall &call) {
        if (call.kind == datalib::StoreKind::Insert)
            return;
        holdGateRecordNamers(call.key);
        const QString refusal = gateRecordRefusal(call.key);
        if (!refusal.isEmpty())
            throw DbError(refusal);
    });
    dv.setEditInGrid(true);
    dv.Refresh(false, false);
}

void Frm_aVoroodKhorooj::DV_CommandClick(int aCommand, bool &aCancel)
{
    switch (aCommand) {
    case CmdNew:
        IsNewRecord = true;
        os::SetPersianKeyboard();
        return;
    case CmdEdit:
        IsNewRecord = false;
        return;
    case CmdDelete:
        IsNewRecord = false;
        aCancel = !checkRecord();
        return;
    case CmdSave:
        if (IsNewRecord) {
            const core::ServerStamp stamp = core::GetServerStamp();
            // A row is never stored without its entry stamp: without the server's clock the
            // row stays in edit (the clock's message was shown).
            if (!stamp.isValid()) {
                aCancel = true;
                return;
            }
            m_dv->Fields()(QStringLiteral("TimeVorood")).setValue(stamp.time);
            m_dv->Fields()(QStringLiteral("DateVorood")).setValue(stamp.date);
        }
        IsNewRecord = false;
        aCancel = !checkRecord();
        return;
    default:
        return;
    }
}

bool Frm_aVoroodKhorooj::checkRecord()
{
    QString text;
    {
        core::Hourglass hourglass;
        text = gateRecordRefusal(m_dv->Fields()(kKey).Value());
    }
    if (text.isEmpty())
        return true;
    core::TemplateMsgBox(text, os::MbCritical);
    return false;
}

void Frm_aVoroodKhorooj::cmdElamKhorooj_Click()
{
    if (!m_dv)
        return;
    dataview::CXDataView &dv = *m_dv;
    const QVariant key = dv.Fields()(kKey).Value();
    if (dbvalue::isNull(key) || !dbvalue::toText(dv.Fields()(QStringLiteral("DateKorooj")).Value()).trimmed().isEmpty())
        return;
    if (!dv.CommandEnabled(CmdEdit) || !dv.DataView().engine().commandOffered(CmdEdit))
        return;
    core::SessionState &s = core::session();
    // The warehouse's name follows the title after a blank: run together they read as one word.
    const QString name = s.gVemakName.trimmed();
    const QString title = name.isEmpty() ? kExitTitle : kExitTitle + u' ' + name;
    if (core::TemplateMsgBox(kExitQuestion, kExitQuestionFlags, title) != os::MbResultYes)
        return;
    QVariant message;
    {
        core::Hourglass hourglass;
        const core::ServerStamp stamp = core::GetServerStamp();
        s.gConnection->CallSP(QStringLiteral("sp_Set_ElamKhorooj"),
                              {datalib::SpArg::in(key, DbType::Decimal), datalib::SpArg::in(stamp.time, DbType::Text),
                               datalib::SpArg::in(stamp.date, DbType::Text), datalib::SpArg::out(message)});
    }
    const QString text = dbvalue::toText(message);
    if (!text.isEmpty())
        core::TemplateMsgBox(text, os::MbCritical);
    dv.FetchCurRecord();
}

void Frm_aVoroodKhorooj::Form_Unload()
{
    if (!m_dv)
        return;
    dataview::clsManiFest().RollbackTuning(this);
    m_dv->Done();
    m_dv.reset();
}

void Frm_aVoroodKhorooj::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        session::mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Arrival and Exit.htm"), QString());
        return;
    }
    QWidget::keyPressEvent(event);
}

void Frm_aVoroodKhorooj::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

}  // namespace vemak::receiving
