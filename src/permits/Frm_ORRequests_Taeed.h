#pragma once
// The confirmation of distribution requests (caption "تاييد درخواست"): a confirmer lists the
// requests the preparers he supervises sent for confirmation, corrects their requested
// counts, and confirms, voids or returns them to preparation with a reason. The permits'
// confirmation does the rest, with the request's header, rows and print.

#include "permits/Frm_MojavezHa_Taeeid.h"

namespace vemak::permits {

class Frm_ORRequests_Taeed : public Frm_MojavezHa_Taeeid {
    Q_OBJECT
public:
    Frm_ORRequests_Taeed();
    static StageSettings requestSettings();

    void Cmd_Ret_Tanzim_2_Click();
    // Prints one request, marked when it is not approved.
    void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat);

    QPushButton *Cmd_Ret_Tanzim_2 = nullptr;

protected:
    void stageShown(bool prepare, bool confirm, bool approve, qint64 state) override;
};

}  // namespace vemak::permits
