#pragma once
// The transport data of several distribution requests at once (caption "اطلاعات تکميلي
// حمل"), a window of its own. Its opener sets `RequestKeys` (the requests' keys joined by
// ",", in the opener's order) before the load, connects `stored()` to a re-read of its
// list of requests without transport data, and shows it; opener and dialog know each
// other only by the screen's name, the property and the signal.
//
// - At load the dialog shows the requests' numbers, today's date, the time of opening and
//   the two totals; an empty list is told twice and stores nothing.
// - The vehicle type and both cities count only when their text is an entry of their list.
// - The store call gets the date and time of the opening. A failed store is shown and the
//   dialog stays with its values; a store that succeeded raises stored() once, then the
//   dialog closes.
// - The weight box is read as its leading number, thousands separators allowed; a box
//   that does not begin with a number sends 0.
// - The loading date is shown read-only: the store call does not take it.
// - The store goes over the requests' link records only as the load found them: the same
//   records, each with the transport data the call writes over. When another clerk added,
//   changed or removed one meanwhile the store is refused with the changed-row message, his
//   data stays, and the records are taken again as they stand now (so the clerk, told, can
//   store over them). Records stored before the load are the dialog's to replace.

#include "platform/datalib/RowStore.h"
#include "session/ScreenBase.h"

#include <utility>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}

namespace vemak::stocktaking {

class Frm_tranInfo : public session::ScreenBase {
    Q_OBJECT
    Q_PROPERTY(QString RequestKeys MEMBER RequestKeys)
public:
    static const QString kCaption;

    Frm_tranInfo();
    ~Frm_tranInfo() override;

    void Form_Load() override;

    void CmdFinalInsert_Click();
    void CmdCancel_Click();

    // The weight typed: its leading number, thousands separators allowed; 0 for none.
    static double leadingWeight(const QString &text);

    QString RequestKeys;

    QGroupBox *FraTranInfo = nullptr;
    QLineEdit *TxtDarkhast = nullptr;
    QLineEdit *txtMultiDarkhastNo = nullptr;
    core::ShamsiD *TDate = nullptr;
    QLineEdit *TxtRequestTime = nullptr;
    datalib::DataCombo *DcVehicleType = nullptr;
    datalib::DataCombo *DcSourceCity = nullptr;
    datalib::DataCombo *DcDestinationCity = nullptr;
    QLineEdit *TxtWeight = nullptr;
    QLineEdit *TxtMablaghHavaleh = nullptr;
    core::ShamsiD *bargiriDate = nullptr;
    QLineEdit *TxtDescription = nullptr;
    QGroupBox *FraRequestStatus = nullptr;
    QRadioButton *OptTypical = nullptr;
    QRadioButton *OptQuickly = nullptr;
    QRadioButton *OptEmergency = nullptr;
    QPushButton *CmdFinalInsert = nullptr;
    QPushButton *CmdCancel = nullptr;

Q_SIGNALS:
    void stored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs a total of the list into a box; false (and the box left empty) when it failed.
    void showTotal(const char *procedure, QLineEdit *box);
    void showFailure(const QString &message);
    // Takes the listed requests' link records as they stand now; a failed read is shown.
    void readLinkRecords();

    // Per request key (as bound), its link records as last read: the record's key and the
    // transport data the store call writes over.
    QList<std::pair<QVariant, QList<datalib::RowValues>>> m_linksRead;
};

}  // namespace vemak::stocktaking
