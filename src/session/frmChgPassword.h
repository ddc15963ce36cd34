#pragma once
// The password change: a user code, the current password and the new one twice. The
// security component checks the current password as the login does and stores the new
// one where the login reads it; the dialog never sees a stored password, and no password
// reaches a message or a log. The session itself is left as it is (the logged-in user,
// the credential kept for a change of location, the rights).
//
// The security database is open only during a login, so the change opens its own
// connection to it on the server and with the account of the common connection, and
// closes it again; the connection open during a login is used when there is one.

#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class Connection;
}

namespace vemak::session {

class frmChgPassword : public QDialog {
    Q_OBJECT
public:
    explicit frmChgPassword(QWidget *parent = nullptr);
    ~frmChgPassword() override;

    void Form_Load();
    // An error of the database reaches the caller; the buttons show it as the library's.
    void cmdOK_Click();
    void cmdCancel_Click();

    QLineEdit *txtUserID() const { return m_txtUserID; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QLineEdit *txtNewPassword() const { return m_txtNewPassword; }
    QLineEdit *txtNewPassword2() const { return m_txtNewPassword2; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepSessionCredential() const;

    QLineEdit *m_txtUserID = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtNewPassword = nullptr;
    QLineEdit *m_txtNewPassword2 = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdNext = nullptr;
};

// The menu item's work: shows the dialog without waiting and gives it the focus; it is
// deleted when it closes.
frmChgPassword *showChgPassword(QWidget *parent = nullptr);

// The connection to the security database the change works on. The default: the one the
// login holds open, else a new one on the common connection's server and account (throws
// DbError without a common connection).
std::shared_ptr<datalib::Connection> securityConnectionForChange();

}  // namespace vemak::session
