#include "core/CardForms.h"

#include "core/SessionState.h"
#include "platform/base/DbTypes.h"

namespace vemak::core {

namespace {

CardForms &registeredCardForms()
{
    static CardForms forms;
    return forms;
}

// A card's entry: its table and key as one text, the key written as a number whatever type
// the read gave it.
QString storedCardEntry(const QString &table, const QVariant &key)
{
    const std::optional<Decimal> number = dbvalue::toDecimal(key);
    return table.toLower() + u'|' + (number ? number->normalized().toString() : dbvalue::toText(key).trimmed());
}

}  // namespace

void cardStoredHere(const QString &table, const QVariant &key)
{
    if (!dbvalue::isNull(key))
        session().gCardsStoredHere.insert(storedCardEntry(table, key), session().gUserID);
}

bool cardStoredHereByUser(const QString &table, const QVariant &key)
{
    const SessionState &s = session();
    const auto at = s.gCardsStoredHere.constFind(storedCardEntry(table, key));
    return at != s.gCardsStoredHere.cend() && *at == s.gUserID && s.gUserID != 0;
}

void registerCardForms(CardForms forms)
{
    registeredCardForms() = std::move(forms);
}

const CardForms &cardForms()
{
    return registeredCardForms();
}

}  // namespace vemak::core
