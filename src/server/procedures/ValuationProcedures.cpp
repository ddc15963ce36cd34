// The valuation procedures: price base data, procurement invoices and the money values of
// documents. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/ValuationHelpers.h"

namespace vemak::server {

namespace {

// Goods codes a missing-rate message names at most.
constexpr int kMissingRatesNamed = 10;

// sp_InserRialeAvaleDoreh1 (document, message out): the money values of an opening document,
// each row its quantity times the goods' closing rate in the document's warehouse type at the
// last day of the year before the document's, in whole rials. They replace the document's
// money rows, so running again gives the same values. All rows or none: a goods item without
// a rate writes nothing and the message names its code; a document handed to accounting is
// refused the same way.
int insertRialeAvaleDoreh(ProcContext &c)
{
    c.setOut(1, QString());
    const QVariant sanad = c.arg(0);
    const ResultSet head = c.query(QStringLiteral("SELECT NoeVemakID, Date, ISNULL(VaziyateMali, 0) FROM Vemak..aSanad "
                                                  "WHERE SanadSN = ? AND TarakoneshID = 80"),
                                   {sanad});
    if (head.rowCount() == 0) {
        c.setOut(1, QStringLiteral("سند اول دوره مورد نظر پيدا نشد"));
        return 0;
    }
    if (head.value(0, 2).toInt() != 0) {
        c.setOut(1, QStringLiteral("سند به حسابداري ارسال شده است؛ ريال آن ثبت نمي شود"));
        return 0;
    }
    const std::optional<shamsi::Date> date = dateOfArgument(head.value(0, 1));
    if (!date) {
        c.setOut(1, QStringLiteral("تاريخ سند خالي است"));
        return 0;
    }
    const int oldYear = date->year - 1;
    const QHash<QString, Decimal> rates =
        closingRates(c, head.value(0, 0), shamsi::Date{oldYear, 12, shamsi::monthLength(oldYear, 12)});

    const ResultSet rows = c.query(QStringLiteral("SELECT r.RadifeSanadSN, r.KalaID, ISNULL(r.MeghdareVaredeh, 0), k.KalaCode "
                                                  "FROM Vemak..aRadifeSanad r LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                                                  "WHERE r.SanadID = ? ORDER BY r.Tartib, r.RadifeSanadSN"),
                                   {sanad});
    QStringList missing;
    QList<std::pair<QVariant, Decimal>> values;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto rate = rates.constFind(dbvalue::toText(rows.value(i, 1)));
        if (rate == rates.cend()) {
            const QString code = dbvalue::toText(rows.value(i, 3)).trimmed();
            if (!missing.contains(code))
                missing << code;
            continue;
        }
        const Decimal quantity = dbvalue::toDecimal(rows.value(i, 2)).value_or(Decimal());
        values.append({rows.value(i, 0), wholeRials(quantity * *rate)});
    }
    if (!missing.isEmpty()) {
        c.setOut(1, QStringLiteral("نرخ كالاهاي زير پيدا نشد؛ ريالي ثبت نشد: %1").arg(missing.mid(0, kMissingRatesNamed).join(QStringLiteral("، "))));
        return 0;
    }
    c.exec(QStringLiteral("DELETE FROM Vemak..aRialeSanad WHERE SanadID = ?"), {sanad});
    const Decimal key = dbvalue::toDecimal(sanad).value_or(Decimal());
    SerialKeys keys(c, QStringLiteral("aRialeSanad"), QStringLiteral("RialeSanadSN"), key - key.floor());
    for (const auto &[row, value] : std::as_const(values))
        c.exec(QStringLiteral("INSERT INTO Vemak..aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh, IUserId) "
                              "VALUES (?, ?, ?, ?, NULL)"),
               {keys.next(), sanad, row, decimalValue(value)});
    return 0;
}

}  // namespace

void registerValuationProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("sp_InserRialeAvaleDoreh1"), vemak,
                       {in("@SanadSN", kKeyType), out("@Message", DbType::Text)}, insertRialeAvaleDoreh});
}

}  // namespace vemak::server
