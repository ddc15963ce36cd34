#pragma once
// A report's procedure call: the procedure and its typed arguments, run as a typed call
// (SPRecordset) or as one "exec" statement with every argument a bound "?" (for a data
// view's statement or Connection::Execute).
//
// The literal text (`literal`) writes the call as the report screens compose it by hand:
// quoted or bare texts, bare digits, Null, '' for the empty text. It is for the log and the
// tests only and never reaches a server: a bound value cannot break or change the
// statement, and a date of the 1400s keeps its leading zero ("030101"), which a bare number
// in a composed text loses.

#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vemak::dataview {

struct ReportArg {
    enum Kind { Text, Decimal, Double, Int16, Null, Empty };
    Kind kind = Null;
    QVariant value;
    // A text written between apostrophes in the literal form; otherwise bare.
    bool quoted = true;

    static ReportArg text(const QString &text, bool quoted = true) { return {Text, text, quoted}; }
    static ReportArg decimal(const vemak::Decimal &value) { return {Decimal, QVariant::fromValue(value), false}; }
    // A goods code as the screens read it: the leading digits of a combo's value, or Null
    // when it is blank.
    static ReportArg leadingNumber(const QString &text);
    static ReportArg number(double value) { return {Double, value, false}; }
    static ReportArg int16(qint16 value) { return {Int16, QVariant::fromValue(value), false}; }
    static ReportArg null() { return {Null, {}, false}; }
    static ReportArg empty() { return {Empty, QString(), true}; }

    QString literal() const;
    DbType dbType() const;
    QVariant bound() const;
};

class ReportCall {
public:
    explicit ReportCall(QString procedure, QString verb = QStringLiteral("exec"))
        : m_procedure(std::move(procedure)), m_verb(std::move(verb))
    {
    }

    ReportCall &operator<<(const ReportArg &arg)
    {
        m_args << arg;
        return *this;
    }

    const QString &procedure() const { return m_procedure; }
    const QList<ReportArg> &arguments() const { return m_args; }

    // "exec name 'a',1,Null": `separator` between the arguments as the screen writes it.
    QString literal(const QString &separator = QStringLiteral(",")) const;
    // "exec name ?, ?, ?" and the values in order.
    QString boundStatement() const;
    QVariantList boundValues() const;
    QList<datalib::SpArg> spArgs() const;

    // The typed call.
    datalib::Recordset run(datalib::Connection &connection) const;
    // The bound statement.
    datalib::Recordset execute(datalib::Connection &connection) const;

private:
    QString m_procedure;
    QString m_verb;
    QList<ReportArg> m_args;
};

}  // namespace vemak::dataview
