#pragma once
// The registration-delay reports: receipts per document (kind 0), per goods (kind 1) and per
// document made from an arrival notice (kind 2), computed by "Sp_GetDelayKalaRoz1" to "3"
// into the session table #TGetDelayKalaRoz and shown with a totals row; kinds 1 and 2 print.
//
// Everything runs on the warehouse connection, the one session that sees the table: the
// drop-and-create, the procedure, the data view's query and the printout's source.
//
// Mended: a date box left blank after a refused entry (six blanks) counts as empty; a failing
// statement of a run shows the server's message and leaves the rows of the last run; Print acts
// on the kind and dates of the last run (the option chosen since may name columns the table
// lacks) and prints nothing before a run.

#include "session/ScreenBase.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}
namespace vemak::dataview {
class KeyList;
}
namespace vemak::reportman {
class Report;
}

namespace vemak::monitoring {

class Frm_PDelayKalaRoz : public session::ScreenBase {
    Q_OBJECT
public:
    static constexpr const char16_t *kDateRequired = u"وارد نمودن تاريخ اجباري است";
    static constexpr const char16_t *kAverageCaption = u" ميانگين تاخير ثبت سند رسيد : ";

    // The drop-and-create batch of the session table in the layout of kind 0, 1 or 2.
    static QString tableStatement(int kind);

    Frm_PDelayKalaRoz();
    ~Frm_PDelayKalaRoz() override;

    void Form_Load() override;

    void Opt_Delay0_Click();
    void Opt_Delay1_Click();
    void Opt_Delay2_Click();
    void Cmd_Ok_Click();
    void cmdExcel_Click();

    dataview::CXDataView *DV() const { return m_view; }
    // The kind of the last run; -1 before the first.
    int lastKind() const { return m_lastKind; }
    double average() const { return m_average; }
    // The printout shown last, while its preview is open.
    reportman::Report *report() const;

    QRadioButton *Opt_Delay1 = nullptr;
    QRadioButton *Opt_Delay0 = nullptr;
    QRadioButton *Opt_Delay2 = nullptr;
    core::ShamsiD *TxtFdate = nullptr;
    core::ShamsiD *TxtTdate = nullptr;
    dataview::KeyList *lstVemak = nullptr;
    dataview::KeyList *lstVemakType = nullptr;
    dataview::KeyList *lstTarakonesh = nullptr;
    QGroupBox *FraKala = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    QPushButton *Cmd_Ok = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *PicG = nullptr;
    QWidget *PicC = nullptr;
    QWidget *PicN = nullptr;
    QLabel *lblAvg = nullptr;

protected:
    void unloadMore() override;

private:
    int selectedKind() const;
    void runKind(int kind);
    void layoutGrid(int kind);
    void DV_CommandClick(int command, bool &cancel);
    void printLastRun();

    dataview::CXDataView *m_view = nullptr;
    QStringList m_keyTexts;
    double m_average = 0;
    int m_lastKind = -1;
    QString m_lastFrom;
    QString m_lastTo;
    QPointer<reportman::Report> m_report;
};

}  // namespace vemak::monitoring
