#pragma once
// Run-time functions of the embedded server: what keeps T-SQL's value semantics on
// SQLite, and the registry through which later code adds the server's own scalar and
// table-valued functions (dbo.FDate, dbo.ator, ...).
//
// The translator (src/server/tsql) emits exactly these names; each is registered on
// every connection by registerFunctions():
//
//   collation TSQL                   text compares without regard to letter case and
//                                    ignoring trailing blanks (the servers' CI collation)
//   like(pattern, value[, escape])   replaces SQLite's LIKE: T-SQL patterns (% _ [a-z] [^x]),
//                                    case-insensitive, trailing blanks of value ignored
//   tsql_add(a, b)                   T-SQL "+": text+text joins, numbers add (DECIMAL exact),
//                                    text+number converts the text to a number, NULL propagates
//   tsql_sub, tsql_mul, tsql_div, tsql_mod (a, b), tsql_neg(a)
//                                    exact for decimals; integer / integer stays integer
//                                    (truncated toward zero); division by zero is an error
//   tsql_arith(ops, a, b, ...)       a chain of those in one call: ops is the text of the
//                                    links' operators ('+-' is (a + b) - c), each link as
//                                    its two-operand function; SQLite's parser fails on
//                                    a few dozen nested calls, and a call takes at most
//                                    126 operands
//   tsql_sum(x), tsql_avg(x)         aggregates: exact decimal sum; integer sum stays integer
//   tsql_convert(type, value, style) CONVERT/CAST; type is lower-case text such as 'int',
//                                    'bigint', 'smallint', 'tinyint', 'bit', 'decimal(18,3)',
//                                    'numeric(18,0)', 'money', 'float', 'real', 'char(12)',
//                                    'varchar(2)', 'varchar' (30), 'nvarchar(max)', 'datetime',
//                                    'smalldatetime', 'date'; style NULL or 8, 20, 120, 112, 111,
//                                    23, 103, 108 ... for dates; char(n) pads and truncates,
//                                    varchar(n) truncates, int truncates toward zero
//   tsql_len(s), tsql_left(s, n), tsql_right(s, n), tsql_substring(s, start, len),
//   tsql_charindex(needle, haystack[, start]) (case-insensitive), tsql_replace(s, from, to)
//   (case-insensitive), tsql_replicate(s, n), tsql_space(n), tsql_str(x[, len[, decimals]]),
//   tsql_ltrim(s), tsql_rtrim(s) (blanks only), tsql_isnumeric(x), tsql_patindex(p, s)
//   tsql_floor(x), tsql_ceiling(x), tsql_round(x, n[, truncate]), tsql_abs(x), tsql_sign(x),
//   tsql_power(x, y)                 exact for decimals where T-SQL is
//   getdate()                        the program clock (os::clock()) as 'yyyy-MM-dd HH:mm:ss.zzz'
//   tsql_year(d), tsql_month(d), tsql_day(d), tsql_datepart(part, d),
//   tsql_dateadd(part, n, d), tsql_datediff(part, a, b), tsql_datename(part, d)
//                                    part is lower-case text: 'year','quarter','month',
//                                    'dayofyear','day','week','weekday','hour','minute',
//                                    'second','millisecond'
//   host_name()                      the workstation's name
//   object_id(name[, type])          for 'tempdb..#t' (and other spellings) the id of the
//                                    connection's temporary table, else of a table or view
//                                    of the named/attached database; NULL when none
//   newid()                          a new GUID text
//
// Dates are stored and passed as text 'yyyy-MM-dd HH:mm:ss.zzz' (datetime) or 'yyyy-MM-dd'.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <sqlite3.h>

namespace vemak::server {

// A scalar function of the server, e.g. dbo.FDate. Arguments arrive as QVariant
// (REAL as vemak::Decimal); the result goes back the same way. Throwing std::exception
// or DbError makes the statement fail with that message.
//
// A function of the database's own tables (dbo.f_priceKala) has a `query` instead of a
// `call`: SQLite text run on the connection of the calling statement, whose ?1, ?2, ...
// are the arguments; its value is the first column of the first row, NULL without a row.
// Tables are named without a database, so SQLite finds them in whichever database of the
// connection holds them, as the server finds them in the function's own. Such a function
// reads tables, so it is never deterministic.
struct ScalarFunction {
    QString name;              // without "dbo."
    int argumentCount = -1;    // -1: any
    bool deterministic = true;
    std::function<QVariant(const QVariantList &arguments)> call;
    QString query{};
};

// A table-valued function, used as "FROM name(args)": an eponymous virtual table whose
// hidden columns are the arguments. Its rows come from `rows`, or from `query` (SQLite
// text as for a scalar function, its rows the function's rows).
struct TableFunction {
    QString name;
    QStringList columns;       // result columns: a name, optionally followed by its declared
                               // type and collation ("col1 varchar(8000) COLLATE TSQL")
    int argumentCount = 1;
    std::function<QVector<QVector<QVariant>>(const QVariantList &arguments)> rows;
    QString query{};
};

// Adds a function for every connection opened afterwards (and those open now on their
// next registerFunctions call). Later registrations of the same name replace earlier ones.
void addScalarFunction(ScalarFunction function);
void addTableFunction(TableFunction function);

// Registers the collation, the T-SQL semantics functions above and every function of
// the registry on one SQLite connection. Throws DbError when SQLite refuses.
void registerFunctions(sqlite3 *db);

// Overrides the workstation name that host_name() reports (tests).
void setHostNameForTests(const QString &name);

}  // namespace vemak::server
