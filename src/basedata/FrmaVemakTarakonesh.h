#pragma once
// Transactions per warehouse and type: the table aVemakTarakonesh, which transaction types a
// warehouse and warehouse type works with, each with a period (yymmdd) and an entry and a
// final deadline in days. A selector of the pairs (V_aVemakaNoeVemak_Tran) chooses the pair
// whose rows the data view DV_aVemakTarakonesh shows in the Tartib order of their types and
// edits in its grid; a band gives every type in use to the pair, or one period and one pair
// of deadlines to all of its rows, through "sp_Insert_aVemakTarakonesh" and
// "sp_Update_aVemakTarakonesh". Both buttons need all four rights on the table.
//
// The band's period starts as the current Shamsi year (yy0101 to yy1229) and its deadlines
// as 15 and 15; what the user types stays for the life of the window, whatever pair is
// chosen. A bulk button refuses an empty or invalid date, and a start after the end (as
// days, so a period may cross 1399/1400).
//
// Around the view's commands: the audit field list of the nine columns, the old image taken
// when Edit or Delete starts from browsing, the write-ran flag. On New and Edit the type list
// offers the types in use that the pair has not got (an edited row keeps its own type).

#include "basedata/VemakNoeVemakSelector.h"
#include "core/ui/ScreenRegistry.h"
#include "dataview/CXDataView.h"

#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}

namespace vemak::basedata {

class FrmaVemakTarakonesh : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    FrmaVemakTarakonesh();
    ~FrmaVemakTarakonesh() override;

    void Form_Load() override;
    void Form_Unload();

    dataview::CXDataView *DV_aVemakTarakonesh() const { return m_dv.get(); }
    VemakNoeVemakSelector *selector() const { return m_selector.get(); }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    void cmdDarjKalaHa_frmaKalaVemak_Click();
    void Command1_Click();

    QWidget *picGrd_aVemak = nullptr;
    QTabWidget *sstParent = nullptr;
    QWidget *picGrd_aKalaVemak = nullptr;
    QWidget *picDtl_aUserVemak = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QLineEdit *txtKalaVemakSN = nullptr;
    QLabel *lblVemakID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLabel *lblNoeVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtTDate = nullptr;
    QGroupBox *fraDays = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *txtBeforDay = nullptr;
    QLabel *Label15 = nullptr;
    QLineEdit *txtBeforDayMasraf = nullptr;
    QPushButton *cmdDarjKalaHa_frmaKalaVemak = nullptr;
    QPushButton *Command1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void SetUp();
    void LayoutForm();
    void DV_aVemakTarakonesh_CommandClick(int aCommand, bool &aCancel);
    void DV_aVemakTarakonesh_AfterCommandClick(int aCommand);
    // The band's checks before a bulk call; false after a message.
    bool bandReady();
    void bulk(const QString &procedure, bool withKey);

    std::unique_ptr<VemakNoeVemakSelector> m_selector;
    std::unique_ptr<dataview::CXDataView> m_dv;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    QString m_logFieldNames;
    QString m_oldImage;
    bool m_written = false;
};

}  // namespace vemak::basedata
