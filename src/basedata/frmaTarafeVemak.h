#pragma once
// Counterparties per warehouse and type: the table aTarafeVemak, which counterparties may be
// used in each warehouse and warehouse type, and whether a permit is mandatory for one there
// (Mojavez: 1 for "بله", 0 for "خير"). The master view DV_aVemak lists the pairs of
// V_aVemakaNoeVemak; the detail view DV_aTarafeVemak shows and edits in its grid the
// counterparties of the pair on the master's current row, in the order of their codes. Two
// buttons add the counterparties of a code range, or all of them, through
// "_sp_Insert_aTarafeVemak" and "_sp_Insert_aTarafeVemak1".
//
// The detail is tied to the master by a condition on both keys of the master's row, set
// each time a master row is shown: the master is a database view without a key, so the data
// view's own master link cannot carry the pair, and a join on the warehouse alone would show
// every counterparty once per type of that warehouse. A new row and a saved row take both
// keys of the master's row.
//
// Around the detail's commands: the audit field list of the five columns (kept also after a
// button wrote its own line), the old image taken when Edit or Delete starts from browsing,
// the write-ran flag. On New and Edit the counterparty list leaves out what the pair has
// already (an edited row keeps its own). While the detail enters or edits a row the master
// is disabled, so the row cannot lose its pair.

#include "basedata/GoodsScreens.h"
#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::basedata {

class frmaTarafeVemak : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kLogFieldNames;

    frmaTarafeVemak();
    ~frmaTarafeVemak() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aVemak() const { return m_master; }
    dataview::CXDataView *DV_aTarafeVemak() const { return m_detail; }

    // The pair of the master's current row; nullopt without one.
    std::optional<Decimal> currentVemak() const;
    std::optional<Decimal> currentNoeVemak() const;

    void cmdDarjTaraf_frmaTarafeVemak_Click();
    void cmdDarjTarafHa_frmaTarafeVemak_Click();
    void dcmbFTarafeSanad_LostFocus();

    QWidget *picGrd_aVemak = nullptr;
    QWidget *picGrd_aKalaVemak = nullptr;
    QWidget *picDtl_aUserVemak = nullptr;
    QWidget *picCommandsPa = nullptr;
    QWidget *picNavigationPa = nullptr;
    QLineEdit *txtTarafeVemakSN = nullptr;
    QLabel *lblVemakID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLabel *lblNoeVemakID = nullptr;
    datalib::DataCombo *dcbNoeVemakID = nullptr;
    QGroupBox *frmEjbari = nullptr;
    QRadioButton *Option2 = nullptr;  // "خير", the first in tab order: 0
    QRadioButton *Option1 = nullptr;  // "بله": 1
    datalib::DataCombo *dcmbFTarafeSanad = nullptr;
    datalib::DataCombo *dcmbTTarafeSanad = nullptr;
    QPushButton *cmdDarjTaraf_frmaTarafeVemak = nullptr;
    QPushButton *cmdDarjTarafHa_frmaTarafeVemak = nullptr;

private:
    void buildViews();
    void DV_aVemak_FillDetailsWithData();
    void DV_aTarafeVemak_CommandClick(int aCommand, bool &aCancel);
    void DV_aTarafeVemak_AfterCommandClick(int aCommand);
    std::optional<Decimal> masterKey(const QString &column) const;
    void setPairOfNewRow();
    void unloadMore() override;
    void unloadLast() override;

    dataview::CXDataView *m_master = nullptr;
    dataview::CXDataView *m_detail = nullptr;
    ViewAudit m_audit{kLogFieldNames};
    bool m_combosBound = false;
};

}  // namespace vemak::basedata
