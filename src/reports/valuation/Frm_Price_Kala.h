#pragma once
// The finished cost by formulation: for a date range, one warehouse and a range of the
// production planning's finished products, "sp_sakhtar_gheymat2_vemak" gives each product's
// materials with their average receipt rate in the warehouse and their rate in the
// product's structure; Rpt_Price_Kala lists them with the total per product. No grid, no
// export: the print-out's preview is the only output.
//
// The call is bound: the dates as their digit texts, the warehouse and product keys as
// decimals. A product box holding no entry of its list takes its open end (0 from, 999999.999
// to), where the composed text got two adjacent commas. The page header shows the chosen
// warehouse beside "وماک".

#include "platform/reportman/Report.h"
#include "session/ScreenBase.h"

#include <QPointer>

class QPushButton;

namespace vemak::core {
class ShamsiD;
}
namespace vemak::datalib {
class DataCombo;
}
namespace vemak::dataview {
class ReportCall;
}

namespace vemak::reports {

class Rpt_Price_Kala : public reportman::Report {
    Q_OBJECT
public:
    Rpt_Price_Kala();
    // The warehouse the page header names.
    void setWarehouse(const QString &name);

private:
    void PageHeader_Format();
};

class Frm_Price_Kala : public session::ScreenBase {
    Q_OBJECT
public:
    static constexpr const char16_t *kBadWarehouse = u" لطفا اطلاعات وماک را صحيح وارد نماييد ";
    static constexpr const char16_t *kBadDate = u"لطفا تاريخ را صحيح وارد نماييد";

    Frm_Price_Kala();
    ~Frm_Price_Kala() override;

    void Form_Load() override;
    void Cmd_Run_Click();
    // The procedure call the boxes give as they stand (no checks).
    dataview::ReportCall runCall() const;

    // The print-out while its preview is open.
    Rpt_Price_Kala *report() const { return m_report.data(); }

    core::ShamsiD *Txt_FDate = nullptr;
    core::ShamsiD *Txt_TDate = nullptr;
    datalib::DataCombo *Dc_Vemak = nullptr;
    datalib::DataCombo *Dc_FKala = nullptr;
    datalib::DataCombo *Dc_TKala = nullptr;
    QPushButton *Cmd_Run = nullptr;
    QPushButton *Cmd_Exit = nullptr;

protected:
    void unloadMore() override;

private:
    QPointer<Rpt_Price_Kala> m_report;
};

}  // namespace vemak::reports
