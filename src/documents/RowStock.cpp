#include "documents/RowStock.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Backend.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QRegularExpression>
#include <algorithm>

namespace vemak::documents {

namespace {

constexpr int kStoredFinalState = 4;

datalib::Connection &stockConnection()
{
    return *core::session().gConnection;
}

// A document's effective date as its rows carry it: MoaserDate, else Date.
QVariant effectiveDay(const QVariant &moaser, const QVariant &date)
{
    return blankValue(moaser) ? date : moaser;
}

void lockStock(const QVariant &vemak, const QVariant &kala)
{
    if (datalib::isEmbeddedServer(stockConnection().SQLServerName()))
        return;
    const BoundCondition lock = stockLockStatement(vemak, kala);
    stockConnection().Execute(lock.sql, lock.params);
}

// The open quantity of a source row after this write: every document's rows count.
Decimal openAfterWrite(const QString &procedure, const QVariant &source, const QVariantList &more)
{
    QVariant open;
    QList<datalib::SpArg> args{datalib::SpArg::in(source, DbType::Decimal)};
    for (const QVariant &v : more)
        args << datalib::SpArg::in(v);
    args << datalib::SpArg::out(open);
    stockConnection().CallSP(procedure, args);
    return leadingQuantity(open);
}

// The header fields a row's store decides by.
struct RowHeader {
    QVariant state, type, vemak, noeVemak, moaserDate, date, permit;
};

std::optional<RowHeader> readRowHeader(const QVariant &document)
{
    const datalib::Recordset header = stockConnection().readForUpdate(
        QStringLiteral("aSanad"), QStringLiteral("Vaziyat, TarakoneshID, VemakID, NoeVemakID, MoaserDate, Date, MojavezID"),
        QStringLiteral("SanadSN = ?"), {document});
    if (header.recordCount() == 0)
        return std::nullopt;
    const auto col = [&header](int i) { return header.rows().value(0, i); };
    return RowHeader{col(0), col(1), col(2), col(3), col(4), col(5), col(6)};
}

bool isFinal(const QVariant &state)
{
    return !dbvalue::isNull(state) && dbvalue::coerce(state, DbType::Int64).toLongLong() == kStoredFinalState;
}

qint64 typeOf(const QVariant &type)
{
    return dbvalue::coerce(type, DbType::Int64).toLongLong();
}

// Whether the warehouse and type of the document ask a permit of its type.
bool productPermitAsked(const RowHeader &h)
{
    bool required = false;
    stockConnection().CallSP(QStringLiteral("_Sp_MojavezChecking"),
                             {datalib::SpArg::in(h.vemak), datalib::SpArg::in(h.noeVemak), datalib::SpArg::in(h.type),
                              datalib::SpArg::out(required)});
    return required;
}

// Whether a product receipt's row holds its goods and quantity within the document's permit,
// every other row naming the permit counted: the screen's own row-save permission, asked with
// the row as stored. A document without a permit has none to be within.
bool rowWithinProductPermit(const RowHeader &h, const QVariant &row, const QVariant &kala, const QVariant &quantity)
{
    bool allowed = false;
    stockConnection().CallSP(
        QStringLiteral("Sp_AllowSaveRadifeSanad"),
        {datalib::SpArg::in(h.vemak), datalib::SpArg::in(h.noeVemak), datalib::SpArg::in(h.type),
         datalib::SpArg::in(row, DbType::Decimal), datalib::SpArg::in(kala, DbType::Decimal),
         datalib::SpArg::in(quantity, DbType::Decimal), datalib::SpArg::in(h.permit, DbType::Decimal),
         datalib::SpArg::out(allowed)});
    return allowed;
}

// The same where the warehouse asks a permit; true where it does not.
bool withinProductPermit(const RowHeader &h, const QVariant &row, const QVariant &kala, const QVariant &quantity)
{
    return !productPermitAsked(h) || rowWithinProductPermit(h, row, kala, quantity);
}

// On SQL Server, the permit's rows (of one goods item, when given) under the update lock to the
// write's end, so two writes taking from one permit count each other.
void holdProductPermit(const QVariant &permit, const QVariant &kala = {})
{
    if (blankValue(permit) || datalib::isEmbeddedServer(stockConnection().SQLServerName()))
        return;
    if (blankValue(kala))
        stockConnection().readForUpdate(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"), QStringLiteral("MojavezID = ?"),
                                        {permit});
    else
        stockConnection().readForUpdate(QStringLiteral("tMojavezHa"), QStringLiteral("MojavezHaSN"),
                                        QStringLiteral("MojavezID = ? AND KalaID = ?"), {permit, kala});
}

// A product receipt's header write that changes what its rows are held to (its type, its
// permit, its warehouse or warehouse type) is held as its rows' own store holds each row: each
// goods item its rows receive, with the other receipts naming the permit, within the permit,
// where the warehouse asks one. A receipt left without a permit has none to be within.
void checkProductPermitOfHeader(const datalib::StoreHookCall &call, const RowHeader &h)
{
    if (typeOf(h.type) != kProductReceipt)
        return;
    const auto same = [&call](const QVariant &now, const char *column) {
        return dbvalue::sameValue(now, call.beforeValue(QLatin1String(column)));
    };
    if (same(h.type, "TarakoneshID") && same(h.permit, "MojavezID") && same(h.vemak, "VemakID") && same(h.noeVemak, "NoeVemakID"))
        return;
    holdProductPermit(h.permit);
    // Every row of the goods counts against the permit: one row of each stands for them all.
    const datalib::Recordset rows = stockConnection().Execute(
        QStringLiteral("SELECT RadifeSanadSN, KalaID, MeghdareVaredeh FROM aRadifeSanad WHERE SanadID = ? AND KalaID IS NOT NULL "
                       "AND MeghdareVaredeh > 0 ORDER BY KalaID, RadifeSanadSN"),
        {call.key});
    if (rows.recordCount() == 0 || !productPermitAsked(h))
        return;
    QVariant checked;
    for (int i = 0; i < rows.recordCount(); ++i) {
        const QVariant kala = rows.rows().value(i, 1);
        if (i > 0 && dbvalue::sameValue(kala, checked))
            continue;
        checked = kala;
        if (!rowWithinProductPermit(h, rows.rows().value(i, 0), kala, rows.rows().value(i, 2)))
            throw DbError(kRowPermitRefused);
    }
}

// A written row that takes more than before of a reference, notice, permit or request row, or
// of its product receipt's permit: refused when every document's rows together now take more
// than that row holds.
void checkSourcesAtStore(const datalib::StoreHookCall &call, const RowHeader &h, bool issue)
{
    const datalib::Recordset now = stockConnection().Execute(
        QStringLiteral("SELECT MarjaRadifeSanadID, RadifeBarnamehID, MojavezHaID, MeghdareVaredeh, MeghdareSadereh, DarkhastHaID, "
                       "KalaID, SanadID FROM aRadifeSanad WHERE RadifeSanadSN = ?"),
        {call.key});
    if (now.recordCount() == 0)
        return;
    const QString quantity = issue ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh");
    const Decimal taken = leadingQuantity(now.rows().value(0, issue ? 4 : 3));
    const auto sameAsBefore = [&](const QString &column, int index) {
        const QVariant was = call.beforeValue(column);
        return !blankValue(was) && dbvalue::sameValue(was, now.rows().value(0, index));
    };
    const auto takesMore = [&](const QString &column, int index) {
        if (blankValue(now.rows().value(0, index)))
            return false;
        return taken > (sameAsBefore(column, index) ? leadingQuantity(call.beforeValue(quantity)) : Decimal());
    };
    const QString side = issue ? QStringLiteral("OUT") : QStringLiteral("IN");
    if (takesMore(QStringLiteral("MarjaRadifeSanadID"), 0) &&
        openAfterWrite(QStringLiteral("sp_GetMeghdareMarja"), now.rows().value(0, 0), {side}) < Decimal())
        throw DbError(issue ? kBadOut : kBadIn);
    if (!issue && takesMore(QStringLiteral("RadifeBarnamehID"), 1) &&
        openAfterWrite(QStringLiteral("sp_GetMeghdareBarnameh"), now.rows().value(0, 1), {}) < Decimal())
        throw DbError(kBadIn);
    if (issue && takesMore(QStringLiteral("MojavezHaID"), 2)) {
        const QVariant open = stockConnection().scalar(
            QStringLiteral("SELECT Mandeh FROM v_MojavezHaMandeh WHERE MojavezHaSN = ?"), {now.rows().value(0, 2)});
        if (leadingQuantity(open) < Decimal())
            throw DbError(kPermitOut);
    }
    if (issue && takesMore(QStringLiteral("DarkhastHaID"), 5)) {
        const QVariant open = stockConnection().scalar(
            QStringLiteral("SELECT Mandeh FROM v_DarkhastHaMandeh WHERE DarkhastHaSN = ?"), {now.rows().value(0, 5)});
        if (leadingQuantity(open) < Decimal())
            throw DbError(kAboveRequest);
    }
    // The permit is the header's: the row takes from it what it receives of its goods.
    const bool samePermitGoods = sameAsBefore(QStringLiteral("KalaID"), 6) && sameAsBefore(QStringLiteral("SanadID"), 7);
    if (typeOf(h.type) == kProductReceipt &&
        taken > (samePermitGoods ? leadingQuantity(call.beforeValue(quantity)) : Decimal()) &&
        !withinProductPermit(h, call.key, now.rows().value(0, 6), now.rows().value(0, 3)))
        throw DbError(kRowPermitRefused);
}

}  // namespace

Decimal leadingQuantity(const QVariant &value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    if (dbvalue::isNull(value))
        return Decimal();
    if (const std::optional<Decimal> d = dbvalue::toDecimal(value))
        return *d;
    const QRegularExpressionMatch m = number.match(dbvalue::toText(value));
    return m.hasMatch() ? Decimal::parse(m.captured(1)).value_or(Decimal()) : Decimal();
}

RowStockFigures readStockFigures(const QVariant &vemak, const QVariant &noeVemak, const QVariant &date, const QVariant &kala,
                                 const QVariant &leftOut)
{
    QVariant a, b, c, d;
    stockConnection().CallSP(QStringLiteral("sp_GetVaredehSadereh"),
                             {datalib::SpArg::in(vemak, DbType::Decimal), datalib::SpArg::in(noeVemak, DbType::Decimal),
                              datalib::SpArg::in(date, DbType::Text), datalib::SpArg::in(kala, DbType::Decimal),
                              datalib::SpArg::in(leftOut, DbType::Decimal), datalib::SpArg::out(a), datalib::SpArg::out(b),
                              datalib::SpArg::out(c), datalib::SpArg::out(d)});
    const auto num = [](const QVariant &v) { return dbvalue::toDecimal(v).value_or(Decimal()); };
    return {num(a), num(b), num(c), num(d)};
}

Decimal availableStock(const RowStockFigures &f)
{
    return f.receivedFinal - (f.issuedTemporary + f.issuedFinal);
}

QString plainStockNumber(const Decimal &value)
{
    return value.normalized().toString();
}

QString stockBoxText(const QString &goodsName, const RowStockFigures &f)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("نام : ") + goodsName + crlf + crlf + QStringLiteral("مقداروارده تاييد شده = ") +
           core::FormatAmount(f.receivedFinal) + crlf + QStringLiteral("مقداروارده تاييد نشده = ") +
           core::FormatAmount(f.receivedTemporary) + crlf + crlf + QStringLiteral("مقدارصادره تاييد شده = ") +
           core::FormatAmount(f.issuedFinal) + crlf + QStringLiteral("مقدارصادره تاييد نشده = ") +
           core::FormatAmount(f.issuedTemporary) + crlf + crlf + QStringLiteral("موجودي كالا = ") +
           core::FormatAmount(availableStock(f)) + crlf;
}

void showStockBox(datalib::FlexGrid &grid, const std::function<RowStockFigures()> &figures)
{
    if (grid.Rows() <= grid.FixedRows())
        return;
    const int keyCol = grid.ColIndex(QStringLiteral("KalaID"));
    if (keyCol < 0 || grid.TextMatrix(grid.Row(), keyCol).trimmed().isEmpty())
        return;
    const RowStockFigures f = figures();
    const int nameCol = grid.ColIndex(QStringLiteral("aKala_KalaID"));
    // Right-aligned, OK alone, no icon.
    core::TemplateMsgBox(stockBoxText(nameCol >= 0 ? grid.TextMatrix(grid.Row(), nameCol) : QString(), f), 524288,
                         QStringLiteral("موجودي كالا "));
}

Decimal lowestAvailableFrom(const QVariant &vemak, const QVariant &noeVemak, const QVariant &day, const QVariant &kala)
{
    Decimal balance = availableStock(readStockFigures(vemak, noeVemak, day, kala, QVariant()));
    const std::optional<shamsi::Date> from = shamsi::parseText(dbvalue::toText(day).trimmed());
    if (!from)
        return balance;
    // Within one year the stored texts sort as the days do.
    QString sql = QStringLiteral(
        "SELECT SanadMoaserDate, SUM(CASE WHEN SanadVaredeh = 1 THEN CASE WHEN SanadNahaee = 1 THEN ISNULL(MeghdareVaredeh, 0) "
        "ELSE 0 END ELSE -ISNULL(MeghdareSadereh, 0) END) FROM aRadifeSanad WHERE KalaID = ? AND SanadVemakID = ? "
        "AND SanadMoaserDate > ? AND SanadMoaserDate <= ?");
    QVariantList params{kala, vemak, shamsi::storedText(*from),
                        shamsi::storedText(shamsi::Date{from->year, 12, shamsi::monthLength(from->year, 12)})};
    if (!blankValue(noeVemak)) {
        sql += QStringLiteral(" AND SanadNoeVemakID = ?");
        params << noeVemak;
    }
    sql += QStringLiteral(" GROUP BY SanadMoaserDate ORDER BY SanadMoaserDate");
    const datalib::Recordset later = stockConnection().Execute(sql, params);
    Decimal lowest = balance;
    for (int i = 0; i < later.recordCount(); ++i) {
        balance += leadingQuantity(later.rows().value(i, 1));
        lowest = std::min(lowest, balance);
    }
    return lowest;
}

Decimal storedTake(const QVariant &rowKey, const QString &sourceColumn, const QVariant &source, const QString &quantityColumn)
{
    if (blankValue(rowKey) || blankValue(source))
        return Decimal();
    const datalib::Recordset stored = stockConnection().Execute(
        QStringLiteral("SELECT %1, %2 FROM aRadifeSanad WHERE RadifeSanadSN = ?").arg(sourceColumn, quantityColumn), {rowKey});
    if (stored.recordCount() == 0 || !dbvalue::sameValue(stored.rows().value(0, 0), source))
        return Decimal();
    return leadingQuantity(stored.rows().value(0, 1));
}

// A column of the row as this save leaves it: the value written, else the row as it stood
// (an update names only the columns it changes, and a check that read the rest as empty
// passed a quantity against no goods at all).
QVariant standingValue(const datalib::StoreHookCall &call, const QString &column)
{
    for (const datalib::ColumnValue &v : call.written)
        if (v.column.compare(column, Qt::CaseInsensitive) == 0)
            return v.value;
    return call.beforeValue(column);
}

std::optional<IssueRowStored> checkRowAtStore(const datalib::StoreHookCall &call, const QString &finalRefusal)
{
    using datalib::StoreKind;
    const QVariant left = call.beforeValue(QStringLiteral("SanadID"));
    const QVariant sanad = call.kind == StoreKind::Delete ? left : call.writtenValue(QStringLiteral("SanadID"));
    const QVariant document = blankValue(sanad) ? left : sanad;
    // A row moved to another document also leaves the one it was in, which may not lose it
    // once final (a final receipt's row taken out took its stock with it).
    if (call.kind == StoreKind::Update && !blankValue(left) && !dbvalue::sameValue(left, document)) {
        const std::optional<RowHeader> was = readRowHeader(left);
        if (was && isFinal(was->state))
            throw DbError(finalRefusal);
    }
    const std::optional<RowHeader> header = readRowHeader(document);
    if (!header)
        return std::nullopt;
    const RowHeader &h = *header;
    if (isFinal(h.state))
        throw DbError(finalRefusal);
    if (call.kind == StoreKind::Delete)
        return std::nullopt;
    const bool issue = typeOf(h.type) >= kIssues;
    if (leadingQuantity(standingValue(call, issue ? QStringLiteral("MeghdareSadereh") : QStringLiteral("MeghdareVaredeh"))) <
        Decimal())
        throw DbError(issue ? kBadOut : kBadIn);
    checkSourcesAtStore(call, h, issue);
    if (!issue)
        return std::nullopt;
    const IssueRowStored stored{document, h.vemak, h.noeVemak};
    const Decimal drawn = leadingQuantity(standingValue(call, QStringLiteral("MeghdareSadereh")));
    if (drawn <= Decimal())
        return stored;
    const QVariant kala = standingValue(call, QStringLiteral("KalaID"));
    lockStock(h.vemak, kala);
    // The row is stored: what it could draw is the lowest balance with its own quantity back.
    const Decimal lowest = lowestAvailableFrom(h.vemak, h.noeVemak, effectiveDay(h.moaserDate, h.date), kala);
    if (lowest < Decimal())
        throw DbError(kStockIs + plainStockNumber(lowest + drawn));
    return stored;
}

void holdRowSourcesAtStore(const datalib::StoreHookCall &call)
{
    if (call.kind == datalib::StoreKind::Delete || datalib::isEmbeddedServer(stockConnection().SQLServerName()))
        return;
    const auto hold = [&call](const char *table, const char *key, const char *column) {
        const QVariant source = standingValue(call, QLatin1String(column));
        if (!blankValue(source))
            stockConnection().readForUpdate(QLatin1String(table), QLatin1String(key), QLatin1String(key) + QStringLiteral(" = ?"),
                                            {source});
    };
    hold("aRadifeSanad", "RadifeSanadSN", "MarjaRadifeSanadID");
    hold("aRadifeBarnameh", "RadifeBarnamehSN", "RadifeBarnamehID");
    hold("tMojavezHa", "MojavezHaSN", "MojavezHaID");
    hold("tDarkhastHa", "DarkhastHaSN", "DarkhastHaID");
    const QVariant document = standingValue(call, QStringLiteral("SanadID"));
    const QVariant kala = standingValue(call, QStringLiteral("KalaID"));
    if (blankValue(document) || blankValue(kala))
        return;
    const std::optional<RowHeader> h = readRowHeader(document);
    if (h && typeOf(h->type) == kProductReceipt)
        holdProductPermit(h->permit, kala);
}

void checkRedatedDocument(const datalib::StoreHookCall &call, const QString &finalRefusal)
{
    if (call.kind != datalib::StoreKind::Update)
        return;
    const std::optional<RowHeader> header = readRowHeader(call.key);
    if (!header)
        return;
    const RowHeader &h = *header;
    // What a new header may not lack, an edited one may not lose: a document without its
    // warehouse type drops out of that type's stock, and its issues with it.
    if (blankValue(h.type))
        throw DbError(kNoDocumentType);
    if (blankValue(h.vemak))
        throw DbError(kNoDocumentVemak);
    if (blankValue(h.noeVemak))
        throw DbError(kNoDocumentNoeVemak);
    checkProductPermitOfHeader(call, h);
    const bool issue = typeOf(h.type) >= kIssues;
    const QVariant typeBefore = call.beforeValue(QStringLiteral("TarakoneshID"));
    const bool sideChanged = !blankValue(typeBefore) && (typeOf(typeBefore) >= kIssues) != issue;
    const QVariant day = effectiveDay(h.moaserDate, h.date);
    const QVariant dayBefore = effectiveDay(call.beforeValue(QStringLiteral("MoaserDate")), call.beforeValue(QStringLiteral("Date")));
    if (!sideChanged && dbvalue::sameValue(day, dayBefore) && dbvalue::sameValue(h.vemak, call.beforeValue(QStringLiteral("VemakID"))) &&
        dbvalue::sameValue(h.noeVemak, call.beforeValue(QStringLiteral("NoeVemakID"))))
        return;
    // A final document's movements are the stock others drew on: none of them moves.
    if (isFinal(call.beforeValue(QStringLiteral("Vaziyat"))))
        throw DbError(finalRefusal);
    if (!issue)
        return;
    const datalib::Recordset goods = stockConnection().Execute(
        QStringLiteral("SELECT KalaID, SUM(ISNULL(MeghdareSadereh, 0)) FROM aRadifeSanad WHERE SanadID = ? AND KalaID IS NOT NULL "
                       "GROUP BY KalaID ORDER BY KalaID"),
        {call.key});
    for (int i = 0; i < goods.recordCount(); ++i) {
        const QVariant kala = goods.rows().value(i, 0);
        const Decimal drawn = leadingQuantity(goods.rows().value(i, 1));
        if (drawn <= Decimal())
            continue;
        lockStock(h.vemak, kala);
        const Decimal lowest = lowestAvailableFrom(h.vemak, h.noeVemak, day, kala);
        if (lowest < Decimal())
            throw DbError(kStockIs + plainStockNumber(lowest + drawn));
    }
}

}  // namespace vemak::documents
