#pragma once
// The frame the permit stage screens share (confirmation, and the preparation and approval
// screens as they come): the date filter strip, the header panel on tMojavez (Dv_m, view only
// on the later stages) and the goods rows on tMojavezHa (DV_D, typed in their grid), the
// list of the permits the stage's role rule lets the user see, the layout of the header by
// transaction, the rows' print and stock boxes, and the header combos' chain.
//
// What holds for the life of a window:
//  - The list is rebuilt from its parts each time (role rule, dates, the alert's permit, the
//    kind): every user value reaches it as a bound value; an alert text is used only when it
//    names one permit by its key.
//  - The stage buttons are disabled whenever a header is shown and enabled again only from
//    the user's flags for the shown permit's warehouse, type and transaction and its state.
//  - After a stage action the screen shows what the database holds, also when the server
//    refused the change.
//
// A screen is one row of StageSettings plus its own buttons (stageShown, addStageButton, or
// the preparation stages); a screen whose design gives other fields declares its own views
// (declareHeader, declareRows, loadViewLists) and the frame still connects and drives them.

#include "session/ScreenBase.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
class DvField;
struct StoreHookCall;
}  // namespace vemak::datalib

namespace vemak::permits {

// What one stage screen sets in the frame.
struct StageSettings {
    const char *objectName = "";
    QString caption;
    QString helpTopic;
    // The stage's kind condition: permits (OR_Mojavez empty) or requests.
    QString kindCondition;
    // Which supervision link lists a header: 1 a confirmer over the preparer, 2 an approver
    // over the confirmer; 0 the preparer's own departments.
    int supervision = 1;
    // The lowest state past it lists (the role rule's "Vaziat > n").
    int listedAbove = 0;
    // The state the check box keeps; 0: no check box.
    int checkState = 1;
    QString checkName = QStringLiteral("Chk_onlyTaeeid");
    QString checkCaption = QStringLiteral("فقط مجوزهاي تاييد نشده");
    // Days back of the from-date at load.
    int fromDays = 10;
    // Header rights: -1 the user's rights on tMojavez.
    int headerRights = 8;
    int headerOptions = 136;
    int rowsOptions = 26;
    // The header's department join and field.
    QString depView = QStringLiteral("V_TDeparteman");
    QString stateOneCaption = QStringLiteral("تاييد نشده");
    // An edited row's requested count becomes its approved count on save.
    bool copyCountOnSave = true;
    // The preparer lists of the header combos: active preparer roles of the department.
    bool preparerLists = false;
    // The preparation screen's views: the OR document (DcbOr on SefareshID through Vw_OR)
    // and the OR flag box Chk_OR in the header, the state's options from 1, the confirmer a
    // hidden column, project counterparties only; the rows' group and goods chosen in the
    // grid with the goods code beside them, no request row. The shown record leaves the
    // counterparty list as it is.
    bool preparationViews = false;

    // The department field's caption and the kind of its join (3: only records of a unit).
    QString depCaption = QStringLiteral("واحد صدور مجوز");
    int depJoin = 1;
    // The department list: the units of the user's active preparer roles.
    bool preparerDepartments = false;
    // The preparer and the confirmer as hidden columns of the header grid.
    bool peopleHidden = false;
    // The approval's rows: the goods code shown, the requested count read-only and the
    // approved count typed; the print carries the header.
    bool approvedCountTyped = false;
    // A distribution request: the receiving branch, the warehouses of the distribution chain,
    // the goods by name only, the request's print and its own words in the messages.
    bool request = false;
    // What the check box's rebuild puts before the dates, ticked or not.
    QString checkCondition;
    // The save guard's message for a header without transaction.
    QString typeMissing = QStringLiteral("نوع مجوز انتخاب نشده است");
    // The request preparation's header panel: the OR document before the receiving branch,
    // and the OR flag box before the state frame.
    bool orBeforeBranch = false;
};

class MojavezStageScreen : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kErrorTitle;
    static const QString kNoRows;
    // "وضعيت اين … توسط كاربر ديگري تغيير كرده است", the record's word in place of %1.
    static const QString kMovedOn;
    // The save guards' messages for a header without source warehouse, without warehouse type,
    // and without receiving warehouse or counterparty.
    static const QString kNoVemak;
    static const QString kNoNoeVemak;
    static const QString kNoDestination;

    explicit MojavezStageScreen(StageSettings settings);
    ~MojavezStageScreen() override;

    void Form_Load() override;
    const StageSettings &settings() const { return m_settings; }

    dataview::CXDataView *Dv_m() const { return m_header; }
    dataview::CXDataView *DV_D() const { return m_rows; }
    datalib::DateCtrl *FromDateCtrl() const { return m_fromDate.get(); }

    // Set by the alerts screen before the load: " And MojavezSn = " and a permit key.
    QString AlertWhere;
    qint32 HaveDarkhast = 0;

    virtual void cmdFilter_Click();
    void checkBox_Click();
    // The header controls of a transaction; the counterparty list while adding or editing;
    // the request combo from the request query.
    void SetMojavezLayout(const QVariant &tarakonesh, const QVariant &vemak, const QVariant &noeVemak);
    // As above; `keepCounterparties` leaves the counterparty list's condition as it is (the
    // record-shown handling of the preparation screens passes it).
    virtual void SetMojavezLayout(const QVariant &tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                  bool keepCounterparties);
    // Re-reads the shown header, runs the record-shown handling and re-reads the rows.
    void afterChange();
    // The stock box of the current row's goods.
    void mFlx_DblClick();

    // The header combos' chain.
    void dbcDepID_GotFocus();
    void dbcFVemak_GotFocus();
    void dbcNoeVemak_GotFocus();
    void DbcTarakonesh_GotFocus();
    void DbcTarakonesh_Change();
    void DbcTarakonesh_LostFocus();
    void dbcKalaID_GotFocus();
    // The header's save guards in order, every one shown; false when one failed.
    bool saveGuards();

    QTabWidget *sstParent = nullptr;
    QWidget *picCM = nullptr;
    QWidget *picDM = nullptr;
    QWidget *PicGM = nullptr;
    QWidget *PicNM = nullptr;
    QWidget *PicGD = nullptr;
    QWidget *PicCD = nullptr;
    QWidget *PicND = nullptr;
    QWidget *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QCheckBox *chkOnly = nullptr;

    QLineEdit *txtDarkhastNO = nullptr;
    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dbcDepID = nullptr;
    datalib::DataCombo *dbcFVemak = nullptr;
    datalib::DataCombo *dbcNoeVemak = nullptr;
    datalib::DataCombo *DbcTarakonesh = nullptr;
    QLabel *LblTVemak = nullptr;
    datalib::DataCombo *dbcTVemak = nullptr;
    QLabel *lblTarafeSanad = nullptr;
    datalib::DataCombo *dbcTarafeSanad = nullptr;
    QLabel *Lbldarkhast = nullptr;
    datalib::DataCombo *dbcDarkhast = nullptr;
    QLabel *LblOr = nullptr;
    datalib::DataCombo *DcbOr = nullptr;
    datalib::DataCombo *Dcb_Vemak_Interface = nullptr;
    QLabel *LblCustomerName = nullptr;
    QLabel *lblCustomerCode = nullptr;
    QLabel *LblCustomerCity = nullptr;
    datalib::DataCombo *Dbc_CustomerName = nullptr;
    datalib::DataCombo *Dbc_CustomerCode = nullptr;
    datalib::DataCombo *Dbc_CustomerCity = nullptr;
    QLabel *lblfdate = nullptr;
    QLabel *lbltdate = nullptr;
    QLineEdit *TxtFdate = nullptr;
    QLineEdit *TxtTdate = nullptr;
    datalib::DataCombo *dbcDarkhastKonandeh = nullptr;
    datalib::DataCombo *dbcTaeedKonandeh = nullptr;
    datalib::DataCombo *dbcTasvibKonandeh = nullptr;
    QLineEdit *txtDalilEbtal = nullptr;
    QLineEdit *txtTozih = nullptr;
    QGroupBox *fraVaziat = nullptr;
    // The goods combo of the rows' goods column; the grid opens an editor of its own.
    datalib::DataCombo *dbcKalaID = nullptr;
    // The OR flag box (preparation views only).
    QCheckBox *Chk_OR = nullptr;
    // The goods group combo of the rows' group column; its list goes into the grid's editor
    // once a screen has bound it.
    datalib::DataCombo *dbcGKalaID = nullptr;

protected:
    // A stage button on the tab control, disabled by every record-shown handling.
    QPushButton *addStageButton(const char *name, const QString &text);
    // The preparation screens' four stage buttons, in this order: send for confirmation,
    // confirm, approve, void; the record's word in their questions, the screen's own price
    // question and void prompt.
    struct PreparationStages {
        QPushButton *send = nullptr;
        QPushButton *confirm = nullptr;
        QPushButton *approve = nullptr;
        QPushButton *voidIt = nullptr;
    };
    PreparationStages addPreparationStages(const QString &priceQuestion, const QString &voidPrompt);
    // What the permit and the request preparation stages share: the preparer's own departments,
    // no check box, 15 days back, the user's rights on the header, the preparation views and
    // lists, and rows that keep their own approved count.
    static StageSettings preparationStage(const char *objectName, const QString &caption, const QString &helpTopic,
                                          const QString &kindCondition);
    // The stage's buttons from its flags (prepare, confirm, approve) and the shown state; by
    // default the preparation stages': sending is for the record's own preparer.
    virtual void stageShown(bool prepare, bool confirm, bool approve, qint64 state);
    // The shown record's commands: only its preparer changes it, and only while it is
    // prepared (state 0), as the rights on the header and the rows allow.
    void openToPreparer();
    // While a record is entered the unit list holds the units of the user's preparer roles;
    // afterwards every unit again.
    void limitUnitsToPreparer(bool limited);
    // The header chain's combos opened for a new record, kept as saved for an edited one.
    void openHeaderChain(bool open);
    // A new record's number from its seed and its warehouse, type and transaction, written
    // into the record, which starts in preparation (state 0); false, and said, when none came.
    bool numberNewRecord(const QString &seed, const QVariant &vemak, const QVariant &type, const QVariant &transaction,
                         const QString &noNumber);
    // Shows the header controls of a transaction and hides the others; `orDocument` shows the
    // OR document of a sale (116).
    void showTransactionControls(qint32 tarakonesh, bool orDocument);
    // The label beside the rows' command bar (the preparation screens' carton total).
    QLabel *addRowsLabel(const char *name);
    // The form's column, which scrolls on a small display.
    QVBoxLayout *formColumn() const { return m_column; }
    // The rows commands after a header is shown.
    virtual void rowsCommandsShown(bool) {}
    virtual void afterViewsBuilt() {}
    // The header's list rule, joins and fields, and its state guard; the rows' joins and
    // fields, their guard and their stock box; a screen with views of its own declares them.
    virtual void declareHeader(dataview::CXDataView &header);
    virtual void declareRows(dataview::CXDataView &rows);
    // The look-up lists the views read once the rows are built.
    virtual void loadViewLists();
    // The goods column (and the group column) whose cell editors get the combos' lists.
    void setGoodsColumns(datalib::DvField *goods, datalib::DvField *group);
    // The list rule from the shown from-date; one that is no day lists from the first day.
    void listFromShownDate();
    // A server's refusal, in the window's critical box.
    void showFailure(const QString &message);
    // Binds a header combo to a statement's rows; a failure is shown and the combo keeps its list.
    void bindList(datalib::DataCombo *combo, const QString &sql, const QVariantList &params, const QString &bound,
                  const QString &list);
    // A stage's own goods list as the goods cell takes the focus; false leaves the frame's.
    virtual bool goodsEntered() { return false; }
    // Puts the goods combo's list into the goods cell's open editor.
    void showGoodsList();

    // Stage actions' shared steps.
    bool permitHasRows();
    bool askStage(const QString &question, const QString &title);
    // The price question per row without price when the preference lists the department.
    bool rowsWithoutPriceAllowed(const QString &question);
    void changeState(qint16 newState, const QString *reason);
    // The state change alone, its refusal thrown (DbError) to a caller that holds more in
    // the same transaction.
    void callStateChange(qint16 newState, const QString *reason);
    // Closes the current row of an approved record after its question, the refusal shown,
    // then the row re-read; false when no close was asked of the server.
    bool closeCurrentRow();
    // Back to preparation with a reason (empty: none), the refusal shown, then the re-read.
    void returnToPreparation(const QString &reason);
    // A confirmation: rows, the question, the price question per row without price, the move.
    void confirmStage(const QString &question, const QString &title, const QString &priceQuestion);
    // A void: rows, the question, the reason (a cancelled box gives an empty one), the move.
    void voidStage(const QString &question, const QString &title, const QString &prompt);

    QVariant headerValue(const char *field) const;
    qint64 shownState() const;
    // "مجوز" or "درخواست", as the messages name the record.
    QString recordWord() const;
    void unloadMore() override;

private:
    void InitMojavezView();
    void InitMojavezHaView();
    void requestRows(dataview::CXDataView &dv);
    // Refuses a write to a record stored in `stored` (its state) that this screen did not show
    // so or may not change there (StateRefusedError, the stage's words).
    void requireStateShown(const QVariant &stored) const;
    void guardHeader(dataview::CXDataView &header);
    void guardRowsByHeader(dataview::CXDataView &rows);
    // The list rule from `from` (the from-date control's value); throws shamsi::DateError.
    void setListCondition(bool withAlert, bool onlyWaiting, bool fromCheckBox, const QString &from);
    void setListCondition(bool withAlert, bool onlyWaiting, bool fromCheckBox = false);
    void headerShown(bool fetched);
    void headerCommand(int command, bool &cancel);
    void rowsCommand(int command, bool &cancel);
    void rowsCellEditorOpened(datalib::DvField *field, QWidget *editor);
    void clearLink(datalib::DataCombo *combo, const char *field);
    void bindGoods(const QString &head);
    // Whether the transaction combo still lists what `sql` with `params` gave it at its last
    // binding here.
    bool listCurrent(const datalib::DataCombo *combo, const QString &sql, const QVariantList &params) const;

    StageSettings m_settings;
    QList<QPushButton *> m_stageButtons;
    PreparationStages m_preparation;
    QHBoxLayout *m_stagesLine = nullptr;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_rowsBar = nullptr;
    // The transaction list's keys and texts as its last binding here gave them.
    QVariantList m_typeKeys;
    QStringList m_typeTexts;
    dataview::CXDataView *m_header = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    // The shown record's state as read (null while none is shown).
    QVariant m_stateRead;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    datalib::DvField *m_goodsField = nullptr;
    datalib::DvField *m_groupField = nullptr;
    QPointer<datalib::DataCombo> m_goodsEditor;
};

}  // namespace vemak::permits
