// The alerts of the permit workflow (GetAlertMojavez): for one user, the movement permits of a
// date range that wait for the user's confirmation and those that wait for the user's
// approval, as the rows of a tree the alerts window draws.
//
// The selection is the stage screens' own: their role rule (core/PermitRoleRule.h) with the
// state the stage acts on (1 prepared, 2 confirmed) and no distribution requests, the date on
// the stored column through the shared range rule. Only role rows in force count. The state
// index of the monitoring schema lets the selection read the waiting permits alone.
//
// The tree's rows come out parents first: the two stage rows, then per stage one row per
// warehouse and type, then per such row its permits; Pk numbers the rows in that order and Fk
// names the parent's Pk.

#include "server/procedures/ServerObjects.h"

#include "core/PermitRoleRule.h"
#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

struct AlertStage {
    const char16_t *caption;
    const char *formName;
    int kind;       // the supervision link
    int listed;     // the role rule's lowest state past it
    int waiting;    // the state the stage acts on
};

const AlertStage kAlertStages[] = {
    {u"مجوزهاي در انتظار تاييد", "Frm_MojavezHa_Taeeid", 1, 0, 1},
    {u"مجوزهاي در انتظار تصويب", "Frm_MojavezHa_Tasvib", 2, 1, 2},
};

// The selection of one stage, in the order its rows are shown: warehouse, type, date, number.
QString alertSelection(const AlertStage &stage, const QString &dates)
{
    return QStringLiteral(
               "SELECT tMojavez.MojavezSN, tMojavez.MojavezNo, tMojavez.Date, tMojavez.FVemakID, tMojavez.NoeVemakID, "
               "v.Dsc AS VemakDsc, n.Dsc AS NoeVemakDsc, ISNULL(tv.Dsc, t.Dsc) AS Taraf "
               "FROM tMojavez LEFT JOIN aVemak v ON v.VemakSN = tMojavez.FVemakID "
               "LEFT JOIN aNoeVemak n ON n.NoeVemakSN = tMojavez.NoeVemakID "
               "LEFT JOIN aVemak tv ON tv.VemakSN = tMojavez.TVemakID "
               "LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = tMojavez.TarafeSanadID "
               "WHERE tMojavez.Vaziat = %1 AND tMojavez.OR_Mojavez IS NULL AND (%2) AND %3 "
               "ORDER BY v.VemakCode, tMojavez.FVemakID, tMojavez.NoeVemakID, tMojavez.Date, tMojavez.MojavezNo, "
               "tMojavez.MojavezSN")
        .arg(stage.waiting)
        .arg(dates, core::permitSupervisionRule(stage.kind, stage.listed, true));
}

// yymmdd as yy/mm/dd; a date of another form as it is.
QString alertDay(const QString &stored)
{
    const QString d = stored.trimmed();
    if (d.size() != 6)
        return d;
    return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 2);
}

struct AlertRow {
    QString displayName;
    int pk = 0;
    int fk = 0;  // 0: top level
    QString formName;
    int count = 0;
    QVariant permit;
};

// GetAlertMojavez (user, first day, today): the permits waiting for the user's confirmation
// and approval in the range, as stage rows, warehouse-and-type rows and permit rows.
int getAlertMojavez(ProcContext &c)
{
    const shamsi::StoredCondition dates = storedDateRange(QStringLiteral("tMojavez.Date"), c.arg(1), c.arg(2));
    const QVariant user = c.arg(0);
    QVector<AlertRow> tops;
    QVector<QVector<AlertRow>> groups;  // per stage: warehouse rows followed by their permits
    int waiting = 0;
    for (const AlertStage &stage : kAlertStages) {
        QVariantList params = dates.params;
        params << user;
        const ResultSet rs = c.query(alertSelection(stage, dates.sql), params);
        tops.append({QString::fromUtf16(stage.caption), 0, 0, QString(), int(rs.rowCount()), QVariant()});
        QVector<AlertRow> rows;
        QString lastGroup;
        int head = -1;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString group = dbvalue::toText(rs.value(r, 3)) + u'|' + dbvalue::toText(rs.value(r, 4));
            if (head < 0 || group != lastGroup) {
                rows.append({dbvalue::toText(rs.value(r, 5)) + QStringLiteral(" - ") + dbvalue::toText(rs.value(r, 6)), 0, 0,
                             QString(), 0, QVariant()});
                head = int(rows.size()) - 1;
                lastGroup = group;
            }
            ++rows[head].count;
            rows.append({QStringLiteral("مجوز ") + dbvalue::toText(rs.value(r, 1)) + QStringLiteral(" - ") +
                              alertDay(dbvalue::toText(rs.value(r, 2))) + QStringLiteral(" - ") + dbvalue::toText(rs.value(r, 7)),
                          0, 0, QString::fromLatin1(stage.formName), 0, rs.value(r, 0)});
        }
        waiting += int(rs.rowCount());
        groups.append(rows);
    }

    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("DisplayName"), DbType::Text), resultColumn(QStringLiteral("Pk"), DbType::Int32),
                   resultColumn(QStringLiteral("Fk"), DbType::Int32), resultColumn(QStringLiteral("FormName"), DbType::Text),
                   resultColumn(QStringLiteral("cCount"), DbType::Int32),
                   resultColumn(QStringLiteral("PkTable"), DbType::Decimal)};
    if (waiting > 0) {
        int pk = 0;
        const auto add = [&](const AlertRow &row, int fk) {
            out.rows.append({row.displayName, ++pk, fk > 0 ? QVariant(fk) : QVariant(), row.formName, row.count, row.permit});
            return pk;
        };
        QVector<int> topPks;
        for (const AlertRow &top : tops)
            topPks << add(top, 0);
        // Warehouse rows of every stage, then the permits under each.
        QVector<QVector<int>> headPks(groups.size());
        for (int s = 0; s < groups.size(); ++s)
            for (const AlertRow &row : groups[s])
                if (row.formName.isEmpty())
                    headPks[s] << add(row, topPks[s]);
        for (int s = 0; s < groups.size(); ++s) {
            int head = -1;
            for (const AlertRow &row : groups[s]) {
                if (row.formName.isEmpty())
                    ++head;
                else
                    add(row, headPks[s][head]);
            }
        }
    }
    c.addResult(std::move(out));
    return 0;
}

}  // namespace

void registerAlertProcedures()
{
    registerProcedure({QStringLiteral("GetAlertMojavez"), kWarehouse,
                       {in("@UserID", DbType::Int32), ProcParam{QStringLiteral("@FromDate")}, ProcParam{QStringLiteral("@ToDate")}},
                       getAlertMojavez, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
