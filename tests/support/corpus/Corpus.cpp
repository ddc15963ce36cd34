#include "support/corpus/Corpus.h"

#include "support/TempDir.h"

#include "platform/sqltext/TopPrefix.h"
#include "server/tsql/Translator.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <stdexcept>

namespace vemak::test {

QString corpusFolder()
{
    return sharedDir() + QStringLiteral("/sql-corpus");
}

bool corpusPresent()
{
    // A folder that is there but empty is a broken corpus, not an absent one: its tests fail.
    return QDir(corpusFolder()).exists();
}

std::vector<CorpusEntry> readCorpus(const QString &folder)
{
    std::vector<CorpusEntry> entries;
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + file.fileName().toStdString());
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            const QStringList fields = line.split(u'\t');
            if (fields.size() < 3)
                throw std::runtime_error(QStringLiteral("%1:%2: not OWNER<TAB>KIND<TAB>TEXT").arg(name).arg(i + 1).toStdString());
            CorpusEntry e;
            e.file = name;
            e.line = int(i + 1);
            e.owner = fields[0];
            e.kind = fields[1];
            e.text = fields.mid(2).join(u'\t');
            entries.push_back(std::move(e));
        }
    }
    return entries;
}

std::vector<CorpusEntry> corpusEntriesOf(const QStringList &owners)
{
    std::vector<CorpusEntry> mine;
    for (CorpusEntry &e : readCorpus(corpusFolder())) {
        if (owners.contains(e.owner))
            mine.push_back(std::move(e));
    }
    return mine;
}

std::string corpusPlace(const CorpusEntry &entry)
{
    return QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.owner + u' ' + entry.text).toStdString();
}

namespace {

QString undoEscapes(QString text)
{
    text.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    return text;
}

// Values a screen concatenates where the text has {name}. Structural ones (conditions,
// aliases, database names, column lists) are spelled out; the rest follow the name: keys
// carry a site fraction, dates are the stored yymmdd form.
QString placeholderValue(const QString &name, bool inQuotes)
{
    static const QHash<QString, QString> exact = {
        {u"KalaID ComboWhereCondition"_qs, u"akala.IsActive = 1"_qs},
        {u"current ComboWhereCondition"_qs, u"v_Darkhast.VemakID = 12.101"_qs},
        {u"KalaWhereCondition"_qs, u"akala.IsActive <= 2"_qs},
        {u"BaseFilter"_qs, u"aShomaresh.VemakGardaniID = 3.101"_qs},
        {u"V_SqlWhere"_qs, u"aKala.NoekalaID = 2.101"_qs},
        {u"AlertWhere"_qs, u" And MojavezSn = 38.101"_qs},
        {u"txtSql"_qs, u"WHERE Status = 4 AND UserID = 7"_qs},
        {u"author alias"_qs, u"akalaRaked_Access"_qs},
        {u"recipient alias"_qs, u"akalaRaked_Access_1"_qs},
        {u"AddJoin name"_qs, u"akalaRaked_Access_2"_qs},
        {u"G"_qs, u"aGorooheKala"_qs},
        // Gregorian date boxes: their text is a Gregorian date, not a stored Shamsi one.
        {u"TxtMDate"_qs, u"2023/06/05"_qs},
        {u"txtMExpireDate"_qs, u"2023/06/05"_qs},
        {u"SaleDB"_qs, u"Sale"_qs},
        {u"database"_qs, u"Khazaneh"_qs},
        // The demo treasury's order that may move on.
        {u"OrderID"_qs, u"2"_qs},
        {u"column definitions of the kind's layout"_qs,
         u"KalaID decimal(18,3), KalaCode varchar(10), Roz int, Meghdar decimal(18,3)"_qs},
        {u"column list"_qs, u"KalaCode, Price"_qs},
        {u"value list"_qs, u"'1001', 1250.5"_qs},
        {u"sheet name"_qs, u"Sheet1$"_qs},
        {u"n"_qs, u"1"_qs},
        {u"number"_qs, u"20"_qs},
        {u"txtTop"_qs, u"50"_qs},
        {u"search text"_qs, u"شير"_qs},
        // The material-use report's contractors: keys joined by " , " after a blank.
        {u"contractor text"_qs, u" 11.101 , 12.101"_qs},
        {u"rate text"_qs, u"1250.5"_qs},
        {u"gIdentifier"_qs, u"0.101"_qs},
        // The demo's first contractor kardex.
        {u"Paykardexsn"_qs, u"1.101"_qs},
        {u"first day of year"_qs, u"020101"_qs},
        {u"last month number"_qs, u"6"_qs},
        {u"DcbNoeKala value"_qs, u"2.101, 3.101"_qs},
        // The kardex reports' drill-down: the contractors chosen, and the first key of a link.
        {u"TarafesanadID"_qs, u"11.101,12.101"_qs},
        {u"K1"_qs, u"12.101"_qs},
    };
    const auto it = exact.constFind(name);
    if (it != exact.constEnd())
        return *it;
    const QString lower = name.toLower();
    static const QRegularExpression list(QStringLiteral("keys|key list|codes|list|^in_|filterfactorsns"));
    static const QRegularExpression date(
        QStringLiteral("date|today|^from$|^to$|^d$|fromdatectrl|filterdatectrl|^tdate$|^fdate$"));
    static const QRegularExpression year(QStringLiteral("year|^yy$| yy$"));
    static const QRegularExpression month(QStringLiteral("month"));
    static const QRegularExpression user(QStringLiteral("userid|user code|^uid$"));
    static const QRegularExpression flag(
        QStringLiteral("check box|chk|flag|switch|method|mode|^input$|state|^status$|havedarkhast|company"));
    if (date.match(lower).hasMatch())
        return QStringLiteral("020315");
    if (year.match(lower).hasMatch())
        return QStringLiteral("02");
    if (month.match(lower).hasMatch())
        return QStringLiteral("3");
    if (user.match(lower).hasMatch())
        return QStringLiteral("7");
    if (flag.match(lower).hasMatch())
        return QStringLiteral("1");
    if (list.match(lower).hasMatch())
        return inQuotes ? QStringLiteral("12.101,13.101") : QStringLiteral("12.101, 13.101");
    if (inQuotes)
        return lower.contains(u"code") || lower.contains(u"number") || lower.contains(u" no")
                   ? QStringLiteral("1001")
                   : QStringLiteral("نمونه");
    return QStringLiteral("12.101");
}

QString substitute(const QString &text)
{
    QString out;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\'')
            inQuotes = !inQuotes;
        if (c != u'{') {
            out += c;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i);
        if (close < 0)
            throw std::runtime_error("an unclosed placeholder");
        out += placeholderValue(text.mid(i + 1, close - i - 1), inQuotes);
        i = close;
    }
    return out;
}

// A brace in a field text holds SQL, except when it holds plain words ({author alias}),
// which the screen replaces with a join's alias.
bool isPlaceholderName(const QString &inner)
{
    if (!inner.trimmed().contains(u' '))
        return false;
    for (const QChar c : inner) {
        if (!c.isLetter() && c != u' ')
            return false;
    }
    return true;
}

// Positions of top-level occurrences (outside braces, parentheses and quotes).
qsizetype matchingBrace(const QString &s, qsizetype open)
{
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'{')
            ++depth;
        else if (c == u'}' && --depth == 0)
            return i;
    }
    throw std::runtime_error("an unclosed brace");
}

QStringList splitTopLevel(const QString &s, const QString &separator)
{
    QStringList parts;
    int braces = 0;
    int parens = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'{')
            ++braces;
        else if (c == u'}')
            --braces;
        else if (c == u'(')
            ++parens;
        else if (c == u')')
            --parens;
        else if (braces == 0 && parens == 0 && s.mid(i, separator.size()) == separator) {
            parts.append(s.mid(start, i - start));
            start = i + separator.size();
            i = start - 1;
        }
    }
    parts.append(s.mid(start));
    return parts;
}

// "expr AS alias", also "{...}as alias": the last top-level AS.
qsizetype aliasKeyword(const QString &s)
{
    int braces = 0;
    int parens = 0;
    bool quoted = false;
    qsizetype found = -1;
    for (qsizetype i = 0; i + 2 < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'{')
            ++braces;
        else if (c == u'}')
            --braces;
        else if (c == u'(')
            ++parens;
        else if (c == u')')
            --parens;
        if (braces || parens || i == 0)
            continue;
        const QChar before = s.at(i - 1);
        if (s.mid(i, 2).compare(u"as", Qt::CaseInsensitive) == 0 && s.at(i + 2).isSpace()
            && (before.isSpace() || before == u'}'))
            found = i;
    }
    return found;
}

void requireColumnPath(const QString &segment)
{
    static const QRegularExpression path(QStringLiteral("^\"[^\"]+\"(\\.\"[^\"]+\")*$"));
    const std::string sql = tsql::translateExpression(segment);
    if (!path.match(QString::fromStdString(sql)).hasMatch())
        throw std::runtime_error("not a column path: " + segment.toStdString() + " -> " + sql);
}

// The data view's field syntax: col, a->b [as alias], a->{expr} AS name, {expr} As Ok,
// {join alias}.Col. Here only its SQL parts are checked; the arrows are the data view's.
void checkField(const QString &text)
{
    QString body = text.trimmed();
    const qsizetype as = aliasKeyword(body);
    if (as >= 0) {
        if (body.mid(as + 2).trimmed().isEmpty())
            throw std::runtime_error("an empty alias");
        body = body.left(as).trimmed();
    }
    const QStringList segments = splitTopLevel(body, QStringLiteral("->"));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString segment = segments[i].trimmed();
        if (segment.isEmpty())
            throw std::runtime_error("an empty field path part");
        if (segment.startsWith(u'{')) {
            const qsizetype close = matchingBrace(segment, 0);
            const QString inner = segment.mid(1, close - 1);
            const QString rest = segment.mid(close + 1).trimmed();
            if (isPlaceholderName(inner)) {
                requireColumnPath(placeholderValue(inner.trimmed(), false) + rest);
                continue;
            }
            if (!rest.isEmpty())
                throw std::runtime_error("text after an expression in braces: " + rest.toStdString());
            tsql::translateExpression(inner);
        } else if (segments.size() > 1) {
            requireColumnPath(segment);
        } else {
            tsql::translateExpression(segment);
        }
    }
}

}  // namespace

QString concreteText(const CorpusEntry &entry)
{
    const QString text = undoEscapes(entry.text);
    return entry.kind == u"field" ? text : substitute(text);
}

void translateEntry(const CorpusEntry &entry)
{
    const QString text = concreteText(entry);
    const QString &kind = entry.kind;
    if (kind == u"select" || kind == u"statement" || kind == u"batch" || kind == u"exec") {
        tsql::translate(text);
    } else if (kind == u"where") {
        tsql::translateCondition(text);
    } else if (kind == u"orderby") {
        tsql::translateOrderBy(text);
    } else if (kind == u"rows") {
        if (tsql::parseTopPrefix(text) == 0)
            throw std::runtime_error("a row limit of 0");
    } else if (kind == u"view") {
        tsql::translate(QStringLiteral("SELECT * FROM ") + text);
    } else if (kind == u"field") {
        checkField(text);
    } else {
        throw std::runtime_error("unknown kind " + kind.toStdString());
    }
}

}  // namespace vemak::test
