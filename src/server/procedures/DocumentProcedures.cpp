// The documents' inserts: a header through the data view's insert procedure, a header that
// takes its rows from the record it rests on, and the rows of a receipt from its arrival
// notice.
//
// Every one is registered as writing, so its call holds the write lock from its first
// statement: a header's number, computed by the data files' trigger inside the insert,
// and what a copy reads of the open quantities, are read under it, and a second program's
// call waits and then sees the first's commit. A refusal throws, and the call's
// transaction takes back everything the call wrote: a header is stored with all its
// copied rows or not at all.
//
// A header is always born temporary (Vaziyat 1, nothing with finance): it becomes final
// through the state change, which checks its rows. Its number, stamps and the copies of
// its fields on its rows are the triggers' (server/engine/ServerTriggers.h), for these
// procedures as for every other writer.
//
// Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "server/engine/Procedures.h"
#include "server/procedures/DocumentHelpers.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace vemak::server {

namespace {

// ------------------------------------------------------------------ header insert

// The header's columns as the insert procedures take them, by the columns' names.
struct SanadColumn {
    const char *name;
    const char *declaration;
};
constexpr SanadColumn kSanadColumns[] = {
    {"SanadSN", kKeyType},          {"TarakoneshID", "int"},         {"VemakID", kKeyType},
    {"NoeVemakID", kKeyType},       {"Shomareh", "bigint"},          {"Date", "varchar(6)"},
    {"MoaserDate", "varchar(6)"},   {"TarafeSanadID", kKeyType},     {"BarnamehID", kKeyType},
    {"EDVemakID", kKeyType},        {"EDNoeVemakID", kKeyType},      {"DarkhastID", kKeyType},
    {"MojavezID", kKeyType},        {"MarjaSanadID", kKeyType},      {"ESSanadID", kKeyType},
    {"SanadJaygozin", "bit"},       {"Shomareh1", "nvarchar(50)"},   {"Shomareh2", "nvarchar(50)"},
    {"Tozih", "nvarchar(500)"},     {"Vaziyat", "smallint"},         {"VaziyateMali", "smallint"},
    {"IUserId", "int"},             {"IDate", "datetime"},           {"UUserId", "int"},
    {"UDate", "datetime"},
};

int sanadColumn(const char *name)
{
    for (int i = 0; i < int(std::size(kSanadColumns)); ++i)
        if (qstrcmp(kSanadColumns[i].name, name) == 0)
            return i;
    throw DbError(QStringLiteral("No header column %1").arg(QString::fromLatin1(name)));
}

QVector<ProcParam> sanadInsertParams()
{
    QVector<ProcParam> params;
    for (const SanadColumn &c : kSanadColumns)
        params << declaredParam(u'@' + QString::fromLatin1(c.name), QString::fromLatin1(c.declaration),
                                qstrcmp(c.name, "SanadSN") == 0 ? ParamDirection::InOut : ParamDirection::In);
    return params;
}

// A new header's row, as stored: its key, type, warehouse and what it rests on.
struct StoredSanad {
    QVariant key;
    int type = 0;
    QVariant vemak;
    QVariant noeVemak;
    QString effectiveDate;  // MoaserDate, else Date
    Decimal site;           // the fraction of the header's key: the site of its rows' keys
};

constexpr int kFirstIssueType = 101;
constexpr int kIssueCorrection = 81;    // brings back what an issue took out
constexpr int kReceiptCorrection = 181;  // takes out what a receipt brought in

bool receiptSide(int type)
{
    return type < kFirstIssueType;
}

// Stores the header the insert procedures were given: a key of the site for a placeholder
// (keyArgument), the typed one otherwise; temporary, nothing with finance;
// the stamps and, without a number, the number are the trigger's.
StoredSanad insertSanad(ProcContext &c)
{
    const int typeArg = sanadColumn("TarakoneshID");
    const int vemakArg = sanadColumn("VemakID");
    if (c.isNull(typeArg))
        throw DbError(QStringLiteral("نوع سند مشخص نشده است"));
    if (c.isNull(vemakArg))
        throw DbError(QStringLiteral("وماک سند مشخص نشده است"));
    if (c.isNull(sanadColumn("NoeVemakID")))
        throw DbError(QStringLiteral("نوع وماک سند مشخص نشده است"));
    // The dates are stored yymmdd texts of real days; an empty one stays empty.
    for (const char *column : {"Date", "MoaserDate"}) {
        const QString day = c.text(sanadColumn(column)).trimmed();
        if (!day.isEmpty() && (day.size() != 6 || !shamsi::parseText(day)))
            throw DbError(QStringLiteral("تاريخ سند «%1» درست نيست").arg(day));
    }
    if (c.integer(sanadColumn("Shomareh"), 0) < 0)
        throw DbError(QStringLiteral("شماره سند نادرست است: %1").arg(c.text(sanadColumn("Shomareh"))));
    const KeyArgument given = keyArgument(c, 0, QStringLiteral("سند"));
    StoredSanad s;
    s.site = given.site;
    s.key = given.typed ? decimalValue(*given.typed) : SerialKeys(c, QStringLiteral("aSanad"), QStringLiteral("SanadSN"), given.site).next();
    s.type = int(c.integer(typeArg));
    s.vemak = c.arg(vemakArg);
    s.noeVemak = c.arg(sanadColumn("NoeVemakID"));
    const QString moaser = c.text(sanadColumn("MoaserDate")).trimmed();
    s.effectiveDate = moaser.isEmpty() ? c.text(sanadColumn("Date")).trimmed() : moaser;

    // The server's columns are left to the server.
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < int(std::size(kSanadColumns)); ++i) {
        const QString name = QString::fromLatin1(kSanadColumns[i].name);
        if (name == u"IDate" || name == u"UDate" || name == u"Vaziyat" || name == u"VaziyateMali")
            continue;
        columns << name;
        marks << QStringLiteral("?");
        values << (i == 0 ? s.key : c.arg(i));
    }
    c.exec(QStringLiteral("INSERT INTO Vemak..aSanad (%1, Vaziyat) VALUES (%2, 1)")
               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           values);
    c.setOut(0, s.key);
    return s;
}

// aSanad_Insert (the header's columns by name, the key in and out): stores a new header,
// numbered when it comes without a number, and hands its key back.
int insertSanadHeader(ProcContext &c)
{
    insertSanad(c);
    return 0;
}

// ------------------------------------------------------------------ copied rows

// One row to copy: what it names, its goods and the quantity still open on it.
struct OpenRow {
    QVariant source;
    QVariant group;
    QVariant kala;
    Decimal open;
};

QList<OpenRow> openRows(ProcContext &c, const QString &sql, const QVariantList &params)
{
    QList<OpenRow> rows;
    const ResultSet rs = c.query(sql, params);
    for (int i = 0; i < rs.rowCount(); ++i) {
        const Decimal open = dbvalue::toDecimal(rs.value(i, 3)).value_or(Decimal());
        if (open > Decimal())
            rows.append({rs.value(i, 0), rs.value(i, 1), rs.value(i, 2), open});
    }
    return rows;
}

// A document rests on a final document of its own warehouse.
void checkReference(ProcContext &c, const QVariant &reference, const QVariant &vemak)
{
    const ResultSet ref = c.query(QStringLiteral("SELECT VemakID, Vaziyat FROM Vemak..aSanad WHERE SanadSN = ?"), {reference});
    if (ref.rowCount() == 0)
        throw DbError(QStringLiteral("سند مرجع پيدا نشد"));
    if (dbvalue::toDecimal(ref.value(0, 0)) != dbvalue::toDecimal(vemak))
        throw DbError(QStringLiteral("سند مرجع از وماک ديگري است"));
    if (ref.value(0, 1).toInt() != 4)
        throw DbError(QStringLiteral("سند مرجع نهايي نشده است"));
}

// The rows of a reference document with what is still open on each on the new document's
// side: the row's own quantity less what every row naming it took on that side, temporary
// documents too, so that a second copy never hands out again what a first one holds.
QList<OpenRow> referenceRows(ProcContext &c, const StoredSanad &s, const QVariant &reference)
{
    const QString taken = receiptSide(s.type) ? QStringLiteral("n.MeghdareVaredeh") : QStringLiteral("n.MeghdareSadereh");
    return openRows(c,
                    QStringLiteral("SELECT r.RadifeSanadSN, ISNULL(r.GorooheKalaID, k.GorooheKalaID), r.KalaID, "
                                   "CASE WHEN r.SanadVaredeh = 1 THEN ISNULL(r.MeghdareVaredeh, 0) ELSE ISNULL(r.MeghdareSadereh, 0) END "
                                   "- ISNULL((SELECT SUM(%1) FROM Vemak..aRadifeSanad n WHERE n.MarjaRadifeSanadID = r.RadifeSanadSN), 0) "
                                   "FROM Vemak..aRadifeSanad r LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
                                   "WHERE r.SanadID = ? ORDER BY r.RadifeSanadSN")
                        .arg(taken),
                    {reference});
}

// The open rows of a permit or request that are not closed, as their views count them.
QList<OpenRow> requestedRows(ProcContext &c, const QString &view, const QString &key, const QString &header,
                             const QVariant &value)
{
    return openRows(c,
                    QStringLiteral("SELECT h.%2, ISNULL(h.GorooheKalaID, k.GorooheKalaID), h.KalaID, h.Mandeh "
                                   "FROM Vemak..%1 h LEFT OUTER JOIN Vemak..aKala k ON k.KalaSN = h.KalaID "
                                   "WHERE h.%3 = ? AND ISNULL(h.Res1f, 0) <> 1 ORDER BY h.%2")
                        .arg(view, key, header),
                    {value});
}

// A correction that takes goods out is refused whole when a goods item's stock on the
// header's effective day, or on a later day of the year, is short of what it would take.
void checkStockForCorrection(ProcContext &c, const StoredSanad &s, const QList<OpenRow> &rows)
{
    std::optional<shamsi::Date> day = shamsi::parseText(s.effectiveDate);
    if (!day)
        throw DbError(QStringLiteral("تاريخ سند «%1» درست نيست").arg(s.effectiveDate));
    QList<QVariant> goods;
    QList<Decimal> wanted;
    for (const OpenRow &r : rows) {
        const auto at = std::find_if(goods.cbegin(), goods.cend(), [&r](const QVariant &g) {
            return dbvalue::toDecimal(g) == dbvalue::toDecimal(r.kala);
        });
        if (at == goods.cend()) {
            goods << r.kala;
            wanted << r.open;
        } else {
            wanted[int(at - goods.cbegin())] += r.open;
        }
    }
    for (int i = 0; i < goods.size(); ++i) {
        const Decimal available = lowestAvailableFrom(c, s.vemak, s.noeVemak, *day, goods[i]);
        if (available >= wanted[i])
            continue;
        const ResultSet kala = c.query(QStringLiteral("SELECT Dsc, KalaCode FROM Vemak..aKala WHERE KalaSN = ?"), {goods[i]});
        throw DbError(QStringLiteral("موجودي كالاي «%1» (كد %2) براي اين اصلاحيه كافي نيست: موجودي %3، مقدار اصلاحيه %4")
                          .arg(dbvalue::toText(kala.value(0, 0)).trimmed(), dbvalue::toText(kala.value(0, 1)).trimmed(),
                               available.toString(), wanted[i].toString()));
    }
}

// x_aSanad_Insert5_New (the header's columns by name, the key in and out): stores the header
// as aSanad_Insert does and, in the same transaction, copies the open rows of what it rests
// on: the reference document, else the permit, else the request. A copy names its source
// and carries its goods and group; from a permit or request the requested quantity is the
// open one. Its quantity is the open one for a correction and a receipt-side type, 0 for
// another issue-side type (the user types what is issued). A reference row copied into a
// correction is marked as being corrected (ESVaziyat 2).
int insertSanadWithRows(ProcContext &c)
{
    const QVariant reference = c.arg(sanadColumn("MarjaSanadID"));
    if (!dbvalue::isNull(reference))
        checkReference(c, reference, c.arg(sanadColumn("VemakID")));
    const StoredSanad s = insertSanad(c);
    const QVariant permit = c.arg(sanadColumn("MojavezID"));
    const QVariant request = c.arg(sanadColumn("DarkhastID"));
    const bool correction = s.type == kIssueCorrection || s.type == kReceiptCorrection;
    const bool quantified = correction || receiptSide(s.type);
    QString sourceColumn;
    QList<OpenRow> rows;
    if (!dbvalue::isNull(reference)) {
        sourceColumn = QStringLiteral("MarjaRadifeSanadID");
        rows = referenceRows(c, s, reference);
    } else if (!dbvalue::isNull(permit)) {
        sourceColumn = QStringLiteral("MojavezHaID");
        rows = requestedRows(c, QStringLiteral("v_MojavezHaMandeh"), QStringLiteral("MojavezHaSN"), QStringLiteral("MojavezID"),
                             permit);
    } else if (!dbvalue::isNull(request)) {
        sourceColumn = QStringLiteral("DarkhastHaID");
        rows = requestedRows(c, QStringLiteral("v_DarkhastHaMandeh"), QStringLiteral("DarkhastHaSN"),
                             QStringLiteral("DarkhastID"), request);
    }
    if (rows.isEmpty())
        return 0;
    if (s.type == kReceiptCorrection)
        checkStockForCorrection(c, s, rows);

    const bool requested = sourceColumn != u"MarjaRadifeSanadID";
    const QString quantity = receiptSide(s.type) ? QStringLiteral("MeghdareVaredeh") : QStringLiteral("MeghdareSadereh");
    const QString insert = QStringLiteral("INSERT INTO Vemak..aRadifeSanad (RadifeSanadSN, SanadID, %1, GorooheKalaID, KalaID, "
                                          "%2, MeghdareDarkhasti, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(sourceColumn, quantity);
    const QVariant user = c.arg(sanadColumn("IUserId"));
    SerialKeys keys(c, QStringLiteral("aRadifeSanad"), QStringLiteral("RadifeSanadSN"), s.site);
    QVariantList made;
    for (const OpenRow &r : rows) {
        made << keys.next();
        c.exec(insert, {made.last(), s.key, r.source, r.group, r.kala, decimalValue(quantified ? r.open : Decimal()),
                        requested ? decimalValue(r.open) : QVariant(), user});
    }
    if (correction)
        for (const OpenRow &r : rows)
            c.exec(QStringLiteral("UPDATE Vemak..aRadifeSanad SET ESVaziyat = 2 WHERE RadifeSanadSN = ?"), {r.source});
    // A receipt correction's rows take goods out as an issue's do: they draw on the cards here,
    // as a row saved in its window would.
    if (s.type == kReceiptCorrection)
        for (const QVariant &row : made)
            drawRowOnCards(c, row);
    return 0;
}

// ------------------------------------------------------------------ rows of a notice

// sp_InsertRadifeSanadForBarnemeh_1 (document key, notice key, user): the rows of a new
// receipt from a final arrival notice of its warehouse, one per goods row of the notice
// with quantity still open (its quantity less what the receipt rows naming it took, a
// document being corrected no longer holding what it took); nothing when the document
// has the notice's rows already.
int insertRowsOfNotice(ProcContext &c)
{
    const ResultSet sanad = c.query(QStringLiteral("SELECT VemakID FROM Vemak..aSanad WHERE SanadSN = ?"), {c.arg(0)});
    if (sanad.rowCount() == 0)
        throw DbError(QStringLiteral("سند پيدا نشد؛ رديفهاي اطلاعيه ورود ثبت نشد"));
    const ResultSet notice =
        c.query(QStringLiteral("SELECT VemakID, Vaziyat FROM Vemak..aBarnameh WHERE BarnamehSN = ?"), {c.arg(1)});
    if (notice.rowCount() == 0)
        throw DbError(QStringLiteral("اطلاعيه ورود پيدا نشد"));
    if (notice.value(0, 1).toInt() != 4)
        throw DbError(QStringLiteral("اطلاعيه ورود نهايي نشده است"));
    if (dbvalue::toDecimal(notice.value(0, 0)) != dbvalue::toDecimal(sanad.value(0, 0)))
        throw DbError(QStringLiteral("اطلاعيه ورود از وماک ديگري است"));
    const QVariant had = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Vemak..aRadifeSanad r INNER JOIN Vemak..aRadifeBarnameh b "
                                                 "ON b.RadifeBarnamehSN = r.RadifeBarnamehID WHERE r.SanadID = ? AND b.BarnamehID = ?"),
                                  {c.arg(0), c.arg(1)});
    if (had.toInt() > 0)
        return 0;
    insertNoticeRows(c, c.arg(0), c.arg(1), c.arg(2));
    return 0;
}

// ------------------------------------------------------------------ the server's words

const QString kDuplicateSanadNumber = QStringLiteral("شماره سند تكراري ميباشد");

// A number twice in one series (typed, or missed by the screen's check).
QString documentConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE &&
        message.contains(QStringLiteral("aSanad.VemakID, aSanad.TarakoneshID, aSanad.Shomareh"), Qt::CaseInsensitive))
        return kDuplicateSanadNumber;
    return {};
}

}  // namespace

void registerDocumentProcedures()
{
    const QString vemak = kWarehouse;
    registerProcedure({QStringLiteral("aSanad_Insert"), vemak, sanadInsertParams(), insertSanadHeader});
    // The older document screen's name of the same insert: nothing tells the two apart.
    for (const char *name : {"x_aSanad_Insert5_New", "x_aSanad_Insert5"})
        registerProcedure({QString::fromLatin1(name), vemak, sanadInsertParams(), insertSanadWithRows});
    registerProcedure({QStringLiteral("sp_InsertRadifeSanadForBarnemeh_1"), vemak,
                       {in("@SanadID", kKeyType), in("@BarnamehID", kKeyType), in("@UserID", "int")}, insertRowsOfNotice});
    registerConstraintMessage(documentConstraintMessage);
}

}  // namespace vemak::server
