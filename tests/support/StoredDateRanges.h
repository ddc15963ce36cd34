#pragma once
// One table of Shamsi date ranges and the stored dates each finds, run by the client's
// and the embedded server's tests of the date-range conditions (StoredDateRange.h), so
// both sides are held to the same answers; and the query plan of a statement, to see that
// a condition is served by an index.

#include "server/engine/Session.h"
#include "server/tsql/Translator.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

namespace vemak::test {

// The stored dates of the table the cases run on (yymmdd; two rows have no date), in day
// order: the first and last stored days, both sides of 1399/1400 and of 1405/01/10.
inline const QStringList &storedDateRows()
{
    static const QStringList rows = {QStringLiteral("500101"), QStringLiteral("750615"), QStringLiteral("991201"),
                                     QStringLiteral("991230"), QStringLiteral("000101"), QStringLiteral("050110"),
                                     QStringLiteral("050111"), QStringLiteral("491229"), QStringLiteral("491230")};
    return rows;
}

// The T-SQL that makes the table: tStoredDates (DateSN, d) with an index on d, the rows above
// and two without a date (NULL and the empty text).
inline QString storedDatesTableSql()
{
    QString sql = QStringLiteral(
        "CREATE TABLE tStoredDates (DateSN int NOT NULL PRIMARY KEY, d varchar(6) NULL)\n"
        "CREATE INDEX IX_tStoredDates_d ON tStoredDates (d)\n"
        "INSERT INTO tStoredDates VALUES (1, NULL), (2, '')");
    for (int i = 0; i < storedDateRows().size(); ++i)
        sql += QStringLiteral(", (%1, '%2')").arg(i + 3).arg(storedDateRows()[i]);
    return sql;
}

struct StoredDateRangeCase {
    const char *name;
    const char *from;  // as the program holds dates; "" open
    const char *to;
    QStringList found;  // in day order; "<all>" for every row, dateless ones too
};

inline const std::vector<StoredDateRangeCase> &storedDateRangeCases()
{
    static const std::vector<StoredDateRangeCase> cases = {
        {"within the 1300s", "750101", "991215", {"750615", "991201"}},
        {"within the 1400s", "000101", "050110", {"000101", "050110"}},
        {"across 1399/1400", "991201", "050110", {"991201", "991230", "000101", "050110"}},
        {"across, eight digits", "13991201", "14050110", {"991201", "991230", "000101", "050110"}},
        {"across, stored and calendar forms", "991201", "14050110", {"991201", "991230", "000101", "050110"}},
        {"across, with slashes", "1399/12/01", "05/01/10", {"991201", "991230", "000101", "050110"}},
        {"the two days of the change", "991230", "000101", {"991230", "000101"}},
        {"one day", "050110", "050110", {"050110"}},
        {"open start, 1300s end", "", "991215", {"500101", "750615", "991201"}},
        {"open start, 1400s end", "", "000101", {"500101", "750615", "991201", "991230", "000101"}},
        {"1400s start, open end", "050111", "", {"050111", "491229", "491230"}},
        {"1300s start, open end", "991230", "", {"991230", "000101", "050110", "050111", "491229", "491230"}},
        {"both open", "", "  ", {"<all>"}},
        {"start after end, across", "050110", "991201", {}},
        {"start after end, within", "050111", "050110", {}},
        {"the 1349/1350 edge", "13491229", "13500101", {"500101"}},
        {"the 1449/1450 edge", "14491230", "14500101", {"491230"}},
        {"before the stored years", "13400101", "13491229", {}},
        {"after the stored years", "14500101", "14600101", {}},
        {"open start before 1350", "", "13491229", {}},
    };
    return cases;
}

// The dates a case finds, as its table gives them.
inline QStringList expectedDates(const StoredDateRangeCase &c)
{
    if (c.found == QStringList{QStringLiteral("<all>")})
        return QStringList{QString(), QString()} + storedDateRows();
    return c.found;
}

// Ends that are no dates.
inline const QStringList &badRangeEnds()
{
    static const QStringList ends = {QStringLiteral("abc"), QStringLiteral("991340"), QStringLiteral("1400/13/01"),
                                     QStringLiteral("14001230"), QStringLiteral("99120")};
    return ends;
}

// The lines of SQLite's plan for a T-SQL query on the session's connection.
inline QStringList queryPlan(server::Session &session, const QString &tsql)
{
    const tsql::Batch batch = tsql::translate(tsql);
    const std::string sql = "EXPLAIN QUERY PLAN " + batch.statements.at(0).sql.sql;
    sqlite3_stmt *stmt = nullptr;
    QStringList lines;
    if (sqlite3_prepare_v2(session.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(session.handle()))};
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

// Whether a plan reads tStoredDates by `searches` range searches of the date column's index
// (two joined by a multi-index OR), and never scans it.
inline ::testing::AssertionResult servedByIndex(const QStringList &plan, int searches)
{
    static const QRegularExpression search(
        QStringLiteral("^SEARCH tStoredDates USING (COVERING )?INDEX IX_tStoredDates_d \\(d>\\? AND d<\\?\\)$"));
    const bool multi = plan.filter(QStringLiteral("MULTI-INDEX OR")).size() == 1;
    if (qsizetype(plan.filter(search).size()) == searches && plan.filter(QStringLiteral("SCAN")).isEmpty()
        && multi == (searches == 2))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << plan.join(u'|').toStdString();
}

}  // namespace vemak::test
