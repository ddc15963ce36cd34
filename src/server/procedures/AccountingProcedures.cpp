// The accounting procedures: ledger coding of documents and the transfer to accounting. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <sqlite3.h>

namespace vemak::server {

namespace {

// The goods-kind keys of a group insert: " 1.101 , 2.101" as the screen writes them. Every
// entry must be a key; one that is not refuses the whole call, so a half-parsed list never
// writes the kinds it could read.
QList<Decimal> codingKindKeys(const QString &list)
{
    QList<Decimal> keys;
    for (const QString &part : list.split(u',')) {
        const QString text = part.trimmed();
        const std::optional<Decimal> key = Decimal::parse(text);
        if (text.isEmpty() || !key)
            throw DbError(QStringLiteral("فهرست نوع كالا نامعتبر است: «%1»").arg(list.trimmed()));
        if (!keys.contains(*key))
            keys.append(*key);
    }
    return keys;
}

// Writes the coding of each listed goods kind for one transaction, warehouse, ledger code and
// side, replacing the row of the same transaction, kind, warehouse and side (its key kept);
// warehouse 0 stands for every warehouse the coding screen lists (active, with a site). New
// rows take the identifier's site (keyArgument).
int darjCodingAsnad(ProcContext &c)
{
    const Decimal site = keyArgument(c, 0, QStringLiteral("كدينگ اسناد")).site;
    const qint64 tarakonesh = c.integer(1, -1);
    if (c.isNull(1) || !c.scalar(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE TarakoneshID = ?"), {tarakonesh}).toInt())
        throw DbError(QStringLiteral("نوع سند مشخص نشده است"));
    const Decimal vemak = c.decimal(2).value_or(Decimal());
    const QList<Decimal> kinds = codingKindKeys(c.text(3));
    const QString code = c.text(4).trimmed();
    if (code.isEmpty())
        throw DbError(QStringLiteral("کد معين را وارد نماييد"));
    const int side = c.integer(5) == 1 ? 1 : 0;

    QVariantList warehouses;
    if (vemak == Decimal()) {
        const ResultSet rows = c.query(QStringLiteral("SELECT VemakSN FROM aVemak WHERE IsActive = 1 AND Identifier IS NOT NULL"));
        for (const auto &row : rows.rows)
            warehouses << row.at(0);
    } else {
        warehouses << decimalValue(vemak);
    }

    SerialKeys serials(c, QStringLiteral("aCodingAsnad"), QStringLiteral("CodingSanadSN"), site);
    for (const Decimal &kind : kinds) {
        for (const QVariant &warehouse : warehouses) {
            const QVariantList match{tarakonesh, decimalValue(kind), warehouse, side};
            const qint64 changed = c.exec(QStringLiteral("UPDATE aCodingAsnad SET CodMoein = ? WHERE TarakoneshId = ? AND NoeKalaID = ? "
                                                         "AND VemakId = ? AND BedBes = ?"),
                                          QVariantList{code} + match);
            if (changed == 0) {
                c.exec(QStringLiteral("INSERT INTO aCodingAsnad (CodingSanadSN, TarakoneshId, NoeKalaID, VemakId, CodMoein, BedBes) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {serials.next(), tarakonesh, decimalValue(kind), warehouse, code, side});
            }
        }
    }
    return 0;
}

QString accountingConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE && message.contains(QStringLiteral("aCodingAsnad."), Qt::CaseInsensitive))
        return QStringLiteral("براي اين نوع سند، نوع كالا و وماک كد معين با اين ماهيت حساب قبلا ثبت شده است");
    return {};
}

}  // namespace

void registerAccountingTransferProcedures();
void registerAccountingSendProcedures();

void registerAccountingProcedures()
{
    registerAccountingTransferProcedures();
    registerAccountingSendProcedures();
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("SP_DarjCodingAsnad"), vemak,
                       {inOut("@Identifier", DbType::Decimal), in("@TarakoneshID", "int"), in("@VemakID", kKeyType),
                        inOut("@NoeKalaIDs", DbType::Text), in("@CodMoein", "varchar(20)"), in("@BedBes", "smallint")},
                       darjCodingAsnad});
    registerConstraintMessage(accountingConstraintMessage);
}

}  // namespace vemak::server
