#pragma once
// The arrival notices of the current warehouse (caption "اطلاعيه ورود"): the notices dated from
// the list's from-date on (DV_aBarnameh), the goods rows of the current notice
// (DV_aRadifeBarnameh) and the laboratory samples of the current goods row (DV_aAzmayesh),
// each detail following its master's current row; goods rows and samples are typed in their
// grids.
//
// What holds for the life of a window:
//  - The notice view keeps the fixed rights mask 15 on the live screen: the menu right opens
//    the screen and is the only gate on notices; the older screen asks "aBarnameh". Goods rows
//    and samples follow their own access names.
//  - The list's condition binds the warehouse and the from-date; the from-date is the one the
//    user saved with the filter button, else the first day of the server's current year in
//    the stored form yymmdd (so it holds from 1400 on as well). A from-date that is no date
//    is neither saved nor applied.
//  - A goods row taken from a permit row may not exceed what the permit row still has open
//    (the server's "_sp_GetMandehRadifeBarnamehMojavez"); a typed row has no upper limit.
//  - A goods row that has a sample is neither edited nor deleted here; a sample with a result
//    is neither saved nor edited here: results are the laboratory's.
//  - The expiry is typed as Shamsi yy/mm/dd (read with the two-digit-year rule: 05 is 1405)
//    or as Gregorian yyyy/mm/dd; each box fills the other, and leaving a box whose text is the
//    one last converted converts nothing.
//  - A notice is changed only while it is neither final (4) nor cancelled (0); its state
//    changes only through the state, cancel and the database's procedures, never by hand.
//  - The gate-record list offers, while a notice is being entered, only records no notice
//    names; Save and Abort put the list's own condition back.
//  - Goods rows of a notice that names a permit, an internal request or an external order are
//    written by the database with each Save, inside the notice's own store: the notice is
//    stored with them or not at all. A notice with a permit takes no typed goods.

#include "dataview/CXDataView.h"
#include "receiving/NoticeScreenProfile.h"
#include "session/ScreenBase.h"

#include <QString>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemak::datalib {
class DataCombo;
class DateCtrl;
}  // namespace vemak::datalib

namespace vemak::receiving {

class frmBarnameh_New : public session::ScreenBase {
    Q_OBJECT
    Q_PROPERTY(qint32 TarakoneshID MEMBER TarakoneshID)
public:
    static const QString kCaption;
    static const QString kSettingSection;
    static const QString kHelpTopic;
    static const QString kBadQuantity;
    static const QString kBadSampleQuantity;
    static const QString kSampleHasResult;
    static const QString kBadShamsiExpiry;
    static const QString kBadMiladiExpiry;
    static const QString kNoticeTitle;
    static const QString kNoGateRecord;
    static const QString kDateAfterToday;
    static const QString kNoSender;
    static const QString kNoCarrier;
    static const QString kRequestAndOrder;
    static const QString kNoVehicle;
    static const QString kNoPermitSuffix;
    static const QString kBadEntryTime;
    static const QString kFinalQuestion;
    static const QString kCancelQuestion;
    // A notice made final or cancelled meanwhile, and the gate record another notice names
    // ("%1" the other notice's number).
    static const QString kNoticeClosed;
    static const QString kGateTaken;
    // A goods row whose samples went to the laboratory is neither changed nor deleted here.
    static const QString kGoodsRowHasSample;
    // What "ايجاد سند در بارانداز" did: the dock document made ("%1" the notice's number), or
    // nothing because the system's settings do not make one.
    static const QString kDockDocumentMade;
    static const QString kDockDocumentOff;
    // The notice's state changed, its dock document (number) a clerk changed stays.
    static const QString kDockDocumentKept;
    // The warehouse type the requirement flags of a notice are read for.
    static const char *const kNoticeRuleType;

    frmBarnameh_New();
    // The older notice screen frmBarnameh is this class with kOlderNoticeScreen.
    explicit frmBarnameh_New(const NoticeScreenProfile &profile);
    const NoticeScreenProfile &profile() const { return m_profile; }
    ~frmBarnameh_New() override;

    void Form_Load() override;
    void cmdFilter_Click();
    // The list's first day as it would be without a saved one.
    static QString defaultFromDate();

    dataview::CXDataView *DV_aBarnameh() const { return m_notices; }
    dataview::CXDataView *DV_aRadifeBarnameh() const { return m_goods; }
    dataview::CXDataView *DV_aAzmayesh() const { return m_samples; }
    datalib::DateCtrl *FromDateCtrl() const { return m_fromDate.get(); }
    // The from-date the list was last filtered on (stored form; empty: no date condition).
    const QString &listFromDate() const { return m_listFrom; }

    // Stored and used by nothing.
    qint32 TarakoneshID = 0;

    // The commands on a whole notice.
    void cmdChangeVaziat_Click();
    void cmdEbtal_Click();
    void cmdMakeTempDocument_Click();
    void PrintNotice();
    // The header's look-ups, narrowed as their combos take the focus, and the entry time.
    void dbcTarafeSanadID_GotFocus();
    void dbcVoroodKhoroojId_GotFocus();
    void Dc_DarkhastNo_GotFocus();
    void dcbMojavez_GotFocus();
    void DcNoevemak_GotFocus();
    void txtTimeVorood_GotFocus();
    void txtTimeVorood_LostFocus();

    // The expiry entry's routines, as the boxes' events run them.
    void FillMiladiExpiry();
    void TxtShDate_LostFocus();
    void TxtMDate_Change();
    void TxtMDate_LostFocus();
    QString LastShamsiExpiry;
    QString LastMiladiExpiry;
    bool ExpiryBackspace = false;

    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picCommands = nullptr;
    QWidget *picNavigation = nullptr;
    QWidget *picFilter = nullptr;
    QLabel *lblFilter = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdFilter = nullptr;
    QWidget *picGrid1 = nullptr;
    QWidget *picGridaRadifeBarnameh = nullptr;
    QWidget *picGridaAzmayesh = nullptr;
    QLabel *Label2 = nullptr;
    QWidget *picDetails1 = nullptr;
    QWidget *picCommands1 = nullptr;
    QWidget *picNavigation1 = nullptr;
    QWidget *picDetails2 = nullptr;
    QWidget *picCommands2 = nullptr;
    QWidget *picNavigation2 = nullptr;
    QPushButton *cmdChangeVaziat = nullptr;
    QPushButton *cmdEbtal = nullptr;
    QPushButton *cmdMakeTempDocument = nullptr;

    QLineEdit *txtBarnamehSN = nullptr;
    QLineEdit *txtShomareh = nullptr;
    QLineEdit *txtDate = nullptr;
    datalib::DataCombo *dbcVemakID = nullptr;
    datalib::DataCombo *dbcTarafeSanadID = nullptr;
    QLabel *lbl_DarkhastNo = nullptr;
    datalib::DataCombo *Dc_DarkhastNo = nullptr;
    datalib::DataCombo *Dc_SefareshNo = nullptr;
    datalib::DataCombo *dcbMojavez = nullptr;
    QLineEdit *txtNameRanandeh = nullptr;
    QLineEdit *txtBongaheBarbari = nullptr;
    datalib::DataCombo *dbcBongaheBarbari = nullptr;
    QLineEdit *txtShomarehGovahinameh = nullptr;
    QLineEdit *txtShomarehMashin = nullptr;
    QLineEdit *txtTimeVorood = nullptr;
    datalib::DataCombo *dbcVoroodKhoroojId = nullptr;
    QLineEdit *txtVaznePor = nullptr;
    QLineEdit *txtVazneKhali = nullptr;
    QLineEdit *txtTozih = nullptr;
    QGroupBox *fraVaziyat = nullptr;
    QLabel *lblNoevemak = nullptr;
    datalib::DataCombo *DcNoevemak = nullptr;

    QLineEdit *txtBarnamehID1 = nullptr;
    datalib::DataCombo *dcbKalaID1 = nullptr;
    datalib::DataCombo *dbcKalaID = nullptr;
    datalib::DataCombo *dcbKalaID2 = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;
    QLineEdit *txtMeghdar = nullptr;
    QLineEdit *TxtShDate = nullptr;
    QLineEdit *TxtMDate = nullptr;
    QLineEdit *txtKalaID = nullptr;
    QLineEdit *txtRadifeBarnamehID = nullptr;

    QLineEdit *txtRadifeSanadID2 = nullptr;
    QLineEdit *txtErsalDate = nullptr;
    QLineEdit *txtMeghdareErsal = nullptr;
    QGroupBox *fraNatijeh = nullptr;
    QGroupBox *fraNatijeh_Mic = nullptr;
    QLineEdit *TxtExpireDate = nullptr;
    QLineEdit *txtRadifeAzmayeshID = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;

private:
    void ArrangeNoticeScreen();
    void BuildNoticeViews();
    void buildNoticeView(bool locked);
    dataview::CXDataView &newNoticeView();
    datalib::DvField &addNoticeHead(datalib::DataViewFields &f);
    datalib::DvField &addTransportFields(datalib::DataViewFields &f, datalib::DvField &date, bool locked);
    void addGateField(datalib::DataViewFields &f);
    void addNoticeTail(datalib::DataViewFields &f);
    void finishNoticeView(dataview::CXDataView &dv);
    void buildGoodsView();
    dataview::CXDataView &newGoodsView();
    void addGoodsFields(datalib::DataViewFields &f, const QString &goodsWhere, const QVariantList &goodsParams);
    void buildSampleView();
    void labelSampleBoxes();
    void setNoticeFilter(const QString &from);
    static void addAuditFields(datalib::DataViewFields &f, const QString &table);

    void noticeShown();
    void noticeValidation(const datalib::FieldValues &values, datalib::ErrorList &errors);
    void noticeCommand(int command, bool &cancel);
    void noticeAfterCommand(int command);
    bool noticeEditable() const;
    QString noticeState() const;
    void restoreGateCondition();
    QVariant noticePermit() const;
    void proposeWarehouseType();
    void writeRowsFromSource(const datalib::StoreHookCall &call);
    void callNoticeProcedure(const QVariant &notice, const QString &name, const QVariant &source);
    void readRowsWritten();
    // The number of a dock document kept because a clerk changed it; empty when none was.
    QString removeDockDocument(const QVariant &notice);
    void tellDockDocumentKept(const QString &number);
    void showFailure(const QString &message);

    void connectGoodsView(dataview::CXDataView &dv);
    void goodsShown();
    void goodsCommand(int command, bool &cancel);
    void goodsAfterCommand(int command);
    void goodsBind(QObject *component);
    void sampleShown(const datalib::FieldValues &clip);
    void sampleCommand(int command, bool &cancel);
    void sampleAfterCommand(int command);
    bool goodsRowHasSample();

    // The older form's own pieces (frmBarnameh.cpp).
    void arrangeOlderForm();
    void buildOlderNoticeView();
    void buildOlderGoodsView();

    const NoticeScreenProfile &m_profile;
    dataview::CXDataView *m_notices = nullptr;
    dataview::CXDataView *m_goods = nullptr;
    dataview::CXDataView *m_samples = nullptr;
    std::unique_ptr<datalib::DateCtrl> m_fromDate;
    QString m_listFrom;
    // The gate-record list's own condition while the narrowed one is in force (the combo's
    // tag); empty when none is kept.
    QString m_gateConditionTag;
    QVariantList m_gateConditionParams;
    // Which of the source procedures the last store ran: what is read again after its commit.
    struct RowsWritten {
        bool fromPermit = false;
        bool fromRequestOrOrder = false;
    } m_rowsWritten;
};

}  // namespace vemak::receiving
