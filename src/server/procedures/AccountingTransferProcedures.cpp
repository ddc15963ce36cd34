// The accounting transfer's preview builders (docs/accounting-lines.md): the valued documents
// of a choice turned into accounting lines of the current system (ledger codes of
// aCodingAsnad) or of the comprehensive one (templates of aShablonAsnad), with the rows that
// went into them kept in the session's #TmpAsnadMali for the send; and the check of the
// documents a preview would leave out for want of money values. Every builder is a rule over
// one core that reads the documents once.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace vemak::server {

namespace {

const char kTmpAsnadMaliCreate[] =
    "Create Table #TmpAsnadMali(sanadid Decimal(18,3),radifesanadid Decimal(18,3),factorsn Decimal(18,3), accountId Decimal(18,3))";

enum class LineRule { Current, Comprehensive, CostType, NoFactor };

// The thirteen arguments of a preview, read and checked once.
struct TransferChoice {
    QString from;
    QString to;
    int type = 0;
    QVariant vemak;
    QVariant noeVemak;
    QList<int> kindCodes;  // empty: every kind
    QVariant edVemak;
    QVariant edNoeVemak;
    QList<qint64> numbers;
    QStringList invoices;
    QVariant counterparty;
    QString costType;
};

QVariant keyOrNull(const QVariant &v)
{
    const std::optional<Decimal> d = dbvalue::toDecimal(v);
    return d && !d->isZero() ? dbvalue::fromDecimal(*d) : QVariant();
}

QList<int> transferKindCodes(const QString &text)
{
    QList<int> codes;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        // A code that is no whole number matches no goods kind.
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        codes << (ok ? code : -1);
    }
    return codes;
}

// A date written unquoted in a call text arrives as the number 30201 for 030201.
QString transferDate(const QVariant &v)
{
    const QString text = storedDateText(v).trimmed();
    return isDigits(text) && text.size() < 6 ? text.rightJustified(6, u'0') : text;
}

TransferChoice transferChoice(ProcContext &c)
{
    TransferChoice t;
    t.from = transferDate(c.arg(1));
    t.to = transferDate(c.arg(2));
    // A type that is no number matches no document.
    bool ok = false;
    t.type = c.text(3).trimmed().toInt(&ok);
    if (!ok)
        t.type = -1;
    t.vemak = keyOrNull(c.text(4).trimmed().isEmpty() ? QVariant() : QVariant(c.text(4).trimmed()));
    t.noeVemak = keyOrNull(c.text(5).trimmed().isEmpty() ? QVariant() : QVariant(c.text(5).trimmed()));
    t.kindCodes = transferKindCodes(c.text(6));
    t.edVemak = keyOrNull(c.text(7).trimmed().isEmpty() ? QVariant() : QVariant(c.text(7).trimmed()));
    t.edNoeVemak = keyOrNull(c.arg(8));
    for (const QString &part : c.text(9).split(u',', Qt::SkipEmptyParts)) {
        bool whole = false;
        const qint64 n = part.trimmed().toLongLong(&whole);
        if (!whole)
            throw DbError(QStringLiteral("شماره سند «%1» عدد صحيح نيست").arg(part.trimmed()));
        t.numbers << n;
    }
    for (const QString &part : c.text(10).split(u',', Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            t.invoices << part.trimmed();
    t.counterparty = keyOrNull(c.arg(11));
    const std::optional<Decimal> fund = dbvalue::toDecimal(c.arg(12));
    if (fund && !fund->isZero())
        t.costType = fund->normalized().toString();
    return t;
}

QString transferMarks(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(u',');
}

struct DocRow {
    QVariant radif;
    QVariant kind;
    QVariant factor;
    std::optional<Decimal> amount;
    QString goodsDetail;  // the item's detail account, else its group's
};

struct TransferDoc {
    QVariant sanad;
    QVariant shomareh;
    QString date;
    QString vemak;
    QList<DocRow> rows;
    QString vemakDetail;       // the warehouse's detail account
    QString partyDetail;       // the counterparty's
    QString costCentreDetail;  // the counterparty's own detail as a cost centre (a unit of the company)
};

// The documents of a choice with their rows of the chosen kinds, in number order. `amountColumn`
// names the money row's column that values a row; `noFactorOnly` keeps the rows without an
// invoice; `untilTo` ignores the start of the range (the check).
QList<TransferDoc> transferDocuments(ProcContext &c, const TransferChoice &t, const QString &amountColumn, bool noFactorOnly,
                                     bool untilTo)
{
    QStringList where{QStringLiteral("s.TarakoneshID = ?"), QStringLiteral("s.Vaziyat >= 4"),
                      QStringLiteral("ISNULL(s.VaziyateMali, 0) BETWEEN 1 AND 3")};
    QVariantList params{t.type};
    const shamsi::StoredCondition days = storedDateRange(QStringLiteral("r.SanadMoaserDate"), untilTo ? QString() : t.from, t.to);
    where << days.sql;
    params << days.params;
    const auto equal = [&](const char *column, const QVariant &value) {
        if (!dbvalue::isNull(value)) {
            where << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            params << value;
        }
    };
    equal("s.VemakID", t.vemak);
    equal("s.NoeVemakID", t.noeVemak);
    equal("s.EDVemakID", t.edVemak);
    equal("s.EDNoeVemakID", t.edNoeVemak);
    equal("s.TarafeSanadID", t.counterparty);
    if (!t.kindCodes.isEmpty()) {
        where << QStringLiteral("n.NoeKalaCode IN (%1)").arg(transferMarks(t.kindCodes.size()));
        for (int code : t.kindCodes)
            params << code;
    }
    if (!t.numbers.isEmpty()) {
        where << QStringLiteral("s.Shomareh IN (%1)").arg(transferMarks(t.numbers.size()));
        for (qint64 n : t.numbers)
            params << n;
    }
    if (!t.invoices.isEmpty()) {
        where << QStringLiteral("EXISTS (SELECT 1 FROM Dededizer..tfactorhaxsanad xi INNER JOIN Dededizer..tFactorHa hi "
                                "ON hi.FactorHaSN = xi.FactorHaID INNER JOIN Dededizer..tFactor fi ON fi.FactorSN = hi.FactorID "
                                "WHERE xi.SanadID = s.SanadSN AND fi.ShomarehFactor IN (%1))")
                     .arg(transferMarks(t.invoices.size()));
        for (const QString &i : t.invoices)
            params << i;
    }
    const ResultSet rows = c.query(
        QStringLiteral("SELECT s.SanadSN, s.Shomareh, r.SanadMoaserDate, r.RadifeSanadSN, n.NoeKalaSN, "
                       "(SELECT SUM(q.%1) FROM aRialeSanad q WHERE q.RadifeSanadID = r.RadifeSanadSN), "
                       "(SELECT MIN(h.FactorID) FROM Dededizer..tfactorhaxsanad x INNER JOIN Dededizer..tFactorHa h "
                       "ON h.FactorHaSN = x.FactorHaID WHERE x.RadifeSanadID = r.RadifeSanadSN), s.VemakID, "
                       "ISNULL(NULLIF(LTRIM(RTRIM(k.kalaaccdetails)), ''), g.GrpKalaAccDetails), v.InvAccDetails, "
                       "t.PartyAccDetails, t.ACC_DET_CODE "
                       "FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN "
                       "INNER JOIN aKala k ON k.KalaSN = r.KalaID INNER JOIN aNoeKala n ON n.NoeKalaSN = k.NoeKalaID "
                       "LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID LEFT JOIN aVemak v ON v.VemakSN = s.VemakID "
                       "LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID "
                       "WHERE %2 ORDER BY s.Shomareh, s.SanadSN, n.NoeKalaCode, r.RadifeSanadSN")
            .arg(amountColumn, where.join(QStringLiteral(" AND "))),
        params);
    QList<TransferDoc> docs;
    for (const auto &row : rows.rows) {
        if (noFactorOnly && !dbvalue::isNull(row.at(6)))
            continue;
        if (docs.isEmpty() || docs.last().sanad != row.at(0))
            docs.append(TransferDoc{row.at(0), row.at(1), dbvalue::toText(row.at(2)), dbvalue::toText(row.at(7)), {},
                                    dbvalue::toText(row.at(9)).trimmed(), dbvalue::toText(row.at(10)).trimmed(),
                                    dbvalue::toText(row.at(11)).trimmed()});
        docs.last().rows.append(DocRow{row.at(3), row.at(4), row.at(6), dbvalue::toDecimal(row.at(5)), dbvalue::toText(row.at(8)).trimmed()});
    }
    return docs;
}

bool transferValued(const TransferDoc &d)
{
    for (const DocRow &r : d.rows)
        if (!r.amount)
            return false;
    return true;
}

QString slashedDate(const QString &stored)
{
    return stored.size() == 6 ? stored.left(2) + u'/' + stored.mid(2, 2) + u'/' + stored.mid(4, 2) : stored;
}

// The lines and the closing row, in the one format every builder and the importer share.
class LineSheet {
public:
    LineSheet()
    {
        const auto col = [this](const char16_t *name, DbType type) { m_rows.columns.append(resultColumn(QString::fromUtf16(name), type)); };
        col(u"HiddenShomareh", DbType::Int64);
        col(u"HiddenSanadSN", DbType::Decimal);
        col(u"HiddenNoeKalaSN", DbType::Decimal);
        col(u"رديف", DbType::Int32);
        col(u"شماره سند", DbType::Int64);
        col(u"تاريخ", DbType::Text);
        col(u"كد معين", DbType::Text);
        col(u"تفصيلي", DbType::Text);
        col(u"شرح", DbType::Text);
        col(u"بدهكار", DbType::Decimal);
        col(u"بستانكار", DbType::Decimal);
        col(u"HiddenOrderi", DbType::Int32);
    }
    void add(const TransferDoc &d, const QVariant &kind, const QString &code, const QString &detail, const QString &text, bool debit,
             const Decimal &amount)
    {
        if (m_orderOf != d.sanad) {
            m_orderOf = d.sanad;
            m_order = 0;
        }
        Decimal &total = debit ? m_debit : m_credit;
        total = total + amount;
        m_rows.rows.append({d.shomareh, d.sanad, kind, ++m_line, d.shomareh, slashedDate(d.date),
                            code.isEmpty() ? QVariant() : QVariant(code), detail.isEmpty() ? QVariant() : QVariant(detail), text,
                            debit ? decimalValue(amount) : decimalValue(Decimal()),
                            debit ? decimalValue(Decimal()) : decimalValue(amount), ++m_order});
    }
    ResultSet finish(bool closingRow = true)
    {
        if (closingRow && !m_rows.rows.isEmpty()) {
            QVector<QVariant> closing(m_rows.columns.size());
            closing[8] = QStringLiteral("جمع");
            closing[9] = decimalValue(m_debit);
            closing[10] = decimalValue(m_credit);
            m_rows.rows.append(closing);
        }
        return std::move(m_rows);
    }

private:
    ResultSet m_rows;
    QVariant m_orderOf;
    int m_order = 0;
    int m_line = 0;
    Decimal m_debit;
    Decimal m_credit;
};

QHash<QString, QString> kindNames(ProcContext &c)
{
    QHash<QString, QString> names;
    for (const auto &row : c.query(QStringLiteral("SELECT NoeKalaSN, Dsc FROM aNoeKala")).rows)
        names.insert(dbvalue::toText(row.at(0)), dbvalue::toText(row.at(1)));
    return names;
}

QVariant accountKey(const QString &code)
{
    const std::optional<Decimal> d = Decimal::parse(code.trimmed());
    return d ? decimalValue(*d) : QVariant();
}

// The kept rows go in batches of one statement text, so a large preview costs a few hundred
// statements, not one per document row.
class KeptRows {
public:
    explicit KeptRows(ProcContext &c) : m_c(c) {}
    ~KeptRows() = default;
    void add(const TransferDoc &d, const DocRow &r, const QString &debitCode)
    {
        m_params << d.sanad << r.radif << r.factor << accountKey(debitCode);
        if (m_params.size() == kBatch * 4)
            flush();
    }
    void flush()
    {
        const qsizetype rows = m_params.size() / 4;
        if (rows == 0)
            return;
        QStringList values;
        for (qsizetype i = 0; i < rows; ++i)
            values << QStringLiteral("(?, ?, ?, ?)");
        m_c.exec(QStringLiteral("INSERT INTO #TmpAsnadMali (sanadid, radifesanadid, factorsn, accountId) VALUES ") + values.join(u','), m_params);
        m_params.clear();
    }

private:
    static constexpr int kBatch = 200;
    ProcContext &m_c;
    QVariantList m_params;
};

// Per document: the summed amount of each kind in row order, and the whole.
QList<std::pair<QVariant, Decimal>> kindAmounts(const TransferDoc &d)
{
    QList<std::pair<QVariant, Decimal>> sums;
    for (const DocRow &r : d.rows) {
        if (sums.isEmpty() || sums.last().first != r.kind)
            sums.append({r.kind, Decimal()});
        sums.last().second = sums.last().second + *r.amount;
    }
    return sums;
}

// The goods kinds of a document in row order.
QList<QVariant> kindsOf(const TransferDoc &d)
{
    QList<QVariant> kinds;
    for (const DocRow &r : d.rows)
        if (kinds.isEmpty() || kinds.last() != r.kind)
            kinds.append(r.kind);
    return kinds;
}

// The amount of a document's rows of one kind (a null kind: every row), per goods detail
// account in row order when `byGoods`, else as one sum under an empty detail.
QList<std::pair<QString, Decimal>> goodsAmounts(const TransferDoc &d, const QVariant &kind, bool byGoods)
{
    QList<std::pair<QString, Decimal>> sums;
    for (const DocRow &r : d.rows) {
        if (!dbvalue::isNull(kind) && r.kind != kind)
            continue;
        const QString goods = byGoods ? r.goodsDetail : QString();
        auto it = std::find_if(sums.begin(), sums.end(), [&](const auto &s) { return s.first == goods; });
        if (it == sums.end())
            sums.append({goods, *r.amount});
        else
            it->second = it->second + *r.amount;
    }
    return sums;
}

// A template's detail levels filled from the document: each level names where its code
// comes from ("VemakCode" the warehouse's detail account, "TarafeSanadCode" the
// counterparty's, "CostCenter" the counterparty unit's own detail, "KalaCode" the goods
// item's, else its group's); any other text is a detail code as it stands. The codes are
// joined by "-"; a level without a code adds nothing.
QString templateDetail(const QStringList &levels, const TransferDoc &d, const QString &goodsDetail)
{
    QStringList parts;
    for (const QString &level : levels) {
        const auto is = [&](const char *name) { return level.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        const QString code = is("VemakCode")         ? d.vemakDetail
                             : is("TarafeSanadCode") ? d.partyDetail
                             : is("CostCenter")      ? d.costCentreDetail
                             : is("KalaCode")        ? goodsDetail
                                                     : level;
        if (!code.isEmpty())
            parts << code;
    }
    return parts.join(u'-');
}

// The goods kinds of the previewed documents that no template of a side takes, so the
// document has no line on that side and the preview cannot balance: kept in the session's
// #TmpAsnadMaliUnbalanced for the screen to name (made anew by every comprehensive preview).
class UnbalancedKinds {
public:
    explicit UnbalancedKinds(ProcContext &c) : m_c(c)
    {
        if (!dbvalue::isNull(m_c.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMaliUnbalanced')"))))
            m_c.exec(QStringLiteral("DROP TABLE #TmpAsnadMaliUnbalanced"));
        m_c.exec(QStringLiteral("CREATE TABLE #TmpAsnadMaliUnbalanced (Shomareh bigint, NoeKala nvarchar(100), BedBes int)"));
    }
    // `debit`: the side the kind has no line on.
    void add(const TransferDoc &d, const QString &kind, bool debit)
    {
        m_c.exec(QStringLiteral("INSERT INTO #TmpAsnadMaliUnbalanced (Shomareh, NoeKala, BedBes) VALUES (?, ?, ?)"),
                 {d.shomareh, kind, debit ? 1 : 0});
    }

private:
    ProcContext &m_c;
};

// The current system's lines of one transaction type: each document's kinds on the debit and
// credit codes of aCodingAsnad.
void addCurrentLines(ProcContext &c, const TransferChoice &t, LineSheet &sheet, KeptRows &kept)
{
    const QList<TransferDoc> docs =
        transferDocuments(c, t, t.type < 101 ? QStringLiteral("GheymateVaredeh") : QStringLiteral("GheymateSadereh"), false, false);
    const QString typeName = dbvalue::toText(c.scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = ?"), {t.type}));
    const QHash<QString, QString> names = kindNames(c);
    QHash<QString, QString> codes;  // vemak|kind|side -> code
    for (const auto &row : c.query(QStringLiteral("SELECT VemakId, NoeKalaID, BedBes, CodMoein FROM aCodingAsnad WHERE TarakoneshId = ?"),
                                   {t.type})
                               .rows)
        codes.insert(dbvalue::toText(row.at(0)) + u'|' + dbvalue::toText(row.at(1)) + u'|' + dbvalue::toText(row.at(2)),
                     dbvalue::toText(row.at(3)).trimmed());
    for (const TransferDoc &d : docs) {
        if (!transferValued(d))
            continue;
        const auto code = [&](const QVariant &kind, int side) {
            return codes.value(d.vemak + u'|' + dbvalue::toText(kind) + u'|' + QString::number(side));
        };
        for (const auto &[kind, amount] : kindAmounts(d)) {
            const QString text = QStringLiteral("%1 شماره %2 - %3").arg(typeName, dbvalue::toText(d.shomareh), names.value(dbvalue::toText(kind)));
            sheet.add(d, kind, code(kind, 1), {}, text, true, amount);
            sheet.add(d, kind, code(kind, 0), {}, text, false, amount);
        }
        for (const DocRow &r : d.rows)
            kept.add(d, r, code(r.kind, 1));
    }
}

void ensureTmpAsnadMali(ProcContext &c)
{
    if (dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..#TmpAsnadMali')"))))
        c.exec(QString::fromLatin1(kTmpAsnadMaliCreate));
}

// sp_AsnadMasrafT: the month's documents of every listed transaction type in the current
// system's lines, one after the other, without the closing row: the whole list is sent.
int buildMonthLines(ProcContext &c)
{
    TransferChoice t = transferChoice(c);
    // The caller ends every month on day 31: the month's own last day is meant.
    if (t.to.size() == 6 && isDigits(t.to)) {
        const int yy = t.to.left(2).toInt();
        const int days = shamsi::monthLength(yy < 50 ? 1400 + yy : 1300 + yy, t.to.mid(2, 2).toInt());
        if (days > 0 && t.to.right(2).toInt() > days)
            t.to = t.to.left(4) + QString::number(days);
    }
    ensureTmpAsnadMali(c);
    LineSheet sheet;
    KeptRows kept(c);
    for (const QString &part : c.text(3).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        t.type = part.trimmed().toInt(&ok);
        if (ok)  // a code that is no number matches no document
            addCurrentLines(c, t, sheet, kept);
    }
    kept.flush();
    c.addResult(sheet.finish(false));
    return 0;
}

int buildTransferLines(ProcContext &c, LineRule rule)
{
    const TransferChoice t = transferChoice(c);
    ensureTmpAsnadMali(c);
    UnbalancedKinds unbalanced(c);
    if (rule == LineRule::Current) {
        LineSheet sheet;
        KeptRows kept(c);
        addCurrentLines(c, t, sheet, kept);
        kept.flush();
        c.addResult(sheet.finish());
        return 0;
    }
    const QString amountColumn = rule == LineRule::NoFactor ? QStringLiteral("GheymateDededizer")
                                 : t.type < 101             ? QStringLiteral("GheymateVaredeh")
                                                            : QStringLiteral("GheymateSadereh");
    const QList<TransferDoc> docs = transferDocuments(c, t, amountColumn, rule == LineRule::NoFactor, false);
    const QString typeName = dbvalue::toText(c.scalar(QStringLiteral("SELECT Dsc FROM aTarakonesh WHERE TarakoneshID = ?"), {t.type}));
    const QHash<QString, QString> names = kindNames(c);
    const auto text = [&](const TransferDoc &d, const QVariant &kind) -> QString {
        const QString base = QStringLiteral("%1 شماره %2").arg(typeName, dbvalue::toText(d.shomareh));
        return dbvalue::isNull(kind) ? base : base + QStringLiteral(" - ") + names.value(dbvalue::toText(kind));
    };
    LineSheet sheet;
    KeptRows kept(c);
    struct Template {
        QString moin;
        bool debit;
        bool split;
        QStringList levels;  // the six levels as the template names them
        QSet<QString> kinds;
        bool namesGoods = false;
    };
    QList<Template> templates;
    for (const auto &row : c.query(QStringLiteral("SELECT ShablonSN, Moin, BedBes, NeedNoeKala, Tafsili1, Tafsili2, Tafsili3, Tafsili4, "
                                                  "Tafsili5, Tafsili6 FROM aShablonAsnad WHERE TarakoneshID = ? ORDER BY ShablonSN"),
                                   {t.type})
                               .rows) {
        Template tp{dbvalue::toText(row.at(1)).trimmed(), row.at(2).toInt() == 1, row.at(3).toInt() == 1, {}, {}};
        for (int i = 4; i < 10; ++i) {
            QString level = dbvalue::toText(row.at(i)).trimmed();
            if (i == 6 && rule == LineRule::CostType)
                level = t.costType;
            tp.namesGoods = tp.namesGoods || level.compare(QLatin1String("KalaCode"), Qt::CaseInsensitive) == 0;
            tp.levels << level;
        }
        if (tp.split)
            for (const auto &k : c.query(QStringLiteral("SELECT NoekalaID FROM aNoeKalaMoin WHERE shablonID = ?"), {row.at(0)}).rows)
                tp.kinds.insert(dbvalue::toText(k.at(0)));
        templates.append(tp);
    }
    const auto debitCode = [&](const QVariant &kind) {
        for (const Template &tp : templates)
            if (tp.debit && (!tp.split || tp.kinds.contains(dbvalue::toText(kind))))
                return tp.moin;
        return QString();
    };
    const auto covers = [](const Template &tp, const QVariant &kind) { return !tp.split || tp.kinds.contains(dbvalue::toText(kind)); };
    for (const TransferDoc &d : docs) {
        if (!transferValued(d))
            continue;
        QSet<QString> used;
        for (const Template &tp : templates) {
            // A template not split by kind takes the document whole; one that names the goods
            // level takes a line per goods detail account within that.
            const QList<QVariant> kinds = tp.split ? kindsOf(d) : QList<QVariant>{QVariant()};
            for (const QVariant &kind : kinds) {
                if (tp.split && !tp.kinds.contains(dbvalue::toText(kind)))
                    continue;
                for (const auto &[goods, amount] : goodsAmounts(d, kind, tp.namesGoods))
                    sheet.add(d, kind, tp.moin, templateDetail(tp.levels, d, goods), text(d, kind), tp.debit, amount);
                if (tp.split)
                    used.insert(dbvalue::toText(kind));
            }
            if (!tp.split)
                for (const DocRow &r : d.rows)
                    used.insert(dbvalue::toText(r.kind));
        }
        for (const QVariant &kind : kindsOf(d)) {
            for (const bool debit : {true, false}) {
                bool covered = false;
                for (const Template &tp : templates)
                    covered = covered || (tp.debit == debit && covers(tp, kind));
                if (!covered)
                    unbalanced.add(d, names.value(dbvalue::toText(kind)), debit);
            }
        }
        for (const DocRow &r : d.rows)
            if (used.contains(dbvalue::toText(r.kind)))
                kept.add(d, r, debitCode(r.kind));
    }
    kept.flush();
    c.addResult(sheet.finish());
    return 0;
}

// sp_CheckAsnadMasraf: the final documents with finance up to a date that a preview leaves
// out because a row of the chosen kinds has no money value.
int checkAsnadMasraf(ProcContext &c)
{
    TransferChoice t;
    t.to = transferDate(c.arg(0));
    t.vemak = keyOrNull(c.text(1).trimmed().isEmpty() ? QVariant() : QVariant(c.text(1).trimmed()));
    t.noeVemak = keyOrNull(c.text(2).trimmed().isEmpty() ? QVariant() : QVariant(c.text(2).trimmed()));
    t.kindCodes = transferKindCodes(c.text(3));
    ResultSet out;
    for (const char16_t *name : {u"HiddenShomareh", u"شماره سند", u"تاريخ", u"نوع سند", u"رديف هاي بدون ريال"})
        out.columns.append(resultColumn(QString::fromUtf16(name), DbType::Text));
    const ResultSet types = c.query(QStringLiteral("SELECT TarakoneshID, Dsc FROM aTarakonesh ORDER BY TarakoneshID"));
    for (const auto &type : types.rows) {
        t.type = type.at(0).toInt();
        const QList<TransferDoc> docs = transferDocuments(c, t, t.type < 101 ? QStringLiteral("GheymateVaredeh") : QStringLiteral("GheymateSadereh"),
                                                          false, true);
        for (const TransferDoc &d : docs) {
            int missing = 0;
            for (const DocRow &r : d.rows)
                missing += r.amount ? 0 : 1;
            if (missing > 0)
                out.rows.append({dbvalue::toText(d.shomareh), dbvalue::toText(d.shomareh), slashedDate(d.date), type.at(1), QString::number(missing)});
        }
    }
    c.addResult(out);
    return 0;
}

std::function<int(ProcContext &)> transferRule(LineRule rule)
{
    return [rule](ProcContext &c) { return buildTransferLines(c, rule); };
}

}  // namespace

void registerAccountingTransferProcedures()
{
    const QList<ProcParam> params{in("@Dummy", DbType::Text),         in("@FromDate", DbType::Text),   in("@ToDate", DbType::Text),
                                  in("@TarakoneshID", DbType::Text),  in("@VemakID", DbType::Text),    in("@NoeVemakID", DbType::Text),
                                  in("@NoeKalaCodes", DbType::Text),  in("@EDVemakID", DbType::Text),  in("@EDNoeVemakID", DbType::Decimal),
                                  in("@Shomarehs", DbType::Text),     in("@Factors", DbType::Text),    in("@TarafeSanadID", DbType::Decimal),
                                  in("@FundID", DbType::Decimal)};
    const std::pair<const char *, LineRule> rules[] = {{"sp_ShowAsnadMasraf_17", LineRule::Current},
                                                       {"sp_ShowMasterDataDoc", LineRule::Comprehensive},
                                                       {"MasterData_109", LineRule::CostType},
                                                       {"MasterData_9", LineRule::CostType},
                                                       {"MasterData_1_NoFactor", LineRule::NoFactor}};
    for (const auto &[name, rule] : rules)
        registerProcedure({QString::fromLatin1(name), kWarehouse, params, transferRule(rule), ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_AsnadMasrafT"), kWarehouse, params, buildMonthLines, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CheckAsnadMasraf"), kWarehouse,
                       {in("@ToDate", DbType::Text), in("@VemakID", DbType::Text), in("@NoeVemakID", DbType::Text),
                        in("@NoeKalaCodes", DbType::Text)},
                       checkAsnadMasraf, ProcAccess::ReadsOnly});
}

}  // namespace vemak::server
