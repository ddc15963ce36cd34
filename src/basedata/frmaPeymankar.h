#pragma once
// The carriers (freight firms) of aPeymanKar in one data view edited in its detail panel:
// a digits-only code, a name and an address stored without leading and trailing blanks,
// the counterparty that stands for the carrier in the accounts, and an active or inactive
// status (1 or 2, a new carrier active). Each write gives one audit line of the carrier's
// key, code, name, address and status; the counterparty is saved but not logged. The screen
// checks nothing itself: what the database refuses, the data library reports.

#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class frmaPeymankar : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    frmaPeymankar();
    ~frmaPeymankar() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DV_aPeymankar() const { return m_dv.get(); }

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
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataView();
    // The text of the current image: the five logged values, each followed by "<~>".
    QString logValues();
    // A box left while editing: its field takes the box's text without outer blanks.
    void trimOnExit(QLineEdit *box, const QString &field);

    std::unique_ptr<dataview::CXDataView> m_dv;
    QString m_logOldValues;
    QString m_logNewValues;
    bool m_recordWritten = false;
};

}  // namespace vemak::basedata
