#pragma once
// The document screen, and its older form frmAsnad through the older profile
// (DocumentScreenProfile.h): one window per transaction family (1 receipts, 101 issues, 80 opening
// stock, 81 issue corrections, 181 receipt corrections) listing the user's documents of the
// current warehouse in the header view DV_aSanad, with the goods rows of the current document
// in the rows view DV_aRadifeSanad, and the side buttons beside them.
//
// What holds for the life of a window:
//  - NoeTarakoneshID is the family the main window handed over; it never changes.
//    TarakoneshID starts as the family without any layout; every later write through the
//    property stores it and runs SetTarakoneshLayout, also when the value is the same.
//  - The list shows the user's documents of the warehouse, of the family's types and of the
//    warehouse types the user may use there, dated from the list's from-date up to and
//    including the first day of the next working year (SetSanadFilter). The from-date is the
//    one saved for the family when the date box accepts it, else the first day of the working
//    year. Every value in a condition is bound.
//  - The rows' goods list stays empty ("1<>1") until a row command or the goods box puts back
//    the family's goods condition, which the window keeps as KalaWhereCondition.
//  - A look-up field's value is its key: "Mojavez" and "Darkhast" give MojavezID and
//    DarkhastID, their texts the descriptions.
//  - The unload saves nothing; the issues window empties the card print's two lists.

#include "dataview/CXDataView.h"
#include "documents/DocumentParts.h"
#include "documents/DocumentScreenProfile.h"
#include "documents/TarakoneshLayout.h"
#include "documents/TransactionTypes.h"
#include "platform/base/Decimal.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemak::datalib {
class DataCombo;
class DataViewFields;
class DateCtrl;
struct StoreCommand;
struct StoreHookCall;
}  // namespace vemak::datalib

namespace vemak::documents {

// The access name, help topic and caption of a family (TransactionTypes.h).
struct DocumentFamily {
    qint32 code;
    const char *accessName;
    const char16_t *caption;
    const char16_t *helpTopic;
    const char16_t *cardCaption;  // nullptr: the card button is never shown
    bool contractorButton;
    const char *printItem;  // the access name of the family's print-out
};
// The family of a code; nullptr for a code that is none.
const DocumentFamily *documentFamily(qint32 code);

// A condition with its values, ready for a data view.
struct BoundCondition {
    QString sql;
    QVariantList params;
};

struct HeaderValues;

// The stock figures of a goods item in the document's warehouse, in the procedure's order.
struct RowStockFigures {
    Decimal receivedTemporary;
    Decimal receivedFinal;
    Decimal issuedTemporary;
    Decimal issuedFinal;
};

// The document list's filter: the warehouse and the dates (both ends included), the family's
// types (the screen's current type for the families of one type) and the user's enabled
// warehouse types of the warehouse. Dates in the stored form yymmdd.
BoundCondition sanadFilter(qint32 family, qint32 tarakoneshID, const QString &fromDate, const QString &toDate);
// The goods condition of the family's rows (goods of the current warehouse).
BoundCondition goodsCondition(qint32 family);
// The statement that, on SQL Server, holds the stock of one goods item in one warehouse for
// the rest of the transaction (an exclusive application lock the transaction owns), so that
// two clients drawing it are checked one after the other. The embedded server needs none:
// its write transaction takes the one writer's lock at its start.
BoundCondition stockLockStatement(const QVariant &vemak, const QVariant &kala);
// Whether a stored date falls within the working year: from its first day up to, not
// including, the first day of the next year (compared as days, so 1399 and 1400 both work).
bool withinWorkingYear(const QString &date, const QString &firstDay, const QString &nextFirstDay);
// The card print's statement for an issue document: its draws on cards, with the columns the
// print-out "Rpt_KartHavaleh" reads.
BoundCondition cardPrintQuery(const QVariant &sanad);

class frmAsnad_New : public TypedDocumentScreen,
                     public DocumentHeaderBoxes,
                     public DocumentRowBoxes,
                     public DocumentMoneyBoxes {
    Q_OBJECT
    Q_PROPERTY(qint32 NoeTarakoneshID MEMBER NoeTarakoneshID)
    Q_PROPERTY(qint32 TarakoneshID READ TarakoneshID WRITE setTarakoneshID)
public:
    static const QString kSanadLogFields;

    frmAsnad_New();
    // The screen as the profile describes it (the older screen: kOlderDocumentScreen).
    explicit frmAsnad_New(const DocumentScreenProfile &profile);
    ~frmAsnad_New() override;

    const DocumentScreenProfile &profile() const { return *m_profile; }
    // Whether the window works for the finance-side user (gMaliUser at its load, where the
    // profile heeds it).
    bool financeUser() const { return m_financeUser; }

    void Form_Load() override;

    // The window's caption, pages and panels by family; once, at load.
    void SetFormCaption();
    // The requirement values of the last call to the server (0 until one was made).
    const RequirementValues &Access() const { return m_access; }
    void SetSanadFilter(const QString &fromDate, const QString &toDate);

    dataview::CXDataView *DV_aSanad() const { return m_header; }
    dataview::CXDataView *DV_aRadifeSanad() const { return m_rows; }
    // The finance part and the money rows: made only for the finance-side user.
    dataview::CXDataView *DV_aSanadeMali() const { return m_finance; }
    dataview::CXDataView *DV_aRialeSanad() const { return m_money; }
    datalib::DateCtrl *FilterDateCtrl() const { return m_filterDate.get(); }
    const BoundCondition &KalaWhereCondition() const { return m_kalaWhere; }
    const QString &SanadLogFields() const { return m_sanadLogFields; }
    // The date range the list was last filtered on.
    const QString &listFromDate() const { return m_fromDate; }
    const QString &listToDate() const { return m_toDate; }

    void cmdFilter_Click();
    void Cmd_DisplayMojavez_Click();
    void Cmd_MojavezInfo_Click();
    void CmdProduct_sefareshDate_Click();
    void Command1_Click();
    void cmdDarj_Click();
    void cmdEslah_Click();
    // The rights mask (8 view, 1 insert, 2 update, 4 delete) the session's rights list gives
    // action 2001; 8 without a row for it. Nothing in the screen asks it.
    qint32 GetActionAccess() const;
    // Finalising (or making temporary) and sending to finance (Finalising.cpp).
    void cmdChangeVaziat_Click();
    void cmdErsal_Click();

    // The header's look-up combos (HeaderLookups.h): each list is rebuilt from the header
    // values when its combo takes the focus; nothing is kept between focuses.
    void dcbNoeVemakID_GotFocus();
    void dcbNoeVemakID_LostFocus();
    void dcbNoeVemakID_Change();
    void dcbEDNoeVemakID_GotFocus();
    void dcbTarakoneshID_Change();
    bool followShownType(const datalib::FieldValues &shown);
    void dcbESSanadID_GotFocus();
    void dcbMarjaSanadID_GotFocus();
    void dcbTarafeSanadID_GotFocus();
    void dcbTarafeSanadID_Change();
    void dcbBarnamehID_GotFocus();
    void dcbDarkhast_GotFocus();
    void dcbMojavez_GotFocus();
    void dcbMojavez_LostFocus();
    void dcbEDVemakID_Change();

    // The header view's events and the screen's small routines (HeaderCommands.cpp).
    void DV_aSanad_CommandClick(int aCommand, bool &aCancel);
    void DV_aSanad_AfterCommandClick(int aCommand);
    void DV_aSanad_AfterSPExecute(int aSPKind, const datalib::StoreCommand &aCommand);
    void DV_aSanad_BindDBComponent(QObject *aComponent);
    void DV_aSanad_GetGridProperties();
    // What the record shown allows, and the header's checks before a store (HeaderDisplay.cpp).
    void DV_aSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void DV_aSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    void txtShomareh_LostFocus();
    // The first five requirement values of the record's warehouse type, type and counterparty,
    // as the server gives them now.
    RequirementValues requirementsOf(const datalib::FieldValues &values);
    // Whether the rows view may store its current row (the permit of a type-10 document).
    bool CheckSaveRadif();
    // The rows view's events, the stock figures and the stock box (RowCommands.cpp).
    void DV_aRadifeSanad_CommandClick(int aCommand, bool &aCancel);
    void DV_aRadifeSanad_AfterCommandClick(int aCommand);
    void DV_aRadifeSanad_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    // The rows' record-shown rules and their goods boxes' lists (RowLookups.cpp).
    void DV_aRadifeSanad_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void DV_aRadifeSanad_BindDBComponent(QObject *aComponent);
    // The goods list of an issue row being added or edited, rebuilt at each focus of the goods
    // box (the panel's or the grid cell's editor).
    void dcbKalaID_GotFocus();
    // The current row's goods in the header's warehouse; the row itself left out while edited.
    RowStockFigures VaredehSadereh();
    void ShowMojoodi();
    void txtFilter_KeyUp(int keyCode, int shift);
    // A character typed in the asset-number box; 0 comes back for one that is swallowed.
    void TxtShomarehAmval_KeyPress(int &keyAscii);
    void chkSum_Click();
    void cmdKarteShenasaee_Click();
    void openCardForm();
    void CmdPrint_Click();

    // The window state the header commands keep.
    bool SanadIsNew() const { return m_sanadIsNew; }
    const QString &SaveBarnamehID() const { return m_saveBarnamehID; }
    const QString &DarkhastWhereCondition() const { return m_darkhastWhere; }
    const QString &SanadLogOldValues() const { return m_logOld; }
    const QString &SanadLogNewValues() const { return m_logNew; }
    bool SanadSPExecuted() const { return m_spExecuted; }
    bool FocusRowsOnSave() const { return m_focusRowsOnSave; }

    // The controls, named as the screen's description names them.
    QWidget *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    datalib::DataCombo *dcbFormTarakoneshID = nullptr;
    // The header's and rows' boxes are the family's (DocumentParts.h); the older screen's goods
    // box dcbKalaID among them (the live one uses the box the rows view makes).

    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QCheckBox *chkSanadJaygozin = nullptr;
    QCheckBox *chkSum = nullptr;
    // The labels the layout shows, hides or captions with their controls.
    QLabel *lblTarafeSanadID = nullptr;
    QLabel *lblBarnamehID = nullptr;
    QLabel *lblEDVemakID = nullptr;
    QLabel *lblEDNoeVemakID = nullptr;
    QLabel *lblMoaserDate = nullptr;
    QLabel *lblDarkhast = nullptr;
    QLabel *lblMojavez = nullptr;
    QLabel *lblMarjaSanadID = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *lblShomareh1 = nullptr;
    QLabel *lblShomareh2 = nullptr;
    // Beside the number box: the duplicate hint.
    QLabel *lblErrMsg = nullptr;
    // The older form's reference boxes: the reference document's number beside its box, and
    // its key and kind (transaction type) kept hidden. Shown from the reference, never stored.
    QLineEdit *txtMarja = nullptr;
    QLineEdit *txtMarjaSanadID = nullptr;
    QLineEdit *txtNoeMarja = nullptr;

    QWidget *picGrid1 = nullptr;
    QWidget *picDetails1 = nullptr;
    QWidget *picCommands1 = nullptr;
    QWidget *picNavigation1 = nullptr;
    QLineEdit *txtDarajeh = nullptr;
    QLineEdit *txtKholoos = nullptr;
    QLineEdit *txtRadifeBarnamehID = nullptr;
    QLineEdit *TxtShomarehAmval = nullptr;
    // The goods box the rows view makes for "KalaID".
    datalib::DataCombo *KalaGridCombo = nullptr;
    // The older form's row boxes: the row's goods key, and the expiry date and laboratory
    // result ("نتيجه": none, قبول, مشروط, رد) of the notice row it was received against.
    QLineEdit *txtKalaID = nullptr;
    QLineEdit *txtEnghezaDate = nullptr;
    QGroupBox *fraNatijeh = nullptr;

    QPushButton *cmdMojoodi = nullptr;
    QPushButton *Cmd_DisplayMojavez = nullptr;
    QPushButton *Cmd_MojavezInfo = nullptr;
    QPushButton *CmdProduct_sefareshDate = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdDarj = nullptr;
    QPushButton *cmdEslah = nullptr;
    QPushButton *cmdKarteShenasaee = nullptr;
    QPushButton *cmdChangeVaziat = nullptr;
    QPushButton *cmdErsal = nullptr;
    QPushButton *CmdPrint = nullptr;
    // The money sub-views' boxes are the family's (DocumentMoneyBoxes): made here, never shown.

protected:
    // Fits the window to the current type (TarakoneshLayout.h): requirement values, masks,
    // captions and the header's insert procedure. Nothing is kept between calls but the
    // requirement values, which stay when the warehouse type or the type has no key.
    void applyTarakoneshLayout() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;
    void unloadLast() override;

private:
    void buildHeaderView(qint32 headerMask);
    void buildRowsView(qint32 headerMask);
    // The first conditions of the header's lists: the older screen's plain ones from the load,
    // the live screen's empty until its look-ups bind theirs.
    void setFirstListConditions(datalib::DataViewFields &f);
    // The finance part and money rows of the finance-side user.
    void buildFinanceViews();
    // The live table's layout of the current type under the server's requirement values.
    TypeLayout liveLayout();
    // The older layout's own steps: the notice left to the captions, the finance-side user's
    // row boxes and the grading warehouses' purity and grade.
    void applyOlderLayoutSteps(qint32 rowMask);
    // The older form's panel (OlderPanel.cpp): its captions and boxes at construction, the
    // boxes kept in step with the shown document and row once the views exist.
    void buildOlderPanel();
    void connectOlderPanel();
    void showReference(const QVariant &marjaSanad);
    void showRowOrigin(const QVariant &kala, const QVariant &noticeRow);
    void placeMadeEditors();
    void fetchRequirements();
    void applyHeaderMask(const TypeLayout &layout);
    void applyRowMask(qint32 rowMask);
    void applyCaptions(const TypeCaptions &captions);
    void showFailure(const QString &message);
    void connectLookups();
    // The header values the look-up lists read now.
    HeaderValues headerValues() const;
    // Sets a header field and the combo that shows it (empty: a null value).
    void setHeaderValue(const QString &field, datalib::DataCombo *combo, const QVariant &value);
    // Writes the user's choice in a combo to its field.
    void keepChoice(const QString &field, datalib::DataCombo *combo);
    // Fills an empty warehouse-type combo from the saved setting when the value is listed.
    void preselectWarehouseType(datalib::DataCombo *combo, const QString &field);
    // Binds a combo to a list; a failure is shown and the combo keeps what it had.
    void bindList(datalib::DataCombo *combo, const BoundCondition &list, const QString &boundColumn,
                  const QString &listColumn, const QString &extraColumn);
    // Opens a neighbouring screen; a failure of its load is shown, not passed on.
    void shownOrTold(const std::function<void()> &open);

    // The header commands (HeaderCommands.cpp).
    void connectHeaderCommands();
    void headerStoreHook(const datalib::StoreHookCall &call);
    // Refuses a command on a document made final since it was shown: one audit line on the
    // object, the box; true when refused.
    bool refusedAsFinal(const QString &object, int state, const QString &newValues);
    QString finalRefusalText() const;
    // The rows' commands (RowCommands.cpp).
    void connectRowCommands();
    void connectRowLookups();
    void markGoodsMasterStatus();
    void rowsStoreHook(const datalib::StoreHookCall &call);
    void drawOnCards(const datalib::StoreHookCall &call, const QVariant &sanad, const QVariant &vemak, const QVariant &noeVemak);
    void connectCardCommands();
    void deleteCorrectionRow();
    void rowSaveChecks(bool &aCancel);
    void printDocument();
    QVariant rowValue(const QString &field) const;
    bool issueSide() const;
    bool transferNumberAccepted();
    bool siteSwitchRefuses();
    void prepareSave(bool &aCancel);
    void deleteLinkedDocument();
    void afterSaveOrAbort(int command);
    // The Edit freeze of a permit document, New opening it, the permit list after Save and Abort.
    void afterPermitSteps(int aCommand);
    void freezeForEdit();
    QString headerLogValues() const;
    bool hasRows();
    QVariant headerValue(const QString &field) const;
    // The correction windows' display lists of the reference and replacement combos.
    void bindCorrectionDisplayLists();
    // The rows' master-data column, shown for the types whose goods link to the sales master.
    void showMasterColumn();
    void connectFinalising();
    // The follow-ups of a document just made final, inside the finalising's transaction.
    void runFollowUps(const QVariant &key);

    bool m_sanadIsNew = false;
    QString m_saveBarnamehID;
    QString m_darkhastWhere;
    QVariantList m_darkhastParams;
    QString m_logOld;
    QString m_logNew;
    bool m_spExecuted = false;
    bool m_focusRowsOnSave = false;
    bool m_rowsFromNotice = false;  // the last stored header got its notice's rows
    QVariant m_storedKey;           // the key of the header last stored

    const DocumentScreenProfile *m_profile = nullptr;
    bool m_financeUser = false;
    const DocumentFamily *m_family = nullptr;
    // The family of a window opened for one type outside the profile's families.
    DocumentFamily m_oneTypeFamily{};
    dataview::CXDataView *m_finance = nullptr;
    dataview::CXDataView *m_money = nullptr;
    dataview::CXDataView *m_header = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_filterDate;
    BoundCondition m_kalaWhere;
    QString m_sanadLogFields;
    QString m_fromDate;
    QString m_toDate;
    RequirementValues m_access;
    // The grid cell's goods editor while it is open; it shows the goods box's list.
    QPointer<QWidget> m_goodsEditor;
    // An Edit under a request or permit closed the requested-quantity box.
    bool m_requestedClosedOnEdit = false;
    // Once a document with a request or permit was shown, the rows' group column stays shown.
    bool m_groupColumnShown = false;
};

}  // namespace vemak::documents
