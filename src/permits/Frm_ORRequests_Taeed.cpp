/*
 * Lists distribution requests for confirmation by reusing the permits' confirmation screen with
 * settings limited to tMojavez rows whose OR_Mojavez is set. It adds one button that sends a
 * request back to preparation. The base stageShown decides the other buttons, and this class then
 * enables its own button only for state 1 when the user may confirm.
 */
#include "permits/Frm_ORRequests_Taeed.h"
#include "permits/mdlPublic.h"

#include "core/ui/TemplateWrappers.h"

#include <QPushButton>

namespace vemak::permits {

StageSettings Frm_ORRequests_Taeed::requestSettings()
{
    // Starts from the permits' confirmation defaults, so only the fields overridden below differ.
    // The kind condition limits the list to rows with OR_Mojavez set.
    StageSettings s = confirmationSettings();
    s.objectName = "Frm_ORRequests_Taeed";
    s.caption = QStringLiteral("تاييد درخواست");
    s.kindCondition = QStringLiteral(" And OR_Mojavez Is Not Null ");
    s.depView = QStringLiteral("V_Departeman");
    s.depJoin = 3;
    s.depCaption = QStringLiteral("واحد صدور درخواست");
    s.request = true;
    s.checkCaption = QStringLiteral("فقط درخواستهاي تاييد نشده");
    s.checkCondition = QStringLiteral(" and or_mojavez=1");
    return s;
}

Frm_ORRequests_Taeed::Frm_ORRequests_Taeed() : Frm_MojavezHa_Taeeid(requestSettings())
{
    Cmd_Ret_Tanzim_2 = addStageButton("Cmd_Ret_Tanzim_2", QStringLiteral("برگشت درخواست به حالت تنظيم"));
    connect(Cmd_Ret_Tanzim_2, &QPushButton::clicked, this, [this] { Cmd_Ret_Tanzim_2_Click(); });
}

void Frm_ORRequests_Taeed::stageShown(bool prepare, bool confirm, bool approve, qint64 state)
{
    Frm_MojavezHa_Taeeid::stageShown(prepare, confirm, approve, state);
    // The base runs first so its buttons are set. The return button is then enabled only for a
    // request in state 1 when the user may confirm; state 0, or confirm false, leaves it disabled.
    Cmd_Ret_Tanzim_2->setEnabled(state == 1 && confirm);
}

void Frm_ORRequests_Taeed::SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    permits::SetMojavezDarkhast(MojavezSN, Vaziat);
}

void Frm_ORRequests_Taeed::Cmd_Ret_Tanzim_2_Click()
{
    // Nothing happens with no rows or when the user declines. The reason is asked only after
    // consent, and whatever the box returns, even empty, is passed to returnToPreparation.
    if (!permitHasRows() ||
        !askStage(QStringLiteral("آيا درخواست به مرحله تنظيم برگردد ؟"), QStringLiteral("بازگشت درخواست به مرحله تنظيم")))
        return;
    const QString reason = core::TemplateInputBox(QStringLiteral("لطفاً دلايل برگشت درخواست به مرحله تنظيم  را وارد نماييد"),
                                                  QStringLiteral("برگشت درخواست به مرحله تنظيم"), QString());
    returnToPreparation(reason);
}

}  // namespace vemak::permits
