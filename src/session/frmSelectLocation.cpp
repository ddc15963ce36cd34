#include "session/frmSelectLocation.h"

#include "session/Login.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/MainWindowServices.h"
#include "session/Rights.h"
#include "session/frmAccess.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::session {

namespace {

// The login again with the stored credential and the chosen location; tests put a fake.
ReloginFunction defaultRelogin()
{
    return [](qint16 systemNo, const QString &userCode, const QString &credential, qint32 number,
              const Decimal &location) {
        qint16 system = systemNo;
        QString code = userCode;
        QString word = credential;
        qint32 n = number;
        Decimal where = location;
        return UserLogin(system, code, word, n, where);
    };
}

ReloginFunction &relogin()
{
    static ReloginFunction login = defaultRelogin();
    return login;
}

QString locationListSql(qint32 userId)
{
    // The user code is the session's number, not typed text, so it may stand in the text.
    return QStringLiteral("SELECT uSystemLocation.SystemLocationSN,uSystemLocation.Sharh ") +
           QStringLiteral("FROM uUserAccess INNER JOIN uSystemLocation ON uUserAccess.SystemLocationID =  ") +
           QStringLiteral("uSystemLocation.SystemLocationSN ") +
           QStringLiteral("INNER JOIN uSystem ON uSystemLocation.SystemID = uSystem.SystemSN ") +
           QStringLiteral("WHERE uSystem.SystemNO = ") + QString::number(frmAccess::kSystemNo) +
           QStringLiteral(" AND uUserAccess.UserID = ") + QString::number(userId) + QStringLiteral(" ORDER BY SystemLocationSN ");
}

}  // namespace

ReloginFunction setReloginHook(ReloginFunction login)
{
    ReloginFunction previous = std::move(relogin());
    relogin() = login ? std::move(login) : defaultRelogin();
    return previous;
}

void onClickShowingErrors(QAbstractButton *button, QObject *context, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, context, [handler = std::move(handler)] {
        try {
            handler();
        } catch (const DbError &) {
            core::ShowTemplateError(0);
        }
    });
}

DialogButtons okAndCancel(QDialog *dialog)
{
    DialogButtons b;
    b.ok = new QPushButton(QStringLiteral("تاييد"), dialog);
    b.ok->setObjectName(QStringLiteral("cmdOK"));
    b.cancel = new QPushButton(QStringLiteral("لغو"), dialog);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    b.row = new QHBoxLayout;
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

QPushButton *enterMovesOnButton(QDialog *dialog)
{
    auto *next = new QPushButton(dialog);
    next->setObjectName(QStringLiteral("cmdNext"));
    next->setFocusPolicy(Qt::NoFocus);
    next->setDefault(true);
    return next;
}

void showFormLoadError(int number, int line, const QString &description)
{
    os::systemMessageBox(QString::number(number) + QLatin1Char('\n') + QString::number(line) + QLatin1Char('\n') +
                         description);
}

frmSelectLocation::frmSelectLocation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectLocation"));
    setWindowTitle(QStringLiteral("انتخاب موقعيت وماک"));
    setLayoutDirection(Qt::RightToLeft);

    auto *label = new QLabel(QStringLiteral("انتخاب مكان وماک ( فقط جهت ورود اطلاعات ) :"), this);
    m_dbcVemakSN = new datalib::DataCombo(this);
    m_dbcVemakSN->setObjectName(QStringLiteral("dbcVemakSN"));
    clearComboOnDelete(m_dbcVemakSN);
    const DialogButtons buttons = okAndCancel(this);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_dbcVemakSN);
    layout->addLayout(buttons.row);

    onClickShowingErrors(m_cmdOK, this, [this] { cmdOK_Click(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmSelectLocation::cmdCancel_Click);

    Form_Load();
}

frmSelectLocation::~frmSelectLocation()
{
    unbind();
}

void frmSelectLocation::Form_Load()
{
    int line = 1;
    try {
        core::CenterForm(this);
        core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
        line = 2;
        const auto &common = core::session().gCommonConnection;
        if (!common)
            throw DbError(QStringLiteral("The common connection is not open."));
        datalib::BindComponent(*common, m_dbcVemakSN, locationListSql(core::session().gUserID),
                               QStringLiteral("SystemLocationSN"), QStringLiteral("Sharh"));
        m_bound = true;
        line = 3;
        m_dbcVemakSN->setBoundText(core::session().gLocationSN.toString());
    } catch (const DbError &e) {
        showFormLoadError(e.code(), line, e.message());
    }
}

void frmSelectLocation::cmdOK_Click()
{
    if (!m_dbcVemakSN->MatchedWithList())
        return;
    if (!mainWindowServices().IsAllFormClosed(this))
        return;

    core::SessionState &s = core::session();
    const Decimal location = dbvalue::toDecimal(m_dbcVemakSN->BoundText()).value_or(Decimal());
    const ReloginFunction &login = relogin();
    const bool loggedIn =
        login && login(frmAccess::kSystemNo, QString::number(s.gUserID).trimmed(), s.gPasswordHash, 0, location);
    if (loggedIn) {
        ApplyUserAccess();
    } else {
        mainWindowServices().DisableMenus();
        core::session().gLocationSN = Decimal();
    }
    close();
}

void frmSelectLocation::cmdCancel_Click()
{
    close();
}

bool frmSelectLocation::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        m_dbcVemakSN->setFocus(Qt::ActiveWindowFocusReason);
    return handled;
}

void frmSelectLocation::closeEvent(QCloseEvent *event)
{
    unbind();
    QDialog::closeEvent(event);
}

void frmSelectLocation::unbind()
{
    if (m_bound) {
        datalib::UnboundComponent(m_dbcVemakSN);
        m_bound = false;
    }
}

void clearComboOnDelete(datalib::DataCombo *combo)
{
    class DeleteClears final : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
                auto *box = static_cast<datalib::DataCombo *>(watched);
                box->setBoundText(QVariant());
                box->setText(QString());
                return true;
            }
            return false;
        }
    };
    combo->installEventFilter(new DeleteClears(combo));
}

QDialog *openChooser(const std::function<QDialog *()> &make, const QString &menuCaption)
{
    if (!mainWindowServices().IsAllFormClosed())
        return nullptr;
    QDialog *form = make();
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    form->activateWindow();
    form->setFocus();
    InsertLog(QStringLiteral("Form"), Decimal(), -1, menuCaption, QString(), QString());
    return form;
}

frmSelectLocation *showSelectLocation(const QString &menuCaption, QWidget *parent)
{
    return static_cast<frmSelectLocation *>(openChooser([parent] { return new frmSelectLocation(parent); }, menuCaption));
}

}  // namespace vemak::session
