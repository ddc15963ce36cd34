#pragma once
// The login dialog: user code and password, "ورود" runs the login with the credential the
// security component makes of them, "خروج" closes. One shared dialog, shown modeless by
// the main window's login menu item (ShowLoginDialog). Failed attempts are counted for the
// whole run, across openings of the dialog and successful logins; after the third the
// dialog closes (the menu item still opens it again). An error of the login (a database
// that cannot be read) is a failed attempt too, shown in the library's error box with
// passwords masked; the dialog stays for the next try.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::session {

class frmXLogin : public QDialog {
    Q_OBJECT
public:
    // The shared dialog, made on first use.
    static frmXLogin &instance();
    // The shared dialog when it exists, else nullptr.
    static frmXLogin *openDialog();
    // Releases the shared dialog (the main window's unload; tests).
    static void release();

    // The login menu item: when the main window answers that every other screen is
    // closed, shows the dialog without waiting and gives it the focus. A dialog not yet on
    // screen opens with its password box empty; the user code stays as last typed.
    static void ShowLoginDialog();

    // Failed attempts of the run; a test starts a new run with resetFailedAttempts().
    static int failedAttempts();
    static void resetFailedAttempts();

    ~frmXLogin() override;

    QLineEdit *txtUserID() const { return m_txtUserID; }
    QLineEdit *txtPassword() const { return m_txtPassword; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QPushButton *cmdNext() const { return m_cmdNext; }
    QLabel *lbl_Version() const { return m_lblVersion; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    frmXLogin();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNext_Click();

    QLineEdit *m_txtUserID = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdNext = nullptr;
    QLabel *m_lblVersion = nullptr;
};

}  // namespace vemak::session
