#pragma once
// What the benchmark programs share: a data folder of their own in a temporary directory,
// filling tables through the raw SQLite handle, timing a statement on that handle the way
// the server would run it, the process's resident memory and the median of a series.

#include "platform/datalib/Connection.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vemak::bench {

// The options every benchmark program takes beside its own: "--rows N" runs each size at N
// rows instead (a quick run that shows the benchmark works), "--refused" gives the measured
// procedure one input it refuses (a period, date or key it does not take), so that the run must
// report work not done and the program exit non-zero.
struct RunOptions {
    int rows = 0;
    bool refused = false;
};
void readRunOptions(int argc, char **argv);
const RunOptions &runOptions();
// `sizes`, or the one size "--rows" gives.
std::vector<int> runSizes(const std::vector<int> &sizes);

// What a run must have done (rows made, totals equal to the raw side's): false prints
// "NOT DONE: " and `what`, and the program's exit status becomes non-zero.
bool workDone(bool done, const QString &what);
// Runs `call` (a procedure or statement the benchmark measures); a refusal of the server is
// printed and counted as work not done. False when refused.
bool runsWithoutRefusal(const QString &what, const std::function<void()> &call);
// Whether some run did not do its work: a program stops there rather than time the rest.
bool anyWorkNotDone();
// Prints a run's figures (times, ratios, growth, memory) as printf does, unless some run did not
// do its work: a figure of work not done compares nothing, so none follows a "NOT DONE" line.
void figures(const char *format, ...) __attribute__((format(printf, 1, 2)));
// A figure that has a goal in docs/benchmarks.md, on a line of its own that scripts/bench-goals
// reads: "  <label>: <value><unit>  [goal <op> <limit><unit>: met|MISSED]". `label` names the
// measure and its size the same way in every run (the script takes the median of three runs by
// it); `op` is "≤" (at most) or "<" (below). Printed as `figures` prints, so never after a
// "NOT DONE". True when the goal is met.
bool goalFigure(const char *label, double value, const char *op, double limit, const char *unit);
bool goalFigure(const QString &label, double value, const char *op, double limit, const char *unit);
// The goals most benchmarks share, each labelled one way in every program so that the goals
// table of docs/benchmarks.md names them alike:
//  - "<what> to raw, <rows> rows": a run's time over its raw statements', at most `limit` x;
//  - "<what> time per row, <large> against <small> rows": linear in the rows, at most 1.25x;
//  - "<what> memory added at <large> rows beyond <small> rows": what a size's runs add stays
//    flat in the file's size, give or take the session's page cache (16 MB). Given the
//    memory each size's runs added, in the order of `sizes`; nothing is printed for one size,
//    as "--rows" runs, where no second size compares.
bool ratioGoal(const QString &what, int rows, double ratio, double limit = 2.0);
bool perRowGoal(const QString &what, int largeRows, int smallRows, double growth, double limit = 1.25);
bool flatMemoryGoal(const QString &what, const std::vector<int> &sizes, const std::vector<qint64> &addedKiB);
// The status a program ends with: 2 when some run did not do its work, else `code`.
int exitStatus(int code);

// A fresh embedded data folder (schema only, no demo rows) with a connection open on the
// Vemak database, and the SQLite handle under that connection for the raw side.
class BenchDatabase {
public:
    BenchDatabase();
    // A data folder kept at `folder` between runs (made with the schema when missing);
    // `fresh` tells whether it was made now.
    BenchDatabase(const QString &folder, bool *fresh);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    datalib::Connection &connection() { return *m_connection; }
    sqlite3 *handle() const { return m_handle; }

private:
    QTemporaryDir m_dir;  // outlives the connection, which holds its files open
    std::unique_ptr<datalib::Connection> m_connection;
    sqlite3 *m_handle = nullptr;
};

// The SQLite handle under a connection to the embedded server (a screen's own connection).
sqlite3 *handleOf(datalib::Connection &connection);

// The process's resident memory; -1 where /proc cannot tell.
qint64 residentKiB();

// True for a result code that is not an error; prints SQLite's message otherwise.
bool sqliteOk(int rc, sqlite3 *db);

// Runs the statements on the raw handle once for a kept folder: a marker file named `marker`
// in `folder` tells that they ran; `what` is printed before they run. False (after printing
// why) when SQLite refused one.
bool runOnce(sqlite3 *db, const QString &folder, const QString &marker, const char *what, const std::vector<const char *> &steps);

// Inserts rows 1 .. rows with one prepared SQLite statement in one transaction; bindRow
// binds the parameters of row i. False (after printing why) when SQLite refused.
using RowBinder = std::function<void(sqlite3_stmt *stmt, int i)>;
bool fillRows(sqlite3 *db, const QString &insert, int rows, const RowBinder &bindRow);

// The SQLite text the translator makes of a one-statement T-SQL text.
std::string translatedSql(const QString &tsql);

// Prepares the statement on the raw handle, binds `params` to its "?" markers as the server
// binds them, steps to the end reading every column and finalizes it: the milliseconds,
// -1 when SQLite refused. `rowsRead` gets the rows stepped over.
double rawStatementMs(sqlite3 *db, const std::string &sql, const QVariantList &params, int *rowsRead = nullptr);

// The total of each column over the rows of a raw statement (a value that is no number adds
// nothing), the figures a run's totals are checked against; `rowsRead` gets the rows. Empty
// when SQLite refused.
std::vector<double> rawColumnTotals(sqlite3 *db, const std::string &sql, const QVariantList &params = {}, int *rowsRead = nullptr);
// The total of column `column` over the rows a procedure or statement gave through a connection.
double columnTotal(const datalib::Recordset &rows, int column);
// Whether two totals of amounts or quantities (three decimals) are the same figure: the sides
// add in different orders, so they may differ in the last places of a double, never by 0.001.
bool sameTotal(double a, double b);

double median(std::vector<double> values);

// The milliseconds `work` takes.
double elapsedMs(const std::function<void()> &work);
// The goods 1 .. count (keys i.001, codes 100000 + i, unit 1.001) in one transaction.
bool fillGoods(sqlite3 *db, int count);

// What every benchmark program starts with: the application object and the server's
// procedures, and the folder its files are kept in between runs (under the build folder).
class BenchProgram {
public:
    BenchProgram(int &argc, char **argv);
    // A program that shows windows makes its own application object (a QApplication).
    using ApplicationMaker = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
    BenchProgram(int &argc, char **argv, const ApplicationMaker &makeApplication);
    // The folder of the files of `rows` rows of the benchmark `name`.
    QString keptFolder(const QString &name, int rows) const;

private:
    std::unique_ptr<QCoreApplication> m_app;
};

// Fills a data folder just made with `rows` rows; false after printing why.
using DatabaseFill = std::function<bool(BenchDatabase &db, int rows)>;
// The data folder kept at `folder`, filled once: it is marked ready when all rows are in, and
// a folder whose filling did not finish is made anew. Null when the filling failed.
std::unique_ptr<BenchDatabase> keptDatabase(const QString &folder, int rows, const DatabaseFill &fill);

// Each side runs once to warm the page cache: the median of the three runs after that.
double warmMedian(const std::function<double()> &run);

// Two sides run in turn, once each to warm, then `runs` times each: the median of each side, so
// that what the machine's other work costs in one stretch of time falls on both sides alike.
std::pair<double, double> alternateMedians(const std::function<double()> &a, const std::function<double()> &b, int runs = 7);

// What documents need beside them: warehouses and warehouse types 1 .. `warehouses` (keys
// k.001, codes k, names a, b, ...), the unit 1.001, the transactions `transactions` (the rows
// of a VALUES list of TarakoneshID and Dsc) and the goods 1 .. `goods`.
bool fillReference(BenchDatabase &db, int warehouses, const QString &transactions, int goods);

// The stored date of day `day` (0 .. 299) of 1403, thirty days a month.
QByteArray dayOf1403(int day);

// The stocktaking benchmark's files (the report benchmarks fill their own so): N document rows
// in documents of 50 rows over 3,000 goods, through 1403; one document in ten in warehouse 2.001
// (the others in 1.001), every third an issue (104, the others receipts of type 1), one in
// seven a draft, all of warehouse type 1.001.
constexpr int kDocumentGoods = 3000;
constexpr int kDocumentRowsPerDocument = 50;
bool fillDocumentRows(BenchDatabase &db, int rows);

}  // namespace vemak::bench
