#pragma once
// The monthly plan, production and sales per factory and product ("گزارش ميزان برنامه توليد ،
// توليد و فروش ماهيانه به تفكيك كارخانه"): a year and a range of its months, run through
// "sp_Mizan_Barnameh_Tolid_backup_" into a view-only data view.
//
// Years run from 1385 to the working year + 1 (mended: the older list stopped at 1399, so the
// report could not run for any current year); the procedure receives the year's last two
// digits, read back by the two-digit rule. A month box without a month name sends 0.

#include "dataview/ReportCall.h"
#include "session/ScreenBase.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace vemak::reports {

class Frm_Tolid_Foroosh : public session::ScreenBase {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1385;
    static constexpr quint32 kFrozenColour = 180u << 16 | 200u << 8 | 103u;  // RGB(103, 200, 180)

    Frm_Tolid_Foroosh();
    ~Frm_Tolid_Foroosh() override;

    void Form_Load() override;

    // The years into the box, the current Shamsi year shown.
    void FillYear(QComboBox *cmbName);
    // The number of the month named (0 for no month's name); with a box, fills it with the
    // twelve names first and, with DefultMonth, selects the current month.
    int FillMounthText(QComboBox *cmbName, const QString &GetName, bool DefultMonth);

    void Cmd_Run_Click();
    void FormatPlanProductionSalesGrid();

    dataview::CXDataView *dataView() const { return m_view; }
    // The call of the last run; its literal form is the screen's statement.
    const dataview::ReportCall &lastCall() const { return m_call; }

    QLabel *Lbl_Sal = nullptr;
    QComboBox *cmb_sal = nullptr;
    QLabel *Lbl_Mah = nullptr;
    QComboBox *cmbMah = nullptr;
    QLabel *Lbl_Mah2 = nullptr;
    QComboBox *Cmb_Mah2 = nullptr;
    QPushButton *Cmd_Run = nullptr;
    QPushButton *Cmd_Exit = nullptr;
    QWidget *PicMaster = nullptr;
    QWidget *PicCR = nullptr;
    QWidget *PicNR = nullptr;

private:
    dataview::CXDataView *m_view = nullptr;
    dataview::ReportCall m_call{QStringLiteral("sp_Mizan_Barnameh_Tolid_backup_")};
};

}  // namespace vemak::reports
