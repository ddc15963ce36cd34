#pragma once
// The preparation of distribution requests (caption "تنظيم درخواست"): the requests of the
// user's issuing units dated from the list's from-date to today (Dv_m, a request being a
// tMojavez row whose OR_Mojavez is set) and the goods rows of the current request (DV_D,
// typed in their grid).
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

#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
class DvField;
}  // namespace vemak::datalib

namespace vemak::permits {

class Frm_ORRequests_Tanzim : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kHelpTopic;
    static const QString kNoVemak;
    static const QString kNoNoeVemak;
    static const QString kNoTarakonesh;
    static const QString kNoDestination;
    static const QString kNoFromDate;
    static const QString kErrorTitle;
    static const QString kNoBranchCode;
    static const QString kNoBranchTitle;
    static const QString kNoNumber;
    static const QString kCartonTotal;
    static const QString kNoGoods;
    static const QString kNoRows;
    static const QString kNoSaleRight;
    static const QString kNoSaleRightTitle;
    static const QString kPriceQuestion;
    static const QString kVoidReasonPrompt;
    static const QString kNotApproved;

    Frm_ORRequests_Tanzim();
    ~Frm_ORRequests_Tanzim() override;

    void Form_Load() override;
    void cmdFilter_Click();

    dataview::CXDataView *Dv_m() const { return m_header; }
    dataview::CXDataView *DV_D() const { return m_rows; }
    datalib::DateCtrl *FromDateCtrl() const { return m_fromDate.get(); }

    // The number offset of a branch code, compared as exact text; nullopt for a code that is
    // not listed (an empty code is not listed either).
    static std::optional<qint64> branchOffset(const QString &branchCode);
    // The number seed of a date box's text: its digits as a number less the offset, as text;
    // empty when the box holds no number.
    static QString numberSeed(const QString &dateBoxText, qint64 offset);

    // The look-up chain, as the header combos' events run it.
    void dbcDepID_GotFocus();
    void dbcFVemak_GotFocus();
    void dbcNoeVemak_GotFocus();
    void DbcTarakonesh_GotFocus();
    void DbcTarakonesh_Change();
    void DbcTarakonesh_LostFocus();
    void dbcDarkhast_GotFocus();
    void dbcTVemak_LostFocus();
    // The controls of a transaction, the counterparty condition while adding or editing
    // (unless `keepCondition`), and the request query for the warehouse and type. An empty or
    // non-numeric warehouse or type is none: the layout still follows the transaction and the
    // request query is not asked.
    void ShowTransactionControls(qint32 tarakonesh, const QVariant &vemak, const QVariant &noeVemak,
                                 qint32 tarakoneshForQuery, bool keepCondition);
    // Binds the source warehouse to every warehouse of the user's roles. Nothing calls it.
    void BindFromVemakCombo(bool flag);
    // Empties the combo conditions of the source warehouse, type, counterparty and
    // transaction and reads their lists again.
    void ClearHeaderComboFilters();
    // The total of the approved counts of the shown request's rows.
    Decimal SumApprovedCount() const;

    // The goods list of a row being added or edited, as the goods cell takes the focus:
    // every goods item, or only those with a sale code of the product master data when the
    // request's type and transaction ask for it.
    void dbcKalaID_GotFocus();
    // The four stage buttons: send for confirmation, confirm, approve, void.
    void CmdTanzim_Click();
    void cmdTaeed_Click();
    void cmdTasvib_Click();
    void cmdEbtal_Click();
    // Closes the current row of an approved request. Nothing on the screen calls it.
    void CloseRequestRow();
    // Prints a request (its key and state as the header holds them).
    void SetMojavezDarkhast(const QVariant &MojavezSN, qint16 Vaziat);

    // The last answer of the request query.
    qint32 HaveDarkhast = 0;
    // The branch code read at the last save of a new request.
    QString RequestBranchCode;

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
    QLabel *lblSarjam = nullptr;
    QPushButton *CmdTanzim = nullptr;
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdTasvib = nullptr;
    QPushButton *cmdEbtal = nullptr;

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
    QCheckBox *Chk_OR = nullptr;
    QGroupBox *fraVaziat = nullptr;
    // The goods combo the rows view makes for the sale-code column.
    datalib::DataCombo *dbcKalaID = nullptr;

protected:
    void unloadMore() override;

private:
    void BuildHeaderView();
    void BuildRowsView();
    void setListCondition();
    void setRequestComboCondition();

    void headerShown(bool fetched);
    void headerCommand(int command, bool &cancel);
    void rowsCommand(int command, bool &cancel);
    void rowsCellEditorOpened(datalib::DvField *field, QWidget *editor);
    bool requestHasRows();
    bool askStage(const QString &question, const QString &title);
    bool rowsWithoutPriceAllowed();
    void changeState(qint16 newState, const QString *reason);
    void reread();
    void headerAfterCommand(int command);
    bool saveChecks();
    bool numberNewRequest();
    void setIssuingUnitCondition(bool preparerRolesOnly);
    void enableChainCombos(bool on);
    void askRequestQuery(const std::optional<Decimal> &vemak, const std::optional<Decimal> &noeVemak, qint32 tarakonesh);
    void showRequestCombo();

    void clearLink(datalib::DataCombo *combo, const char *field);
    void bindList(datalib::DataCombo *combo, const QString &sql, const QVariantList &params, const QString &bound,
                  const QString &list);
    QVariant headerValue(const char *field) const;
    void showFailure(const QString &message);

    dataview::CXDataView *m_header = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    bool m_savingNew = false;
    datalib::DvField *m_goodsField = nullptr;
    // The goods cell's editor while a row's goods cell is open.
    QPointer<datalib::DataCombo> m_goodsEditor;
};

}  // namespace vemak::permits
