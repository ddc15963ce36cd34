#pragma once
// The steps the two preparation screens (permits and distribution requests) share: the unit
// list of a record being entered, the header chain opened or frozen, the date window of the
// transactions that have one, the record's number and the sales rule's check of the goods.

#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace vemak::dataview {
class CXDataView;
}
namespace vemak::datalib {
class DataCombo;
class DvField;
}  // namespace vemak::datalib

namespace vemak::permits::preparation {

// A field's or combo's value that holds nothing: null or blanks.
inline bool isBlank(const QVariant &v)
{
    return dbvalue::isNull(v) || dbvalue::toText(v).trimmed().isEmpty();
}
// The value as a key; nullopt when it holds nothing or no number.
inline std::optional<Decimal> keyOf(const QVariant &v)
{
    if (isBlank(v))
        return std::nullopt;
    return Decimal::parse(dbvalue::toText(v).trimmed());
}
// A code such as a transaction's; 0 when it holds nothing or no whole number.
inline qint32 codeOf(const QVariant &v)
{
    const std::optional<Decimal> d = keyOf(v);
    return d && d->isInteger() ? qint32(d->truncated()) : 0;
}

// Inline: initialised before the screens' own constants that copy it.
inline const QString kNoFromDate = QStringLiteral("ثبت از تاريخ اجباري ميباشد. ");
// A new request whose number did not come: it is not saved.
inline const QString kNoRequestNumber = QStringLiteral("شماره درخواست ايجاد نشد");

// While a record is entered: the units of the user's preparer roles in force; afterwards
// every unit again. The list is read again either way.
void limitUnitsToPreparerRoles(datalib::DvField &unit, bool limited);
// A new record opens the chain's combos; an edited one keeps them as saved.
void openHeaderChain(std::initializer_list<datalib::DataCombo *> combos, bool open);
// A shown date window needs its from-date (the message shown when it is missing); an empty
// to-date takes the from-date, a one-day window. False when the from-date is missing.
bool dateWindowComplete(dataview::CXDataView &header, QLineEdit *from, QLineEdit *to);
// "sp_GetShomarehMojavez" for a seed and the record's warehouse, type and transaction: the
// number, empty when none is given. Throws DbError.
QString nextNumber(const QString &seed, const QVariant &vemak, const QVariant &type, const QVariant &transaction);
// The batch that asks the sales rule about a type and a transaction; each goes in only as the
// number it is, anything else leaves its place empty and the server's error says so.
QString saleCheckBatch(const QVariant &type, const QVariant &transaction);

}  // namespace vemak::permits::preparation
