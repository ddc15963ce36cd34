#pragma once
// What the two decision screens of slow-moving goods share: the user's six roles read once
// at opening, the goods rows with their open/closed frame, and under them the opinions with
// their two-page tab, the author and recipient lists, the rules of what each user may do,
// and the opinion sheet.
//
// The controls only show what a user may do; every save is checked again when it is
// stored (the store hooks), so a value forged into a field cannot pass: the author must be
// one of the user's pairs in force, a final opinion never changes, the prices are written
// only with their roles, and the row's "not slow-moving" and "closed" marks only by their
// roles.

#include "session/ScreenBase.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
struct StoreHookCall;
}  // namespace vemak::datalib

namespace vemak::planning {

class KalaRakedDecision : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kNeedsRecipient;
    static const QString kCostRequired;
    static const QString kMarketRequired;
    static const QString kCannotClose;
    static const QString kWarning;
    static const QString kNoPrintRow;
    static const QString kNotOwnPair;
    static const QString kFinalKept;
    static const QString kNotOwnOpinion;
    static const QString kPriceWithoutRole;
    static const QString kRowMarkWithoutRole;

    ~KalaRakedDecision() override;

    // The roles, in the order "Sp_kalaRaked_Access" gives them.
    bool Starter = false;
    bool Finisher = false;
    bool RialTamamShode = false;
    bool RialDededizer = false;
    bool Raked = false;
    bool Status2 = false;

    dataview::CXDataView *Dv_D = nullptr;
    dataview::CXDataView *Dv_Nazariyat = nullptr;
    // The name under which the pairs' view stands for the author and for the recipient.
    QString authorAlias;
    QString recipientAlias;

    QWidget *picGD = nullptr;
    QWidget *picDD = nullptr;
    QWidget *picCD = nullptr;
    QWidget *picND = nullptr;
    QGroupBox *fraCloseRecord = nullptr;
    QRadioButton *optBaz = nullptr;
    QRadioButton *optBaste = nullptr;

    QTabWidget *SSTab1 = nullptr;
    QWidget *picGN = nullptr;
    QWidget *picDN = nullptr;
    QWidget *picCN = nullptr;
    QWidget *picNN = nullptr;
    QLineEdit *txtTozih = nullptr;
    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dcbVahedUser = nullptr;
    datalib::DataCombo *dcbVahedUser2 = nullptr;
    QLineEdit *txtRialBahayTamamShode = nullptr;
    QLineEdit *txtRialDededizer = nullptr;
    QLineEdit *txtDateErsal = nullptr;
    QGroupBox *fraNazarStatus = nullptr;
    QRadioButton *optMovaghatNazar = nullptr;
    QRadioButton *optNahaeeNazar = nullptr;
    QPushButton *cmdPrint = nullptr;

    // Print ("چاپ"): the sheet of the goods row shown, in the report preview.
    void cmdPrint_Click();

protected:
    KalaRakedDecision(const char *objectName, const QString &caption);

    void readRoles();
    // Lays the goods rows' boxes and the opinions tab under `top` (the notices, or nothing).
    void layOut(QWidget *top);
    // The goods rows' view (Dv_D) with its two keys; the screen adds its joins and columns,
    // then the common columns (addRowFields).
    dataview::CXDataView &makeRowView();
    void addRowFields(datalib::DataViewFields &f, bool notSlowMovingShown);
    // The opinions under the goods rows; ends with nothing refreshed.
    void buildOpinions();
    // Whether the goods row shown may be edited at all (the screen's own rule).
    virtual bool rowEditable(const datalib::FieldValues &row) = 0;
    // Whether the rows of a final notice are refused at save as well as when shown.
    virtual bool finalNoticeRowsLocked() const { return false; }
    // Inside a write (`atStore`) the notice is read under the update lock, held to the commit.
    bool noticeIsFinal(const QVariant &rowKey, bool atStore = false) const;
    // Whether the row's opinion chain has ended for this user, so that the row may be closed.
    // Inside a write (`atStore`) the row's opinions and the user's pairs, which the server's
    // answer rests on, are held to the commit first.
    bool closeEndsChain(const QVariant &rowKey, bool atStore = false) const;
    void unloadMore() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rowShown(const datalib::FieldValues &row, bool fetched);
    void rowCommand(int command, bool &cancel);
    void rowStored(const datalib::StoreHookCall &call);
    void opinionShown(const datalib::FieldValues &row, bool fetched);
    void opinionCommand(int command, bool &cancel);
    void opinionStored(const datalib::StoreHookCall &call);
    void offerNew();
    void recipientFocus();
    // Read inside the row's write, held to the commit.
    qint64 visibleOpinionsAtStore(const QVariant &rowKey) const;
};

}  // namespace vemak::planning
