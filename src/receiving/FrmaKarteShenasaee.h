#pragma once
// The identification-card screen of a receipt document, opened modally by the document
// screen's card button through core/CardForms.h: the handed-over document (gCardSanadSN), its
// rows and the cards of the current row. "درج کارتها" turns the row's quantity into cards
// in one call of "SP_Insert_KarteShenasaeeVaredeh" after a short dialogue on the number of
// cards and the quantity per card; "حذف کارتها" removes every card of the document; a card's
// batch number and expiry dates are corrected in the card view; "چاپ" prints the cards.
//
// What holds for the life of a window:
//  - Only a user with a right on "cmdAddKartShenasaee" ever gets "درج کارتها" or deletes
//    cards; nothing is written before the dialogue has ended and the server accepted it (a
//    refusal shows the server's message and keeps the typed numbers).
//  - A document whose cards an issue drew on keeps its cards.
//  - The delete takes the document's cards only as the screen last read them, the draw check
//    and the delete in one transaction: a card another clerk added, changed or removed since
//    keeps them all with the changed-row message, and the screen reads its rows again; a draw
//    made since keeps them with the drawn-card message.
//  - The expiry boxes fill each other: the Shamsi box on the client, the Gregorian box
//    through dbo.Jtoday with the text bound; the Gregorian date is held yyyy/mm/dd whichever
//    box it came from. A notice row's batch and expiry fill the boxes and lock them.
//  - Closing sets gCardSanadSN and gCardRadifeSanadSN to 0.

#include "platform/base/Decimal.h"
#include "session/ScreenBase.h"

#include <QString>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace vemak::reportman {
class Report;
}
namespace vemak::datalib {
class FieldValues;
}

namespace vemak::receiving {

class FrmaKarteShenasaee : public session::ScreenBase {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kNoMoreCards;
    static const QString kAskCount;
    static const QString kAskPerCard;
    static const QString kOneCardForRest;
    static const QString kOneCard;
    static const QString kDifferenceOnLast;
    static const QString kFewerCards;  // %1: the number of cards offered
    static const QString kFewerCardsEnd;
    static const QString kAskDelete;
    static const QString kCardsDrawn;
    static const QString kBadMiladi;
    static const QString kBadShamsi;
    static const QString kNotice;

    FrmaKarteShenasaee();
    ~FrmaKarteShenasaee() override;

    void Form_Load() override;

    dataview::CXDataView *DV_aSanad() const { return m_document; }
    dataview::CXDataView *DV_aRadifeSanad() const { return m_rows; }
    dataview::CXDataView *DV_aKarteShenasaee() const { return m_cards; }
    // The print-out shown last (kept after its modal preview closed), for a look at its rows.
    reportman::Report *lastPrint() const { return m_lastPrint.get(); }

    void cmdKart_Click();
    void CmdDelete_Click();
    void cmdPrint_Click();
    // The Shamsi box converted into the Gregorian one (its leaving, and the row display).
    void ConvertShamsiExpiry();
    void ConvertMiladiExpiry();

    Decimal RowQuantity;
    QString LastShExpireDate;
    QString LastMExpireDate;
    bool BackspacePressed = false;

    QWidget *picGrid = nullptr;
    QWidget *picGrid1 = nullptr;
    QWidget *picGrid2 = nullptr;
    QWidget *picNavigation2 = nullptr;
    QLineEdit *txtNumKart = nullptr;
    QLineEdit *txtNumInKart = nullptr;
    QLineEdit *txtBatch = nullptr;
    QLineEdit *txtShExpireDate = nullptr;
    QLineEdit *txtMExpireDate = nullptr;
    QPushButton *cmdKart = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdExit = nullptr;
    QGroupBox *Frame1 = nullptr;
    QRadioButton *optAll = nullptr;
    QRadioButton *optOne = nullptr;
    QPushButton *cmdPrint = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void unloadMore() override;

private:
    void BuildCardViews();
    void InitCardInputs();
    void rowShown(const datalib::FieldValues &row);
    void cardCommand(int command, bool &cancel);
    void cardAfterCommand(int command);
    void SuggestPerCard();
    void setNumberBoxes(bool enabled, bool empty);
    // Reads the rows and the current row's cards again, and notes the document's cards as
    // they stand now: what the delete of the document's cards is held to.
    void readRowsAgain();
    void noteDocumentCards();
    bool mayIssue() const { return m_mayIssue; }
    int notice(const QString &text, int buttons = 0);

    dataview::CXDataView *m_document = nullptr;
    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_cards = nullptr;
    std::unique_ptr<datalib::FieldValues> m_pendingRow;
    struct DocumentCards;
    std::unique_ptr<DocumentCards> m_documentCards;
    std::unique_ptr<reportman::Report> m_lastPrint;
    bool m_mayIssue = false;
};

// The layout of "Rpt_KartShenasaee": one card per detail band.
std::unique_ptr<reportman::Report> cardPrintOut();
// Registers the card form with the document screen's card button and the print-out.
void registerCardCreationForm();

}  // namespace vemak::receiving
