#pragma once
// One database session of the embedded server: a SQLite connection whose main file is
// the session's database and to which the other databases of the data folder are
// attached on first use, so "Common..uUsers" and "ProductPlanning.dbo.pFactory" resolve
// as on the server. Temporary tables ("#T") live in the connection's temp schema and so
// are private to the session and gone when it closes.
//
// Invariants:
//  - No statement stays open between calls: every statement is reset when its call
//    returns (normally or by exception), so a later DROP TABLE #T never meets an open read.
//  - T-SQL text is translated once per distinct text and the SQLite statements are
//    prepared once and reused; both caches are bounded.
//  - A procedure runs inside a savepoint: when it throws, what it wrote is rolled back.
//    Outside a transaction it runs in one of its own, which takes the write lock at its
//    start unless the procedure is registered as reading only (ProcAccess). A reading
//    procedure writes the temporary tables and nothing else, however it is called.
//  - A transaction (BEGIN TRAN) is counted as on the server; only the outermost COMMIT
//    commits, and ROLLBACK undoes everything. The outermost BEGIN takes the write lock of
//    every database of the session, so a transaction that reads and then writes waits for
//    another program's writer instead of failing when it turns to writing.
//  - A lock that another program holds past the busy timeout is a DbError in Persian naming
//    the database and its file (the data folder where the file is not known).
//  - A write the data folder refuses is a DbError in Persian naming what blocks: a file that
//    may not be written (a database's own, its -wal or -shm), the file at its page limit, else
//    the data folder (read-only, or its disk full). SQLite keeps a file it opened read-only so
//    while it has it open: after a read-only refusal, the next call outside a transaction first
//    opens again each database it found blocked whose files may be written by then (the
//    session's own database with the whole connection, which loses its temporary tables).
//    The write lock of a save refused so while nothing is read-only now (a file mended after
//    SQLite opened it) opens the databases again at once and is taken again. A temporary table
//    a reopening dropped is told so (kDbSessionTableGone) to the statement that reads it, and
//    to a procedure that asks for it (droppedByReopening) until it is made again; a
//    reopening that failed (a file gone meanwhile) leaves the session without a connection,
//    opened again at its next call or refused naming the file.
//  - A write transaction, at its begin and before its commit, finds every database it takes
//    still the file at its path (SQLite's SQLITE_FCNTL_HAS_MOVED, asked of each file when the
//    data folder has changed since a check last found them all in place): one removed,
//    moved away or replaced since it was opened refuses the save in Persian naming it (missing
//    or replaced), rolled back with nothing written, so no save and no checkpoint goes into a
//    file no longer there. Once a file stands at each such path again, the next call opens the
//    session and every other of its thread and folder between calls that held the old file
//    again on it (their temporary tables are gone, as at any reopening).

#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace vemak::server {

class Session {
public:
    // Opens `database` of the data folder. Throws DbError naming the database when its file
    // is missing, and when the folder was made by a newer program. An older folder is
    // upgraded first.
    static std::unique_ptr<Session> open(const QString &folder, const QString &database);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const QString &folder() const;
    const QString &database() const;
    // The connection's handle; a connection a failed reopening left closed is opened again
    // first (DbError naming the missing file when it cannot be).
    sqlite3 *handle() const;

    // Runs a T-SQL statement or batch; "?" markers take `params` in order.
    BatchResult execute(const QString &tsql, const QVariantList &params = {});
    // Calls a registered procedure with positional arguments; out arguments are written
    // back into `args`. Returns the procedure's return code.
    int call(const QString &procedure, QList<ProcArg> &args, QList<ResultSet> *results = nullptr);

    void begin();
    // A transaction that only reads: no lock another program's write waits for, none waited
    // for; its statements see every database of the session as it stood when it began.
    // Ended by commit() or rollback(); a write transaction is not begun inside it.
    void beginRead();
    void commit();
    void rollback();
    int transactionCount() const;

    // The key trigger: when on, a row inserted into a table of this database whose key is 0
    // or a bare site fraction (0.101) gets the next serial number of `identifier`'s site, and
    // a key below zero, no number or of 2^43 or more is refused in Persian, the statement
    // undone, on the tables keyed by one decimal column of every database attached too.
    void setSerialKeys(bool on, const Decimal &identifier);
    bool serialKeys() const;
    // The site the connection was told it works for (0.101); zero when it was not told.
    Decimal identifier() const;

    // Whether a reopening of the session dropped its temporary table `table` ("#T") and
    // nothing has made it again since. A procedure that reads a table its caller made and
    // would take its absence for "none" refuses with droppedTableError instead.
    bool droppedByReopening(const QString &table) const;
    // What a statement on such a table is told (kDbSessionTableGone, in Persian): the table is
    // gone with the reopening, and `remedy` (else: make the preview or report again).
    DbError droppedTableError(const QString &table, const QString &remedy = {}) const;

    // Milliseconds to wait for another program's lock before failing (5000 at first; the
    // connection sets its command timeout).
    void setBusyTimeout(int milliseconds);

    // Attaches a database of the folder now (normally done on first use).
    void attach(const QString &database);
    QStringList attachedDatabases() const;

    // The program's end, just before the process ends: every session opened on the calling
    // thread copies into its databases' files what their -wal holds (a passive checkpoint,
    // which waits on no lock: it stops short only of pages a reader of another connection
    // still needs, and is tried again for at most 300 ms while one does), then closes its
    // connection, so that a closed program leaves each file
    // whole without its -wal (the last connection on a file removes the -wal). The sessions
    // of other threads are never touched from here: a settlement waiting on its own thread
    // ends with the process, its transaction undone as by a kill. A session closed so would
    // open again at its next call, without its temporary tables.
    static void endSessionsOfThisThread();

private:
    Session();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Told of every session of the program when it has opened and when it is about to close
// (the procedures keep a register of the open sessions of each data folder from it). An
// observer must not throw; what it lets out is dropped.
using SessionObserver = std::function<void(Session &session, bool opened)>;
void addSessionObserver(SessionObserver observer);

}  // namespace vemak::server
