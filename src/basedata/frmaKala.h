#pragma once
// The goods screen: the goods table aKala in one data view (DV_aKala) with its detail
// panel, where goods are made, edited, deactivated and deleted.
//
// Around the view's commands the screen keeps, for the life of the window:
//  - the saved row filter " Isactive<>3" (finally inactive goods are not listed), to which
//    the active-only switch returns;
//  - the rial-by-default flag, from the preference DefaultRialikala (active, value 1), which
//    New puts into the rial option;
//  - the chosen request type, taken from the procurement combo before every command, so
//    the link written with a Save is the choice at the moment Save was pressed;
//  - the delete snapshot (goods and group key), taken before a Delete and used to remove
//    the link with it;
//  - the request type read for the goods item shown, which the link's write must still
//    find under the lock;
//  - the audit line of the view's writes (ViewAudit, GoodsScreens.h);
//  - the new-pressed flag, linking a New to the Save or Abort that ends it.
//
// The link is written in the goods view's store hook, in the transaction of the goods' own
// insert, update or delete: a link the server refuses takes the goods' write back with it,
// and a type another clerk set, changed or removed for the goods item since the screen read
// it refuses the whole write with the changed-row message and is shown in its place.
//
// The usage check before a Delete is the server's ("_sp_CheckExisitKala_2"): a goods item
// in use keeps its row, the server's message is shown and nothing is logged.
// Saves of edits go through "X_aKala_Update" for a user holding all rights on that access
// name, through "aKala_Update" otherwise; new rows through the view's own INSERT.

#include "basedata/GoodsWindow.h"

class QCheckBox;
class QLineEdit;

namespace vemak::datalib {
class DataCombo;
struct StoreHookCall;
}  // namespace vemak::datalib

namespace vemak::basedata {

class frmaKala : public GoodsWindow {
    Q_OBJECT
public:
    // The audit line's field list.
    static const QString kLogFieldNames;

    frmaKala();
    ~frmaKala() override;

    void Form_Load() override;

    bool rialByDefault() const { return m_rialByDefault; }
    QString savedRowFilter() const { return m_savedFilter; }

    // The buttons' and the switch's work, also for the keyboard.
    void ChkActiveProduct_Click();

    QLineEdit *txtBarcode = nullptr;
    QLineEdit *TxtMasterName = nullptr;
    datalib::DataCombo *DCMasterStatus = nullptr;
    QLineEdit *TxtSulmDsc = nullptr;
    QCheckBox *ChkActiveProduct = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDataView();
    void DV_aKala_FillDetailsWithData(const datalib::FieldValues &aClip, bool aFetched);
    void DV_aKala_GetDataValidation(const datalib::FieldValues &aValues, datalib::ErrorList &aErrMsgs);
    void DV_aKala_CommandClick(int aCommand, bool &aCancel);
    void DV_aKala_AfterCommandClick(int aCommand);
    void DV_aKala_StoreLink(const datalib::StoreHookCall &call);
    void selectRialOption();
    // A text box's exit: its field takes the box's text as `fix` turns it (while editing).
    void fieldExit(QLineEdit *box, const QString &field, QString (*fix)(const QString &));
    bool comboVisible() const;
    void unloadLast() override;

    QString m_savedFilter;
    bool m_rialByDefault = false;
    QVariant m_chosenType;
    QVariant m_deleteKalaSN;
    QVariant m_deleteGorooheKalaID;
    QVariant m_shownKalaSN;
    QVariant m_shownType;
    ViewAudit m_audit{kLogFieldNames};
    bool m_newPressed = false;
    bool m_comboBound = false;
};

}  // namespace vemak::basedata
