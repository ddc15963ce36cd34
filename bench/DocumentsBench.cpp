// The document screen's reads against the raw work they need, in one run:
//  - "sp_GetVaredehSadereh" through the connection, as the rows' validation calls it, for a
//    typical goods item (333 rows in the warehouse's year at 1M rows, ten times that at 10M)
//    and for the hottest item (one row in ten of the file), also with the saved row left out
//    as the rows' store hook calls it, against the raw SUM over the covering index
//    on the same file (the figures must agree). Goals: the typical item under 1 ms on the
//    10M file (and so on the 1M one), the hottest within 1.2x of the raw SUM.
//  - The document list of the receipts window from Refresh to its first page shown, first
//    record and its goods rows included, for a warehouse with many documents against one of
//    100 documents on the same file, each in a window of its own. Goal: within 1.5x.
//  - The document window's opening on the demo folder, from its making to both grids
//    painted, for receipts and issues. Goal: under 150 ms.
// The files hold the document rows the stocktaking benchmark's files hold (fillDocumentRows,
// bench/BenchSupport.h) with every tenth row moved to the hottest goods item and a third
// warehouse of 100 receipts of 50 rows; they are files of their own, made once and kept under
// the build folder (documents-bench/<rows>), so the other benchmarks' figures stay as they were.
//
//   vemak_bench_documents           the 1M rows file
//   vemak_bench_documents --full    the 10M rows file, where the list is also measured for a
//                                   warehouse of 1,000,000 receipts of one row each (added
//                                   to the file once) against the 100-document one
//
// Returns non-zero when a figure disagrees or a window shows a wrong list, never for a
// missed goal.

#include "BenchSupport.h"

#include "core/FieldCaptions.h"
#include "core/SessionState.h"
#include "core/WorkingDate.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "documents/Screens.h"
#include "documents/frmAsnad_New.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "server/engine/DataFolder.h"
#include "server/engine/SqliteValue.h"
#include "session/Connections.h"
#include "session/MainWindowServices.h"
#include "session/frmAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

using namespace vemak;

namespace {

constexpr double kHotGoods = 1.001;
constexpr double kTypicalGoods = 1500.001;
constexpr int kSmallDocuments = 100;
constexpr int kMillionDocuments = 1'000'000;
constexpr qint64 kPatienceMs = 120'000;
const QString kLargeWarehouse = QStringLiteral("1.001");
const QString kSmallWarehouse = QStringLiteral("3.001");
const QString kMillionWarehouse = QStringLiteral("4.001");
constexpr int kBenchUser = 1;

// Every tenth row to the hottest goods item, and warehouse 3.001 with 100 final receipts of
// 50 rows, both open to the bench's user with warehouse type 1.001.
bool fillDocuments(bench::BenchDatabase &db, int rows)
{
    if (!bench::fillDocumentRows(db, rows))
        return false;
    sqlite3 *h = db.handle();
    datalib::Connection &c = db.connection();
    c.Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (3.001, 3, N'c')"));
    for (const double vemak : {1.001, 3.001})
        c.Execute(QStringLiteral("INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) VALUES (?, ?, ?, 1.001, 1)"),
                  {vemak, kBenchUser, vemak});
    if (!bench::sqliteOk(sqlite3_exec(h, "UPDATE aRadifeSanad SET KalaID = 1.001 WHERE CAST(RadifeSanadSN AS INTEGER) % 10 = 0",
                                      nullptr, nullptr, nullptr),
                         h))
        return false;
    const int documents = rows / bench::kDocumentRowsPerDocument;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "Vaziyat) VALUES (?, 1, 3.001, 1.001, ?, ?, 4)"),
                         kSmallDocuments, [documents](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, documents + i + 0.001);
                             sqlite3_bind_int(s, 2, i);
                             const QByteArray date = bench::dayOf1403(i * 3 % 300);
                             sqlite3_bind_text(s, 3, date.constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    return bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                             "VALUES (?, ?, ?, ?)"),
                           kSmallDocuments * bench::kDocumentRowsPerDocument, [rows, documents](sqlite3_stmt *s, int i) {
                               sqlite3_bind_double(s, 1, rows + i + 0.001);
                               sqlite3_bind_double(s, 2, documents + (i - 1) / bench::kDocumentRowsPerDocument + 1 + 0.001);
                               sqlite3_bind_double(s, 3, i % bench::kDocumentGoods + 1 + 0.001);
                               sqlite3_bind_int(s, 4, i % 11 + 1);
                           });
}

// The full run's file also holds warehouse 4.001 with 1,000,000 final receipts of one row
// each, the list a busy warehouse shows after years of work; added once (marked by .million).
bool withMillionDocuments(bench::BenchDatabase &db, const QString &folder, int rows)
{
    QFile marker(folder + QStringLiteral("/.million"));
    if (marker.exists())
        return true;
    std::printf("adding %d documents of warehouse 4.001 to %s ...\n", kMillionDocuments, qPrintable(folder));
    sqlite3 *h = db.handle();
    datalib::Connection &c = db.connection();
    c.Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (4.001, 4, N'd')"));
    c.Execute(QStringLiteral("INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) VALUES (4.001, ?, 4.001, 1.001, 1)"),
              {kBenchUser});
    // Keys above those of the rows and of the small warehouse's documents.
    const int firstDocument = rows / bench::kDocumentRowsPerDocument + kSmallDocuments + 1;
    const int firstRow = rows + kSmallDocuments * bench::kDocumentRowsPerDocument + 1;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "Vaziyat) VALUES (?, 1, 4.001, 1.001, ?, ?, 4)"),
                         kMillionDocuments, [firstDocument](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, firstDocument + i + 0.001);
                             sqlite3_bind_int(s, 2, i);
                             const QByteArray date = bench::dayOf1403(i % 300);
                             sqlite3_bind_text(s, 3, date.constData(), -1, SQLITE_TRANSIENT);
                         }))
        return false;
    if (!bench::fillRows(h, QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) "
                                           "VALUES (?, ?, ?, ?)"),
                         kMillionDocuments, [firstDocument, firstRow](sqlite3_stmt *s, int i) {
                             sqlite3_bind_double(s, 1, firstRow + i + 0.001);
                             sqlite3_bind_double(s, 2, firstDocument + i + 0.001);
                             sqlite3_bind_double(s, 3, i % bench::kDocumentGoods + 1 + 0.001);
                             sqlite3_bind_int(s, 4, i % 11 + 1);
                         }))
        return false;
    return marker.open(QIODevice::WriteOnly);
}

// ------------------------------------------------------------------ stock figures

// The four figures on the raw handle: one range of IX_aRadifeSanad_Mojoodi.
const char *const kRawFigures =
    "SELECT SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 0 THEN MeghdareVaredeh ELSE 0 END), "
    "SUM(CASE WHEN SanadVaredeh = 1 AND SanadNahaee = 1 THEN MeghdareVaredeh ELSE 0 END), "
    "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 0 THEN MeghdareSadereh ELSE 0 END), "
    "SUM(CASE WHEN SanadVaredeh = 0 AND SanadNahaee = 1 THEN MeghdareSadereh ELSE 0 END) "
    "FROM aRadifeSanad WHERE KalaID = ? AND SanadVemakID = ? AND SanadMoaserDate >= '030101' "
    "AND SanadMoaserDate <= '031230' AND SanadNoeVemakID = ?";

std::vector<double> rawFigures(sqlite3 *h, double kala, int *rowsInRange)
{
    std::vector<double> out(4, 0.0);
    sqlite3_stmt *s = nullptr;
    if (!bench::sqliteOk(sqlite3_prepare_v2(h, kRawFigures, -1, &s, nullptr), h))
        return out;
    sqlite3_bind_double(s, 1, kala);
    sqlite3_bind_double(s, 2, 1.001);
    sqlite3_bind_double(s, 3, 1.001);
    if (sqlite3_step(s) == SQLITE_ROW)
        for (int k = 0; k < 4; ++k)
            out[k] = sqlite3_column_double(s, k);
    sqlite3_finalize(s);
    const std::string count = "SELECT COUNT(*) FROM aRadifeSanad WHERE KalaID = " + std::to_string(kala) +
                              " AND SanadVemakID = 1.001 AND SanadMoaserDate >= '030101' AND SanadMoaserDate <= '031230'";
    if (sqlite3_prepare_v2(h, count.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        *rowsInRange = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return out;
}

// The plan SQLite chooses for a statement, its steps joined; empty for one without a plan.
std::string planOf(sqlite3 *h, const std::string &sql)
{
    std::string plan;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &s, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(h);
    while (sqlite3_step(s) == SQLITE_ROW)
        plan += std::string(plan.empty() ? "" : "; ") + reinterpret_cast<const char *>(sqlite3_column_text(s, 3));
    sqlite3_finalize(s);
    return plan;
}

// The statements SQLite was given while `work` ran, with their values in the text.
std::vector<std::string> tracedStatements(sqlite3 *h, const std::function<void()> &work)
{
    std::vector<std::string> seen;
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void *self, void *stmt, void *) {
            if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(stmt))) {
                static_cast<std::vector<std::string> *>(self)->emplace_back(sql);
                sqlite3_free(sql);
            }
            return 0;
        },
        &seen);
    work();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return seen;
}

std::vector<double> procedureFigures(datalib::Connection &c, double kala, const QVariant &leftOut)
{
    QVariant a, b, d, e;
    c.CallSP(QStringLiteral("sp_GetVaredehSadereh"),
             {datalib::SpArg::in(kLargeWarehouse, DbType::Decimal), datalib::SpArg::in(QStringLiteral("1.001"), DbType::Decimal),
              // "--refused": a day no calendar has.
              datalib::SpArg::in(bench::runOptions().refused ? QStringLiteral("1403/99/30") : QStringLiteral("1403/12/30"), DbType::Text),
              datalib::SpArg::in(kala, DbType::Decimal),
              datalib::SpArg::in(leftOut, DbType::Decimal), datalib::SpArg::out(a), datalib::SpArg::out(b), datalib::SpArg::out(d),
              datalib::SpArg::out(e)});
    std::vector<double> out;
    for (const QVariant &v : {a, b, d, e})
        out.push_back(dbvalue::toDecimal(v).value_or(Decimal()).toDouble());
    return out;
}

// The call against the raw SUM for one goods item; false when the figures disagree. Its goal:
// within `bound` times the raw SUM, or (not `ratioBound`) under `bound` milliseconds.
bool stockFigures(bench::BenchDatabase &db, int rows, const char *what, double kala, double bound, bool ratioBound)
{
    int inRange = 0;
    const std::vector<double> raw = rawFigures(db.handle(), kala, &inRange);
    std::vector<double> called;
    if (!bench::runsWithoutRefusal(QStringLiteral("sp_GetVaredehSadereh"), [&] { called = procedureFigures(db.connection(), kala, QVariant()); }))
        return false;
    // Figures of no row at all are no work done.
    bool ok = bench::workDone(inRange > 0 && (raw[0] != 0 || raw[1] != 0 || raw[2] != 0 || raw[3] != 0),
                              QStringLiteral("%1: no row of goods %2 to sum").arg(QString::fromLatin1(what)).arg(kala));
    for (int k = 0; k < 4; ++k)
        ok = ok && std::abs(raw[k] - called[k]) < 1e-6;
    if (!ok)
        std::printf("  %s: the procedure gave %.3f %.3f %.3f %.3f, the raw SUM %.3f %.3f %.3f %.3f\n", what, called[0], called[1],
                    called[2], called[3], raw[0], raw[1], raw[2], raw[3]);
    const auto rawRun = [&] { return bench::rawStatementMs(db.handle(), kRawFigures, {kala, 1.001, 1.001}); };
    const auto [callMs, rawMs] = bench::alternateMedians(
        [&] { return bench::elapsedMs([&] { procedureFigures(db.connection(), kala, {}); }); }, rawRun);
    bench::figures("  %-8s goods %.3f, %7d rows in the year: sp_GetVaredehSadereh %8.3f ms vs raw SUM %8.3f ms (ratio %.2f)\n",
                   what, kala, inRange, callMs, rawMs, callMs / rawMs);
    if (ratioBound)
        bench::goalFigure(QStringLiteral("sp_GetVaredehSadereh of the %1 goods item to the raw SUM, %2 rows").arg(QLatin1String(what)).arg(rows),
                          callMs / rawMs, "≤", bound, "x");
    else
        bench::goalFigure(QStringLiteral("sp_GetVaredehSadereh of a %1 goods item, %2 rows").arg(QLatin1String(what)).arg(rows), callMs,
                          "<", bound, " ms");
    if (ratioBound) {
        // The store hook's call leaves the saved row out, read again by its key: a final
        // receipt's row of the goods item in the first document.
        const QVariant row = db.connection().scalar(
            QStringLiteral("SELECT MIN(RadifeSanadSN) FROM aRadifeSanad WHERE SanadID = 1.001 AND KalaID = ?"), {kala});
        const double quantity = db.connection()
                                    .scalar(QStringLiteral("SELECT MeghdareVaredeh FROM aRadifeSanad WHERE RadifeSanadSN = ?"), {row})
                                    .toDouble();
        const std::vector<double> without = procedureFigures(db.connection(), kala, row);
        if (std::abs(called[1] - without[1] - quantity) > 1e-6) {
            std::printf("  %s: with row %s left out the final receipts are %.3f, not %.3f\n", what, qPrintable(row.toString()),
                        without[1], called[1] - quantity);
            ok = false;
        }
        const auto [leftOutMs, rawAgainMs] = bench::alternateMedians(
            [&] { return bench::elapsedMs([&] { procedureFigures(db.connection(), kala, row); }); }, rawRun);
        bench::figures("  %-8s the same with the saved row left out (the store hook's call): %8.3f ms vs %8.3f ms (ratio %.2f)\n",
                       what, leftOutMs, rawAgainMs, leftOutMs / rawAgainMs);
        bench::goalFigure(QStringLiteral("sp_GetVaredehSadereh of the %1 goods item, the saved row left out, to the raw SUM, %2 rows")
                              .arg(QLatin1String(what))
                              .arg(rows),
                          leftOutMs / rawAgainMs, "≤", bound, "x");
    }
    const std::vector<std::string> sent = tracedStatements(db.handle(), [&] { procedureFigures(db.connection(), kala, {}); });
    for (const std::string &sql : sent)
        if (const std::string plan = planOf(db.handle(), sql); !plan.empty())
            bench::figures("      plan: %s\n", plan.c_str());
    bench::figures("      raw plan: %s\n", planOf(db.handle(), kRawFigures).c_str());
    return ok;
}

// ------------------------------------------------------------------ the windows

// The time, on `clock`, at which the widget it watches last finished a paint.
class PaintSeen : public QObject {
public:
    explicit PaintSeen(const QElapsedTimer &clock) : m_clock(clock) {}
    bool painted = false;
    qint64 paintedAtNs = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return QObject::eventFilter(watched, event);
        // The paint is run here so that its end is timed: what the loop runs after it (the
        // list's count, posted below a repaint's priority) is not part of showing the page.
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        painted = true;
        paintedAtNs = m_clock.nsecsElapsed();
        return true;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_inside = false;
};

// A session as a login leaves it on a data folder: both connections, the user, the site's
// fraction, the warehouse and the working date, the rights read.
void logIn(const QString &server, const QString &warehouse, const QDate &workingDate)
{
    session::frmAccess::Unload();
    if (core::session().gTemplate)
        core::TemplateDone();
    core::resetSession();
    core::CreateTemplate();
    core::SessionState &s = core::session();
    s.gExeName = QStringLiteral("VemakDocumentsBench");
    const auto open = [&server](const char *database) {
        std::shared_ptr<datalib::Connection> c =
            datalib::NewConnection(server, QString::fromLatin1(database), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    };
    s.gCommonConnection = open("Common");
    s.gConnection = open("Vemak");
    s.gConnection->setCreateSetSNTrigger(true);
    core::DefineFieldCaptions(*s.gConnection);
    s.gIdentifier = Decimal::parse(QStringLiteral("0.101")).value_or(Decimal());
    s.gVemakSN = Decimal::parse(warehouse).value_or(Decimal());
    session::ApplySessionSite();
    core::SetWorkingDate(workingDate);
    s.gUserID = kBenchUser;
    s.gLocationSN = Decimal::parse(QStringLiteral("1.101")).value_or(Decimal());
    session::frmAccess::instance().RefreshAccess();
}

// A document window as the main window makes it, watched for the paint of both grids.
struct DocumentWindow {
    explicit DocumentWindow(qint32 family)
    {
        clock.start();
        core::session().gTarakoneshID = family;
        core::session().gNoeTarakoneshID = family;
        QWidget *w = core::createScreen(QStringLiteral("frmAsnad_New"));
        window.reset(static_cast<documents::frmAsnad_New *>(w));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        core::loadScreen(w);
        header().FlexGrid()->tableView()->viewport()->installEventFilter(&headerPaint);
        rows().FlexGrid()->tableView()->viewport()->installEventFilter(&rowsPaint);
        window->show();
    }
    dataview::CXDataView &header() { return *window->DV_aSanad(); }
    dataview::CXDataView &rows() { return *window->DV_aRadifeSanad(); }
    // The event loop's turns until both grids have been painted since the clock started: the
    // milliseconds to the end of the later paint, -1 when they were not painted.
    double waitShown()
    {
        while (!(headerPaint.painted && rowsPaint.painted) && clock.elapsed() < kPatienceMs)
            QApplication::processEvents();
        if (!(headerPaint.painted && rowsPaint.painted))
            return -1;
        return std::max(headerPaint.paintedAtNs, rowsPaint.paintedAtNs) / 1e6;
    }
    void restart()
    {
        headerPaint.painted = rowsPaint.painted = false;
        clock.start();
    }
    // Whether the first record is document number 1 of the warehouse with its rows.
    bool showsFirst(const char *what, qint64 rowsOfFirst)
    {
        datalib::FlexGrid &g = *header().FlexGrid();
        const QString number = g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("Shomareh")));
        const qint64 goodsRows = rows().DataRows();
        if (number == u"1" && goodsRows == rowsOfFirst)
            return true;
        std::printf("  %s: the first record shows number [%s] with %lld goods rows\n", what, qPrintable(number), goodsRows);
        return false;
    }

    QElapsedTimer clock;
    PaintSeen headerPaint{clock}, rowsPaint{clock};
    std::unique_ptr<documents::frmAsnad_New> window;
};

// From Refresh to the first page and its first record's rows painted.
double listShown(DocumentWindow &w, bool *ok)
{
    w.restart();
    w.header().Refresh(false, false);
    const double ms = w.waitShown();
    *ok = ms >= 0 && *ok;
    // The count the list posted runs before the next measure.
    QApplication::processEvents();
    return ms;
}

bool documentList(bench::BenchDatabase &db, const QString &folder, const QString &largeWarehouse)
{
    const int many = db.connection()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE VemakID = ? AND TarakoneshID BETWEEN 1 AND 79"),
                                 {largeWarehouse})
                         .toInt();
    const QString server = QStringLiteral("embedded:") + folder;
    logIn(server, largeWarehouse, QDate(2025, 3, 1));  // 1403/12/11
    DocumentWindow large(documents::kReceipts);
    // The window reads its warehouse when it is made: the second one lists the small one.
    core::session().gVemakSN = Decimal::parse(kSmallWarehouse).value_or(Decimal());
    DocumentWindow small(documents::kReceipts);
    bool ok = true;
    const auto [largeMs, smallMs] =
        bench::alternateMedians([&] { return listShown(large, &ok); }, [&] { return listShown(small, &ok); });
    const qint64 largeRows = largeWarehouse == kMillionWarehouse ? 1 : bench::kDocumentRowsPerDocument;
    ok = large.showsFirst("many documents", largeRows) && small.showsFirst("100 documents", bench::kDocumentRowsPerDocument) && ok;
    std::printf("  receipts list, Refresh to the first page and its rows shown: %d documents %8.3f ms vs %d documents "
                "%8.3f ms (ratio %.2f)\n",
                many, largeMs, kSmallDocuments, smallMs, largeMs / smallMs);
    bench::goalFigure(QStringLiteral("receipts list shown, %1 documents against %2").arg(many).arg(kSmallDocuments), largeMs / smallMs,
                      "≤", 1.5, "x");
    // What each list read costs on the raw handle, the count the list posts after its page
    // among them; a sort or a scan of a document table is named.
    for (DocumentWindow *w : {&large, &small}) {
        std::printf("    one Refresh of the %s list, each statement of 0.05 ms or more again on the raw handle:\n",
                    w == &large ? "large" : "small");
        sqlite3 *screens = bench::handleOf(*core::session().gConnection);
        for (const std::string &sql : tracedStatements(screens, [&] { listShown(*w, &ok); })) {
            if (sql.rfind("SELECT", 0) != 0)
                continue;
            const double raw = bench::warmMedian([&] { return bench::rawStatementMs(screens, sql, {}); });
            if (raw < 0.05)
                continue;
            const QString text = QString::fromStdString(sql).simplified();
            std::printf("      %8.3f ms  %s ... %s\n", raw, qPrintable(text.left(60)), qPrintable(text.right(120)));
            const std::string plan = planOf(screens, sql);
            for (const char *mark : {"TEMP B-TREE", "SCAN aSanad", "SCAN aRadifeSanad"})
                if (plan.find(mark) != std::string::npos)
                    std::printf("        plan has %s\n", mark);
        }
    }
    return ok;
}

bool demoOpening()
{
    QTemporaryDir demo;
    server::createDataFolder(demo.path(), true);
    logIn(QStringLiteral("embedded:") + demo.path(), QStringLiteral("1.101"), QDate::currentDate());
    bool ok = true;
    for (const qint32 family : {documents::kReceipts, documents::kIssues}) {
        const double ms = bench::warmMedian([&] {
            DocumentWindow w(family);
            const double shown = w.waitShown();
            ok = shown >= 0 && ok;
            return shown;
        });
        std::printf("  the window of family %d opened on the demo folder, both grids painted: %8.3f ms\n", family, ms);
        bench::goalFigure(QStringLiteral("document window of family %1 opened on the demo folder").arg(family), ms, "<", 150, " ms");
    }
    return ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::BenchProgram program(argc, argv, [](int &c, char **v) { return std::make_unique<QApplication>(c, v); });
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    const int rows = bench::runSizes({full ? 10'000'000 : 1'000'000}).front();
    // No box may wait for a user: every message shown is listed and counts as a fault.
    os::ScriptedMessageBoxes boxes;
    session::RecordingMainWindowServices services;
    session::setMainWindowServices(&services);
    documents::registerDocumentScreens();

    const QString folder = program.keptFolder(QStringLiteral("documents-bench"), rows);
    bool ok = true;
    {
        const auto db = bench::keptDatabase(folder, rows, fillDocuments);
        if (!db)
            return 1;
        std::printf("%d document rows:\n", rows);
        ok = stockFigures(*db, rows, "typical", kTypicalGoods, 1.0, false) && ok;
        ok = stockFigures(*db, rows, "hottest", kHotGoods, 1.2, true) && ok;
        // A figure not done stops the run: the rest would time nothing it could trust.
        if (!bench::anyWorkNotDone()) {
            ok = documentList(*db, folder, kLargeWarehouse) && ok;
            if (full)
                ok = withMillionDocuments(*db, folder, rows) && documentList(*db, folder, kMillionWarehouse) && ok;
        }
    }
    if (!bench::anyWorkNotDone()) {
        std::printf("demo folder:\n");
        ok = demoOpening() && ok;
    }
    for (const os::MessageRequest &m : boxes.shown()) {
        std::printf("  a message was shown: %s\n", qPrintable(m.text));
        ok = false;
    }
    session::setMainWindowServices(nullptr);
    // The windows' session is there only when the windows were timed.
    if (!bench::anyWorkNotDone()) {
        session::frmAccess::Unload();
        core::TemplateDone();
        core::resetSession();
    }
    return bench::exitStatus(ok ? 0 : 1);
}
