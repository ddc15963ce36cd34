#pragma once
// The document pricing run ("قيمت گذاري اسناد"): for a warehouse type, a date and a goods range,
// the document check (documents whose inputs lack money values), the main run, the
// non-binding run and the pricing of receipts without invoice, each one procedure of the
// warehouse database (docs/pricing-run.md). The screen checks inputs, calls in a fixed order,
// reports in its status label and writes one audit line per main run.
//
// Mended: the returns check is called with bound values (an empty value is NULL); the active
// period is compared as dates (as yy/mm/dd text a 1399 start sorts after a 1405 date); a
// failing run shows its error and "قيمت گذاري انجام نشد" instead of its finishing text; the
// list prints from one listed document on (the report kit's rule).

#include "dataview/CXViewer.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::valuation {

class frmGheymatGozari : public session::ScreenBase {
    Q_OBJECT
public:
    static constexpr int kListHeightTwips = 7635;
    static constexpr int kFormHeightTwips = 4155;

    frmGheymatGozari();
    ~frmGheymatGozari() override;

    void Form_Load() override;
    // The document list for the current inputs (Act_Price's type where it has one), counted.
    void RefreshViewer();

    void cmdAsnadOk_Click();
    void cmdGheymatGozari_Click();
    void cmdUnreliablePricing_Click();
    void Cmd_ResidWithOutFactor_GetPrice_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();

    dataview::CXViewer *Viewer() const { return m_viewer.get(); }
    datalib::DateCtrl *dateControl() const { return m_date.get(); }
    bool listShown() const;

    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dc_noevemak = nullptr;
    datalib::DataCombo *dcbKalaID1 = nullptr;
    datalib::DataCombo *dcbKalaID2 = nullptr;
    datalib::DataCombo *dcUnreliablePricingType = nullptr;
    datalib::DataCombo *dcPricingType = nullptr;
    QLabel *lblUnreliablePricing = nullptr;
    QLabel *lblPricingType = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optMainPricing = nullptr;
    QRadioButton *optUnreliablePricing = nullptr;
    QRadioButton *optWithoutFactor = nullptr;
    QPushButton *cmdAsnadOk = nullptr;
    QPushButton *cmdGheymatGozari = nullptr;
    QPushButton *cmdUnreliablePricing = nullptr;
    QPushButton *Cmd_ResidWithOutFactor_GetPrice = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *CmdExit = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lbl_2 = nullptr;
    QWidget *Pic_spm_CheckRialeAsnad = nullptr;
    QWidget *fraList = nullptr;

protected:
    void unloadMore() override;

private:
    enum class Run { Main, NonBinding, WithoutInvoice };
    void applyOption(Run run);
    void applyRights();
    QString dateText() const;
    QString typeText() const;
    // The type the check and the main run use: Act_Price's value when it has one.
    QString runType(const std::optional<QString> &actPrice) const;
    // The keys of the types the user may use (the type box's list), which a run of `type` may
    // price with it when they and `type` transfer both ways; none for a run of every type.
    QString usableTypes(const QString &type) const;
    // Steps common to the check and the main run: inputs, returns check, active period.
    bool checksPass(const std::optional<QString> &actPrice);
    void showList(bool shown);
    void setStatus(const QString &text);
    void runSideProcedure(QPushButton *button, datalib::DataCombo *method, const char *procedure, const QString &done);

    std::unique_ptr<datalib::DateCtrl> m_date;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    datalib::Recordset m_rows;
};

}  // namespace vemak::valuation
