/*
 * Sets up the permit confirmation stage on the shared stage frame. confirmationSettings fills the
 * stage's settings row. The constructor adds the confirm and void buttons. The frame's callbacks
 * enable those buttons from the shown permit's state and the confirm flag. Both click handlers put
 * the record word into the texts they pass to the frame's confirmStage and voidStage.
 */
#include "permits/Frm_MojavezHa_Taeeid.h"

#include "platform/datalib/ui/DataView.h"

#include <QPushButton>

namespace vemak::permits {

const QString Frm_MojavezHa_Taeeid::kCaption = QStringLiteral("تاييد مجوز");

StageSettings Frm_MojavezHa_Taeeid::confirmationSettings()
{
    StageSettings s;
    s.objectName = "Frm_MojavezHa_Taeeid";
    s.caption = kCaption;
    s.helpTopic = QStringLiteral("Html\\Mojavez Taied.htm");
    // Only permits whose OR_Mojavez is null are listed at this stage.
    s.kindCondition = QStringLiteral(" And OR_Mojavez is null ");
    s.supervision = 1;
    s.listedAbove = 0;
    s.checkState = 1;
    s.fromDays = 10;
    s.headerRights = 8;
    s.headerOptions = 136;
    s.rowsOptions = 26;
    s.copyCountOnSave = true;
    return s;
}

// The default screen delegates to the settings constructor with the confirmation row; other rows
// reach the same buttons and handlers.
Frm_MojavezHa_Taeeid::Frm_MojavezHa_Taeeid() : Frm_MojavezHa_Taeeid(confirmationSettings()) {}

Frm_MojavezHa_Taeeid::Frm_MojavezHa_Taeeid(StageSettings settings) : MojavezStageScreen(std::move(settings))
{
    cmdTaeed = addStageButton("cmdTaeed", QStringLiteral("تاييد"));
    cmdEbtal = addStageButton("cmdEbtal", QStringLiteral("ابطال"));
    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdEbtal, &QPushButton::clicked, this, [this] { cmdEbtal_Click(); });
}

void Frm_MojavezHa_Taeeid::stageShown(bool, bool confirm, bool, qint64 state)
{
    // Both buttons are on only for a permit in state 1 when the confirm flag is set; any other
    // state turns both off.
    cmdTaeed->setEnabled(state == 1 && confirm);
    cmdEbtal->setEnabled(state == 1 && confirm);
}

void Frm_MojavezHa_Taeeid::rowsCommandsShown(bool)
{
    // Row editing follows the confirm button: it is allowed only while that button is enabled and
    // the shown state is below 2. With no rows view, nothing is set.
    if (DV_D())
        DV_D()->setCommandEnabled(datalib::CmdEdit, cmdTaeed->isEnabled() && shownState() < 2);
}

void Frm_MojavezHa_Taeeid::afterViewsBuilt()
{
    // Once the views are built, the void button starts off; only stageShown turns it on.
    cmdEbtal->setEnabled(false);
}

void Frm_MojavezHa_Taeeid::cmdTaeed_Click()
{
    const QString word = recordWord();
    // The record word fills every text, so the same handler serves whatever records the stage
    // settings describe.
    confirmStage(QStringLiteral("آيا %1 تاييد شود ؟").arg(word), QStringLiteral("تاييد %1").arg(word),
                 QStringLiteral("كالاي بدون قيمت در %1 وجود دارد.آيا %1 تائيد شود؟").arg(word));
}

void Frm_MojavezHa_Taeeid::cmdEbtal_Click()
{
    const QString word = recordWord();
    voidStage(QStringLiteral("آيا %1 باطل شود ؟").arg(word), QStringLiteral("ابطال %1").arg(word),
              QStringLiteral("لطفاً دلايل ابطال اين %1 را وارد نماييد").arg(word));
}

}  // namespace vemak::permits
