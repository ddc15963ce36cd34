#pragma once
// The preparation of distribution requests (caption "تنظيم درخواست"): the requests of the
// user's issuing units dated from the list's from-date to today (Dv_m, a request being a
// tMojavez row whose OR_Mojavez is set) and the goods rows of the current request (DV_D,
// typed in their grid). The stage frame does the rest: the layout, the header combos' chain,
// the stage buttons and actions, the save guards.
//
// What holds for the life of a window:
//  - The header is chosen top down: issuing unit, source warehouse, warehouse type,
//    transaction, then what the transaction shows. Entering a link clears the links below it
//    and fills its own list from the user's preparer roles in force for the links above.
//  - Editing a request is for its preparer while it is being prepared (state 0); sending,
//    confirming, approving and voiding follow the state and the user's roles for the
//    request's warehouse, type and transaction, read again each time a request is shown.
//  - A new request is numbered from its date and the site's branch code (the preference
//    "CreateRequestNO"); a site without a listed branch code saves no request.
//  - Every user value reaches a statement as a bound value; the list's date range goes
//    through the one rule of stored date ranges, so it holds across 1399/1400.

#include "permits/MojavezStageScreen.h"
#include "platform/base/Decimal.h"

#include <optional>

namespace vemak::permits {

class Frm_ORRequests_Tanzim : public MojavezStageScreen {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kHelpTopic;
    static const QString kNoTarakonesh;
    static const QString kNoFromDate;
    static const QString kNoBranchCode;
    static const QString kNoBranchTitle;
    static const QString kNoNumber;
    static const QString kCartonTotal;
    static const QString kNoGoods;
    static const QString kNoSaleRight;
    static const QString kNoSaleRightTitle;
    static const QString kPriceQuestion;
    static const QString kVoidReasonPrompt;

    Frm_ORRequests_Tanzim();
    static StageSettings requestPreparationSettings();

    void Form_Load() override;
    void cmdFilter_Click() override;

    // The number offset of a branch code, compared as exact text; nullopt for a code that is
    // not listed (an empty code is not listed either).
    static std::optional<qint64> branchOffset(const QString &branchCode);
    // The number seed of a date box's text: its digits as a number less the offset, as text;
    // empty when the box holds no number.
    static QString numberSeed(const QString &dateBoxText, qint64 offset);

    void dbcDarkhast_GotFocus();
    void dbcTVemak_LostFocus();
    // The controls of a transaction, the counterparty condition while adding or editing
    // (unless `keepCondition`), and the request query for the warehouse and type. An empty or
    // non-numeric warehouse or type is none: the layout still follows the transaction and the
    // request query is not asked.
    void ShowTransactionControls(qint32 tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                 qint32 tarakoneshForQuery, bool keepCondition);
    using MojavezStageScreen::SetMojavezLayout;
    // The frame's layout calls, as this screen's transaction controls.
    void SetMojavezLayout(const QVariant &tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                          bool keepCounterparties) override;
    // Binds the source warehouse to every warehouse of the user's roles. Nothing calls it.
    void BindFromVemakCombo(bool flag);
    // Empties the combo conditions of the source warehouse, type, counterparty and
    // transaction and reads their lists again.
    void ClearHeaderComboFilters();
    // The total of the approved counts of the shown request's rows.
    Decimal SumApprovedCount() const;
    // Closes the current row of an approved request. Nothing on the screen calls it.
    void CloseRequestRow();
    // Prints a request (its key and state as the header holds them).
    void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat);

    // The branch code read at the last save of a new request.
    QString RequestBranchCode;

    QLabel *lblSarjam = nullptr;
    QPushButton *CmdTanzim = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdTasvib = nullptr;
    QPushButton *cmdEbtal = nullptr;

protected:
    void declareHeader(dataview::CXDataView &header) override;
    void declareRows(dataview::CXDataView &rows) override;
    void loadViewLists() override;
    void afterViewsBuilt() override;
    void rowsCommandsShown(bool fetched) override;
    // The goods list of a row being added or edited, as the goods cell takes the focus:
    // every goods item, or only those with a sale code of the product master data when the
    // request's type and transaction ask for it.
    bool goodsEntered() override;

private:
    void setRequestComboCondition();
    void headerCommand(int command, bool &cancel);
    void headerAfterCommand(int command);
    void copyRequestLines(const datalib::StoreHookCall &call);
    void rowsCommand(int command, bool &cancel);
    bool numberNewRequest();
    void askRequestQuery(const std::optional<Decimal> &vemak, const std::optional<Decimal> &noeVemak, qint32 tarakonesh);
    void showRequestCombo();

    bool m_savingNew = false;
};

}  // namespace vemak::permits
