#pragma once
// Correction permits: the rows of AutomaticDemandsEdits that allow a warehouse document,
// named by its number, to be corrected by the correcting system, issued and withdrawn on
// the warehouse connection.
//
// What holds:
//  - The table is the warehouse database's own, or the sales database's named by SaleDB;
//    the name reaches the statements only when it is a plain database name (letters,
//    digits, "_"), so nothing the preference holds can change what a statement does.
//  - A number is a whole number of at most 18 digits and is bound in every statement: as a
//    number wherever the document tables are asked, as text where the procurement side's
//    invoice table is.
//  - A permit is issued only after the tests in their order (document, active period,
//    reference, money values, permit, invoice); the first that fails is the answer and
//    nothing is written. The permit test, the new key (largest + 1) and the insert run in
//    one transaction, so two users issuing at once never share a key and one number never
//    gets two permits.
//  - A permit is deleted by its requester only: the delete statement itself names them, so
//    a permit someone else holds is never deleted, whatever the caller checked before.

#include "platform/base/DbTypes.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::documents {

namespace permitText {
inline constexpr char16_t kCaption[] = u"صدور مجوز اصلاحيه سند";
inline constexpr char16_t kNoDocument[] = u"شماره سند وجود ندارد";
inline constexpr char16_t kOutsidePeriod[] = u"سند مورد نظر خارج از دوره فعال وماک مي باشد";
inline constexpr char16_t kHasCorrection[] = u"براي سند مورد نظر سند اصلاحيه وجود دارد";
inline constexpr char16_t kValued[] = u"سند مورد نظر ريالي شده است";
inline constexpr char16_t kListed[] = u"سند مورد نظر در ليست اضافه شده است";
inline constexpr char16_t kInvoiced[] = u"سند مورد نظر به فاكتور وصل شده است";
inline constexpr char16_t kBadNumber[] = u"شماره سند را بطور صحيح وارد نماييد";
inline constexpr char16_t kBadSaleDb[] = u"نام پايگاه داده فروش (SaleDB) نادرست است";
inline constexpr char16_t kNotRequester[] = u"فقط ثبت كننده مجوز مي تواند آن را حذف نمايد";
inline constexpr char16_t kDeleteQuestion[] = u"آيا مجوز اصلاح سند حذف گردد ؟";
}  // namespace permitText

// The prefix that names the permit table for a SaleDB value: empty for an empty value (the
// warehouse database's table), the name and ".." for a database name; nullopt for anything
// else (a quote, a dot, a blank inside).
std::optional<QString> permitTablePrefix(const QString &saleDb);

// A typed document number: digits only (Persian digits read as digits, blanks around
// ignored), at most 18 of them; nullopt otherwise.
std::optional<qint64> typedDocumentNumber(const QString &text);

// The warehouse code within a number: `length` characters from its third, as a number;
// NULL when the number has none there.
QVariant warehouseCodeOf(qint64 number, int length);

// The statement of the permit list (its columns named in Persian, the key as Hiddentableid)
// and the condition that keeps the permits of documents dated from a day on.
QString permitListStatement(const QString &prefix);
struct PermitListQuery {
    QString sql;
    QVariantList params;
};
// The list from `fromDate` (yymmdd) on; every permit when it is empty. Throws
// shamsi::DateError for a text that is no date.
PermitListQuery permitListQuery(const QString &prefix, const QString &fromDate);

class CorrectionPermits {
public:
    enum class Refusal { None, NoDocument, OutsidePeriod, HasCorrection, Valued, Listed, Invoiced };
    struct Issued {
        Refusal refusal = Refusal::None;
        qint32 key = 0;  // the new permit's tableid
    };

    CorrectionPermits(datalib::Connection &connection, QString prefix)
        : m_connection(connection), m_prefix(std::move(prefix))
    {
    }

    // Tests the number and, when every test passes, writes its permit for `user`, issued
    // `today` (yymmdd). A failing statement throws DbError with nothing written.
    Issued issue(qint64 number, qint32 user, const QString &today);
    // Whether a receipt or issue correction (81, 181) refers to a document of the number.
    bool hasReceiptOrIssueCorrection(qint64 number);
    // Deletes the permit when `user` requested it; false when no row was deleted.
    bool withdraw(const QVariant &key, qint32 user);

    static QString refusalText(Refusal refusal);

private:
    bool any(const QString &sql, const QVariantList &params);

    datalib::Connection &m_connection;
    QString m_prefix;
};

}  // namespace vemak::documents
