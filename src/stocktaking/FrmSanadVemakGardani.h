#pragma once
// The surplus and shortage documents of ended stocktaking periods (caption "سند وماک
// گرداني"): every period of every warehouse in states 4 to 6 above, the differing count lines
// of the selected one below, and two actions carried out by the server: issue the period's
// correction documents, and delete them again within the deletion window (CorrectionRules.h).
//
// The selected period is evaluated when the grid's row changes (a change of column alone
// does nothing; "بازخواني" evaluates again), and the buttons always follow that evaluation:
// from the first show, after every action and after a refusal.
//
// Mends:
//  - the registration date is read for the period's warehouse, type and transactions 14 and
//    114 only, the numbers bound, earliest stamp first;
//  - a message of the issue, or an error of either procedure, is shown and the period is
//    evaluated again from the database; nothing after an error is reported as done; an issue
//    without a message says which documents it made, read back from the period;
//  - Delete tests the period's state, numbers, window and the right again when pressed and,
//    when they fail, only evaluates again;
//  - activation selects the first period only when none is selected, so a delete after
//    switching windows acts on the period the user chose.

#include "dataview/CXViewer.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <memory>
#include <optional>

class QPushButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::stocktaking {

class FrmSanadVemakGardani : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    // What an issue made, once the period is read again: a line per document ("%1" its
    // number), or that the period had no difference to correct.
    static const QString kSurplusIssued;
    static const QString kShortageIssued;
    static const QString kNothingIssued;

    FrmSanadVemakGardani();
    ~FrmSanadVemakGardani() override;

    void Form_Load() override;
    void Form_Activate();
    void FLXMaster_RowColChange();
    void cmdTaeed_Click();
    void CmdDelete_Click();
    void cmdRefresh_Click();

    dataview::CXViewer *Vi_aAvemakGardani() const { return m_periods.get(); }
    dataview::CXViewer *Vi_spr_VemakGardani() const { return m_differences.get(); }
    dataview::CXViewer *Vi_Sanad() const { return m_sanad.get(); }
    dataview::CXViewer *Vi_Pref() const { return m_pref.get(); }
    datalib::FlexGrid *FLXMaster() const { return m_grid; }
    int lastEvaluatedRow() const { return m_lastRow; }

    QWidget *picGrid = nullptr;
    QWidget *Picture2 = nullptr;
    QWidget *picGridDi = nullptr;
    QWidget *PicSanad = nullptr;
    QWidget *PicPref = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdNext = nullptr;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void unloadLast() override;

private:
    QString cell(const QString &column) const;
    std::optional<Decimal> selectedPeriod() const;
    void evaluate();
    void refreshKeepingPeriod();
    bool deleteRight() const;

    std::unique_ptr<dataview::CXViewer> m_periods;
    std::unique_ptr<dataview::CXViewer> m_differences;
    std::unique_ptr<dataview::CXViewer> m_sanad;
    std::unique_ptr<dataview::CXViewer> m_pref;
    datalib::FlexGrid *m_grid = nullptr;
    datalib::Recordset m_differenceRows;
    datalib::Recordset m_sanadRows;
    datalib::Recordset m_prefRows;
    int m_lastRow = 0;
    bool m_activationHooked = false;
};

}  // namespace vemak::stocktaking
