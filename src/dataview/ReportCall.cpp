/*
 * Turns a report call's procedure and typed arguments into three forms: a literal text, an "exec"
 * statement with one bound "?" per argument plus the matching value list, and a list of typed
 * SpArg inputs. The argument's kind decides its literal spelling, its DbType and its bound value.
 * `run` sends the typed list through SPRecordset, and `execute` sends the bound statement through
 * Execute. In both forms the arguments keep the order in which they were streamed in.
 */
#include "dataview/ReportCall.h"

#include "platform/base/DbTypes.h"

namespace vemak::dataview {

ReportArg ReportArg::leadingNumber(const QString &text)
{
    // The text is trimmed, then ASCII digits are counted from its start: " 123abc" gives 123 and
    // "abc" gives Null. A non-ASCII digit ends the run even though isDigit accepts it.
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    if (t.isEmpty() || n == 0)
        return null();
    return number(t.left(n).toDouble());
}

QString ReportArg::literal() const
{
    switch (kind) {
    case Null:
        return QStringLiteral("Null");
    case Empty:
        return QStringLiteral("''");
    case Text: {
        const QString t = value.toString();
        // Each apostrophe in a quoted text is doubled, so O'Neil becomes 'O''Neil'. A bare text is
        // written unchanged.
        return quoted ? u'\'' + QString(t).replace(u'\'', QStringLiteral("''")) + u'\'' : t;
    }
    case Decimal:
        return value.value<vemak::Decimal>().normalized().toString();
    case Double:
        // Seventeen significant digits, so the text reads back as the same double.
        return QString::number(value.toDouble(), 'g', 17);
    case Int16:
        return QString::number(value.value<qint16>());
    }
    return {};
}

DbType ReportArg::dbType() const
{
    switch (kind) {
    case Text:
    case Empty:
        return DbType::Text;
    case Decimal:
        return DbType::Decimal;
    case Double:
        return DbType::Double;
    case Int16:
        return DbType::Int16;
    case Null:
        break;
    }
    return DbType::Null;
}

QVariant ReportArg::bound() const
{
    // Empty binds the empty QString it holds, not a null, so the server gets '' rather than Null.
    return kind == Null ? QVariant() : value;
}

QString ReportCall::literal(const QString &separator) const
{
    QStringList parts;
    for (const ReportArg &a : m_args)
        parts << a.literal();
    // With no arguments the text is just "exec name", with no trailing space.
    QString text = m_verb + u' ' + m_procedure;
    if (!parts.isEmpty())
        text += u' ' + parts.join(separator);
    return text;
}

QString ReportCall::boundStatement() const
{
    QStringList marks;
    // One mark per argument, in the same order as boundValues, so mark i takes value i.
    for (int i = 0; i < m_args.size(); ++i)
        marks << QStringLiteral("?");
    QString text = m_verb + u' ' + m_procedure;
    if (!marks.isEmpty())
        text += u' ' + marks.join(QStringLiteral(", "));
    return text;
}

QVariantList ReportCall::boundValues() const
{
    QVariantList values;
    for (const ReportArg &a : m_args)
        values << a.bound();
    return values;
}

QList<datalib::SpArg> ReportCall::spArgs() const
{
    QList<datalib::SpArg> args;
    for (const ReportArg &a : m_args)
        args << datalib::SpArg::in(a.bound(), a.dbType());
    return args;
}

datalib::Recordset ReportCall::run(datalib::Connection &connection) const
{
    return connection.SPRecordset(m_procedure, spArgs());
}

datalib::Recordset ReportCall::execute(datalib::Connection &connection) const
{
    return connection.Execute(boundStatement(), boundValues());
}

}  // namespace vemak::dataview
