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
// The command cycle is the assignment screens' own (AssignmentScreens.h), with the audit
// field list of the nine columns; on New and Edit the type list offers the types in use that
// the pair has not got.

#include "basedata/AssignmentScreens.h"
#include "basedata/VemakNoeVemakSelector.h"
#include "dataview/CXDataView.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DateCtrl;
}

namespace vemak::basedata {

class FrmaVemakTarakonesh : public PairAssignmentScreen {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    FrmaVemakTarakonesh();
    ~FrmaVemakTarakonesh() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aVemakTarakonesh() const { return m_dv; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }

    void cmdDarjKalaHa_frmaKalaVemak_Click();
    void Command1_Click();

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

private:
    void SetUp();
    void unloadLast() override;
    QString exclusion(const Decimal &vemak, const Decimal &noeVemak) const override;
    // The band's checks before a bulk call; false after a message.
    bool bandReady();
    void bulk(const QString &procedure, bool withKey);

    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
};

}  // namespace vemak::basedata
