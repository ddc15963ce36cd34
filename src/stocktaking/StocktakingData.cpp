/*
 * Connection-bound steps of the period screen. They cover deleting its count lines, checking and
 * changing counts, and the count-list query, plus state change by stored procedure, the largest
 * tag shown, a yes/no prompt and the warehouse fields. deletePeriodLines and changeCounts read the
 * period's row with readForUpdate inside their transaction. They check its state before writing
 * and return without committing when refused.
 */
#include "stocktaking/StocktakingData.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/os/MessageBox.h"
#include "stocktaking/PeriodRules.h"

#include <algorithm>

namespace vemak::stocktaking {

bool deletePeriodLines(datalib::Connection &db, const QVariant &periodKey, const std::function<void()> &holdShown)
{
    datalib::TransactionGuard transaction(db);
    const datalib::Recordset period = db.readForUpdate(QStringLiteral("aVemakGardani"), QStringLiteral("Vaziyat"),
                                                       QStringLiteral("VemakGardaniSN = ?"), {periodKey});
    // A missing period or a final one ("4") deletes nothing and returns false. The hook runs only
    // after this check, inside the transaction, before the delete.
    if (period.isEmpty() || dbvalue::toText(period.value(0)).trimmed() == u"4")
        return false;
    if (holdShown)
        holdShown();
    db.Execute(QStringLiteral(" delete from ashomaresh where VemakGardaniID = ?"), {periodKey});
    transaction.commit();
    return true;
}

QString countChangeRefusal(datalib::Connection &db, const QVariant &periodKey, int count)
{
    // The count is clamped to 1..3, so 0 reads Vaziyat1 and 5 reads Vaziyat3. value(0) is Vaziyat4
    // and value(1) is that count's own state. It runs inside changeCounts' transaction.
    const datalib::Recordset period =
        db.readForUpdate(QStringLiteral("aVemakGardani"),
                         QStringLiteral("Vaziyat4, Vaziyat%1").arg(std::clamp(count, 1, 3)),
                         QStringLiteral("VemakGardaniSN = ?"), {periodKey});
    if (period.isEmpty())
        return QStringLiteral("وماک گرداني مورد نظر پيدا نشد");
    if (period.value(0).toInt() >= kPeriodDocumentsIssued)
        return QStringLiteral("اسناد سرك و كسري اين وماک گرداني صادر شده است؛ شمارش ها تغيير نمي كند");
    if (dbvalue::toText(period.value(1)).trimmed() == u"4")
        return QStringLiteral("اين شمارش نهايي شده است و تغيير نمي كند");
    return {};
}

QString changeCounts(datalib::Connection &db, const QVariant &periodKey, int count, const QString &statement)
{
    // `statement` must take the period key as its only parameter. An empty result means the change
    // committed; otherwise the result is the refusal or the database's message.
    try {
        datalib::TransactionGuard transaction(db);
        const QString refusal = countChangeRefusal(db, periodKey, count);
        if (!refusal.isEmpty())
            return refusal;
        db.Execute(statement, {periodKey});
        transaction.commit();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

qint64 largestTag(dataview::CXDataView &lines)
{
    datalib::DataViewEngine &e = lines.DataView().engine();
    int column = -1;
    // The column key is matched case-insensitively, and the last match wins. With no such column,
    // or an empty grid, the result is 0.
    for (int c = 0; c < e.columnCount(); ++c) {
        if (e.columnKey(c).compare(QStringLiteral("ShomarehBarg"), Qt::CaseInsensitive) == 0)
            column = c;
    }
    qint64 largest = 0;
    if (column < 0)
        return largest;
    // Each cell is read as its leading 32-bit number: "12 a" counts as 12, and text or
    // out-of-range values count as 0. Since the start is 0, negatives never win.
    for (qint64 r = 0; r < e.DataRows(); ++r)
        largest = std::max(largest, leadingNumber(dbvalue::toText(e.cellValue(r, column)), 32));
    return largest;
}

QString countListSql()
{
    // One parameter, the period key, with rows ordered by tag. The inner joins leave out lines
    // that lack their warehouse, type, goods or unit.
    return QStringLiteral(" SELECT   aVemakGardani.Dsc AS aVemakGardaniDsc, aVemak.Dsc AS aVemakDsc, aNoeVemak.Dsc AS aNoeVemakDsc, "
                          "         aShomaresh.ShomarehBarg, aKala.KalaCode, aKala.Dsc AS aKalaDsc, aVahedeSanjesh.Dsc AS "
                          "aVahedeSanjeshDsc,  "
                          "         aVemakGardani.Date,aVemakGardani.VemakGardaniCode,"
                          "         aVemakGardani.Vaziyat4 AS VaziyatHa   "
                          " FROM    aVemakGardani INNER JOIN "
                          "         aShomaresh ON aVemakGardani.VemakGardaniSN = aShomaresh.VemakGardaniID INNER JOIN "
                          "         aVemak ON aVemakGardani.VemakID = aVemak.VemakSN INNER JOIN "
                          "         aKala ON aShomaresh.KalaID = aKala.KalaSN INNER JOIN "
                          "         aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN INNER JOIN "
                          "         aNoeVemak ON aVemakGardani.NoeVemakID = aNoeVemak.NoeVemakSN "
                          "WHERE    aVemakGardani.VemakGardaniSN  =  ? ORDER BY aShomaresh.ShomarehBarg ");
}

QString changePeriodState(datalib::Connection &db, const QVariant &periodKey, int code)
{
    qint16 state = qint16(code);
    QString message;
    core::Hourglass hourglass;
    // A refusal the server raises instead of writing its message (a period whose date was
    // cleared) is told the same way.
    try {
        // The code goes in as a 16-bit in/out state and the server's message comes back as text.
        // Either that message or the raised error's message is returned.
        db.CallSP(QStringLiteral("_sp_ChangeSHomareshVaziat"),
                  {datalib::SpArg::in(periodKey, DbType::Decimal), datalib::SpArg::inOut(state), datalib::SpArg::out(message)});
    } catch (const DbError &e) {
        return e.message();
    }
    return message;
}

bool askYes(const QString &question, const QString &title)
{
    // The second button is the default, so Enter answers No. The result is true only for Yes.
    constexpr qint32 flags = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;
    return core::TemplateMsgBox(question, flags, title) == os::MbResultYes;
}

datalib::DvField &addPeriodWarehouseFields(datalib::DataViewFields &fields, const QVariant &user, const QVariant &vemak)
{
    // The warehouse is disabled and limited to the user's enabled warehouses. The type is limited
    // to the types enabled for that user in `vemak`. The warehouse field is returned for the
    // caller to adjust.
    datalib::DvField &warehouse = fields.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo <DISABLED>"));
    warehouse.setComboWhereCondition(QStringLiteral(" VemakSN IN(SELECT vemakid FROM auservemak WHERE userid = ? And Enabled = 1 )"),
                                     {user});
    fields.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"))
        .setComboWhereCondition(QStringLiteral(" NoeVemakSN IN (SELECT NoeVemakID FROM aUserVemak  WHERE UserID = ? AND "
                                               "VemakID = ? And Enabled = 1 ) "),
                                {user, vemak});
    return warehouse;
}

}  // namespace vemak::stocktaking
