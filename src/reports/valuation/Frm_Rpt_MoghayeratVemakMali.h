#pragma once
// The warehouse-versus-accounting rial discrepancy report: the server fills the session table
// #TVemakMali_S through one of two procedures, chosen by the from-date, and the screen shows
// it with the lines of a discrepancy coloured and counted and a grand-total line.
//
// Mended: the from-date is compared as a date (before 1395/01/01 the older procedure), so a
// date of the 1400s typed in six digits ("030101") no longer runs the older one.

#include "session/ScreenBase.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}
namespace vemak::dataview {
class KeyList;
}

namespace vemak::reports {

class Frm_Rpt_MoghayeratVemakMali : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kMakeTable;
    static const QString kMissingDate;

    Frm_Rpt_MoghayeratVemakMali();
    ~Frm_Rpt_MoghayeratVemakMali() override;

    void Form_Load() override;
    void Cmd_Ok_Click();
    void cmdExcel_Click();

    // Whether a from-date (six or eight digits) runs the older procedure.
    static bool usesOlderProcedure(const QString &fromDate);
    // The type keys as the newer procedure takes them (" 1.101 , 2.101").
    QString typeKeysText() const;

    dataview::CXDataView *dataView() const { return m_dv; }
    datalib::DateCtrl *fromDate() const { return m_fromDate.get(); }
    datalib::DateCtrl *toDate() const { return m_toDate.get(); }
    // The last run's call written out as the screen composed it; the call itself is bound.
    const QString &lastStatement() const { return m_lastStatement; }

    dataview::KeyList *lstVemakType = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QCheckBox *ChkOnlyMoghayerat = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    QLineEdit *TxtFdate = nullptr;
    QLineEdit *TxtTdate = nullptr;
    QLabel *LblCountMoghayerat = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;

protected:
    void unloadMore() override;

private:
    void layoutGrid();

    dataview::CXDataView *m_dv = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    std::unique_ptr<datalib::DateCtrl> m_toDate;
    QString m_lastStatement;
};

}  // namespace vemak::reports
