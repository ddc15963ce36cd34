// Measures the data view from Refresh to its first page on the screen, in one run, on a large
// item table (`rows` rows, 1,000,000 by default) and a 100-row table of the same shape, each
// shown by a CXDataView on a screen of its own (a grid with a look-up column and a date, a
// command bar and a navigator), offscreen unless a platform is set:
//  - Refresh plus the grid's first paint, and Refresh until the event loop has painted the
//    grid (what the loop runs before the paint included); the median of the runs and the
//    ratio large/small (goal: within 1.5x, as only the shown page is read);
//  - beside them the raw statements: each statement SQLite was given by one open, run again
//    on the raw SQLite handle with the same values;
//  - the statements the open cost;
//  - resident memory after opening each view, once the large view's count has arrived and
//    after scrolling the large grid to its end (flat in the table's size, read by eye);
//  - scrolling to the last row, and a Refresh that keeps that row current by its key;
//  - a long master (450 detail lines whose view holds every line it read, as a document's rows
//    do) moved onto while another program writes to the folder (holding its write lock 20 ms
//    of every 21), against the same move with no writer (goal: within 1.5x).
// Run: build/bench/vemak_bench_dataview [rows] (or "--rows N"). Prints NOT DONE and ends with
// status 2 when a grid shows a wrong row or not the rows its table holds, never for a missed
// goal.

#include "BenchSupport.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ListModel.h"
#include "platform/datalib/LookupResolver.h"
#include "server/engine/Session.h"

#include <QApplication>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <thread>
#include <vector>

using namespace vemak;
using namespace vemak::bench;
using namespace vemak::datalib;
using namespace vemak::dataview;

namespace {

constexpr int kGroups = 20;
constexpr int kRuns = 11;
constexpr qint64 kPatienceMs = 120'000;  // a loop waiting longer than this has hung

// What row i (from 1) of an item table holds, so the grid's cells can be checked.
QString codeOf(int i) { return QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')); }
int groupOf(int i) { return i % kGroups + 1; }
QString groupDsc(int group) { return QStringLiteral("گروه كالا %1").arg(group); }
QString storedDateOf(int i)
{
    return QStringLiteral("03%1%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
}
QString shownDateOf(int i)
{
    const QString d = storedDateOf(i);
    return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4, 2);
}

bool makeGroups(Connection &conn, sqlite3 *db)
{
    conn.Execute(QStringLiteral("CREATE TABLE tBenchGroup (GroupSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc nvarchar(40) NOT NULL)"));
    return fillRows(db, QStringLiteral("INSERT INTO tBenchGroup (GroupSN, Dsc) VALUES (?, ?)"), kGroups, [](sqlite3_stmt *stmt, int g) {
        sqlite3_bind_double(stmt, 1, g + 0.101);
        const QByteArray dsc = groupDsc(g).toUtf8();
        sqlite3_bind_text(stmt, 2, dsc.constData(), -1, SQLITE_TRANSIENT);
    });
}

// An item table of a base-data screen: a site-fraction key, a code, a group looked up in
// tBenchGroup, an amount and a Shamsi date in its stored yymmdd form.
bool makeItems(Connection &conn, sqlite3 *db, const QString &table, int rows)
{
    conn.Execute(QStringLiteral("CREATE TABLE %1 (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, ItemCode nvarchar(20) NOT NULL, "
                                "GroupID decimal(18,3) NULL, Qty decimal(18,3) NULL, Date1 char(6) NULL)")
                     .arg(table));
    registerLookup(table, QStringLiteral("GroupID"), QStringLiteral("tBenchGroup"), QStringLiteral("GroupSN"));
    return fillRows(db, QStringLiteral("INSERT INTO %1 (ItemSN, ItemCode, GroupID, Qty, Date1) VALUES (?, ?, ?, ?, ?)").arg(table),
                    rows, [](sqlite3_stmt *stmt, int i) {
                        sqlite3_bind_double(stmt, 1, i + 0.101);
                        const QByteArray code = codeOf(i).toLatin1();
                        sqlite3_bind_text(stmt, 2, code.constData(), -1, SQLITE_TRANSIENT);
                        sqlite3_bind_double(stmt, 3, groupOf(i) + 0.101);
                        sqlite3_bind_double(stmt, 4, (i % 997) + 0.125);
                        const QByteArray date = storedDateOf(i).toLatin1();
                        sqlite3_bind_text(stmt, 5, date.constData(), -1, SQLITE_TRANSIENT);
                    });
}

// Notes when the widget it watches has been painted.
class PaintProbe : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The statements SQLite is given while it listens, with the values bound in their text, so
// each can be run again on the raw handle.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3 *db) : m_db(db) { sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::started, this); }
    ~StatementTrace() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    const std::vector<std::string> &statements() const { return m_statements; }

private:
    static int started(unsigned, void *self, void *stmt, void *)
    {
        if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt))) {
            static_cast<StatementTrace *>(self)->m_statements.emplace_back(sql);
            sqlite3_free(sql);
        }
        return 0;
    }
    sqlite3 *m_db;
    std::vector<std::string> m_statements;
};

// One screen with its data view over an item table.
struct ItemScreen {
    ItemScreen(Connection &conn, const QString &table, int rows, int &failures) : table(table), rows(rows)
    {
        window.setObjectName(QStringLiteral("frmBench") + table);
        window.setWindowTitle(QStringLiteral("كالاها"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(gridBox, 1);
        layout->addWidget(commandBox);
        layout->addWidget(navigatorBox);
        window.resize(900, 600);

        view = NewXDataView(conn);
        // A message box would wait for a user who is not there; a view's error is a wrong result.
        view->DataView().engine().errorReporter = [this, &failures](const QString &message) {
            std::printf("%s: the view reported: %s\n", qPrintable(this->table), qPrintable(message));
            ++failures;
        };
        view->Init(gridBox, nullptr, commandBox, navigatorBox, OptNew | OptEdit | OptDelete | OptPrint | OptRefresh);
        view->setTableName(table);
        view->Fields().Add(QStringLiteral("ItemSN"), QString(), 1);
        view->Fields().Add(QStringLiteral("ItemCode"));
        view->Fields().Add(QStringLiteral("GroupID->Dsc"));
        view->Fields().Add(QStringLiteral("Qty"));
        view->Fields().Add(QStringLiteral("Date1"), QString(), 2);
        view->setSQLOrderBy(QStringLiteral("ItemSN"));
        window.show();
        viewport()->installEventFilter(&probe);
    }

    FlexGrid &grid() const { return *view->FlexGrid(); }
    QWidget *viewport() const { return grid().tableView()->viewport(); }
    ListModel &model() { return view->DataView().engine().model(); }
    qint64 statements() { return view->DataView().engine().connection().statementCount(); }

    // The event loop's turns until the list has its exact count and what it posted has run.
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (model().pagedRows() && !model().rowCountExact() && t.elapsed() < kPatienceMs)
            QApplication::processEvents();
        QApplication::processEvents();
    }

    // Whether grid row `row` (a grid row number) shows item i.
    bool showsItem(int row, int i) const
    {
        const FlexGrid &g = grid();
        const QString code = g.TextMatrix(row, g.ColIndex(QStringLiteral("ItemCode")));
        const QString group = g.TextMatrix(row, groupColumn());
        const QString date = g.TextMatrix(row, g.ColIndex(QStringLiteral("Date1_Text")));
        if (code == codeOf(i) && group == groupDsc(groupOf(i)) && date == shownDateOf(i))
            return true;
        std::printf("%s: grid row %d shows [%s | %s | %s], expected [%s | %s | %s]\n", qPrintable(table), row, qPrintable(code),
                    qPrintable(group), qPrintable(date), qPrintable(codeOf(i)), qPrintable(groupDsc(groupOf(i))),
                    qPrintable(shownDateOf(i)));
        return false;
    }
    // The look-up's text column: the one whose key names the referred table.
    int groupColumn() const
    {
        const FlexGrid &g = grid();
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColKey(c).startsWith(QStringLiteral("tBenchGroup"), Qt::CaseInsensitive))
                return c;
        }
        return -1;
    }

    QString table;
    int rows;
    QWidget window;
    QWidget *gridBox = new QWidget(&window);
    QWidget *commandBox = new QWidget(&window);
    QWidget *navigatorBox = new QWidget(&window);
    std::unique_ptr<CXDataView> view;
    PaintProbe probe;
};

struct OpenSample {
    double refreshMs = 0;        // Refresh alone
    double shownMs = 0;          // to the end of the paint that shows the first page
    qint64 statements = 0;       // sent by Refresh
    qint64 shownStatements = 0;  // sent until the first page was shown
    bool ok = true;
};

enum class Paint {
    Direct,     // Refresh, then the grid painted at once (repaint)
    EventLoop,  // Refresh, then the event loop's turns until it has painted the grid
};

// One open from a settled view; the caller settles it again.
OpenSample open(ItemScreen &s, Paint paint)
{
    OpenSample out;
    s.probe.painted = false;
    const qint64 before = s.statements();
    QElapsedTimer t;
    t.start();
    out.ok = s.view->Refresh();
    out.refreshMs = t.nsecsElapsed() / 1e6;
    out.statements = s.statements() - before;
    if (paint == Paint::Direct) {
        s.viewport()->repaint();
    } else {
        while (!s.probe.painted && t.elapsed() < kPatienceMs)
            QApplication::processEvents();
    }
    out.shownMs = t.nsecsElapsed() / 1e6;
    out.shownStatements = s.statements() - before;
    if (!s.probe.painted) {
        std::printf("%s: the grid was not painted\n", qPrintable(s.table));
        out.ok = false;
    }
    out.ok = s.showsItem(s.grid().FixedRows(), 1) && out.ok;
    return out;
}

struct Series {
    std::vector<double> refresh;
    std::vector<double> shown;
    qint64 statements = 0;
    qint64 shownStatements = 0;
    double refreshMedian() const { return median(refresh); }
    double shownMedian() const { return median(shown); }
};

void printOpen(const char *what, const ItemScreen &s, const Series &r)
{
    std::printf("  %-9s %8d rows: Refresh %8.3f ms, first page shown %8.3f ms; statements %lld by Refresh, %lld until shown\n",
                what, s.rows, r.refreshMedian(), r.shownMedian(), r.statements, r.shownStatements);
}

// A statement on one line, its middle left out when long: the start names the columns, the
// end the paging.
QString oneLine(QString sql, int width = 150)
{
    sql = sql.simplified();
    return sql.size() > width ? sql.left(width * 3 / 5) + QStringLiteral(" ... ") + sql.right(width * 2 / 5 - 5) : sql;
}

// The statements SQLite was given during `work`, as traced.
template <class F>
std::vector<std::string> statementsOf(sqlite3 *db, F &&work)
{
    StatementTrace trace(db);
    work();
    return trace.statements();
}

// Runs each statement again on the raw handle and prints its median time and rows; the sum.
double printRaw(sqlite3 *db, const std::vector<std::string> &statements)
{
    double total = 0;
    for (const std::string &sql : statements) {
        std::vector<double> runs;
        int read = 0;
        for (int r = 0; r < kRuns; ++r)
            runs.push_back(rawStatementMs(db, sql, {}, &read));
        total += median(runs);
        std::printf("      %9.3f ms %6d rows  %s\n", median(runs), read, qPrintable(oneLine(QString::fromStdString(sql))));
    }
    return total;
}

// A master of two heads with 450 lines each, the lines' view holding every line it read: a
// move from one head to the other reads the lines' first page and every line with it.
constexpr int kLongLines = 450;

struct LongMaster {
    LongMaster(Connection &conn, sqlite3 *db, int &failures)
    {
        conn.Execute(QStringLiteral("CREATE TABLE tBenchHead (HeadSN decimal(18,3) NOT NULL PRIMARY KEY, Name nvarchar(20) NULL)"));
        conn.Execute(QStringLiteral("CREATE TABLE tBenchLine (LineSN decimal(18,3) NOT NULL PRIMARY KEY, HeadID decimal(18,3) NOT "
                                    "NULL, Qty decimal(18,3) NULL)"));
        conn.Execute(QStringLiteral("CREATE INDEX IX_tBenchLine_Head ON tBenchLine (HeadID)"));
        conn.Execute(QStringLiteral("CREATE TABLE tBenchWrite (WriteSN INTEGER PRIMARY KEY, Note nvarchar(20) NULL)"));
        conn.Execute(QStringLiteral("INSERT INTO tBenchHead VALUES (1.101, 'first'), (2.101, 'second')"));
        filled = fillRows(db, QStringLiteral("INSERT INTO tBenchLine (LineSN, HeadID, Qty) VALUES (?, ?, ?)"), 2 * kLongLines,
                          [](sqlite3_stmt *stmt, int i) {
                              sqlite3_bind_double(stmt, 1, i + 0.101);
                              sqlite3_bind_double(stmt, 2, (i <= kLongLines ? 1 : 2) + 0.101);
                              sqlite3_bind_double(stmt, 3, i % 7 + 1);
                          });
        const auto reporter = [&failures](const QString &message) {
            std::printf("long master: the view reported: %s\n", qPrintable(message));
            ++failures;
        };
        master = std::make_unique<DataViewEngine>(conn);
        master->errorReporter = reporter;
        master->setOptions(OptNew | OptEdit | OptDelete | OptRefresh);
        master->setTableName(QStringLiteral("tBenchHead"));
        master->addField(QStringLiteral("HeadSN"), ControlDescription(), 1);
        master->addField(QStringLiteral("Name"), parseControlKind(QStringLiteral("TextBox")));
        lines = std::make_unique<DataViewEngine>(conn);
        lines->errorReporter = reporter;
        lines->setOptions(OptNew | OptEdit | OptDelete | OptRefresh);
        lines->setTableName(QStringLiteral("tBenchLine"));
        for (const char *f : {"LineSN", "HeadID", "Qty"})
            lines->addField(QString::fromLatin1(f), parseControlKind(QStringLiteral("TextBox")));
        lines->setSQLOrderBy(QStringLiteral("LineSN"));
        lines->setParent(master.get());
        lines->setHoldsReadRows(true);
        filled = filled && master->Refresh();
    }

    // Moves onto the other head; false when the lines were not all there to be held.
    bool move(double &ms)
    {
        QElapsedTimer t;
        t.start();
        const bool moved = master->runCommand(onFirst ? CmdNext : CmdPrev, true);
        ms = t.nsecsElapsed() / 1e6;
        onFirst = !onFirst;
        return moved && lines->DataRows() == kLongLines;
    }

    bool filled = false;
    bool onFirst = true;
    std::unique_ptr<DataViewEngine> master;
    std::unique_ptr<DataViewEngine> lines;
};

// Another program writing to the folder: a session of its own on a thread of its own that
// holds the write lock `holdMs` of every `holdMs` + 1 ms until it is stopped.
class OtherWriter {
public:
    OtherWriter(const QString &folder, int holdMs)
    {
        m_thread = std::thread([this, folder, holdMs] {
            try {
                auto session = server::Session::open(folder, QStringLiteral("Vemak"));
                while (!m_stop) {
                    session->begin();
                    m_holding = true;
                    session->execute(QStringLiteral("INSERT INTO tBenchWrite (Note) VALUES ('other')"));
                    m_writing = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                    m_holding = false;
                    session->commit();
                    ++m_writes;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const DbError &e) {
                std::printf("long master: the other program's write failed: %s\n", qPrintable(e.message()));
                m_failed = true;
            }
            m_writing = true;
        });
        while (!m_writing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~OtherWriter() { stop(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int writes() const { return m_writes; }
    bool holding() const { return m_holding; }
    bool failed() const { return m_failed; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_writing{false};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_writes{0};
    std::thread m_thread;
};

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    readRunOptions(argc, argv);
    const int rows = runSizes({argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 1'000'000}).front();
    if (rows < 2) {
        std::fprintf(stderr, "usage: vemak_bench_dataview [rows, at least 2] [--rows N]\n");
        return 1;
    }
    int failures = 0;

    BenchDatabase base;
    Connection &conn = base.connection();
    sqlite3 *db = base.handle();
    QElapsedTimer fill;
    fill.start();
    if (!makeGroups(conn, db) || !makeItems(conn, db, QStringLiteral("tBenchBigItem"), rows) ||
        !makeItems(conn, db, QStringLiteral("tBenchSmallItem"), 100))
        return 1;
    std::printf("data view: filled %d + 100 item rows (%d groups) in %lld ms\n", rows, kGroups, fill.elapsed());

    ItemScreen small(conn, QStringLiteral("tBenchSmallItem"), 100, failures);
    ItemScreen big(conn, QStringLiteral("tBenchBigItem"), rows, failures);
    QApplication::processEvents();
    const qint64 memStart = residentKiB();

    // The first open of each view also resolves the look-up and lays the grid out. Memory is
    // read once the first page is shown and again once the count has told the grid every row.
    std::printf("first open (look-up resolved, grid laid out), painted at once:\n");
    const OpenSample smallFirst = open(small, Paint::Direct);
    small.settle();
    const qint64 memSmall = residentKiB();
    const OpenSample bigFirst = open(big, Paint::Direct);
    const qint64 memBigPage = residentKiB();
    big.settle();
    const qint64 memBigCounted = residentKiB();
    for (const auto &[s, o] : {std::pair(&big, bigFirst), std::pair(&small, smallFirst)}) {
        std::printf("  %8d rows: Refresh %.3f ms, first page shown %.3f ms; statements %lld\n", s->rows, o.refreshMs, o.shownMs,
                    o.statements);
        if (!o.ok)
            ++failures;
    }
    std::printf("  composed: %s\n", qPrintable(oneLine(big.view->Sql(), 400)));
    // Once counted, each grid shows as many rows as its table holds.
    for (ItemScreen *s : {&big, &small}) {
        int there = 0;
        const std::vector<double> count =
            rawColumnTotals(db, translatedSql(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s->table)), {}, &there);
        const int shown = s->grid().Rows() - s->grid().FixedRows();
        workDone(count.size() == 1 && shown == int(count[0]) && shown > 0,
                 QStringLiteral("%1 shows %2 rows where the table holds %3").arg(s->table).arg(shown).arg(count.empty() ? -1 : count[0]));
    }

    for (Paint paint : {Paint::Direct, Paint::EventLoop}) {
        Series smallRuns, bigRuns;
        for (int r = 0; r < kRuns; ++r) {
            for (auto [s, series] : {std::pair(&small, &smallRuns), std::pair(&big, &bigRuns)}) {
                const OpenSample o = open(*s, paint);
                s->settle();
                series->refresh.push_back(o.refreshMs);
                series->shown.push_back(o.shownMs);
                series->statements = o.statements;
                series->shownStatements = o.shownStatements;
                if (!o.ok)
                    ++failures;
            }
        }
        std::printf("Refresh to the first page shown, %s (median of %d):\n",
                    paint == Paint::Direct ? "grid painted at once (repaint)" : "until the event loop has painted the grid", kRuns);
        printOpen("large", big, bigRuns);
        printOpen("small", small, smallRuns);
        std::printf("  large/small: shown %.2f, Refresh alone %.2f\n", bigRuns.shownMedian() / smallRuns.shownMedian(),
                    bigRuns.refreshMedian() / smallRuns.refreshMedian());
        goalFigure(QStringLiteral("data view's first page shown, %1, %2 rows against 100")
                       .arg(QLatin1String(paint == Paint::Direct ? "painted at once" : "painted by the event loop"))
                       .arg(rows),
                   bigRuns.shownMedian() / smallRuns.shownMedian(), "≤", 1.5, "x");
    }

    // The raw side: each statement one open gave SQLite until the event loop had painted the
    // grid, run again on the raw handle with the same values.
    std::printf("raw statements of one open (until the event loop has painted the grid), each run again on the raw SQLite "
                "handle (median of %d):\n", kRuns);
    for (ItemScreen *s : {&big, &small}) {
        const std::vector<std::string> sent = statementsOf(db, [s] {
            s->probe.painted = false;
            s->view->Refresh();
            QElapsedTimer t;
            t.start();
            while (!s->probe.painted && t.elapsed() < kPatienceMs)
                QApplication::processEvents();
        });
        s->settle();
        std::printf("  %-5s %8d rows, %zu statements:\n", s == &big ? "large" : "small", s->rows, sent.size());
        std::printf("      %9.3f ms in all\n", printRaw(db, sent));
    }
    {
        std::vector<double> runs;
        for (int r = 0; r < kRuns; ++r)
            runs.push_back(rawStatementMs(db, translatedSql(QStringLiteral("SELECT COUNT(*) FROM tBenchBigItem")), {}));
        std::printf("  for comparison, COUNT(*) of the large table alone (no look-up join): %.3f ms\n", median(runs));
    }

    // Scrolling the large grid to its end: the last page is read, nothing before it is kept.
    qint64 memEnd = 0;
    {
        const int last = big.grid().Rows() - 1;
        const qint64 before = big.statements();
        double ms = 0;
        const std::vector<std::string> sent = statementsOf(db, [&] {
            QElapsedTimer t;
            t.start();
            big.grid().setRow(last);
            big.viewport()->repaint();
            ms = t.nsecsElapsed() / 1e6;
        });
        memEnd = residentKiB();
        std::printf("scroll the large grid to its last row and paint: %.3f ms, %lld statements; raw:\n", ms,
                    big.statements() - before);
        printRaw(db, sent);
        if (last != rows + big.grid().FixedRows() - 1) {
            std::printf("  the large grid has %d rows, expected %d\n", last + 1, rows + big.grid().FixedRows());
            ++failures;
        } else if (!big.showsItem(last, rows)) {
            ++failures;
        }
    }
    std::printf("resident memory: before the opens %lld KiB; small view open %lld KiB (+%lld); large view first page shown "
                "%lld KiB (+%lld); its count arrived %lld KiB (+%lld, %.1f bytes a row); after the timed opens %lld KiB; "
                "after scrolling to the end %lld KiB\n",
                memStart, memSmall, memSmall - memStart, memBigPage, memBigPage - memSmall, memBigCounted,
                memBigCounted - memBigPage, double(memBigCounted - memBigPage) * 1024 / rows, residentKiB(), memEnd);

    // A Refresh keeps the current row by its key: with the last row current it has to find it.
    {
        const qint64 memBefore = residentKiB();
        const qint64 before = big.statements();
        QElapsedTimer t;
        t.start();
        big.view->Refresh();
        const double refreshMs = t.nsecsElapsed() / 1e6;
        big.viewport()->repaint();
        const double shownMs = t.nsecsElapsed() / 1e6;
        std::printf("Refresh of the large view with its last row current (kept by key): Refresh %.3f ms, shown %.3f ms, "
                    "%lld statements; resident memory %lld -> %lld KiB\n",
                    refreshMs, shownMs, big.statements() - before, memBefore, residentKiB());
        const int last = rows + big.grid().FixedRows() - 1;
        if (big.grid().Row() != last) {
            std::printf("  the current row is %d, expected %d\n", big.grid().Row(), last);
            ++failures;
        } else if (!big.showsItem(last, rows)) {
            ++failures;
        }
    }

    // A long master moved onto while another program writes, against the same move alone.
    {
        LongMaster longMaster(conn, db, failures);
        workDone(longMaster.filled, QStringLiteral("the long master's lines were not made"));
        int underLock = 0;
        const auto moves = [&](std::vector<double> &ms, const OtherWriter *other) {
            for (int r = 0; r < kRuns; ++r) {
                // Each move begins while the other program holds the lock.
                QElapsedTimer wait;
                wait.start();
                while (other && !other->holding() && wait.elapsed() < kPatienceMs)
                    std::this_thread::yield();
                if (other && other->holding())
                    ++underLock;
                double one = 0;
                if (!longMaster.move(one)) {
                    std::printf("long master: a move did not show its %d lines\n", kLongLines);
                    ++failures;
                }
                ms.push_back(one);
            }
        };
        std::vector<double> alone, writing;
        double warm = 0;
        longMaster.move(warm);
        moves(alone, nullptr);
        int writes = 0;
        {
            OtherWriter other(QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).absolutePath(), 20);
            moves(writing, &other);
            other.stop();
            writes = other.writes();
            if (other.failed())
                ++failures;
        }
        std::printf("a master of %d held lines moved onto (median of %d): no other writer %.3f ms; another program writing "
                    "(%d writes, each holding the write lock 20 ms; held as %d of the %d moves began) %.3f ms\n",
                    kLongLines, kRuns, median(alone), writes, underLock, kRuns, median(writing));
        goalFigure("long master of 450 held lines shown while another program writes, against no writer",
                   median(writing) / median(alone), "≤", 1.5, "x");
    }

    for (const QString &table : {QStringLiteral("tBenchBigItem"), QStringLiteral("tBenchSmallItem")})
        unregisterLookup(table, QStringLiteral("GroupID"));
    workDone(failures == 0, QStringLiteral("the data view showed %1 wrong rows or results").arg(failures));
    return exitStatus(0);
}
