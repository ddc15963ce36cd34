#pragma once
// The maintenance tool that brings the common database's access items (uAccess) in line with
// the main window's menu: it collects the name and caption of every menu item into the work
// table #TAccess of a connection of its own (server, login and password typed on the
// screen), and then lists or writes the differences for this system (program 28): items
// uAccess lacks are inserted, numbered on from the system's largest AccessNO; existing items
// take the menu's caption.
//
// Names and captions reach the work table as bound values; the password box is masked and
// nothing writes a password. The default server, login and password are settings
// (section "MnuNameVerify" of the program's settings: Server, User, Password); without
// them the common connection's server, "sa" and the system's old default password.
// On the embedded server the tool's connection numbers new access keys of site .021 itself
// (the key trigger), as the server's own trigger does.

#include "session/ScreenBase.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class Connection;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::admin {

class FrmMnuNameVerify : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kSettingsSection;

    FrmMnuNameVerify();
    ~FrmMnuNameVerify() override;

    // No load of its own: the boxes hold their defaults from the start.
    void Form_Load() override {}

    void cmdConnect_Click();
    void CmdData_Click();
    void CmdInsert_Click();
    void CmdUpdate_Click();

    bool connected() const { return m_connected; }
    datalib::Connection *toolConnection() const { return m_conn.get(); }

    QLineEdit *txtServerIP = nullptr;
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtPass = nullptr;
    QPushButton *cmdConnect = nullptr;
    QPushButton *CmdData = nullptr;
    QPushButton *CmdInsert = nullptr;
    QCheckBox *ChkJustCompareInsert = nullptr;
    QPushButton *CmdUpdate = nullptr;
    QCheckBox *ChkJustCompareUpdate = nullptr;
    datalib::FlexGrid *GrdData = nullptr;

protected:
    void unloadMore() override;

private:
    void clearGrid();
    void showRows(const QVector<QVector<QVariant>> &rows, const QStringList &headings);
    void finished();
    void showError(const QString &message);

    std::unique_ptr<datalib::Connection> m_conn;
    bool m_connected = false;
};

}  // namespace vemak::admin
