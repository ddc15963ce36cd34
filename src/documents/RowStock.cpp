#include "documents/RowStock.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Backend.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QRegularExpression>

namespace vemak::documents {

namespace {

constexpr int kStoredFinalState = 4;

datalib::Connection &stockConnection()
{
    return *core::session().gConnection;
}

bool blankStockValue(const QVariant &value)
{
    return dbvalue::isNull(value) || dbvalue::toText(value).trimmed().isEmpty();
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

std::optional<IssueRowStored> checkRowAtStore(const datalib::StoreHookCall &call, const QString &finalRefusal)
{
    using datalib::StoreKind;
    const QVariant sanad =
        call.kind == StoreKind::Delete ? call.beforeValue(QStringLiteral("SanadID")) : call.writtenValue(QStringLiteral("SanadID"));
    const QVariant document = blankStockValue(sanad) ? call.beforeValue(QStringLiteral("SanadID")) : sanad;
    const datalib::Recordset header = stockConnection().Execute(
        QStringLiteral("SELECT Vaziyat, TarakoneshID, VemakID, NoeVemakID, MoaserDate FROM aSanad WHERE SanadSN = ?"), {document});
    if (header.recordCount() == 0)
        return std::nullopt;
    const auto col = [&header](int i) { return header.rows().value(0, i); };
    if (!dbvalue::isNull(col(0)) && dbvalue::coerce(col(0), DbType::Int64).toLongLong() == kStoredFinalState)
        throw DbError(finalRefusal);
    if (call.kind == StoreKind::Delete || dbvalue::coerce(col(1), DbType::Int64).toLongLong() < kIssues)
        return std::nullopt;
    const IssueRowStored stored{document, col(2), col(3)};
    const Decimal drawn = leadingQuantity(call.writtenValue(QStringLiteral("MeghdareSadereh")));
    if (drawn <= Decimal())
        return stored;
    if (!datalib::isEmbeddedServer(stockConnection().SQLServerName())) {
        const BoundCondition lock = stockLockStatement(col(2), call.writtenValue(QStringLiteral("KalaID")));
        stockConnection().Execute(lock.sql, lock.params);
    }
    const Decimal available =
        availableStock(readStockFigures(col(2), col(3), col(4), call.writtenValue(QStringLiteral("KalaID")), call.key));
    if (drawn > available)
        throw DbError(QStringLiteral("موجودي = ") + plainStockNumber(available));
    return stored;
}

}  // namespace vemak::documents
