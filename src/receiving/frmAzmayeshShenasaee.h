#pragma once
// The laboratory screen, one window per mode (its key property AzmayeshOrKart, copied at load
// from the session's gAzmayeshOrKart):
//  - 0 "آزمايشگاه": the current warehouse's notices of the working year that have laboratory
//    rows, of each only the goods rows that have them, and the laboratory rows of the current
//    goods row (DV_aAzmOraKart on aAzmayesh, rights of "mnuAzmayesh", typed in the grid);
//  - 2 "ارسال به آزمايشگاه": the one notice the handed-over key gCardSanadSN names, all its
//    goods rows, its laboratory rows with fewer detail boxes and no default result;
//  - any other value "ايجاد كارت شناسايي": the older identification cards (aKarteShenasaee)
//    of the rows of the handed-over document gCardSanadSN, the current row gCardRadifeSanadSN;
//    for mode 1 from an issue (gCardTarakoneshID 101 or more) the cards still open for the
//    row's goods at the document's date stand beside the card grid and "انتخاب كارت" gives
//    the chosen one to the row.
//
// What holds for the life of a window:
//  - The laboratory rows of a final notice (4) are neither added, changed nor deleted; a
//    cancelled notice (0) counts as open. In mode 2 a row with a chemical result is neither
//    changed nor deleted.
//  - Result fields follow the result rights (LabResultRights.h), read once at load, on the
//    screen and again in the row's write (a locked result or sample field that changes is
//    refused there, whatever path its value took); a user
//    whose chemical result is locked gets no proposed result, neither on a new row nor on an
//    edit, since the row would store a result that user may not enter.
//  - A laboratory row is saved only with a sent quantity above 0, a purity within 0..100 and
//    what the goods' laboratory rule asks (approximate weight, purity); every problem shows in
//    one box and the row stays in edit.
//  - Closing the window sets the handed-over key gCardSanadSN to 0, in every mode.
//  - The card mode skips the laboratory steps (result, checks, locks) and the notice-state
//    rule: its upper rows are a document's, not a notice's.

#include "dataview/CXDataView.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <QString>
#include <QVariant>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemak::dataview {
class CXViewer;
}
namespace vemak::datalib {
class DataCombo;
}

namespace vemak::receiving {

class frmAzmayeshShenasaee : public session::ScreenBase {
    Q_OBJECT
    Q_PROPERTY(qint32 AzmayeshOrKart MEMBER AzmayeshOrKart)
public:
    static const QString kLabCaption;
    static const QString kSendCaption;
    static const QString kCardCaption;
    static const QString kBadSentQuantity;
    static const QString kBadPurity;
    static const QString kNoWeight;
    static const QString kNoPurity;
    // A locked field that reached the write all the same ("%1" the field's caption).
    static const QString kLockedField;
    // A row of a notice made final after this screen showed it.
    static const QString kNoticeFinalised;

    frmAzmayeshShenasaee();
    ~frmAzmayeshShenasaee() override;

    void Form_Load() override;

    qint32 AzmayeshOrKart = 0;
    qint32 FromTarakoneshID = 0;
    bool IsIssueCard = false;

    dataview::CXDataView *DV_aBarnameh() const { return m_notices; }
    dataview::CXDataView *DV_aRadifeBarnameh() const { return m_rows; }
    dataview::CXDataView *DV_aAzmOraKart() const { return m_lab; }
    dataview::CXViewer *CardViewer() const { return m_cards.get(); }

    // Shows the print-out of the current notice; no control calls it.
    void ShowLabNoticeReport();
    void cmdShenasaee_Click();

    QTabWidget *sstParent = nullptr;
    QTabWidget *sstChild = nullptr;
    QGroupBox *fraSanadID = nullptr;
    QGroupBox *fraRadifeSanad = nullptr;
    QWidget *picGrid = nullptr;
    QWidget *Pic_1 = nullptr;
    QWidget *picGrid1 = nullptr;
    QWidget *picGrid12 = nullptr;
    QWidget *picDetails = nullptr;
    QWidget *picDetails1 = nullptr;
    QWidget *picDetails2 = nullptr;
    QWidget *picGrid2 = nullptr;
    QWidget *picNavigation2 = nullptr;
    QWidget *picCommands2 = nullptr;
    QWidget *picViewKart = nullptr;

    QLineEdit *txtShomareh = nullptr;
    datalib::DataCombo *dcbTarafeSanadID = nullptr;
    datalib::DataCombo *dcbVemakID = nullptr;
    QLineEdit *txtDate = nullptr;
    QGroupBox *fraVaziyat = nullptr;

    datalib::DataCombo *dcbKalaID = nullptr;
    datalib::DataCombo *dcbKalaID2 = nullptr;
    QLineEdit *txtMeghdareVaredeh = nullptr;
    datalib::DataCombo *dcbVahedeSanjeshID = nullptr;

    QLineEdit *txtRadifeSanadID2 = nullptr;
    QLineEdit *txtErsalDate = nullptr;
    QLineEdit *txtMeghdareErsal = nullptr;
    QLineEdit *txtNatijehDate = nullptr;
    QLineEdit *txtNatijehDate_Mic = nullptr;
    QLineEdit *txtEnghezaDate = nullptr;
    QLineEdit *txtVazneTaghribi = nullptr;
    QLineEdit *txtMoshakhaseGhaleb = nullptr;
    QLineEdit *txtDarajeh = nullptr;
    QLineEdit *txtTozih2 = nullptr;
    QGroupBox *fraNatijeh = nullptr;
    QGroupBox *Frm_NMic = nullptr;
    QRadioButton *opnNatijeh1 = nullptr;

    QLineEdit *txtShomarehKart = nullptr;
    QLineEdit *txtMeghdar = nullptr;
    QCheckBox *chkIsHavaleh = nullptr;
    QPushButton *cmdShenasaee = nullptr;
    // Says which boxes the user's result rights keep closed; hidden when none is.
    QLabel *lblLockedResults = nullptr;

protected:
    void unloadMore() override;

private:
    bool labMode() const { return AzmayeshOrKart == 0 || AzmayeshOrKart == 2; }
    void ArrangeLabScreen();
    void BuildLabViews();
    void buildNoticeView();
    void buildDocumentView();
    void buildNoticeRowView();
    void buildDocumentRowView();
    void buildLabView();
    void buildCardView();
    void LockResultsByRight();
    // The detail boxes that carry a caption, with the column each shows.
    struct LabBox {
        QLineEdit *box;
        const char *table;
        const char *column;
    };
    QList<LabBox> labBoxes() const;
    // Gives each such box's label the caption its column declares, and hides the labels of
    // the boxes the mode hides.
    void labelDetailBoxes();
    // The caption the user sees for a field's box: its label, or its frame's title.
    QString boxCaption(const QString &field) const;
    bool ValidateLabSample();
    void ProposeCardNumber();
    void RefreshCardViewer();
    void showHandedOverRow();

    void noticeShown();
    void labCommand(int command, bool &cancel);
    void labAfterCommand(int command);

    dataview::CXDataView *m_notices = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_lab = nullptr;
    std::unique_ptr<dataview::CXViewer> m_cards;
    datalib::Recordset m_cardRows;
    // An edit of a row without a result is to start with "قبول".
    bool m_proposeAccepted = false;
    // The key of the card the card view's store is adding, until the store has committed.
    QVariant m_cardAdded;
};

}  // namespace vemak::receiving
