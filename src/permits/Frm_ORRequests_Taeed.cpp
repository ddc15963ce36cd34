#include "permits/Frm_ORRequests_Taeed.h"
#include "permits/mdlPublic.h"

#include "core/ui/TemplateWrappers.h"
#include "platform/datalib/ui/DataView.h"

#include <QPushButton>

namespace vemak::permits {

const QString Frm_ORRequests_Taeed::kPriceQuestion =
    QStringLiteral("كالاي بدون قيمت در درخواست وجود دارد.آيا درخواست تائيد شود؟");

StageSettings Frm_ORRequests_Taeed::requestSettings()
{
    StageSettings s;
    s.objectName = "Frm_ORRequests_Taeed";
    s.caption = QStringLiteral("تاييد درخواست");
    s.helpTopic = QStringLiteral("Html\\Mojavez Taied.htm");
    s.kindCondition = QStringLiteral(" And OR_Mojavez Is Not Null ");
    s.supervision = 1;
    s.listedAbove = 0;
    s.checkState = 1;
    s.fromDays = 10;
    s.headerRights = 8;
    s.headerOptions = 136;
    s.rowsOptions = 26;
    s.depView = QStringLiteral("V_Departeman");
    s.depJoin = 3;
    s.depCaption = QStringLiteral("واحد صدور درخواست");
    s.copyCountOnSave = true;
    s.request = true;
    s.checkCaption = QStringLiteral("فقط درخواستهاي تاييد نشده");
    s.checkCondition = QStringLiteral(" and or_mojavez=1");
    return s;
}

Frm_ORRequests_Taeed::Frm_ORRequests_Taeed() : MojavezStageScreen(requestSettings())
{
    cmdTaeed = addStageButton("cmdTaeed", QStringLiteral("تاييد"));
    cmdEbtal = addStageButton("cmdEbtal", QStringLiteral("ابطال"));
    Cmd_Ret_Tanzim_2 = addStageButton("Cmd_Ret_Tanzim_2", QStringLiteral("برگشت درخواست به حالت تنظيم"));
    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
    connect(Cmd_Ret_Tanzim_2, &QPushButton::clicked, this, [this] { Cmd_Ret_Tanzim_2_Click(); });
}

void Frm_ORRequests_Taeed::stageShown(bool, bool confirm, bool, qint64 state)
{
    for (QPushButton *b : {cmdTaeed, cmdEbtal, Cmd_Ret_Tanzim_2})
        b->setEnabled(state == 1 && confirm);
}

void Frm_ORRequests_Taeed::rowsCommandsShown(bool)
{
    // Rows change only while the request waits for this user's confirmation.
    if (DV_D())
        DV_D()->setCommandEnabled(datalib::CmdEdit, cmdTaeed->isEnabled() && shownState() < 2);
}

void Frm_ORRequests_Taeed::afterViewsBuilt()
{
    cmdEbtal->setEnabled(false);
}

void Frm_ORRequests_Taeed::SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    permits::SetMojavezDarkhast(MojavezSN, Vaziat);
}

void Frm_ORRequests_Taeed::cmdTaeed_Click()
{
    confirmStage(QStringLiteral("آيا درخواست تاييد شود ؟"), QStringLiteral("تاييد درخواست"), kPriceQuestion);
}

void Frm_ORRequests_Taeed::cmdEbtal_Click()
{
    voidStage(QStringLiteral("آيا درخواست باطل شود ؟"), QStringLiteral("ابطال درخواست"),
              QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد"));
}

void Frm_ORRequests_Taeed::Cmd_Ret_Tanzim_2_Click()
{
    if (!permitHasRows() ||
        !askStage(QStringLiteral("آيا درخواست به مرحله تنظيم برگردد ؟"), QStringLiteral("بازگشت درخواست به مرحله تنظيم")))
        return;
    const QString reason = core::TemplateInputBox(QStringLiteral("لطفاً دلايل برگشت درخواست به مرحله تنظيم  را وارد نماييد"),
                                                  QStringLiteral("برگشت درخواست به مرحله تنظيم"), QString());
    returnToPreparation(reason);
}

}  // namespace vemak::permits
