#pragma once
// The carriers (freight firms) of aPeymanKar in one data view edited in its detail panel:
// a digits-only code, a name and an address stored without leading and trailing blanks,
// the counterparty that stands for the carrier in the accounts, and an active or inactive
// status (1 or 2, a new carrier active). Each write gives one audit line of the carrier's
// key, code, name, address and status; the counterparty is saved but not logged. The screen
// checks nothing itself: what the database refuses, the data library reports.

#include "basedata/GoodsScreens.h"
#include "session/ScreenBase.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class frmaPeymankar : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    frmaPeymankar();
    ~frmaPeymankar() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aPeymankar() const { return m_dv; }

    QWidget *picGrd_aKala = nullptr;
    QWidget *picDtl_aKala = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QLineEdit *txtPeymanKarCode = nullptr;
    QLineEdit *txtDsc = nullptr;
    QLineEdit *txtAddres = nullptr;
    datalib::DataCombo *dcbTarafeSanadID = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QRadioButton *opnVaziyat1 = nullptr;
    QRadioButton *opnVaziyat2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataView();
    void unloadLast() override { m_dv = nullptr; }
    // A box left while editing: its field takes the box's text without outer blanks.
    void trimOnExit(QLineEdit *box, const QString &field);

    dataview::CXDataView *m_dv = nullptr;
    ViewAudit m_audit{kLogFieldNames};
};

}  // namespace vemak::basedata
