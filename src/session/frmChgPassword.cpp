#include "session/frmChgPassword.h"

#include "session/frmSelectLocation.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/security/SecurityAgent.h"
#include "session/Startup.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vemak::session {

namespace {

QLineEdit *passwordBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    return box;
}

constexpr int kErrorBoxFlags = os::MbOkCancel | os::MbRightAlign;

}  // namespace

std::shared_ptr<datalib::Connection> securityConnectionForChange()
{
    core::SessionState &s = core::session();
    if (s.gSecurityConnection && s.gSecurityConnection->state() == datalib::Connection::Open)
        return s.gSecurityConnection;
    const auto &common = s.gCommonConnection;
    if (!common)
        throw DbError(QStringLiteral("The common connection is not open."));
    std::shared_ptr<datalib::Connection> security =
        s.gTemplate ? s.gTemplate->NewConnection(common->SQLServerName(), QStringLiteral("TorveloSecurity"),
                                                 common->SQLUserId(), common->SQLPassword())
                    : std::shared_ptr<datalib::Connection>(datalib::NewConnection(
                          common->SQLServerName(), QStringLiteral("TorveloSecurity"), common->SQLUserId(),
                          common->SQLPassword()));
    security->setConnectionTimeout(common->connectionTimeout());
    security->OpenConnection();
    return security;
}

frmChgPassword::frmChgPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChgPassword"));
    setWindowTitle(QStringLiteral("تغيير رمز ورود"));
    setLayoutDirection(Qt::RightToLeft);

    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtPassword = passwordBox(this, "txtPassword");
    m_txtNewPassword = passwordBox(this, "txtNewPassword");
    m_txtNewPassword2 = passwordBox(this, "txtNewPassword2");
    for (QLineEdit *box : {m_txtPassword, m_txtNewPassword, m_txtNewPassword2})
        box->installEventFilter(this);

    const DialogButtons buttons = okAndCancel(this);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdNext = enterMovesOnButton(this);

    auto *fields = new QFormLayout;
    fields->addRow(new QLabel(QStringLiteral("كد كاربر"), this), m_txtUserID);
    auto *passwordLabel = new QLabel(QStringLiteral("&رمز ورود"), this);
    passwordLabel->setBuddy(m_txtPassword);
    fields->addRow(passwordLabel, m_txtPassword);
    fields->addRow(new QLabel(QStringLiteral("رمز جديد"), this), m_txtNewPassword);
    fields->addRow(new QLabel(QStringLiteral("ورود مجدد رمز"), this), m_txtNewPassword2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons.row);

    onClickShowingErrors(m_cmdOK, this, [this] { cmdOK_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmChgPassword::cmdCancel_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });

    Form_Load();
}

frmChgPassword::~frmChgPassword() = default;

void frmChgPassword::Form_Load()
{
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
    m_txtUserID->clear();
    // The current-password box opens empty: a masked box holding anything reads as a
    // password filled in, and one left as it is must not send a made-up one.
    for (QLineEdit *box : {m_txtPassword, m_txtNewPassword, m_txtNewPassword2})
        box->clear();
    m_cmdNext->move(-10000, m_cmdNext->y());
    core::CenterForm(this);
}

void frmChgPassword::cmdOK_Click()
{
    if (m_txtNewPassword->text() != m_txtNewPassword2->text()) {
        core::TemplateMsgBox(QStringLiteral("رمزهاي جديد يكسان نيستند"), kErrorBoxFlags, QStringLiteral("خطا"));
        return;
    }
    const std::shared_ptr<datalib::Connection> security = securityConnectionForChange();
    const bool changed =
        securityAgent().changePassword(*security, m_txtUserID->text(), m_txtPassword->text(), m_txtNewPassword->text());
    if (security != core::session().gSecurityConnection)
        security->Close();
    if (!changed) {
        core::TemplateMsgBox(QStringLiteral("شماره كاربر يا رمز ورود اشتباه ميباشد"), kErrorBoxFlags,
                             QStringLiteral("خطا"));
        return;
    }
    keepSessionCredential();
    close();
}

void frmChgPassword::keepSessionCredential() const
{
    // The login and the password change share one store, so the credential the session keeps
    // for the change of location must follow the logged-in user's new password.
    core::SessionState &s = core::session();
    bool ok = false;
    const qint32 code = m_txtUserID->text().trimmed().toInt(&ok);
    if (ok && s.gUserID != 0 && code == s.gUserID && !s.gPasswordHash.isEmpty())
        s.gPasswordHash = securityAgent().credentialFor(m_txtUserID->text(), m_txtNewPassword->text());
}

void frmChgPassword::cmdCancel_Click()
{
    close();
}

bool frmChgPassword::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        m_txtUserID->setFocus(Qt::ActiveWindowFocusReason);
    return handled;
}

bool frmChgPassword::eventFilter(QObject *watched, QEvent *event)
{
    // A password box is typed over whole, whatever it held.
    if (event->type() == QEvent::FocusIn) {
        auto *box = static_cast<QLineEdit *>(watched);
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

frmChgPassword *showChgPassword(QWidget *parent)
{
    auto *form = new frmChgPassword(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->activateWindow();
    form->setFocus();
    return form;
}

}  // namespace vemak::session
