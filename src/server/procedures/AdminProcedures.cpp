// The procedures of the administration screens and of the permit workflow's roles: the
// requirement flags a document, an arrival notice or a gate exit reads ("sp_GetAccessVemak_3"),
// a user's role flags for a permit ("_sp_GetDastresiDarkhast2"), the closing of permit rows
// whose registration period has passed ("sp_CloseRadifeMojavez"), and the open sessions of
// a data folder ("sp_GetActivity"), with the register of open sessions that it reads and the
// server's own words for a second rule row of the same warehouse, type and transaction.
//
// The activity register. SQL Server lists its connections itself; the embedded server has
// no server process, so every program that opens a session on a data folder writes a row
// for it into the folder's register (the SQLite file "Activity.register", apart from the
// databases) and removes it when the session closes. A second program on the same folder
// therefore sees the first one's sessions. A program that ended without closing its
// sessions leaves rows behind: rows of a process that no longer runs (the process is known
// by its id and start time, so a reused id does not keep a row alive), and rows this
// process wrote for sessions it no longer has, are dropped whenever the register is read.
// The register never fails a session: a folder it cannot write simply lists nothing.
//
// Every value reaches the statements as a bound parameter.

#include "server/procedures/ServerObjects.h"
#include "server/procedures/SessionRegister.h"

#include "platform/base/DbTypes.h"
#include "platform/base/ShamsiArithmetic.h"
#include "platform/os/Clock.h"
#include "server/engine/DataFolder.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "server/procedures/AdminRules.h"
#include "server/procedures/ProcedureHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace vemak::server {

namespace {

// ------------------------------------------------------------------ requirement flags

// One rule row per warehouse, warehouse type and transaction gives its six flags in the
// callers' order (arrival notice, request, permit, reference, request type, entry-exit);
// without a row all six are 0. The counterparty is accepted and not used: the rules are
// not kept per counterparty.
int getAccessVemak3(ProcContext &c)
{
    const std::array<qint64, 6> values = accessVemakRule(c, c.arg(0), c.arg(1), c.arg(2));
    for (int i = 0; i < 6; ++i)
        c.setOut(4 + i, values[size_t(i)]);
    return 0;
}

// ------------------------------------------------------------------ role flags

// The user's role flags for the warehouse, warehouse type and transaction type
// (AdminRules.h), in the order prepare, confirm, approve, goods-group access "all".
int getDastresiDarkhast2(ProcContext &c)
{
    const RoleFlags flags = roleFlags(c, c.arg(0), c.arg(1), c.arg(2), c.arg(3));
    c.setOut(4, flags.prepare);
    c.setOut(5, flags.confirm);
    c.setOut(6, flags.approve);
    c.setOut(7, flags.allGroups);
    return 0;
}

// ------------------------------------------------------------------ closing permit rows

// The Gregorian day of a stored Shamsi date (yymmdd, or the calendar's yyyymmdd);
// nullopt for a text that is no date.
std::optional<QDate> storedDay(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return std::nullopt;
    const std::optional<shamsi::Date> d = shamsi::parseText(dbvalue::toText(value));
    if (!d)
        return std::nullopt;
    return shamsi::toGregorian(*d);
}

// An approved permit's open rows are closed (Res1f 1) once its registration period has
// passed: Roz days after the permit's date, under the latest period of its transaction type
// that starts (Fdate) on or before that date. A type without such a period, and a permit or
// period date that is no date, close nothing. Returns the number of rows closed.
int closeRadifeMojavez(ProcContext &c)
{
    struct Period {
        QDate from;
        qint64 days;
    };
    QHash<qint64, QList<Period>> periods;
    const ResultSet p = c.query(QStringLiteral("SELECT TarakoneshID, Fdate, Roz FROM Vemak..TMojavezTarakoneshRoz "
                                               "WHERE Roz IS NOT NULL"));
    for (const QVector<QVariant> &row : p.rows) {
        if (const std::optional<QDate> from = storedDay(row.value(1)))
            periods[dbvalue::coerce(row.value(0), DbType::Int64).toLongLong()].append(
                Period{*from, dbvalue::coerce(row.value(2), DbType::Int64).toLongLong()});
    }
    const QDate today = os::clock().now().date();
    const ResultSet permits = c.query(QStringLiteral(
        "SELECT m.MojavezSN, m.TarakoneshID, m.Date FROM Vemak..tMojavez m WHERE m.Vaziat = 4 AND m.OR_Mojavez IS NULL "
        "AND EXISTS (SELECT 1 FROM Vemak..tMojavezHa h WHERE h.MojavezID = m.MojavezSN AND ISNULL(h.Res1f, 0) <> 1)"));
    qint64 closed = 0;
    for (const QVector<QVariant> &permit : permits.rows) {
        const std::optional<QDate> date = storedDay(permit.value(2));
        if (!date || dbvalue::isNull(permit.value(1)))
            continue;
        const Period *own = nullptr;
        for (const Period &period : periods.value(dbvalue::coerce(permit.value(1), DbType::Int64).toLongLong())) {
            if (period.from <= *date && (!own || period.from > own->from))
                own = &period;
        }
        if (!own || today <= date->addDays(own->days))
            continue;
        closed += c.exec(QStringLiteral("UPDATE Vemak..tMojavezHa SET Res1f = 1 WHERE MojavezID = ? AND ISNULL(Res1f, 0) <> 1"),
                         {permit.value(0)});
    }
    return int(closed);
}

// ------------------------------------------------------------------ the activity register

struct ActivityEntry {
    qint64 spid = 0;
    QString dbName;
    QString loginName;
    QString hostName;
};

// The start time of a process (field 22 of its /proc stat line); empty when it is not
// running or the system has no /proc.
QString processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromLatin1(stat.readAll());
    const qsizetype close = line.lastIndexOf(u')');
    if (close < 0)
        return {};
    const QStringList fields = line.mid(close + 2).split(u' ', Qt::SkipEmptyParts);
    return fields.size() > 19 ? fields.at(19) : QString();
}

bool procAvailable()
{
    static const bool available = QFile::exists(QStringLiteral("/proc/self/stat"));
    return available;
}

QString osUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user;
}

class ActivityRegister {
public:
    static ActivityRegister &instance()
    {
        // Never destroyed: sessions may close while the program's statics are going.
        static auto *r = new ActivityRegister;
        return *r;
    }

    void opened(Session &session)
    {
        std::lock_guard guard(m_lock);
        sqlite3 *db = folderDb(session.folder());
        if (!db) {
            releaseIfUnused(session.folder());
            return;
        }
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO Activity (Pid, ProcessStart, DbName, LoginName, HostName, Program, Opened) "
                               "VALUES (?, ?, ?, ?, ?, ?, datetime('now'))",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, m_pid);
            bindText(stmt, 2, m_start);
            bindText(stmt, 3, session.database());
            bindText(stmt, 4, osUser());
            bindText(stmt, 5, QSysInfo::machineHostName());
            bindText(stmt, 6, QCoreApplication::applicationName());
            if (sqlite3_step(stmt) == SQLITE_DONE) {
                m_spids.insert(&session, sqlite3_last_insert_rowid(db));
                ++m_folders[key(session.folder())].sessions;
            }
        }
        sqlite3_finalize(stmt);
        releaseIfUnused(session.folder());
    }

    void closed(Session &session)
    {
        std::lock_guard guard(m_lock);
        const auto it = m_spids.find(&session);
        if (it == m_spids.end())
            return;
        const qint64 spid = it.value();
        m_spids.erase(it);
        auto folder = m_folders.find(key(session.folder()));
        if (folder == m_folders.end())
            return;
        --folder->sessions;
        if (folder->db) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(folder->db, "DELETE FROM Activity WHERE Spid = ?", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(stmt, 1, spid);
                sqlite3_step(stmt);
            }
            sqlite3_finalize(stmt);
        }
        releaseIfUnused(session.folder());
    }

    // The open sessions of the folder, stale rows dropped first; `read` tells whether the
    // register could be read at all.
    QList<ActivityEntry> entries(const QString &folder, bool *read = nullptr)
    {
        std::lock_guard guard(m_lock);
        QList<ActivityEntry> list;
        if (read)
            *read = false;
        sqlite3 *db = folderDb(folder);
        if (!db)
            return list;
        QSet<qint64> own;
        for (auto it = m_spids.cbegin(); it != m_spids.cend(); ++it)
            own.insert(it.value());
        QList<qint64> stale;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Spid, Pid, ProcessStart, DbName, LoginName, HostName FROM Activity ORDER BY Spid",
                               -1, &stmt, nullptr) == SQLITE_OK) {
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
                const qint64 spid = sqlite3_column_int64(stmt, 0);
                const qint64 pid = sqlite3_column_int64(stmt, 1);
                const QString start = columnText(stmt, 2);
                const bool alive = pid == m_pid && start == m_start ? own.contains(spid) : processRuns(pid, start);
                if (!alive) {
                    stale << spid;
                    continue;
                }
                list.append(ActivityEntry{spid, columnText(stmt, 3), columnText(stmt, 4), columnText(stmt, 5)});
            }
            if (read)
                *read = step == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
        for (const qint64 spid : stale) {
            if (sqlite3_prepare_v2(db, "DELETE FROM Activity WHERE Spid = ?", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(stmt, 1, spid);
                sqlite3_step(stmt);
            }
            sqlite3_finalize(stmt);
        }
        releaseIfUnused(folder);
        return list;
    }

    qint64 spidOf(Session &session)
    {
        std::lock_guard guard(m_lock);
        return m_spids.value(&session, 0);
    }

private:
    struct Folder {
        sqlite3 *db = nullptr;
        int sessions = 0;
    };

    ActivityRegister() : m_pid(qint64(::getpid())), m_start(processStart(qint64(::getpid()))) {}

    static QString key(const QString &folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

    static void bindText(sqlite3_stmt *stmt, int index, const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }

    static QString columnText(sqlite3_stmt *stmt, int column)
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return p ? QString::fromUtf8(p) : QString();
    }

    static bool processRuns(qint64 pid, const QString &start)
    {
        if (!procAvailable())
            return true;
        const QString now = processStart(pid);
        return !now.isEmpty() && now == start;
    }

    // The register of the folder, opened (and made) on first use; nullptr when it cannot be.
    sqlite3 *folderDb(const QString &folder)
    {
        Folder &f = m_folders[key(folder)];
        if (f.db)
            return f.db;
        const QString file = QDir(folder).filePath(QStringLiteral("Activity.register"));
        // Private as the databases beside it are; made by whichever program comes first.
        if (!QFileInfo::exists(file))
            createPrivateFile(file);
        const QByteArray path = file.toUtf8();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 2000);
        // A register entry is worth no disk flush: a crash only leaves rows the readers drop.
        if (sqlite3_exec(db,
                         "PRAGMA synchronous = OFF; "
                         "CREATE TABLE IF NOT EXISTS Activity (Spid INTEGER PRIMARY KEY AUTOINCREMENT, Pid INTEGER, "
                         "ProcessStart TEXT, DbName TEXT, LoginName TEXT, HostName TEXT, Program TEXT, Opened TEXT)",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        f.db = db;
        return db;
    }

    // Closes a folder's register when no session of this program uses the folder any more,
    // so nothing holds a file of a folder that is being removed.
    void releaseIfUnused(const QString &folder)
    {
        const auto it = m_folders.find(key(folder));
        if (it == m_folders.end() || it->sessions > 0)
            return;
        if (it->db)
            sqlite3_close_v2(it->db);
        m_folders.erase(it);
    }

    std::mutex m_lock;
    qint64 m_pid;
    QString m_start;
    QHash<QString, Folder> m_folders;
    QHash<Session *, qint64> m_spids;
};

// The sessions open on the caller's data folder, one row per session, with the columns of
// the server's activity list; only those on the databases named (every database when both
// names are empty). The caller's own session is the one running, the others wait.
int getActivity(ProcContext &c)
{
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        const QString name = c.text(i).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    ActivityRegister &reg = ActivityRegister::instance();
    const qint64 self = reg.spidOf(c.session());
    ResultSet rs;
    const struct {
        const char *name;
        DbType type;
    } columns[] = {{"spid", DbType::Int32},    {"ecid", DbType::Int32},  {"status", DbType::Text},
                   {"loginame", DbType::Text}, {"hostname", DbType::Text}, {"blk", DbType::Text},
                   {"dbname", DbType::Text},   {"cmd", DbType::Text}};
    for (const auto &col : columns)
        rs.columns.append(ColumnInfo{QString::fromLatin1(col.name), col.type, {}});
    for (const ActivityEntry &e : reg.entries(c.session().folder())) {
        if (!names.isEmpty() && !names.contains(e.dbName, Qt::CaseInsensitive))
            continue;
        const bool running = e.spid == self;
        rs.rows.append({qint64(e.spid), qint64(0), running ? QStringLiteral("runnable") : QStringLiteral("sleeping"),
                        e.loginName, e.hostName, QStringLiteral("0"), e.dbName,
                        running ? QStringLiteral("EXECUTE") : QStringLiteral("AWAITING COMMAND")});
    }
    c.addResult(std::move(rs));
    return 0;
}

// ------------------------------------------------------------------ constraint messages

// A second rule or switch row for the same warehouse, warehouse type and transaction (or
// switch kind) is refused in words the user reads.
QString adminConstraintMessage(sqlite3 *, sqlite3_stmt *, int code, const QString &message)
{
    if (code != SQLITE_CONSTRAINT_UNIQUE)
        return {};
    auto names = [&message](const char *table) {
        return message.contains(QLatin1String(table) + u'.', Qt::CaseInsensitive);
    };
    if (names("aAccessVemak") || names("ATAllowEdit"))
        return QStringLiteral("براي اين وماک، نوع وماک و تراكنش قبلا رديفي ثبت شده است");
    if (names("aBarnamehMojavez"))
        return QStringLiteral("براي اين وماک و نوع وماک قبلا رديفي ثبت شده است");
    if (names("VemakSetting"))
        return QStringLiteral("براي اين تنظيم، وماک و نوع وماک قبلا رديفي ثبت شده است");
    return {};
}

}  // namespace

qint64 registeredSpid(Session &session)
{
    return ActivityRegister::instance().spidOf(session);
}

bool registeredSessionClosed(const QString &folder, qint64 spid)
{
    if (spid <= 0)
        return false;
    bool read = false;
    for (const ActivityEntry &e : ActivityRegister::instance().entries(folder, &read)) {
        if (e.spid == spid)
            return false;
    }
    return read;
}

void registerAdminProcedures()
{
    const QString vemak = QStringLiteral("Vemak");
    registerProcedure({QStringLiteral("sp_GetAccessVemak_3"), vemak,
                       {in("@VemakID", DbType::Decimal), in("@NoeVemakID", DbType::Decimal),
                        in("@TarakoneshID", DbType::Int32), in("@TarafeSanadID", DbType::Decimal),
                        out("@Barnameh", DbType::Int16), out("@Darkhast", DbType::Int16), out("@Mojavez", DbType::Int16),
                        out("@Marja", DbType::Int16), out("@DarkhastForMojavez", DbType::Int16),
                        out("@VoroodKhorooj", DbType::Int16)},
                       getAccessVemak3, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("_sp_GetDastresiDarkhast2"), vemak,
                       {in("@UserID", DbType::Int32), in("@VemakID", DbType::Decimal), in("@NoeVemakID", DbType::Decimal),
                        in("@TarakoneshID", DbType::Int32), out("@DarkhastKonandeh", DbType::Bool),
                        out("@TaeedKonandeh", DbType::Bool), out("@TasvibKonandeh", DbType::Bool),
                        out("@GorooheKalaAll", DbType::Bool)},
                       getDastresiDarkhast2, ProcAccess::ReadsOnly});
    registerProcedure({QStringLiteral("sp_CloseRadifeMojavez"), vemak, {}, closeRadifeMojavez});
    registerProcedure({QStringLiteral("sp_GetActivity"), vemak,
                       {in("@DBName", DbType::Text), in("@DBName2", DbType::Text)}, getActivity, ProcAccess::ReadsOnly});
    registerConstraintMessage(adminConstraintMessage);
    addSessionObserver([](Session &session, bool opened) {
        if (opened)
            ActivityRegister::instance().opened(session);
        else
            ActivityRegister::instance().closed(session);
    });
}

}  // namespace vemak::server
