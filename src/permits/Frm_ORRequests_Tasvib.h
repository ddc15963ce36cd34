#pragma once
// The approval of distribution requests (caption "تصويب درخواست"): an approver lists the
// confirmed requests whose confirmer he supervises, types the approved counts, and approves a
// request once no goods is short of stock, voids it, returns it to preparation with a reason,
// closes the rows of an approved one and prints it. The approval screen of permits does the
// rest, on the request's settings.

#include "permits/Frm_MojavezHa_Tasvib.h"

namespace vemak::permits {

class Frm_ORRequests_Tasvib : public Frm_MojavezHa_Tasvib {
    Q_OBJECT
public:
    Frm_ORRequests_Tasvib();
    static StageSettings requestApprovalSettings();

    // Confirms the shown request; kept for a caller, no button reaches it.
    void ConfirmRequest();
    // Prints one request, marked when it is not approved.
    void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat);
    bool IsTasvibKonandeh() const { return mayApprove(); }

protected:
    void afterViewsBuilt() override;

private:
    void headerCommandTaken(int command, bool &cancel);
};

}  // namespace vemak::permits
