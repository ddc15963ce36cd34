#pragma once
// The card allocation window of an issue voucher ("تخصيص کارت"), opened by the document
// screen's card button through core/CardForms.h: the voucher's rows, the open cards of the
// current row's goods in the voucher's warehouse, earliest expiry first, and the cards already
// allocated to the row. "تخصيص" draws by expiry order or from the card the user picks,
// "حذف رکورد" removes one allocation.
//
// What holds for the life of a window:
//  - One window for the program: a second voucher handed over reloads it for that voucher
//    (rows read again, both card lists emptied), so new keys never meet old rows.
//  - Every draw is a call of "aKarteShenasaee1_Insert", which refuses a draw above the card's
//    remainder or beyond the row's issued quantity; a card gives its remainder, never what it
//    first held. An expiry-order run is one transaction: a refused draw leaves nothing of it.
//  - After every allocation or removal both lists are read again: the remainders shown are
//    the database's.
//  - A row without a quantity counts 0 and lists no card, so no earlier row's cards can be
//    drawn for it.
//  - Expiry order puts expired cards first, and a user may pick one: a draw that took from a
//    card past its expiry says so, naming the cards (the draw stands; "حذف رکورد" undoes it).

#include "core/CardForms.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Recordset.h"
#include "session/ScreenBase.h"

#include <QString>
#include <functional>
#include <memory>

class QPushButton;
class QRadioButton;
class QGroupBox;

namespace vemak::reportman {
class Report;
}
namespace vemak::datalib {
class FieldValues;
class FlexGrid;
}  // namespace vemak::datalib

namespace vemak::receiving {

class frmKarteShenasaeeHavaleh : public session::ScreenBase, public core::KarteHavalehForm {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kNoQuantity;
    static const QString kNotAllAllocated;
    static const QString kAboveIssued;
    static const QString kNotice;
    // Said after a draw from a card whose Shamsi expiry lies before today: the card number and
    // its expiry yyyy/mm/dd, one line per card.
    static const QString kExpiredCard;
    static constexpr quint32 kWhite = 16777215;
    static constexpr quint32 kRed = 255;

    frmKarteShenasaeeHavaleh();
    ~frmKarteShenasaeeHavaleh() override;

    void Form_Load() override;
    void ShowKarteHavaleh(double sanadId, double noeVemakId, double vemakId) override;
    void initPrintKart(const QString &shomarehS, const QString &noeVemak, const QString &vemakName,
                       const QString &dateS) override;

    void cmdKartHavaleh_Click();
    void cmdDel_Click();
    void CmdExit_Click();
    void optExpireDate_Click();
    void optUserSelect_Click();
    // Kept for the card print lists of the session (gPrintKartKalaIDs, gPrintKartRadifIDs);
    // no control calls them.
    void AddRowToKartLists();
    void RemoveRowFromKartList();

    dataview::CXDataView *DV_aRadifeSanad() const { return m_rows; }
    dataview::CXDataView *DV_KartHavaleh() const { return m_cards; }
    datalib::FlexGrid *FlxKartHavaleh = nullptr;
    datalib::FlexGrid *VSFlexGrid1 = nullptr;

    double mSanadID = 0;
    double mNoeVemakID = 0;
    double mVemakID = 0;
    bool mLoading = false;
    Decimal IssueRowQuantity;
    // The colour the user's-choice allocation last painted a card line (0: none yet).
    quint32 LastLineColor = 0;

    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QWidget *picRadifSanad = nullptr;
    QWidget *picKarteHavaleh = nullptr;
    QWidget *picNavigation = nullptr;
    QRadioButton *optExpireDate = nullptr;
    QRadioButton *optUserSelect = nullptr;
    QPushButton *cmdKartHavaleh = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *cmdDel = nullptr;

private:
    void BuildAllocationViews();
    void rowShown(const std::function<QVariant(const QString &)> &row);
    void LoadOpenCards();
    void ReadAllocatedCards();
    void FormatAllocatedGrid();
    void clearCardLists();
    Decimal allocatedQuantity() const;
    void allocateByExpiry(const Decimal &allocated);
    void allocateFromChosenCard(const Decimal &allocated);
    // One draw of `amount` from the open card of `line` (0-based) for the current row; its
    // key, for the caller to count as the user's own once committed (core::cardStoredHere).
    QVariant drawFrom(int line, const Decimal &amount, const QVariant &batch);
    // The expired-card line of the open card `line`; empty when the card has not expired (or
    // has no expiry that reads as a date).
    QString expiredCardLine(int line) const;
    int notice(const QString &text);

    dataview::CXDataView *m_rows = nullptr;
    dataview::CXDataView *m_cards = nullptr;
    datalib::Recordset m_openCards;
    QVariant m_rowKey;
    QVariant m_rowKala;
    bool m_rowPicked = false;
    QString m_issuedText;
};

// The layout of "Rpt_KartHavaleh": the draws of issue vouchers under a warehouse heading and
// a voucher heading.
std::unique_ptr<reportman::Report> allocationPrintOut();
// Registers the allocation window with the document screen's card button and the print-out.
void registerCardAllocationForm();

}  // namespace vemak::receiving
