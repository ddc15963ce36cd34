#pragma once
// The confirmation of movement permits (caption "تاييد مجوز"): a confirmer lists the permits
// the preparers he supervises sent for confirmation, corrects their requested counts, and
// confirms or voids them. The stage frame does the rest.

#include "permits/MojavezStageScreen.h"

namespace vemak::permits {

class Frm_MojavezHa_Taeeid : public MojavezStageScreen {
    Q_OBJECT
public:
    static const QString kCaption;

    Frm_MojavezHa_Taeeid();
    // The frame with any row of the stage settings, for screens and tests that need it (the
    // distribution requests' confirmation among them).
    explicit Frm_MojavezHa_Taeeid(StageSettings settings);
    static StageSettings confirmationSettings();

    void cmdTaeed_Click();
    void cmdEbtal_Click();

    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdEbtal = nullptr;

protected:
    void stageShown(bool prepare, bool confirm, bool approve, qint64 state) override;
    void rowsCommandsShown(bool fetched) override;
    void afterViewsBuilt() override;
};

}  // namespace vemak::permits
