#pragma once
// The administrator's window on the audit and usage log aLogs (caption "Logs", English
// labels): the newest log rows in an editable grid under the rights of "mnuLogs", a typed
// condition and row limit taken at each refresh command, an automatic refresh, the
// highlight of update rows whose values changed ("CheckCol"), the deletion of log rows by a
// condition ("Delete All") and the server's sessions ("Current Activities").
//
// The typed texts never reach the server as typed (LogCondition.h): the condition is read
// into a bound condition over aLogs and refused with a message otherwise; the row limit is
// a whole number. "Delete All" asks first and needs the delete right of "mnuLogs".

#include "session/ScreenBase.h"

#include <QTimer>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::admin {

class frmaLogs : public session::ScreenBase {
    Q_OBJECT
public:
    // The back colour CheckCol gives a changed update row's old values (pure green).
    static constexpr quint32 kChangedColor = 65280;

    frmaLogs();
    ~frmaLogs() override;

    void Form_Load() override;

    dataview::CXDataView *logView() const { return m_dv; }
    QTimer &tmrRefresh() { return m_timer; }

    void chkRefresh_Click();
    void tmrRefresh_Timer();
    void chkCurrentActivity_Click();
    void Command1_Click();
    void cmdDelAll_Click();
    void txtWhere_DblClick();

    QWidget *picGrid = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    datalib::FlexGrid *flxActivity = nullptr;
    QLineEdit *txtWhere = nullptr;
    QLineEdit *txtTop = nullptr;
    QLineEdit *txtSql = nullptr;
    QLineEdit *txtSecond = nullptr;
    QCheckBox *chkRefresh = nullptr;
    QCheckBox *chkCurrentActivity = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdDelAll = nullptr;
    QGroupBox *fraStatus = nullptr;
    QRadioButton *optInsert = nullptr;
    QRadioButton *optUpdate = nullptr;
    QRadioButton *optDelete = nullptr;
    QRadioButton *optOther = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;

private:
    void applyRowLimit();
    void fillActivity();
    void setActivityShown(bool shown);
    void showRefused(const QString &message);

    dataview::CXDataView *m_dv = nullptr;
    QTimer m_timer;
};

// The fixed look of the activity grid. The count of its only call is 0, which asks for
// nothing more than the fixed look.
void SetGrdProp(datalib::FlexGrid *grid, int count);

}  // namespace vemak::admin
