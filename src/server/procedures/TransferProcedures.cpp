// The transfer reports' procedures: the summary of what left chosen warehouses by the
// transfer transactions ("spr_SarjamVemakBeVemak3"), the mismatches of issues and receipts
// paired by number ("spr_VemakBeVemakOnShomareh1") and the multi-warehouse summary and detail
// ("sp_EnteghalVemak").
//
// Pairing: an issue to another warehouse (105) is received by receipts 5 of its receiving
// warehouse and type (the issue's EDVemakID, EDNoeVemakID) whose EDVemakID and EDNoeVemakID
// name the issue's own warehouse and type and whose Shomareh1 carries the issue's number;
// 116 and 117 go to a counterparty and have no receipt here. Only final documents (Vaziyat 4
// or more) count, corrections included. The document-selection code 4 (and 0) leaves the
// correction documents out; 1 takes an issue's 81 corrections (their quantity in) and a
// receipt's 181 corrections (their quantity out), found by MarjaSanadID, off its quantity.
//
// Key lists come as text and are split with dbo.ator, so the empty text matches nothing;
// dates come in six or eight digits and are compared in the stored form, an empty date
// leaving its end open; goods ranges compare the goods codes as numbers. Every value is a
// bound parameter.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"
#include "server/procedures/TransferPairing.h"

#include <QHash>
#include <QSet>
#include <map>

namespace vemak::server {

namespace {

constexpr int kSelectionWithCorrections = 1;

// A filter of a statement: its conditions, ANDed, and their bound values in order.
struct Where {
    QStringList sql;
    QVariantList params;

    void add(const QString &condition, const QVariantList &values = {})
    {
        sql << condition;
        params << values;
    }
    // The column is one of the keys of a key list (dbo.ator: the empty text matches nothing).
    void keyList(const QString &column, const QVariant &list)
    {
        add(column + QStringLiteral(" IN (SELECT CONVERT(DECIMAL(18,3), col1) FROM dbo.ator(?))"),
            {dbvalue::isNull(list) ? QVariant(QString()) : list});
    }
    void dates(const QString &column, const QVariant &from, const QVariant &to)
    {
        const shamsi::StoredCondition range = storedDateRange(column, from, to);
        add(range.sql, range.params);
    }
    // A goods range by code as a number; an unset end (NULL, or `zeroIsOpen` and 0) is open.
    void goods(const QVariant &from, const QVariant &to, bool zeroIsOpen)
    {
        const auto set = [zeroIsOpen](const QVariant &v) {
            return !dbvalue::isNull(v) && !(zeroIsOpen && dbvalue::toText(v) == u"0");
        };
        if (set(from))
            add(QStringLiteral("CONVERT(bigint, k.KalaCode) >= ?"), {from});
        if (set(to))
            add(QStringLiteral("CONVERT(bigint, k.KalaCode) <= ?"), {to});
    }
    QString text() const { return sql.isEmpty() ? QStringLiteral("1 = 1") : sql.join(QStringLiteral(" AND ")); }
};

// One goods item of one final transfer document, with the names the reports show.
struct DocLine {
    QVariant sanad;
    int tarakonesh = 0;
    QVariant vemak, noeVemak, edVemak, edNoeVemak, tarafe, mojavez;
    QString number;  // the document's own number
    QString ref;     // Shomareh1, trimmed: a receipt's issue number
    QString date;    // the stored date
    QString shownDate;
    QVariant kala;
    QString kalaCode, kalaDsc;
    QString vemakDsc, noeVemakDsc, edVemakDsc, edNoeVemakDsc, tarafeDsc, tarakoneshDsc;
    Decimal quantity;
};

QString keyText(const QVariant &v)
{
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v);
}

// The final documents of `transactions` (a text of codes) meeting `where`, one line per
// document and goods item, with the quantity `quantityColumn` summed; with selection code 1,
// less what their final corrections of `correction` (by MarjaSanadID) moved in
// `correctionColumn`.
QList<DocLine> documentLines(ProcContext &c, const QString &transactions, const Where &where,
                             const QString &quantityColumn, int selection, int correction,
                             const QString &correctionColumn)
{
    const ResultSet rows = c.query(
        QStringLiteral(
            "SELECT s.SanadSN, s.TarakoneshID, s.VemakID, s.NoeVemakID, s.EDVemakID, s.EDNoeVemakID, s.TarafeSanadID, "
            "s.MojavezID, CONVERT(varchar(20), s.Shomareh) AS Shomareh, LTRIM(RTRIM(ISNULL(s.Shomareh1, ''))) AS Ref, "
            "s.Date, dbo.FDate(s.Date) AS ShownDate, r.KalaID, k.KalaCode, k.Dsc AS KalaDsc, v.Dsc AS VemakDsc, "
            "nv.Dsc AS NoeVemakDsc, ev.Dsc AS EDVemakDsc, env.Dsc AS EDNoeVemakDsc, ts.Dsc AS TarafeDsc, "
            "t.Dsc AS TarakoneshDsc, SUM(ISNULL(r.%1, 0)) AS Quantity "
            "FROM Vemak..aSanad s "
            "INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = s.SanadSN "
            "INNER JOIN Vemak..aKala k ON k.KalaSN = r.KalaID "
            "INNER JOIN Vemak..aVemak v ON v.VemakSN = s.VemakID "
            "INNER JOIN Vemak..aTarakonesh t ON t.TarakoneshID = s.TarakoneshID "
            "LEFT JOIN Vemak..aNoeVemak nv ON nv.NoeVemakSN = s.NoeVemakID "
            "LEFT JOIN Vemak..aVemak ev ON ev.VemakSN = s.EDVemakID "
            "LEFT JOIN Vemak..aNoeVemak env ON env.NoeVemakSN = s.EDNoeVemakID "
            "LEFT JOIN Vemak..aTarafeSanad ts ON ts.TarafeSanadSN = s.TarafeSanadID "
            "WHERE s.TarakoneshID IN (%2) AND s.Vaziyat >= 4 AND %3 "
            "GROUP BY s.SanadSN, s.TarakoneshID, s.VemakID, s.NoeVemakID, s.EDVemakID, s.EDNoeVemakID, s.TarafeSanadID, "
            "s.MojavezID, s.Shomareh, s.Shomareh1, s.Date, r.KalaID, k.KalaCode, k.Dsc, v.Dsc, nv.Dsc, ev.Dsc, env.Dsc, "
            "ts.Dsc, t.Dsc, v.VemakCode "
            "ORDER BY v.VemakCode, s.TarakoneshID, s.Shomareh, CONVERT(bigint, k.KalaCode)")
            .arg(quantityColumn, transactions, where.text()),
        where.params);
    QHash<QString, Decimal> corrected;
    if (selection == kSelectionWithCorrections) {
        const ResultSet fixes = c.query(
            QStringLiteral("SELECT c.MarjaSanadID, r.KalaID, SUM(ISNULL(r.%1, 0)) AS Quantity FROM Vemak..aSanad c "
                           "INNER JOIN Vemak..aRadifeSanad r ON r.SanadID = c.SanadSN "
                           "WHERE c.TarakoneshID = ? AND c.Vaziyat >= 4 AND c.MarjaSanadID IS NOT NULL "
                           "GROUP BY c.MarjaSanadID, r.KalaID")
                .arg(correctionColumn),
            {correction});
        for (int i = 0; i < fixes.rowCount(); ++i)
            corrected.insert(keyText(fixes.value(i, 0)) + u'|' + keyText(fixes.value(i, 1)),
                             dbvalue::toDecimal(fixes.value(i, 2)).value_or(Decimal()));
    }
    QList<DocLine> lines;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto v = [&](const char *name) { return rows.value(i, QString::fromLatin1(name)); };
        DocLine l;
        l.sanad = v("SanadSN");
        l.tarakonesh = v("TarakoneshID").toInt();
        l.vemak = v("VemakID");
        l.noeVemak = v("NoeVemakID");
        l.edVemak = v("EDVemakID");
        l.edNoeVemak = v("EDNoeVemakID");
        l.tarafe = v("TarafeSanadID");
        l.mojavez = v("MojavezID");
        l.number = keyText(v("Shomareh"));
        l.ref = keyText(v("Ref"));
        l.date = keyText(v("Date"));
        l.shownDate = keyText(v("ShownDate"));
        l.kala = v("KalaID");
        l.kalaCode = keyText(v("KalaCode"));
        l.kalaDsc = keyText(v("KalaDsc"));
        l.vemakDsc = keyText(v("VemakDsc"));
        l.noeVemakDsc = keyText(v("NoeVemakDsc"));
        l.edVemakDsc = keyText(v("EDVemakDsc"));
        l.edNoeVemakDsc = keyText(v("EDNoeVemakDsc"));
        l.tarafeDsc = keyText(v("TarafeDsc"));
        l.tarakoneshDsc = keyText(v("TarakoneshDsc"));
        l.quantity = dbvalue::toDecimal(v("Quantity")).value_or(Decimal())
                     - corrected.value(keyText(l.sanad) + u'|' + keyText(l.kala));
        lines << l;
    }
    return lines;
}

// The key that pairs an issue with its receipts: receiving warehouse and type, sending
// warehouse and type, the issue's number.
QString issuePairKey(const DocLine &issue)
{
    return transferPairKey(issue.edVemak, issue.edNoeVemak, issue.vemak, issue.noeVemak, issue.number);
}

QString receiptPairKey(const DocLine &receipt)
{
    return transferPairKey(receipt.vemak, receipt.noeVemak, receipt.edVemak, receipt.edNoeVemak, receipt.ref);
}

// The final receipts from other warehouses meeting `where`, by pair key.
QMultiHash<QString, DocLine> receiptsByPair(ProcContext &c, const Where &where, int selection)
{
    QMultiHash<QString, DocLine> byPair;
    const QList<DocLine> receipts = documentLines(c, QStringLiteral("5"), where, QStringLiteral("MeghdareVaredeh"),
                                                  selection, 181, QStringLiteral("MeghdareSadereh"));
    for (const DocLine &r : receipts)
        byPair.insert(receiptPairKey(r), r);
    return byPair;
}

// What the receipts of one issue received of one goods item, and their numbers and dates.
struct Received {
    Decimal quantity;
    QStringList numbers;
    QStringList dates;
    bool any = false;
};

Received receivedFor(const QMultiHash<QString, DocLine> &receipts, const DocLine &issue)
{
    Received got;
    for (auto it = receipts.find(issuePairKey(issue)); it != receipts.end() && it.key() == issuePairKey(issue); ++it) {
        if (keyText(it->kala) != keyText(issue.kala))
            continue;
        got.quantity += it->quantity;
        got.numbers.prepend(it->number);
        got.dates.prepend(it->shownDate);
        got.any = true;
    }
    return got;
}

QVariant quantityValue(const Decimal &d)
{
    return dbvalue::fromDecimal(d);
}

// The summary of transfers out of the chosen warehouses by 105, 116 and 117, per sending
// warehouse and type, transaction, receiving warehouse or counterparty and goods: issued,
// received by the paired receipts (105 only) and the difference.
int summaryReport(ProcContext &c)
{
    const int selection = int(c.integer(10));
    Where issues;
    issues.keyList(QStringLiteral("s.VemakID"), c.arg(0));
    issues.keyList(QStringLiteral("s.NoeVemakID"), c.arg(1));
    issues.keyList(QStringLiteral("s.TarakoneshID"), c.arg(4));
    Where receiving;
    receiving.keyList(QStringLiteral("s.EDVemakID"), c.arg(2));
    receiving.keyList(QStringLiteral("s.EDNoeVemakID"), c.arg(3));
    issues.add(QStringLiteral("(s.TarakoneshID <> 105 OR (%1))").arg(receiving.text()), receiving.params);
    Where counterparty;
    counterparty.keyList(QStringLiteral("s.TarafeSanadID"), c.arg(5));
    issues.add(QStringLiteral("(s.TarakoneshID = 105 OR %1)").arg(counterparty.text()), counterparty.params);
    issues.dates(QStringLiteral("s.Date"), c.arg(6), c.arg(7));
    issues.goods(c.arg(8), c.arg(9), false);
    const QList<DocLine> lines = documentLines(c, QStringLiteral("105, 116, 117"), issues,
                                               QStringLiteral("MeghdareSadereh"), selection, 81,
                                               QStringLiteral("MeghdareVaredeh"));
    const QMultiHash<QString, DocLine> receipts = receiptsByPair(c, Where{}, selection);

    struct Sum {
        const DocLine *first = nullptr;
        Decimal issued;
        Decimal received;
    };
    std::map<QString, Sum> sums;
    QStringList order;
    for (const DocLine &l : lines) {
        const QString key = QStringList{keyText(l.vemak), keyText(l.noeVemak), QString::number(l.tarakonesh),
                                        l.tarakonesh == 105 ? keyText(l.edVemak) : keyText(l.tarafe),
                                        l.tarakonesh == 105 ? keyText(l.edNoeVemak) : QString(), keyText(l.kala)}
                                .join(u'|');
        Sum &s = sums[key];
        if (!s.first) {
            s.first = &l;
            order << key;
        }
        s.issued += l.quantity;
        if (l.tarakonesh == 105)
            s.received += receivedFor(receipts, l).quantity;
    }
    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("وماک فرستنده"), DbType::Text),
                   resultColumn(QStringLiteral("نوع وماک فرستنده"), DbType::Text),
                   resultColumn(QStringLiteral("تراكنش"), DbType::Text),
                   resultColumn(QStringLiteral("وماک تحويل گيرنده"), DbType::Text),
                   resultColumn(QStringLiteral("نوع وماک تحويل گيرنده"), DbType::Text),
                   resultColumn(QStringLiteral("تحويل گيرنده"), DbType::Text),
                   resultColumn(QStringLiteral("كد كالا"), DbType::Text),
                   resultColumn(QStringLiteral("شرح كالا"), DbType::Text),
                   resultColumn(QStringLiteral("مقدار صادره"), DbType::Decimal),
                   resultColumn(QStringLiteral("مقدار وارده"), DbType::Decimal),
                   resultColumn(QStringLiteral("مغايرت"), DbType::Decimal)};
    for (const QString &key : order) {
        const Sum &s = sums[key];
        const DocLine &l = *s.first;
        const bool between = l.tarakonesh == 105;
        out.rows.append({l.vemakDsc, l.noeVemakDsc, l.tarakoneshDsc, between ? QVariant(l.edVemakDsc) : QVariant(),
                         between ? QVariant(l.edNoeVemakDsc) : QVariant(), between ? QVariant() : QVariant(l.tarafeDsc),
                         l.kalaCode, l.kalaDsc, quantityValue(s.issued),
                         between ? quantityValue(s.received) : QVariant(),
                         between ? quantityValue(s.issued - s.received) : QVariant()});
    }
    c.addResult(std::move(out));
    return 0;
}

// The mismatches from one warehouse (and type) to another: each issue 105 with its receipts
// paired by number, one line per issue and goods whose quantities differ or that has no
// receipt, and one per receipt whose number pairs with no issue. An unset warehouse or type
// is any; "tied to a permit" 1 keeps the issues with a permit only.
int mismatchReport(ProcContext &c)
{
    const int selection = int(c.integer(8));
    const bool permitOnly = c.integer(9) == 1;
    Where issues;
    Where receipts;      // the receipts of the range, for those that pair with no issue
    Where pairReceipts;  // every receipt of the pair, whatever its date: the range picks the issues
    const struct {
        int arg;
        const char *issueColumn;
        const char *receiptColumn;
    } sides[] = {{0, "s.EDVemakID", "s.VemakID"},
                 {1, "s.EDNoeVemakID", "s.NoeVemakID"},
                 {2, "s.VemakID", "s.EDVemakID"},
                 {3, "s.NoeVemakID", "s.EDNoeVemakID"}};
    for (const auto &side : sides) {
        if (c.isNull(side.arg) || c.text(side.arg).trimmed().isEmpty())
            continue;
        issues.add(QString::fromLatin1(side.issueColumn) + QStringLiteral(" = ?"), {c.arg(side.arg)});
        pairReceipts.add(QString::fromLatin1(side.receiptColumn) + QStringLiteral(" = ?"), {c.arg(side.arg)});
    }
    issues.goods(c.arg(6), c.arg(7), false);
    pairReceipts.goods(c.arg(6), c.arg(7), false);
    receipts = pairReceipts;
    issues.dates(QStringLiteral("s.Date"), c.arg(4), c.arg(5));
    receipts.dates(QStringLiteral("s.Date"), c.arg(4), c.arg(5));
    if (permitOnly)
        issues.add(QStringLiteral("s.MojavezID IS NOT NULL"));
    const QList<DocLine> issueLines = documentLines(c, QStringLiteral("105"), issues, QStringLiteral("MeghdareSadereh"),
                                                    selection, 81, QStringLiteral("MeghdareVaredeh"));
    const QMultiHash<QString, DocLine> paired = receiptsByPair(c, pairReceipts, selection);

    ResultSet out;
    out.columns = {resultColumn(QStringLiteral("وماک فرستنده"), DbType::Text),
                   resultColumn(QStringLiteral("وماک گيرنده"), DbType::Text),
                   resultColumn(QStringLiteral("شماره حواله"), DbType::Text),
                   resultColumn(QStringLiteral("تاريخ حواله"), DbType::Text),
                   resultColumn(QStringLiteral("شماره رسيد"), DbType::Text),
                   resultColumn(QStringLiteral("تاريخ رسيد"), DbType::Text),
                   resultColumn(QStringLiteral("كد كالا"), DbType::Text),
                   resultColumn(QStringLiteral("شرح كالا"), DbType::Text),
                   resultColumn(QStringLiteral("مقدار صادره"), DbType::Decimal),
                   resultColumn(QStringLiteral("مقدار وارده"), DbType::Decimal),
                   resultColumn(QStringLiteral("مغايرت"), DbType::Decimal)};
    for (const DocLine &issue : issueLines) {
        const Received got = receivedFor(paired, issue);
        if (got.any && got.quantity == issue.quantity)
            continue;
        out.rows.append({issue.vemakDsc, issue.edVemakDsc, issue.number, issue.shownDate,
                         got.any ? QVariant(got.numbers.join(QStringLiteral(", "))) : QVariant(),
                         got.any ? QVariant(got.dates.join(QStringLiteral(", "))) : QVariant(), issue.kalaCode,
                         issue.kalaDsc, quantityValue(issue.quantity), got.any ? quantityValue(got.quantity) : QVariant(),
                         quantityValue(issue.quantity - got.quantity)});
    }
    if (!permitOnly) {
        // Receipts of the range whose number no issue of the pair carries.
        const QList<DocLine> receiptLines = documentLines(c, QStringLiteral("5"), receipts,
                                                          QStringLiteral("MeghdareVaredeh"), selection, 181,
                                                          QStringLiteral("MeghdareSadereh"));
        QSet<QString> knownIssues;
        for (const DocLine &i : documentLines(c, QStringLiteral("105"), Where{}, QStringLiteral("MeghdareSadereh"),
                                              selection, 81, QStringLiteral("MeghdareVaredeh")))
            knownIssues.insert(issuePairKey(i));
        for (const DocLine &r : receiptLines) {
            if (knownIssues.contains(receiptPairKey(r)))
                continue;
            out.rows.append({r.edVemakDsc, r.vemakDsc, r.ref.isEmpty() ? QVariant() : QVariant(r.ref), QVariant(),
                             r.number, r.shownDate, r.kalaCode, r.kalaDsc, QVariant(), quantityValue(r.quantity),
                             quantityValue(Decimal() - r.quantity)});
        }
    }
    c.addResult(std::move(out));
    return 0;
}

// Transfers 105 from the chosen sending warehouses to the chosen receiving ones, of the
// chosen sending types: kind 1 sums per goods and warehouse pair (received, issued and
// their difference), kind 2 gives one line per issue row and its paired receipt row.
// Goods code 0 leaves its end of the range open.
int multiWarehouseReport(ProcContext &c)
{
    const int selection = int(c.integer(7));
    const int kind = int(c.integer(8));
    if (kind != 1 && kind != 2)
        throw DbError(QStringLiteral("نوع گزارش انتقال بين وماکها 1 يا 2 است"));
    Where issues;
    issues.dates(QStringLiteral("s.Date"), c.arg(0), c.arg(1));
    issues.goods(c.arg(2), c.arg(3), true);
    issues.keyList(QStringLiteral("s.VemakID"), c.arg(4));
    issues.keyList(QStringLiteral("s.EDVemakID"), c.arg(5));
    issues.keyList(QStringLiteral("s.NoeVemakID"), c.arg(6));
    const QList<DocLine> lines = documentLines(c, QStringLiteral("105"), issues, QStringLiteral("MeghdareSadereh"),
                                               selection, 81, QStringLiteral("MeghdareVaredeh"));
    const QMultiHash<QString, DocLine> receipts = receiptsByPair(c, Where{}, selection);
    ResultSet out;
    if (kind == 1) {
        out.columns = {resultColumn(QStringLiteral("KalaCode"), DbType::Text),
                       resultColumn(QStringLiteral("KalaDsc"), DbType::Text),
                       resultColumn(QStringLiteral("vemakdsc"), DbType::Text),
                       resultColumn(QStringLiteral("EDVemakDsc"), DbType::Text),
                       resultColumn(QStringLiteral("resid"), DbType::Decimal),
                       resultColumn(QStringLiteral("havaleh"), DbType::Decimal),
                       resultColumn(QStringLiteral("moghayerat"), DbType::Decimal)};
        struct Sum {
            const DocLine *first = nullptr;
            Decimal issued, received;
        };
        std::map<QString, Sum> sums;
        QStringList order;
        for (const DocLine &l : lines) {
            const QString key = QStringList{keyText(l.kala), keyText(l.vemak), keyText(l.edVemak)}.join(u'|');
            Sum &s = sums[key];
            if (!s.first) {
                s.first = &l;
                order << key;
            }
            s.issued += l.quantity;
            s.received += receivedFor(receipts, l).quantity;
        }
        for (const QString &key : order) {
            const Sum &s = sums[key];
            out.rows.append({s.first->kalaCode, s.first->kalaDsc, s.first->vemakDsc, s.first->edVemakDsc,
                             quantityValue(s.received), quantityValue(s.issued), quantityValue(s.issued - s.received)});
        }
    } else {
        out.columns = {resultColumn(QStringLiteral("KalaCode"), DbType::Text),
                       resultColumn(QStringLiteral("KalaDsc"), DbType::Text),
                       resultColumn(QStringLiteral("vemakdsc"), DbType::Text),
                       resultColumn(QStringLiteral("dsc"), DbType::Text),
                       resultColumn(QStringLiteral("shomareh"), DbType::Text),
                       resultColumn(QStringLiteral("moaserdate"), DbType::Text),
                       resultColumn(QStringLiteral("EDVemakDsc"), DbType::Text),
                       resultColumn(QStringLiteral("shomareh2"), DbType::Text),
                       resultColumn(QStringLiteral("MoaserDate2"), DbType::Text),
                       resultColumn(QStringLiteral("MeghdareVaredeh"), DbType::Decimal),
                       resultColumn(QStringLiteral("Meghdaresadereh"), DbType::Decimal)};
        for (const DocLine &l : lines) {
            bool any = false;
            const QString pair = issuePairKey(l);
            QList<DocLine> matched;
            for (auto it = receipts.find(pair); it != receipts.end() && it.key() == pair; ++it) {
                if (keyText(it->kala) == keyText(l.kala))
                    matched.prepend(*it);
            }
            for (const DocLine &r : matched) {
                any = true;
                out.rows.append({l.kalaCode, l.kalaDsc, l.vemakDsc, l.noeVemakDsc, l.number, l.shownDate, l.edVemakDsc,
                                 r.number, r.shownDate, quantityValue(r.quantity), quantityValue(l.quantity)});
            }
            if (!any)
                out.rows.append({l.kalaCode, l.kalaDsc, l.vemakDsc, l.noeVemakDsc, l.number, l.shownDate, l.edVemakDsc,
                                 QVariant(), QVariant(), QVariant(), quantityValue(l.quantity)});
        }
    }
    c.addResult(std::move(out));
    return 0;
}

}  // namespace

void registerTransferProcedures()
{
    const char *list = "varchar(8000)";
    const char *date = "varchar(10)";
    registerProcedure({QStringLiteral("spr_SarjamVemakBeVemak3"), kWarehouse,
                       {in("@VemakIDs", list), in("@NoeVemakIDs", list), in("@ToVemakIDs", list),
                        in("@ToNoeVemakIDs", list), in("@TarakoneshIDs", list), in("@TarafeSanadIDs", list),
                        in("@FromDate", date), in("@ToDate", date), in("@FromKalaCode", "bigint"),
                        in("@ToKalaCode", "bigint"), in("@NoeAsnad", "smallint")},
                       summaryReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("spr_VemakBeVemakOnShomareh1"), kWarehouse,
                       {in("@ToVemakID", kKeyType), in("@ToNoeVemakID", kKeyType), in("@VemakID", kKeyType),
                        in("@NoeVemakID", kKeyType), in("@FromDate", date), in("@ToDate", date),
                        in("@FromKalaCode", "bigint"), in("@ToKalaCode", "bigint"), in("@NoeAsnad", "smallint"),
                        in("@Mojavez", "smallint")},
                       mismatchReport, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_EnteghalVemak"), kWarehouse,
                       {in("@FromDate", date), in("@ToDate", date), in("@FromKalaCode", "bigint"),
                        in("@ToKalaCode", "bigint"), in("@VemakF", list), in("@VemakG", list), in("@NoeVemak", list),
                        in("@NoeAsnad", "smallint"), in("@Kind", "smallint")},
                       multiWarehouseReport, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
