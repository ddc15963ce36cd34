#pragma once
// What the documents' procedures share: the stock of a goods item as the document rows
// give it. The figures read the rows alone, through the header fields each row carries
// (kept equal to the header by the data files' triggers), so one goods item in one
// warehouse for one year is one range of the covering index IX_aRadifeSanad_Mojoodi.

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace vemak::server {

// A goods item's movements in a warehouse (and warehouse type, when not NULL) over the rows
// whose effective date lies in the Shamsi year of `day`, not after it: a year's figures
// never reach into the year before, whose remainder the year's opening stock carries.
// `leftOut` names a row whose movement does not count (the row being edited).
struct GoodsMovements {
    Decimal receivedTemporary;
    Decimal receivedFinal;
    Decimal issuedTemporary;
    Decimal issuedFinal;

    // What may still be issued: final receipts less every issue, final or not.
    Decimal available() const { return receivedFinal - issuedTemporary - issuedFinal; }
};

// The rows of a year's figures up to `day`: their effective date (the header's, which the row
// carries in `column`) lies in the Shamsi year of `day`, not after it.
inline shamsi::StoredCondition yearUpTo(const QString &column, const shamsi::Date &day)
{
    return shamsi::storedRangeCondition(column, shamsi::Date{day.year, 1, 1}, day);
}

// GoodsMovements::available() as one sum over the rows, for a statement that figures many
// goods at once: final receipts count, issues count final or not.
inline const QString kAvailableSum = QStringLiteral(
    "SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN ISNULL(MeghdareVaredeh, 0) ELSE 0 END "
    "ELSE -ISNULL(MeghdareSadereh, 0) END)");

inline GoodsMovements goodsMovements(ProcContext &c, const QVariant &vemak, const QVariant &noeVemak, const shamsi::Date &day,
                                     const QVariant &kala, const std::optional<Decimal> &leftOut = std::nullopt)
{
    GoodsMovements m;
    if (dbvalue::isNull(vemak) || dbvalue::isNull(kala))
        return m;
    const shamsi::StoredCondition year = yearUpTo(QStringLiteral("SanadMoaserDate"), day);
    QString where = QStringLiteral("KalaID = ? AND SanadVemakID = ? AND ") + year.sql;
    QVariantList params{kala, vemak};
    params << year.params;
    if (!dbvalue::isNull(noeVemak)) {
        where += QStringLiteral(" AND SanadNoeVemakID = ?");
        params << noeVemak;
    }
    const ResultSet sums = c.query(
        QStringLiteral("SELECT SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 0 THEN MeghdareVaredeh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 1 THEN MeghdareVaredeh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 0 THEN MeghdareSadereh ELSE 0 END), "
                       "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 1 THEN MeghdareSadereh ELSE 0 END) "
                       "FROM Vemak..aRadifeSanad WHERE ")
            + where,
        params);
    const auto figure = [&sums](int column) { return dbvalue::toDecimal(sums.value(0, column)).value_or(Decimal()); };
    m.receivedTemporary = figure(0);
    m.receivedFinal = figure(1);
    m.issuedTemporary = figure(2);
    m.issuedFinal = figure(3);
    // The row left out is taken back off the sums, read by its key, so that the sums stay on
    // the covering index (which does not hold the key).
    if (leftOut) {
        params.prepend(decimalValue(*leftOut));
        const ResultSet row = c.query(QStringLiteral("SELECT SanadVaredeh, SanadNahaee, ISNULL(MeghdareVaredeh, 0), "
                                                     "ISNULL(MeghdareSadereh, 0) FROM Vemak..aRadifeSanad "
                                                     "WHERE RadifeSanadSN = ? AND ")
                                          + where,
                                      params);
        if (row.rowCount() == 1) {
            const bool in = row.value(0, 0).toInt() == 1;
            const bool final = row.value(0, 1).toInt() == 1;
            Decimal &moved = in ? (final ? m.receivedFinal : m.receivedTemporary) : (final ? m.issuedFinal : m.issuedTemporary);
            moved -= dbvalue::toDecimal(row.value(0, in ? 2 : 3)).value_or(Decimal());
        }
    }
    return m;
}

}  // namespace vemak::server
