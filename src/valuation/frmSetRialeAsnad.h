#pragma once
// Special-goods rates ("ثبت ريال كالاهاي خاص"): the rows of one goods item on final documents
// handed to finance, listed by spm_Read_SetRialeAsnad, and one hand-set rate written on all of
// them by spm_Write_SetRialeAsnad; print, export and the column chooser of the listed rows.
//
// Safe forms: both calls take their values bound. Document numbers must be whole numbers.
// Registering writes on every row of the filter, so it refuses what would widen it: a
// counterparty or document kind typed but not picked, a to-number without a from-number.
// The active period is compared as dates (a 1399 start sorts after a 1405 date as text).

#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <QVariantList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::valuation {

class frmSetRialeAsnad : public session::ScreenBase, public dataview::ReportViewerKit {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kReadCall;
    static const QString kWriteCall;

    frmSetRialeAsnad();
    ~frmSetRialeAsnad() override;

    void Form_Load() override;

    void cmdOK_Click();
    void cmdInsRial_Click();

    datalib::DataCombo *dcbVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    datalib::DataCombo *dcbTarakonesh = nullptr;
    datalib::DataCombo *dcbTarafeSanad = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    QLineEdit *txtFSanad = nullptr;
    QLineEdit *txtTSanad = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QCheckBox *chk_show = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdInsRial = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QPushButton *cmdExit = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;

protected:
    void unloadMore() override;

private:
    // The collected messages of the filter; registering adds its own refusals.
    QString filterErrors(bool registering) const;
    // The arguments after the first (null) one, in the call's positions.
    QVariantList callArguments(bool registering) const;
    bool insideActivePeriod();
    void run(const QString &call, const QVariantList &args);
    void hideKeyColumns();
};

}  // namespace vemak::valuation
