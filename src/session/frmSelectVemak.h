#pragma once
// The warehouse and year chooser (F4): sets the current warehouse, its site identifier and
// the working year of the session without a new login.
//
// The list holds the warehouses enabled for the user (aUserVemak) on the warehouse
// connection. OK asks "sp_GetVemakSN" to settle the chosen warehouse (an empty choice
// goes as key 0 and the procedure picks one); the warehouse, its name and identifier
// then become the session's and are kept in the user's settings for the next run. An
// identifier of 0 means the warehouse belongs to no site of ours: the program ends after
// saying so, through exitProgram. The warehouse connection is kept, but takes the new
// identifier at once (ApplySessionSite), so keys made from then on carry the new site.
//
// The year steps from 1379 to the working year + 1. The working date becomes today when
// the chosen year is the current Shamsi year, else 1 Farvardin of the chosen year.

#include <QDialog>
#include <QStringView>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::session {

// The settings the login and the chooser keep the current warehouse under: application
// the executable's base name (gExeName; the program's own name before that is known),
// section "Settings", values "VemakSN" (key as text, "." as decimal point) and "VemakName".
QString warehouseSettingsApp();
inline constexpr QStringView kWarehouseSettingsSection = u"Settings";

class frmSelectVemak : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 kFirstYear = 1379;

    explicit frmSelectVemak(QWidget *parent = nullptr);
    ~frmSelectVemak() override;

    // Reads the list and the year; done by the constructor, public for a second load.
    void Form_Load();
    // The buttons' work, also for tests and the keyboard. An error of the procedure call
    // reaches the caller.
    void cmdOK_Click();
    void cmdCancel_Click();

    datalib::DataCombo *dbcVemakSN() const { return m_dbcVemakSN; }
    QLineEdit *txtSysDate() const { return m_txtSysDate; }
    QScrollBar *vslYear() const { return m_vslYear; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void unbind();

    datalib::DataCombo *m_dbcVemakSN = nullptr;
    QGroupBox *m_fraYear = nullptr;
    QLineEdit *m_txtSysDate = nullptr;
    QScrollBar *m_vslYear = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdNext = nullptr;
    bool m_bound = false;
};

// The menu item's work (F4; openChooser of frmSelectLocation.h).
frmSelectVemak *showSelectVemak(const QString &menuCaption, QWidget *parent = nullptr);

}  // namespace vemak::session
