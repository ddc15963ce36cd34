#pragma once
// The gate exit permits of stock goods of the current warehouse (caption "مجوز خروج كالاي
// وماکي"): each permit names a final issue voucher of the warehouse, its carrier, driver and
// vehicle and, where the warehouse requires it, the vehicle's gate record; its goods rows
// are the voucher's, written by the database after every save and shown read-only.
//
// - The list holds the warehouse's permits from the from-date on (the date control above the
//   list, kept per user under the caption; by default the first day of the server's year).
// - A permit saved as final ("نهايي") takes its number from the server inside the save that
//   stores it, after the screen's checks; a temporary one has none. The same save refuses a
//   voucher another live permit names and a gate record any other permit names
//   (ExitPermitWrites.h). A final permit can be voided (the rights mask must hold update or
//   delete); void and final permits are neither edited nor deleted, which the view's state
//   guard holds inside the write against a screen that read the permit while temporary.
// - While a permit is entered the gate-record list leaves out every record a permit names,
//   void ones included, and the voucher list every voucher a permit other than a void one
//   names, and the vouchers of other years than the working year; Save and Abort put both
//   lists back.
// - Delete always asks first and deletes the rows, then the header, through the server, the
//   two calls in one transaction.

#include "receiving/ExitPermitScreen.h"

#include <memory>

class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::receiving {

class frmMojavez : public ExitPermitScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kDeleteQuestion;
    static const QString kVoidQuestion;
    static const QString kGateRecordMissing;
    static const QString kVoucherMissing;
    static const QString kCarrierMissing;
    // The print statement, the permit's key as its one "?".
    static const QString kPrintStatement;

    frmMojavez();
    ~frmMojavez() override;

    void Form_Load() override;
    void cmdEbtal_Click();
    void cmdFilter_Click();
    void dbcVoroodKhoroojId_GotFocus();
    void dcbSanadID_GotFocus();
    // Binds the voucher combo to the warehouse's final issue vouchers on its own statement
    // (no control or routine of the screen calls it).
    void BindIssueDocumentCombo();

    datalib::DateCtrl *FromDateCtrl() const { return m_fromDate.get(); }

    QWidget *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbSanadID = nullptr;
    datalib::DataCombo *dbcBongaheBarbari = nullptr;
    datalib::DataCombo *dbcVoroodKhoroojId = nullptr;
    datalib::DataCombo *dcbKalaID1 = nullptr;
    datalib::DataCombo *dcbKalaID2 = nullptr;
    QPushButton *cmdEbtal = nullptr;

protected:
    int permitsWithNumber(const QString &number) override;
    void unloadMore() override;

private:
    // A look-up's condition set aside while the list is narrowed (the combo's Tag).
    struct SavedCondition {
        bool held = false;
        QString condition;
        QVariantList params;
    };

    void BuildStockPermitViews();
    void ArrangeStockPermitScreen();
    void applyListCondition();
    void DV_FillDetailsWithData();
    void DV_CommandClick(int aCommand, bool &aCancel);
    void DV_AfterCommandClick(int aCommand);
    void DV_GetDataValidation(datalib::ErrorList &aErrMsgs);
    void deletePermit();
    bool gateRecordRequired();
    void restoreLookup(const QString &field, SavedCondition &saved);

    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    SavedCondition m_gateTag;
    SavedCondition m_voucherTag;
    // The voucher list's own condition, with the from-date of the screen's opening.
    QString m_voucherCondition;
    QVariantList m_voucherParams;
};

}  // namespace vemak::receiving
