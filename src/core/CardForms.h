#pragma once
// The two identification-card forms of the receiving subsystem as the document screen opens
// them: the allocation form of an issue document and the card-creation form of a receipt
// row. The receiving subsystem registers them; the document screen reaches them only
// through this, and offers its card button only while the form its family needs is there.

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace vemak::core {

// The allocation form, driven in the order the document screen calls it.
class KarteHavalehForm {
public:
    virtual ~KarteHavalehForm() = default;
    // The issue document, its warehouse type and its warehouse; shows nothing yet.
    virtual void ShowKarteHavaleh(double sanadId, double noeVemakId, double vemakId) = 0;
    // The document's number, warehouse-type name, warehouse name and date; shows the form,
    // not modally.
    virtual void initPrintKart(const QString &shomareh, const QString &noeVemak, const QString &vemakName,
                               const QString &date) = 0;
};

struct CardForms {
    // A new allocation form; it keeps itself alive once shown (a free-standing window).
    std::function<KarteHavalehForm *()> allocation;
    // Opens the card-creation form modally over `parent`; it reads the session's card
    // hand-over values (gCardSanadSN, gCardRadifeSanadSN, gCardTarakoneshID).
    std::function<void(QWidget *parent)> creation;
};

// Replaces the registered forms (an empty member: that form is not there).
void registerCardForms(CardForms forms);
const CardForms &cardForms();

// The cards and draws this program stored whose rows name no maker (the allocation form's
// draws, the laboratory window's cards of the older table), each with the user logged in
// when it was stored, once it is committed: the document delete counts them as that user's
// own, and another user's logged in after him as not his (SessionState::gCardsStoredHere).
// A key no writer here recorded is nobody's own.
void cardStoredHere(const QString &table, const QVariant &key);
// Whether `key` of `table` is one of those, stored for the user logged in now.
bool cardStoredHereByUser(const QString &table, const QVariant &key);

}  // namespace vemak::core
