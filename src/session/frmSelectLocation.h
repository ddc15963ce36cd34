#pragma once
// The location change: the user picks another of the system locations the user may work
// at, and the session logs in again there with the credential kept from the last login.
//
// The chosen location goes to the login as its location argument, and the login works at
// that location: the user, who already chose, is not asked again. A failed login hides
// the menus and leaves the session without a location (0); a successful one applies the
// menu rights of the new location.

#include "platform/base/Decimal.h"

#include <QDialog>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

class QAbstractButton;

namespace vemak::session {

// The login the location change runs: system number, user code (trimmed text), the
// credential, the company filter (0) and the location; true on success.
using ReloginFunction = std::function<bool(qint16 systemNo, const QString &userCode, const QString &credential,
                                           qint32 companyNo, const Decimal &location)>;
// Replaces the login the change of location runs (UserLogin unless a test installed
// another) and returns the one it replaces; an empty function restores UserLogin.
ReloginFunction setReloginHook(ReloginFunction login);

// The plain message of a screen whose load failed: the error number, the step (line) of
// the load that failed, and the description, on three lines.
void showFormLoadError(int number, int line, const QString &description);
// Runs a dialog's button handler on each click; a database error it raises is shown through
// the system object's error box.
void onClickShowingErrors(QAbstractButton *button, QObject *context, std::function<void()> handler);

// The OK ("تاييد") and Cancel ("لغو") buttons of a dialog, side by side in `row`.
struct DialogButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QHBoxLayout *row = nullptr;
};
DialogButtons okAndCancel(QDialog *dialog);
// The button Enter presses in a dialog whose Enter moves on to the next field, as Tab does:
// never seen and never focused (the default button lies outside the window); the dialog
// connects it.
QPushButton *enterMovesOnButton(QDialog *dialog);

// Makes the Delete key in the combo clear its choice and its text.
void clearComboOnDelete(datalib::DataCombo *combo);

// What the menu items of the two choosers do: when no other screen is open, makes the
// dialog, shows it without waiting, gives it the focus and writes the usage line with the
// item's caption; the dialog is deleted when it closes. nullptr when another screen is open.
QDialog *openChooser(const std::function<QDialog *()> &make, const QString &menuCaption);

class frmSelectLocation : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectLocation(QWidget *parent = nullptr);
    ~frmSelectLocation() override;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    datalib::DataCombo *dbcVemakSN() const { return m_dbcVemakSN; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void unbind();

    datalib::DataCombo *m_dbcVemakSN = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    bool m_bound = false;
};

// The menu item's work (openChooser).
frmSelectLocation *showSelectLocation(const QString &menuCaption, QWidget *parent = nullptr);

}  // namespace vemak::session
