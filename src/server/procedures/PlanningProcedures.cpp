// The stock-planning procedures: ordering parameters and slow-moving goods. Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <sqlite3.h>

namespace vemak::server {

namespace {

// A second row of a pair the planning tables keep once is refused in words the user reads.
QString planningConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code != SQLITE_CONSTRAINT_UNIQUE)
        return {};
    auto names = [&message](const char *table) { return message.contains(QLatin1String(table) + u'.', Qt::CaseInsensitive); };
    if (names("aUserVemakForparameter"))
        return QStringLiteral("اين كاربر قبلا براي اين وماک ثبت شده است");
    if (names("aKalaExportMatlob"))
        return QStringLiteral("براي اين كالا قبلا سطح مطلوب ثبت شده است");
    if (names("aKalaRaked"))
        return QStringLiteral("اين شماره اطلاعيه براي اين وماک قبلا ثبت شده است، اطلاعيه را دوباره ذخيره نماييد");
    return {};
}

// Sp_kalaRaked_Access (user; out Starter, Finisher, RialTamamShode, RialDededizer, Raked,
// Status2): a role is the user's when any pair of the user in force holds it.
int kalaRakedAccess(ProcContext &c)
{
    static const char *const kRoles[] = {"Starter", "Finisher", "RialTamamShode", "RialDededizer", "Raked", "Status2"};
    QStringList held;
    for (const char *role : kRoles)
        held << QStringLiteral("MAX(CASE WHEN ISNULL(%1, 0) <> 0 THEN 1 ELSE 0 END)").arg(QString::fromLatin1(role));
    const ResultSet rs = c.query(QStringLiteral("SELECT %1 FROM Vemak..akalaRaked_Access WHERE UserID = ? AND IsActive = 1").arg(held.join(u',')),
                                 {c.arg(0)});
    for (int i = 0; i < 6; ++i) {
        const QVariant v = rs.rows.isEmpty() ? QVariant() : rs.rows.first().value(i);
        c.setOut(i + 1, !dbvalue::isNull(v) && v.toInt() == 1);
    }
    return 0;
}

// Sp_GetShomare_aKalaRaked (warehouse; out number): the next notice number of the warehouse,
// one past its largest, 1 for its first notice.
int getShomareKalaRaked(ProcContext &c)
{
    const QVariant largest = c.scalar(QStringLiteral("SELECT MAX(Shomare) FROM Vemak..aKalaRaked WHERE VemakID = ?"), {c.arg(0)});
    c.setOut(1, dbvalue::isNull(largest) ? qint64(1) : largest.toLongLong() + 1);
    return 0;
}

}  // namespace

void registerPlanningProcedures()
{
    const QString vemak = QStringLiteral("Vemak");
    registerProcedure({QStringLiteral("Sp_kalaRaked_Access"), vemak,
                       {in("@UserID", DbType::Int32), out("@Starter", DbType::Bool), out("@Finisher", DbType::Bool),
                        out("@RialTamamShode", DbType::Bool), out("@RialDededizer", DbType::Bool), out("@Raked", DbType::Bool),
                        out("@Status2", DbType::Bool)},
                       kalaRakedAccess, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_GetShomare_aKalaRaked"), vemak, {in("@VemakID", kKeyType), out("@Shomare", DbType::Int32)},
                       getShomareKalaRaked, ProcAccess::ReadsOnly});
    registerConstraintMessage(planningConstraintMessage);
}

}  // namespace vemak::server
