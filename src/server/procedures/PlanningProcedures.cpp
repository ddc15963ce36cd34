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

// The latest final opinion of a goods row: the one a new opinion answers and the one that ends the chain.
const char *const kLatestFinal =
    "SELECT kalaRaked_AccessSn_Forward FROM Vemak..akalaRaked_Nazariyat WHERE KalaRakedHaSn = ? AND Status = 4 "
    "ORDER BY kalaRaked_NazariyatSn DESC";

// Whether the user has a pair in force that the key names.
bool isUsersActivePair(ProcContext &c, const QVariant &pair, const QVariant &user)
{
    return !dbvalue::isNull(pair) &&
           c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..akalaRaked_Access WHERE akalaRaked_AccessSn = ? AND UserID = ? AND IsActive = 1"),
                    {pair, user})
                   .toLongLong() > 0;
}

// Sp_CanInsertNazariyatKalaRaked (row, user; out boolean): the row is open, its notice handed over and
// not final, the user has no temporary opinion on it, and the user either starts the chain (no final
// opinion yet, a Starter pair in force) or is the recipient of its latest final opinion.
int canInsertNazariyat(ProcContext &c)
{
    const QVariant row = c.arg(0);
    const QVariant user = c.arg(1);
    const bool open = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aKalaRakedHA h INNER JOIN Vemak..aKalaRaked k ON k.akalaRakedSn = h.KalaRakedID "
                                              "WHERE h.KalaRakedHaSn = ? AND h.CloseRecord <> 4 AND h.NotIsRaked <> 1 AND k.Status = 1 AND k.Status2 <> 4"),
                               {row})
                          .toLongLong() > 0;
    const bool pending =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..akalaRaked_Nazariyat n LEFT OUTER JOIN Vemak..akalaRaked_Access a "
                                "ON a.akalaRaked_AccessSn = n.kalaRaked_AccessSn WHERE n.KalaRakedHaSn = ? AND n.Status <> 4 AND (a.UserID = ? OR n.UserID = ?)"),
                 {row, user, user})
            .toLongLong() > 0;
    bool turn = false;
    if (open && !pending) {
        const ResultSet latest = c.query(QString::fromLatin1(kLatestFinal), {row});
        if (latest.rows.isEmpty())
            turn = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..akalaRaked_Access WHERE UserID = ? AND IsActive = 1 AND Starter = 1"), {user})
                       .toLongLong() > 0;
        else
            turn = isUsersActivePair(c, latest.rows.first().value(0), user);
    }
    c.setOut(2, turn);
    return 0;
}

// Sp_CanChangeStatusKalaRaked (row, user; out boolean): the latest final opinion ends the chain, made
// without a recipient or forwarded to a pair of the user that is in force (a pair made inactive
// closes nothing, as it gives no opinion either).
int canChangeStatusKalaRaked(ProcContext &c)
{
    const ResultSet latest = c.query(QString::fromLatin1(kLatestFinal), {c.arg(0)});
    bool ends = false;
    if (!latest.rows.isEmpty()) {
        const QVariant recipient = latest.rows.first().value(0);
        ends = dbvalue::isNull(recipient) || isUsersActivePair(c, recipient, c.arg(1));
    }
    c.setOut(2, ends);
    return 0;
}

// sp_CanChange_Status2KalaRaked (notice; out boolean): the notice has rows and each is closed or found
// not slow-moving.
int canChangeStatus2KalaRaked(ProcContext &c)
{
    const ResultSet rs = c.query(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN CloseRecord = 4 OR NotIsRaked = 1 THEN 0 ELSE 1 END) "
                                                "FROM Vemak..aKalaRakedHA WHERE KalaRakedID = ?"),
                                 {c.arg(0)});
    const QVariantList counts = rs.rows.isEmpty() ? QVariantList() : rs.rows.first();
    c.setOut(1, counts.value(0).toLongLong() > 0 && counts.value(1).toLongLong() == 0);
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
    registerProcedure({QStringLiteral("Sp_CanInsertNazariyatKalaRaked"), vemak,
                       {in("@KalaRakedHaSn", kKeyType), in("@UserID", DbType::Int32), out("@CanInsert", DbType::Bool)}, canInsertNazariyat,
                       ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("Sp_CanChangeStatusKalaRaked"), vemak,
                       {in("@KalaRakedHaSn", kKeyType), in("@UserID", DbType::Int32), out("@CanChange", DbType::Bool)},
                       canChangeStatusKalaRaked, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CanChange_Status2KalaRaked"), vemak, {in("@aKalaRakedSn", kKeyType), out("@CanChange", DbType::Bool)},
                       canChangeStatus2KalaRaked, ProcAccess::ReadsOnly});
    registerConstraintMessage(planningConstraintMessage);
}

}  // namespace vemak::server
