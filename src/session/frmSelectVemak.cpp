#include "session/frmSelectVemak.h"

#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"
#include "session/AuditLog.h"
#include "session/Connections.h"
#include "session/MainWindowServices.h"
#include "session/Startup.h"
#include "session/frmSelectLocation.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vemak::session {

namespace {

const QString kVemakSNKey = QStringLiteral("VemakSN");
const QString kVemakNameKey = QStringLiteral("VemakName");

QString warehouseListSql(qint32 userId)
{
    // The user code is a number of ours, never typed text: it can stand in the statement.
    return QStringLiteral("SELECT VemakSN, Dsc, VemakCode, Identifier FROM aVemak "
                          "WHERE vemaksn IN(SELECT VemakID FROM aUserVemak WHERE UserID = ") +
           QString::number(userId) + QStringLiteral("  And Enabled = 1 ) ");
}

}  // namespace

QString warehouseSettingsApp()
{
    return core::exeSettingsApp();
}

frmSelectVemak::frmSelectVemak(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectVemak"));
    setWindowTitle(QStringLiteral("انتخاب وماک و سال"));
    setLayoutDirection(Qt::RightToLeft);

    auto *lblVemak = new QLabel(QStringLiteral("وماک"), this);
    m_dbcVemakSN = new datalib::DataCombo(this);
    m_dbcVemakSN->setObjectName(QStringLiteral("dbcVemakSN"));
    clearComboOnDelete(m_dbcVemakSN);

    m_fraYear = new QGroupBox(this);
    m_fraYear->setObjectName(QStringLiteral("fraYear"));
    auto *lblYear = new QLabel(QStringLiteral("سال"), m_fraYear);
    m_txtSysDate = new QLineEdit(m_fraYear);
    m_txtSysDate->setObjectName(QStringLiteral("txtSysDate"));
    m_txtSysDate->setMaxLength(4);
    core::installDigitsOnlyKeys(m_txtSysDate);
    m_vslYear = new QScrollBar(Qt::Vertical, m_fraYear);
    m_vslYear->setObjectName(QStringLiteral("vslYear"));
    m_vslYear->setSingleStep(1);
    m_vslYear->setPageStep(1);
    auto *yearRow = new QHBoxLayout(m_fraYear);
    yearRow->addWidget(lblYear);
    yearRow->addWidget(m_txtSysDate);
    yearRow->addWidget(m_vslYear);

    const DialogButtons buttons = okAndCancel(this);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdNext = enterMovesOnButton(this);

    auto *grid = new QGridLayout;
    grid->addWidget(lblVemak, 0, 0);
    grid->addWidget(m_dbcVemakSN, 0, 1);
    grid->addWidget(m_fraYear, 1, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);

    connect(m_vslYear, &QScrollBar::valueChanged, this,
            [this](int value) { m_txtSysDate->setText(QString::number(-value)); });
    onClickShowingErrors(m_cmdOK, this, [this] { cmdOK_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSelectVemak::cmdCancel_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });

    Form_Load();
}

frmSelectVemak::~frmSelectVemak()
{
    unbind();
}

void frmSelectVemak::Form_Load()
{
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
    m_cmdNext->move(-10000, m_cmdNext->y());
    core::CenterForm(this);

    int line = 1;
    try {
        const qint16 workYear = core::GetWorkingYear();
        if (workYear < kFirstYear) {
            core::TemplateMsgBox(QString(QStringLiteral("تاريخ رايانه شما قبل از سال 1379 ميباشد ") + QLatin1Char('\n') +
                                         QStringLiteral("لطفا آنرا تصحيح كنيد")),
                                 0);
            return;
        }
        line = 2;
        m_vslYear->setRange(-(workYear + 1), -kFirstYear);
        line = 3;
        const auto &connection = core::session().gConnection;
        if (!connection)
            throw DbError(QStringLiteral("The warehouse connection is not open."));
        datalib::BindComponent(*connection, m_dbcVemakSN, warehouseListSql(core::session().gUserID),
                               QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
        m_bound = true;
        line = 4;
        m_vslYear->setValue(-workYear);
        m_txtSysDate->setText(QString::number(workYear));
    } catch (const DbError &e) {
        showFormLoadError(e.code(), line, e.message());
        return;
    }
    // The stored warehouse is only a suggestion: a setting that does not read leaves the
    // choice empty.
    const QString stored = os::GetSetting(warehouseSettingsApp(), kWarehouseSettingsSection.toString(), kVemakSNKey);
    m_dbcVemakSN->setBoundText(stored.isEmpty() ? QVariant() : QVariant(stored));
}

void frmSelectVemak::cmdOK_Click()
{
    if (!mainWindowServices().IsAllFormClosed(this))
        return;

    core::SessionState &s = core::session();
    try {
        const QDate today = os::clock().now().date();
        bool readable = false;
        const int typed = m_txtSysDate->text().trimmed().toInt(&readable);
        // A year that does not read as a 16-bit number goes to the library as one it
        // refuses, so the one error display below tells the user.
        const qint16 year = readable && typed >= -32768 && typed <= 32767 ? qint16(typed) : qint16(-1);
        if (year == shamsi::fromGregorian(today).year)
            core::SetWorkingDate(today);
        else
            core::SetWorkingDate(core::DateOfShamsi(year, 1, 1, 4).toDate());
    } catch (const std::exception &) {
        core::ShowTemplateError(0);
        m_txtSysDate->setFocus();
        return;
    }

    Decimal vemak = dbvalue::toDecimal(m_dbcVemakSN->BoundText()).value_or(Decimal());
    Decimal identifier;
    QString name = m_dbcVemakSN->Text();
    s.gVemakSN = vemak;
    s.gVemakName = name;
    s.gIdentifier = identifier;

    s.gConnection->CallSP(QStringLiteral("sp_GetVemakSN"), {datalib::SpArg::inOut(vemak),
                                                             datalib::SpArg::inOut(identifier),
                                                             datalib::SpArg::out(name)});
    if (identifier.isZero()) {
        core::TemplateMsgBox(QStringLiteral("شناسه وماک مورد نظر تعريف نشده است . با مدير سيستم تماس حاصل فرماييد"),
                             os::MbCritical, QStringLiteral("سيستم وماک"));
        exitProgram(ExitNormal);
        return;
    }

    s.gVemakSN = vemak;
    s.gIdentifier = identifier;
    s.gVemakName = name;
    os::SaveSetting(warehouseSettingsApp(), kWarehouseSettingsSection.toString(), kVemakSNKey, vemak.toString());
    os::SaveSetting(warehouseSettingsApp(), kWarehouseSettingsSection.toString(), kVemakNameKey, name);
    // The connection stays, but its new keys must carry the chosen site.
    ApplySessionSite();

    mainWindowServices().NewUserInfo();
    close();
}

void frmSelectVemak::cmdCancel_Click()
{
    close();
}

bool frmSelectVemak::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        m_dbcVemakSN->setFocus(Qt::ActiveWindowFocusReason);
    return handled;
}

void frmSelectVemak::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        mainWindowServices().ShowHtmlHelp(QStringLiteral("Html\\Choose Vemak.htm"));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSelectVemak::closeEvent(QCloseEvent *event)
{
    unbind();
    QDialog::closeEvent(event);
}

void frmSelectVemak::unbind()
{
    if (m_bound) {
        datalib::UnboundComponent(m_dbcVemakSN);
        m_bound = false;
    }
}

frmSelectVemak *showSelectVemak(const QString &menuCaption, QWidget *parent)
{
    return static_cast<frmSelectVemak *>(openChooser([parent] { return new frmSelectVemak(parent); }, menuCaption));
}

}  // namespace vemak::session
