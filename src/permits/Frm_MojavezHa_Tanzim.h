#pragma once
// The preparation of movement permits (caption "صدور مجوز"): a preparer lists the permits of
// his departments from the list's from-date to today, makes a new one with its number, fills
// it from an internal request or an OR document, types its goods rows and sends it for
// confirmation. Users holding the confirm or approve flag of the permit's warehouse, type and
// transaction may confirm, approve or void it here as well. The stage frame does the rest.
//
// What holds for the life of a window:
//  - Only the preparer edits a permit, and only while it is being prepared (state 0); its
//    department, warehouses, type, transaction and request stay as saved.
//  - A permit is saved only with a number: the date code of its date box, the warehouse, type
//    and transaction give it; no number, no permit.
//  - The OR flag is stored only when ticked (a user with every right on "Chk_OR" may tick
//    it); an unticked box stores nothing, so the record stays a permit on every list.
//  - Approval from here keeps the preparation number and does not test the stock.

#include "permits/MojavezStageScreen.h"

namespace vemak::permits {

class Frm_MojavezHa_Tanzim : public MojavezStageScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kPriceQuestion;
    static const QString kVoidReasonPrompt;
    static const QString kNoFromDate;
    static const QString kNoNumber;
    static const QString kNoGroup;
    static const QString kCartonTotal;

    Frm_MojavezHa_Tanzim();
    static StageSettings preparationSettings();

    void Form_Load() override;

    // The lists of the request and OR document combos, as their combos take the focus.
    void dbcDarkhast_GotFocus();
    void DcbOr_GotFocus();
    // Clears the header combos' list conditions and reads their lists again; the request
    // combo gets every internal request.
    void ResetHeaderCombos();

    QPushButton *CmdTanzim = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdTasvib = nullptr;
    QPushButton *cmdEbtal = nullptr;
    QLabel *lblSarjam = nullptr;

protected:
    void rowsCommandsShown(bool fetched) override;
    void afterViewsBuilt() override;
    bool goodsEntered() override;

private:
    void headerCommand(int command, bool &cancel);
    void headerAfterCommand(int command);
    void copySourceRows(const datalib::StoreHookCall &call);
    void rowsCommand(int command, bool &cancel);
    void rowsAfterCommand(int command);
    void filterRequests();
    bool numberNewPermit();
    void enableOrFlag();
    void bindRequests(const QString &where, const QVariantList &params);
    void clearRequest();

    bool m_savingNew = false;
};

}  // namespace vemak::permits
