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
#include "server/procedures/PreviewDigest.h"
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

// After the thirteen arguments every builder returns the check value of what it kept, read in
// its own call with its lines (see PreviewDigest.h); a caller may leave it out.
constexpr int kDigestParam = 13;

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
    std::optional<qint64> kindCode;
    Decimal radifKey;
    QString goodsName;  // "code «name»", read with the detail accounts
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
    QString vemakName;
    QString partyName;         // empty: the document names no counterparty
};

// The server's ascending order: an empty value before every other.
template <class T>
int nullsFirst(const std::optional<T> &a, const std::optional<T> &b)
{
    if (!a || !b)
        return a ? 1 : b ? -1 : 0;
    return *a < *b ? -1 : *b < *a ? 1 : 0;
}

std::optional<qint64> wholeOrNull(const QVariant &v)
{
    const std::optional<Decimal> d = dbvalue::toDecimal(v);
    return d ? std::optional<qint64>(d->truncated()) : std::nullopt;
}

// What a builder reads of the documents besides their rows and money.
struct DocumentReading {
    QString amountColumn;       // the money row's column that values a row
    bool noFactorOnly = false;  // only the rows without an invoice
    bool untilTo = false;       // the range's start ignored (the check)
    bool details = false;       // the detail accounts of the goods, warehouse and counterparty (templates)
};

// The documents of a choice with their rows of the chosen kinds, in number order and within a
// document by kind code and row.
//
// The rows come unsorted and are put in order here: sorting a period's rows with all their
// columns in the statement cost as much as reading them. Their money rows are joined rather
// than summed in a subquery a row (the money rows of one document row come one after
// another), and the goods kinds are told from aNoeKala read once rather than joined to every row.
QList<TransferDoc> transferDocuments(ProcContext &c, const TransferChoice &t, const DocumentReading &reading)
{
    const QString &amountColumn = reading.amountColumn;
    const bool noFactorOnly = reading.noFactorOnly, untilTo = reading.untilTo;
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
    // The kinds a row may have (a goods item of no kind, or of another, has no line), with their codes.
    QHash<QString, std::optional<qint64>> kindCode;
    for (const auto &row : c.query(QStringLiteral("SELECT NoeKalaSN, NoeKalaCode FROM aNoeKala")).rows) {
        const std::optional<qint64> code = wholeOrNull(row.at(1));
        if (t.kindCodes.isEmpty() || (code && std::any_of(t.kindCodes.cbegin(), t.kindCodes.cend(), [&](int k) { return k == *code; })))
            kindCode.insert(dbvalue::toText(row.at(0)), code);
    }
    // Read only where templates name them: the current system's builders leave them out, so
    // their rows carry no columns they never read.
    const QString details = reading.details
                                ? QStringLiteral(", ISNULL(NULLIF(LTRIM(RTRIM(k.kalaaccdetails)), ''), g.GrpKalaAccDetails), "
                                                 "v.InvAccDetails, t.PartyAccDetails, t.ACC_DET_CODE, v.Dsc, t.Dsc, k.KalaCode, k.Dsc")
                                : QString();
    const QString detailJoins = reading.details
                                    ? QStringLiteral("LEFT JOIN aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID "
                                                     "LEFT JOIN aVemak v ON v.VemakSN = s.VemakID "
                                                     "LEFT JOIN aTarafeSanad t ON t.TarafeSanadSN = s.TarafeSanadID ")
                                    : QString();
    ResultSet rows = c.query(
        QStringLiteral("SELECT s.SanadSN, s.Shomareh, r.SanadMoaserDate, r.RadifeSanadSN, k.NoeKalaID, q.%1, "
                       "(SELECT MIN(h.FactorID) FROM Dededizer..tfactorhaxsanad x INNER JOIN Dededizer..tFactorHa h "
                       "ON h.FactorHaSN = x.FactorHaID WHERE x.RadifeSanadID = r.RadifeSanadSN), s.VemakID%3 "
                       "FROM aSanad s INNER JOIN aRadifeSanad r ON r.SanadID = s.SanadSN "
                       "INNER JOIN aKala k ON k.KalaSN = r.KalaID %4"
                       "LEFT JOIN aRialeSanad q ON q.RadifeSanadID = r.RadifeSanadSN "
                       "WHERE %2")
            .arg(amountColumn, where.join(QStringLiteral(" AND ")), details, detailJoins),
        params);

    // A document's rows come together as a rule: they gather in `pending`, are put in order and
    // moved into their document in one piece when the next document starts.
    QList<TransferDoc> found;
    std::vector<std::pair<std::optional<qint64>, Decimal>> order;  // a document's number and key
    QHash<QString, qsizetype> docOf;  // a document's place, when its rows come apart
    std::vector<DocRow> pending;
    qsizetype pendingDoc = -1;
    const auto byKindAndRow = [](const DocRow &a, const DocRow &b) {
        const int byKind = nullsFirst(a.kindCode, b.kindCode);
        return byKind != 0 ? byKind < 0 : a.radifKey < b.radifKey;
    };
    const auto settle = [&] {
        if (pendingDoc < 0)
            return;
        std::sort(pending.begin(), pending.end(), byKindAndRow);
        QList<DocRow> &into = found[pendingDoc].rows;
        const bool merged = !into.isEmpty();
        into.reserve(into.size() + qsizetype(pending.size()));
        for (DocRow &r : pending)
            into.append(std::move(r));
        pending.clear();
        if (merged)
            std::sort(into.begin(), into.end(), byKindAndRow);
    };
    QVariant lastKind;
    auto lastKindCode = kindCode.cend();
    for (auto &row : rows.rows) {
        if (noFactorOnly && !dbvalue::isNull(row.at(6)))
            continue;
        if (row.at(4) != lastKind || lastKindCode == kindCode.cend()) {
            lastKind = row.at(4);
            lastKindCode = dbvalue::isNull(lastKind) ? kindCode.cend() : kindCode.constFind(dbvalue::toText(lastKind));
            if (lastKindCode == kindCode.cend())
                continue;
        }
        const std::optional<Decimal> money = dbvalue::toDecimal(row.at(5));
        if (!pending.empty() && pending.back().radif == row.at(3)) {
            // Another money row of the same document row.
            std::optional<Decimal> &sum = pending.back().amount;
            if (money)
                sum = sum ? *sum + *money : *money;
            continue;
        }
        if (pendingDoc < 0 || found.at(pendingDoc).sanad != row.at(0)) {
            settle();
            const QString key = dbvalue::toText(row.at(0));
            const auto known = docOf.constFind(key);
            if (known != docOf.cend()) {
                pendingDoc = *known;
            } else {
                pendingDoc = found.size();
                docOf.insert(key, pendingDoc);
                found.append(TransferDoc{row.at(0), row.at(1), dbvalue::toText(row.at(2)), dbvalue::toText(row.at(7)), {}});
                if (reading.details) {
                    TransferDoc &d = found.last();
                    d.vemakDetail = dbvalue::toText(row.at(9)).trimmed();
                    d.partyDetail = dbvalue::toText(row.at(10)).trimmed();
                    d.costCentreDetail = dbvalue::toText(row.at(11)).trimmed();
                    d.vemakName = dbvalue::toText(row.at(12)).trimmed();
                    d.partyName = dbvalue::toText(row.at(13)).trimmed();
                }
                order.emplace_back(wholeOrNull(row.at(1)), dbvalue::toDecimal(row.at(0)).value_or(Decimal()));
            }
        }
        const Decimal radif = dbvalue::toDecimal(row.at(3)).value_or(Decimal());
        pending.push_back(DocRow{std::move(row[3]), std::move(row[4]), std::move(row[6]), money, {}, *lastKindCode, radif, {}});
        if (reading.details) {
            pending.back().goodsDetail = dbvalue::toText(row.at(8)).trimmed();
            pending.back().goodsName =
                QStringLiteral("%1 «%2»").arg(dbvalue::toText(row.at(14)).trimmed(), dbvalue::toText(row.at(15)).trimmed());
        }
    }
    settle();
    rows = ResultSet();

    std::vector<qsizetype> places(order.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = qsizetype(i);
    std::sort(places.begin(), places.end(), [&](qsizetype a, qsizetype b) {
        const auto &x = order[std::size_t(a)], &y = order[std::size_t(b)];
        const int byNumber = nullsFirst(x.first, y.first);
        return byNumber != 0 ? byNumber < 0 : x.second < y.second;
    });
    QList<TransferDoc> docs;
    docs.reserve(found.size());
    for (const qsizetype d : places)
        docs.append(std::move(found[d]));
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
        if (debitCode != m_code || m_params.isEmpty()) {
            m_code = debitCode;
            m_account = accountKey(debitCode);
        }
        if (m_params.isEmpty())
            m_params.reserve(kBatch * 4);
        m_params << d.sanad << r.radif << r.factor << m_account;
        if (m_documents.isEmpty() || m_documents.last() != d.sanad)
            m_documents << d.sanad;
        if (m_params.size() == kBatch * 4)
            flush();
    }
    void flush()
    {
        const qsizetype rows = m_params.size() / 4;
        if (rows == 0)
            return;
        QString insert = QStringLiteral("INSERT INTO #TmpAsnadMali (sanadid, radifesanadid, factorsn, accountId) VALUES ");
        insert.reserve(insert.size() + rows * 14);
        for (qsizetype i = 0; i < rows; ++i)
            insert += i == 0 ? QStringLiteral("(?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?)");
        m_c.exec(insert, m_params);
        m_params.clear();
    }
    // The documents kept, each once (a document's rows are kept together).
    QVariantList documents() const
    {
        QVariantList out;
        QSet<QString> seen;
        for (const QVariant &d : m_documents)
            if (!seen.contains(dbvalue::toText(d))) {
                seen.insert(dbvalue::toText(d));
                out << d;
            }
        return out;
    }

private:
    static constexpr int kBatch = 200;
    ProcContext &m_c;
    QVariantList m_params;
    QVariantList m_documents;
    QString m_code;
    QVariant m_account;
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

// A session table of a preview made anew, empty.
void freshSessionTable(ProcContext &c, const char *name, const char *columns)
{
    const QString table = QString::fromLatin1(name);
    if (!dbvalue::isNull(c.scalar(QStringLiteral("SELECT object_id('tempdb..%1')").arg(table))))
        c.exec(QStringLiteral("DROP TABLE %1").arg(table));
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, QString::fromLatin1(columns)));
}

enum class DetailSource { Literal, Vemak, Party, CostCentre, Goods };

DetailSource detailSource(const QString &level)
{
    const auto is = [&](const char *name) { return level.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    return is("VemakCode")         ? DetailSource::Vemak
           : is("TarafeSanadCode") ? DetailSource::Party
           : is("CostCenter")      ? DetailSource::CostCentre
           : is("KalaCode")        ? DetailSource::Goods
                                   : DetailSource::Literal;
}

// A template's detail levels filled from the document: each level names where its code
// comes from ("VemakCode" the warehouse's detail account, "TarafeSanadCode" the
// counterparty's, "CostCenter" the counterparty unit's own detail, "KalaCode" the goods
// item's, else its group's); any other text is a detail code as it stands, an empty one no
// level. The codes are joined by "-". A named level without a code keeps its place empty, so
// no code moves into another level's place (such a preview is refused at the send anyway).
QString templateDetail(const QStringList &levels, const TransferDoc &d, const QString &goodsDetail)
{
    QStringList parts;
    for (const QString &level : levels) {
        switch (detailSource(level)) {
        case DetailSource::Vemak:
            parts << d.vemakDetail;
            break;
        case DetailSource::Party:
            parts << d.partyDetail;
            break;
        case DetailSource::CostCentre:
            parts << d.costCentreDetail;
            break;
        case DetailSource::Goods:
            parts << goodsDetail;
            break;
        case DetailSource::Literal:
            if (!level.isEmpty())
                parts << level;
            break;
        }
    }
    return parts.join(u'-');
}

// What a preview's documents lack for their templates: the warehouse, counterparty or goods
// a template level names with no detail code, one line a document and lack. Kept in the
// session's #TmpAsnadMaliNoDetail, made anew (empty) by every preview builder, so the claim of
// a send refuses the same words the preview showed and never an older preview's.
class MissingDetails {
public:
    explicit MissingDetails(ProcContext &c) : m_c(c)
    {
        freshSessionTable(m_c, "#TmpAsnadMaliNoDetail", "LineNo int, Reason nvarchar(500)");
    }
    // The levels of a template that takes the rows `takes` accepts of document `d`.
    template <class Takes>
    void check(const QStringList &levels, const TransferDoc &d, Takes takes)
    {
        if (std::none_of(d.rows.cbegin(), d.rows.cend(), takes))
            return;  // no line of this template: nothing of it is needed
        const QString doc = QStringLiteral("سند %1: ").arg(dbvalue::toText(d.shomareh));
        for (const QString &level : levels) {
            switch (detailSource(level)) {
            case DetailSource::Vemak:
                if (d.vemakDetail.isEmpty())
                    add(doc + QStringLiteral("وماک «%1» كد تفصيلي ندارد").arg(d.vemakName));
                break;
            case DetailSource::Party:
            case DetailSource::CostCentre: {
                const bool centre = detailSource(level) == DetailSource::CostCentre;
                if (d.partyName.isEmpty())
                    add(doc + QStringLiteral("طرف حساب ندارد"));
                else if ((centre ? d.costCentreDetail : d.partyDetail).isEmpty())
                    add(doc + (centre ? QStringLiteral("طرف حساب «%1» كد تفصيلي مركز هزينه ندارد")
                                      : QStringLiteral("طرف حساب «%1» كد تفصيلي ندارد"))
                                  .arg(d.partyName));
                break;
            }
            case DetailSource::Goods:
                for (const DocRow &r : d.rows)
                    if (r.goodsDetail.isEmpty() && takes(r))
                        add(doc + QStringLiteral("كالاي %1 كد تفصيلي ندارد").arg(r.goodsName));
                break;
            case DetailSource::Literal:
                break;
            }
        }
    }
    void flush()
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            m_c.exec(QStringLiteral("INSERT INTO #TmpAsnadMaliNoDetail (LineNo, Reason) VALUES (?, ?)"), {int(i + 1), m_lines.at(i)});
        m_lines.clear();
    }

private:
    void add(const QString &line)
    {
        if (!m_seen.contains(line)) {
            m_seen.insert(line);
            m_lines << line;
        }
    }
    ProcContext &m_c;
    QStringList m_lines;
    QSet<QString> m_seen;
};

// The goods kinds of the previewed documents that no template of a side takes, so the
// document has no line on that side and the preview cannot balance: kept in the session's
// #TmpAsnadMaliUnbalanced for the screen to name (made anew by every comprehensive preview).
class UnbalancedKinds {
public:
    explicit UnbalancedKinds(ProcContext &c) : m_c(c)
    {
        freshSessionTable(m_c, "#TmpAsnadMaliUnbalanced", "Shomareh bigint, NoeKala nvarchar(100), BedBes int");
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

// The receipts the no-invoice send leaves out because a row of theirs has no procurement value
// (GheymateDededizer, which nothing writes for a receipt never invoiced): kept in the session's
// #TmpAsnadMaliNoPrice for the screen to name, made anew by every preview builder so no older
// preview's receipts are named. The document's key with its number: two warehouses' receipts
// of one number are two receipts.
class UnpricedReceipts {
public:
    explicit UnpricedReceipts(ProcContext &c) : m_c(c)
    {
        freshSessionTable(m_c, "#TmpAsnadMaliNoPrice", "Shomareh bigint, SanadID decimal(18,3)");
    }
    void add(const TransferDoc &d)
    {
        m_c.exec(QStringLiteral("INSERT INTO #TmpAsnadMaliNoPrice (Shomareh, SanadID) VALUES (?, ?)"), {d.shomareh, d.sanad});
    }

private:
    ProcContext &m_c;
};

// The current system's lines of one transaction type: each document's kinds on the debit and
// credit codes of aCodingAsnad.
void addCurrentLines(ProcContext &c, const TransferChoice &t, LineSheet &sheet, KeptRows &kept)
{
    const QList<TransferDoc> docs =
        transferDocuments(c, t, {t.type < 101 ? QStringLiteral("GheymateVaredeh") : QStringLiteral("GheymateSadereh")});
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
        // A document's rows come by kind: one look-up per kind, not per row.
        const QVariant *kindOfCode = nullptr;
        QString debit;
        for (const DocRow &r : d.rows) {
            if (!kindOfCode || *kindOfCode != r.kind) {
                kindOfCode = &r.kind;
                debit = code(r.kind, 1);
            }
            kept.add(d, r, debit);
        }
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
    MissingDetails noDetail(c);  // no template here: made anew so no older preview's lack stays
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
    c.setOut(kDigestParam, previewDigest(c, kept.documents()));
    return 0;
}

int buildTransferLines(ProcContext &c, LineRule rule)
{
    const TransferChoice t = transferChoice(c);
    ensureTmpAsnadMali(c);
    UnbalancedKinds unbalanced(c);
    MissingDetails noDetail(c);
    UnpricedReceipts unpriced(c);
    if (rule == LineRule::Current) {
        LineSheet sheet;
        KeptRows kept(c);
        addCurrentLines(c, t, sheet, kept);
        kept.flush();
        c.addResult(sheet.finish());
        c.setOut(kDigestParam, previewDigest(c, kept.documents()));
        return 0;
    }
    const QString amountColumn = rule == LineRule::NoFactor ? QStringLiteral("GheymateDededizer")
                                 : t.type < 101             ? QStringLiteral("GheymateVaredeh")
                                                            : QStringLiteral("GheymateSadereh");
    const QList<TransferDoc> docs = transferDocuments(c, t, {amountColumn, rule == LineRule::NoFactor, false, true});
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
        if (!transferValued(d)) {
            // The ordinary send's unvalued documents are the check's to list; the supplier's
            // price is the no-invoice send's alone.
            if (rule == LineRule::NoFactor)
                unpriced.add(d);
            continue;
        }
        QSet<QString> used;
        for (const Template &tp : templates) {
            // A template not split by kind takes the document whole; one that names the goods
            // level takes a line per goods detail account within that.
            noDetail.check(tp.levels, d, [&](const DocRow &r) { return covers(tp, r.kind); });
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
    noDetail.flush();
    c.addResult(sheet.finish());
    c.setOut(kDigestParam, previewDigest(c, kept.documents()));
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
        const QList<TransferDoc> docs =
            transferDocuments(c, t, {t.type < 101 ? QStringLiteral("GheymateVaredeh") : QStringLiteral("GheymateSadereh"), false, true});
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
                                  in("@FundID", DbType::Decimal),
                                  declaredParam(QStringLiteral("@RowsDigest"), QStringLiteral("varchar(100)"), ParamDirection::Out)};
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
