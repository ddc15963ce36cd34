#include "permits/Frm_ORRequests_Tasvib.h"
#include "permits/PreparationSteps.h"
#include "permits/mdlPublic.h"

#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DataView.h"

#include <QLineEdit>

namespace vemak::permits {

StageSettings Frm_ORRequests_Tasvib::requestApprovalSettings()
{
    StageSettings s = approvalSettings();
    s.objectName = "Frm_ORRequests_Tasvib";
    s.caption = QStringLiteral("تصويب درخواست");
    s.kindCondition = QStringLiteral(" And OR_Mojavez Is Not Null ");
    s.rowsOptions = 26;
    s.depView = QStringLiteral("V_Departeman");
    s.depJoin = 3;
    s.depCaption = QStringLiteral("واحد صدور درخواست");
    s.request = true;
    s.checkCaption = QStringLiteral("فقط درخواستهاي تصويب نشده");
    s.checkCondition = QStringLiteral(" and OR_Mojavez=1");
    s.typeMissing = QStringLiteral("نوع درخواست انتخاب نشده است");
    return s;
}

Frm_ORRequests_Tasvib::Frm_ORRequests_Tasvib() : Frm_MojavezHa_Tasvib(requestApprovalSettings()) {}

void Frm_ORRequests_Tasvib::afterViewsBuilt()
{
    Frm_MojavezHa_Tasvib::afterViewsBuilt();
    // After the frame's own handling, which runs the save guards and may cancel.
    connect(Dv_m(), &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { headerCommandTaken(command, cancel); },
            Qt::DirectConnection);
}

// Reached only where the header may be changed (the screen's header is view only).
void Frm_ORRequests_Tasvib::headerCommandTaken(int command, bool &cancel)
{
    if (command == datalib::CmdNew || command == datalib::CmdEdit) {
        // What a request is for does not change while it is edited.
        preparation::openHeaderChain({dbcFVemak, DbcTarakonesh, dbcNoeVemak, dbcDepID}, command == datalib::CmdNew);
        return;
    }
    if (command != datalib::CmdSave || cancel || Dv_m()->State() != 1)
        return;
    QString number;
    try {
        number = preparation::nextNumber(txtDate->text().remove(u'/'), dbcFVemak->BoundText(), dbcNoeVemak->BoundText(),
                                         DbcTarakonesh->BoundText());
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), 524304, kErrorTitle);
        cancel = true;
        return;
    }
    // A request without its number is not saved: it could never be found by it.
    if (number.trimmed().isEmpty()) {
        core::TemplateMsgBox(preparation::kNoRequestNumber, 524304, kErrorTitle);
        cancel = true;
        return;
    }
    Dv_m()->Fields()(QStringLiteral("MojavezNo")).setValue(number);
    txtDarkhastNO->setText(number);
}

void Frm_ORRequests_Tasvib::ConfirmRequest()
{
    if (permitHasRows() && askStage(QStringLiteral("آيا درخواست تاييد شود ؟"), QStringLiteral("تاييد درخواست")))
        changeState(2, nullptr);
}

void Frm_ORRequests_Tasvib::SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat)
{
    permits::SetMojavezDarkhast(MojavezSN, Vaziat);
}

}  // namespace vemak::permits
