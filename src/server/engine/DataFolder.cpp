#include "server/engine/DataFolder.h"

#include "platform/base/DbTypes.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/ShownPath.h"
#include "server/engine/Functions.h"
#include "server/engine/ServerTriggers.h"
#include "server/engine/Session.h"
#include "server/tsql/Translator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QMap>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <vector>
#include <unistd.h>

namespace vemak::server {

namespace {

const QString kExtension = QStringLiteral(".sqlite");

// Every folder has held these from its first version on: what a folder must hold when its
// stamps are older than the list of databases they now keep.
const QStringList kFirstDatabases{QStringLiteral("TorveloSecurity"), QStringLiteral("Common"), QStringLiteral("Vemak")};

DbError fileError(const char16_t *text, const QString &file)
{
    return DbError(QString::fromUtf16(text).arg(os::shownPath(file)));
}

// What an upgrade puts after the name of a database file it makes, before its process id, and
// the most digits that id has (the system's largest, 2^22).
const QString kUpgradeMark = QStringLiteral("-new-");
constexpr qsizetype kProcessIdDigits = 7;

// A path as SQLite works with it: absolute, every link on the part of it that is there followed.
QByteArray enginePath(const QString &path)
{
    QString there = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(there) && QFileInfo(there).path() != there) {
        rest.prepend(QFileInfo(there).fileName());
        there = QFileInfo(there).path();
    }
    const QString canonical = QFileInfo(there).canonicalFilePath();
    return QFile::encodeName(QDir(canonical.isEmpty() ? there : canonical).filePath(rest.join(u'/')));
}

// The longest path of a database file SQLite opens: the path of the journal it names beside
// the file ("-journal" after it) must fit within its file layer's longest path.
qsizetype longestFilePath()
{
    return sqlite3_vfs_find(nullptr)->mxPathname - qsizetype(sizeof "-journal" - 1);
}

bool pastEngineLimit(const QString &file)
{
    return enginePath(file).size() > longestFilePath();
}

// A folder SQLite cannot work in for its path's length, told as its making or its opening
// refused, with the limit in letters a clerk counts.
DbError folderPathError(const QString &folder, bool making)
{
    const qsizetype bytes = enginePath(folder).size();
    const qsizetype longest = longestFolderPath();
    return DbError(QString::fromUtf16(making ? folderText::kFolderNotMade : folderText::kFolderNotOpened).arg(os::shownPath(folder))
                   + QString::fromUtf16(folderText::kPathPastEngineLimit).arg((bytes + 1) / 2).arg(longest / 2).arg(longest)
                   + QString::fromUtf16(making ? folderText::kNameAShorterPath : folderText::kMoveTheFolder));
}

// Damaged files told as the folder check tells one; SQLite's words, what it met there, go to
// the program's log alone.
DbError damagedFileError(const QStringList &files, int code, const QString &words)
{
    os::logLine(QStringLiteral("%1: SQLite: %2 (%3)").arg(os::shownPaths(files), words).arg(code));
    return DbError(QString::fromUtf16(folderText::kDamagedFile).arg(os::shownPaths(files)), code);
}

void rememberDatabases(const QString &folder, const QStringList &names);

QList<Script> scriptsUnder(const QString &resourceFolder)
{
    QList<Script> out;
    QDirIterator it(resourceFolder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Cannot read %1").arg(path));
        out.append(Script{QFileInfo(path).fileName(), QString::fromUtf8(f.readAll())});
    }
    std::sort(out.begin(), out.end(), [](const Script &a, const Script &b) { return a.name < b.name; });
    return out;
}

QString hashOf(const QList<Script> &scripts)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const Script &s : scripts) {
        h.addData(s.name.toUtf8());
        h.addData(s.text.toUtf8());
    }
    // The triggers the installer makes are part of the schema: a change of theirs upgrades.
    h.addData(serverTriggersRevision());
    // So does the upgrade's mend of money rows: a folder stamped before it upgrades when this
    // program first opens it, and is mended then unless its mark says it was.
    h.addData(QByteArrayLiteral("money rows: the procurement write's proven doubles beside a fixed row, once a folder, "
                                "its lines kept in the folder until the log holds them"));
    return QString::fromLatin1(h.result().toHex());
}

// The upgrade's mend of money rows the procurement write once doubled: its context, its mark
// (the warehouse database's own, once the folder's money rows were looked at), the table that
// keeps its lines in the warehouse database and the key that says some wait for the program's
// log, and the lines naming what it did and what it left to a finance user (%1 the document as
// the windows name it, «سند شماره N» and its warehouse).
const QString kMoneyMendContext = QStringLiteral("money rows");
constexpr char kMoneyMendMark[] = "doubled_money_rows";
constexpr char kMoneyMendLinesTable[] =
    "CREATE TABLE IF NOT EXISTS main._vemak_money_mend (Seq INTEGER PRIMARY KEY, SanadID REAL NOT NULL, Mended INTEGER NOT NULL, "
    "Line TEXT NOT NULL)";
constexpr char kMoneyMendUntold[] = "money_mend_untold";
constexpr char16_t kMoneyMended[] =
    u"%1: ريال رديف داراي قيمت ثابت دوبار ثبت شده بود و رديفهاي ريالي كه ثبت ريال تداركات كنار آن نوشته بود حذف شد "
    u"(رديف ريالي: قيمت تداركات) %2؛ قيمت تداركات آنها روي رديف داراي قيمت ثابت همان نوع هزينه ماند";
constexpr char16_t kMoneyKeptHanded[] =
    u"%1 به حسابداري ارسال شده است و ريال دوبار ثبت شده رديف داراي قيمت ثابت آن تغيير نكرد؛ كاربر مالي آن را بررسي كند";
constexpr char16_t kMoneyKeptSending[] =
    u"%1 در حال ارسال به حسابداري است و ريال دوبار ثبت شده رديف داراي قيمت ثابت آن تغيير نكرد؛ كاربر مالي آن را بررسي كند";
constexpr char16_t kMoneyKeptUnproved[] =
    u"%1 كنار رديف ريالي داراي قيمت ثابتي كه كاربر مالي اصلاح كرده است رديف ريالي ثبت ريال تداركات از همان نوع هزينه دارد و "
    u"برنامه آن را تغيير نداد، چون %2؛ كاربر مالي در «ريالي رسيد» بررسي كند: اگر رديف داراي قيمت ثابت همان هزينه رديف ثبت "
    u"ريال تداركات است، رديف ثبت ريال تداركات دوبار ثبت شده است، و اگر نوع هزينه آن هنگام اصلاح عوض شده است (هزينه ديگري "
    u"است) هر دو درست است";
// Why a pair is not proved a double (%2 above), by the first proof it fails.
constexpr const char16_t *kMoneyUnprovedBecause[] = {
    u"زمان ثبت يا اصلاح آنها در پرونده نيست",
    u"رديف ثبت ريال تداركات پيش از اصلاح رديف داراي قيمت ثابت نوشته شده است",
    u"قيمت تداركات رديف داراي قيمت ثابت با آنچه ثبت ريال تداركات براي اين نوع هزينه داده است برابر نيست",
    u"ريال رديف داراي قيمت ثابت هنگام اصلاح تغيير كرده است و قيمت تداركات آن با آنچه ثبت ريال تداركات براي اين نوع هزينه داده "
    u"است تنها به عنوان قيمت واحد برابر است",
    u"قيمت تداركات رديف داراي قيمت ثابت با آنچه ثبت ريال تداركات براي نوع هزينه ديگري از همين رديف داده است هم برابر است",
    u"همين رديف سند از نوع هزينه ديگري چند رديف ريالي ثبت ريال تداركات دارد و برنامه قيمت تداركات رديف داراي قيمت ثابت را با "
    u"آنها نسنجيد (آن رديفها هم در «ريالي رسيد» همين رديف سند است)",
};
constexpr char16_t kMoneyKeptTwo[] =
    u"%1 در يك رديف چند رديف ريالي ثبت ريال تداركات از يك نوع هزينه دارد كه دست كم يكي از آنها قيمت ثابت دارد و برنامه آنها را "
    u"تغيير نداد؛ شايد يكي دوبار ثبت شده باشد؛ كاربر مالي آن را در «ريالي رسيد» بررسي كند";
constexpr char16_t kMoneyKeptUser[] =
    u"%1 كنار رديف ريالي داراي قيمت ثابتي كه كاربر ثبت كرده است رديفهاي ريالي ثبت ريال تداركات دارد و برنامه آنها را تغيير نداد؛ "
    u"كاربر مالي در «ريالي رسيد» بررسي كند: اگر رديف داراي قيمت ثابت همه ريال رديف سند است (ريال كالاي خاص) رديفهاي ديگر آن "
    u"دوبار ثبت شده اند، و اگر همان هزينه اي است كه ثبت ريال تداركات هم نوشته است، رديف ثبت ريال تداركات از همان نوع هزينه "
    u"دوبار ثبت شده است";
constexpr char16_t kMoneyKeptBeside[] =
    u"%1 كنار رديف ريالي داراي قيمت ثابت رديف ريالي ديگري دارد كه شايد دوبار ثبت شده باشد و برنامه آن را حذف نكرد؛ "
    u"كاربر مالي آن را بررسي كند";

// A line of the mend: the document it names (its key, as stored), whether the mend changed it.
struct MoneyMendLine {
    QString sanad;
    bool mended = false;
    QString text;
};

// A database file an upgrade made, under its temporary name until it holds its stamp.
struct PendingFile {
    QString name;
    QString tempPath;
    QString finalPath;
    bool placed = false;
};

// Runs schema and demo scripts: one SQLite connection per database file, chosen by USE.
class Installer {
public:
    Installer(QString folder, bool creating) : m_folder(std::move(folder)), m_creating(creating) {}
    ~Installer()
    {
        for (sqlite3 *db : std::as_const(m_connections)) {
            sqlite3_close_v2(db);
        }
    }

    void runSchema(const Script &script) { run(script, true); }
    void runData(const Script &script) { run(script, false); }

    // Takes the write lock of every open database in the order of their names (the map's),
    // the same in every program, so two upgrades cannot each hold what the other waits for.
    // Under the locks a file that a newer program has meanwhile stamped is refused.
    void begin()
    {
        for (sqlite3 *db : std::as_const(m_connections))
            exec(db, "BEGIN IMMEDIATE");
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
            sqlite3_stmt *stmt = nullptr;
            int version = 0;
            if (sqlite3_prepare_v2(it.value(), "PRAGMA main.user_version", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                version = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
            if (version > kSchemaVersion)
                throw fileError(folderText::kNewerFile, m_files.value(it.key()));
        }
    }

    void finish(const QString &hash)
    {
        // Each file keeps the folder's databases, so one that goes missing later is known
        // to be missing rather than made anew. A database this upgrade made is among them,
        // though its file still has its temporary name.
        QStringList names = databaseNames(m_folder);
        for (const PendingFile &p : std::as_const(m_pending))
            if (!names.contains(p.name, Qt::CaseInsensitive))
                names << p.name;
        names.sort(Qt::CaseInsensitive);
        const QByteArray databases = names.join(u',').toUtf8();
        // The new files first: each is stamped and committed, then given its name, before
        // any older file lists it, so another program never finds a listed file missing
        // nor a file under its name without its stamp.
        QList<QString> order;
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
            if (m_pending.contains(it.key()))
                order << it.key();
        for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it)
            if (!m_pending.contains(it.key()))
                order << it.key();
        for (const QString &key : std::as_const(order)) {
            sqlite3 *db = m_connections.value(key);
            stamp(db, hash, databases);
            if (m_pending.contains(key))
                putInPlace(m_pending[key]);
        }
        rememberDatabases(m_folder, names);
        // A new file was made with a rollback journal (its data all in the file itself when
        // it took its name); now that nothing holds it, it works like the others.
        if (!m_pending.isEmpty()) {
            for (sqlite3 *db : std::as_const(m_connections))
                sqlite3_close_v2(db);
            m_connections.clear();
            for (const PendingFile &p : std::as_const(m_pending)) {
                sqlite3 *db = nullptr;
                if (p.placed && sqlite3_open_v2(p.finalPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
                    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
                sqlite3_close_v2(db);
            }
        }
    }

    void stamp(sqlite3 *db, const QString &hash, const QByteArray &databases)
    {
        exec(db, "CREATE TABLE IF NOT EXISTS main._vemak_meta (key TEXT PRIMARY KEY, value TEXT)");
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO main._vemak_meta (key, value) VALUES ('schema_hash', ?)", -1, &stmt,
                           nullptr);
        const QByteArray h = hash.toUtf8();
        sqlite3_bind_text(stmt, 1, h.constData(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(db, QStringLiteral("schema version"));
        stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO main._vemak_meta (key, value) VALUES ('databases', ?)", -1, &stmt,
                           nullptr);
        sqlite3_bind_text(stmt, 1, databases.constData(), int(databases.size()), SQLITE_TRANSIENT);
        const int listed = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (listed != SQLITE_DONE)
            fail(db, QStringLiteral("schema version"));
        exec(db, QByteArray("PRAGMA main.user_version = ") + QByteArray::number(kSchemaVersion));
        if (!sqlite3_get_autocommit(db))
            exec(db, "COMMIT");
    }

    // A second name for the stamped file, the final one, never over a file already there: a
    // program that upgraded at the same time and named its file first keeps it (the same
    // schema), and this one's goes.
    void putInPlace(PendingFile &p)
    {
        const QByteArray from = QFile::encodeName(p.tempPath);
        const QByteArray to = QFile::encodeName(p.finalPath);
        if (::link(from.constData(), to.constData()) == 0)
            p.placed = true;
        else if (errno != EEXIST)
            throw DbError(QStringLiteral("Cannot make the file %1").arg(os::shownPath(p.finalPath)));
        ::unlink(from.constData());
    }

    // Opens the connection of a database; with `create`, makes its file when missing.
    sqlite3 *connection(const QString &database, bool create)
    {
        const QString key = database.toLower();
        auto it = m_connections.constFind(key);
        if (it != m_connections.constEnd())
            return it.value();
        QString file = databaseFile(m_folder, database);
        const bool isNew = file.isEmpty();
        if (isNew) {
            if (!create)
                throw DbError(QStringLiteral("Database '%1' does not exist.").arg(database));
            file = QDir(m_folder).filePath(database + kExtension);
            // An upgrade makes a new database under a name of this program's own and names it
            // only once it holds its stamp (finish): another program upgrading at the same
            // time would take an empty file under the real name for a damaged one.
            if (!m_creating) {
                PendingFile pending{database, file + kUpgradeMark + QString::number(::getpid()), file};
                file = pending.tempPath;
                ::unlink(QFile::encodeName(file).constData());  // left by a crash of this process id
                m_pending.insert(key, pending);
            }
            // A folder whose path leaves no room for the file's name (one an older program made
            // near the limit) is left as it is.
            if (pastEngineLimit(file))
                throw folderPathError(m_folder, m_creating);
            if (!createPrivateFile(file))
                throw DbError(QStringLiteral("Cannot make the file %1").arg(os::shownPath(file)));
        }
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
            sqlite3_close_v2(db);
            if (pastEngineLimit(file))
                throw folderPathError(m_folder, m_creating);
            throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(database, message));
        }
        // Kept from here on: closed with the installer, and named by a refusal of what follows.
        m_connections.insert(key, db);
        m_files.insert(key, file);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        registerFunctions(db);
        if (isNew && m_creating)
            exec(db, "PRAGMA journal_mode = WAL");
        // An upgrade changes definitions only. With the keys off, a table made anew keeps the
        // references of the tables that name it (with them on, SQLite rewrites those on the
        // rename that sets the old table aside).
        exec(db, m_creating ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
        if (m_inTransaction)
            exec(db, "BEGIN IMMEDIATE");
        return db;
    }

    void setInTransaction(bool on) { m_inTransaction = on; }

    // The warehouse database's connection, while the installer holds it.
    sqlite3 *warehouse() const { return m_connections.value(QStringLiteral("vemak")); }

    void installTriggers()
    {
        for (sqlite3 *db : std::as_const(m_connections))
            installServerTriggers(db);
    }

    // Once a folder: the mark is read and written in the upgrade's transaction, under its write
    // locks, and is committed with what the mend changed and the lines that name it, kept in
    // the folder until the program's log holds them (tellMoneyMendLines, once the upgrade is
    // committed); so a mend cut short leaves none of them, a program ended after the commit
    // leaves the lines to the next opening, and a second program upgrading at the same time
    // finds the mark and names nothing again. The lines that wait for the log: those this
    // mend stored, else, as an empty list, those an earlier opening left (std::nullopt: none).
    std::optional<QStringList> mendMoneyRows()
    {
        sqlite3 *db = warehouse();
        if (!db)
            return std::nullopt;
        exec(db, kMoneyMendLinesTable, kMoneyMendContext);
        if (!moneyRowsLookedAt(db)) {
            const QList<MoneyMendLine> lines = mendDoubledMoneyRows(db);
            markMoneyRowsLookedAt(db);
            storeMoneyMendLines(db, lines);
            QStringList texts;
            for (const MoneyMendLine &l : lines)
                texts << l.text;
            return lines.isEmpty() ? std::nullopt : std::optional<QStringList>(texts);
        }
        if (textRows(db, QByteArray("SELECT 1 FROM main._vemak_meta WHERE key = '") + kMoneyMendUntold + "'").isEmpty())
            return std::nullopt;
        return QStringList();
    }

    // A folder this program makes holds no money row of the older write.
    void markNewFolderMoneyRows()
    {
        if (sqlite3 *db = warehouse()) {
            exec(db, kMoneyMendLinesTable, kMoneyMendContext);
            markMoneyRowsLookedAt(db);
        }
    }

private:
    [[noreturn]] void fail(sqlite3 *db, const QString &context)
    {
        throw error(db, context, QString::fromUtf8(sqlite3_errmsg(db)));
    }

    // The rows of a statement as texts, a column a cell.
    QList<QStringList> textRows(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(db, kMoneyMendContext);
        }
        QList<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            out << row;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(db, kMoneyMendContext);
        return out;
    }

    // Until the procurement write left a document row with a fixed money row whole, it deleted
    // the row's unfixed money rows and wrote its own of every cost kind beside the fixed ones on
    // every run: a receipt row whose money row a finance user fixed and the write valued again
    // holds that part twice. The shape of such a pair: a write row (no maker in IUserId, no
    // editor in UUserId, unfixed, a cost kind of Ref_Code 1-3, its procurement value equal to
    // its money: each run wrote them anew) beside the one fixed row of its Ref_Code that was
    // itself a write row, fixed by a finance user editing it (no maker, an editor, a procurement
    // value, which only the write gave and no screen edits). The shape alone proves nothing: the
    // user may have given the row another cost kind while fixing it, and the write's row of that
    // kind is then no double. The stored facts prove one: the write row was inserted after the
    // fix (its IDate later than the fixed row's UDate: a later run wrote it), and the fixed row
    // still holds what the older write gave that kind and no other. A re-kinded row holds its
    // first kind's figure, which a round invoice makes equal to the other kind's unit price or
    // figure (carriage 400,000 beside a purchase of 20 at 400,000), so the figure proves only as
    // the kind of figure it is: the builds stored the whole figure (the row's procurement value
    // equal to its money, as the write left it) or the unit price (its money over the quantity,
    // at three places). Where the fixed row's money still tells which, only that reading may
    // prove the pair; where the finance user changed the money while fixing it, only the whole
    // figure may (a re-kinded row's figure reads as the new kind's unit price as readily as a
    // double's does: a unit-price double fixed with other money is named). A figure that reads
    // as well as what the write gave another cost kind of the row (with the money changed, in
    // either reading) proves nothing, nor does a pair beside another kind with more write rows
    // than one: such a true double is named, never deleted. Given up: a re-kinded row whose
    // first kind's figure the invoice changed (or whose first kind it removed) between the two
    // runs, equal in its reading to its new kind's, is stored as a double is and mended as one,
    // and a folder an earlier build mended keeps what it deleted; only the removed row and its
    // figure in the lines lead a finance user to them. Only a proven double is mended: in
    // documents not handed to accounting nor held by a send, the write row goes and the fixed
    // row takes its procurement value (the same figure, or the unit price made the
    // whole), its stamps left as they were; no other row changes. A pair of the shape that a
    // proof fails or whose stamps are missing stays as it is and is named with why, so that a
    // finance user looks at it: a double whose figure changed between the two runs (an earlier
    // invoice's), written by a machine whose clock was behind, or fixed again after the older
    // write is named, never deleted. A fixed row a user made (a hand row of the money screen, or
    // the special-goods rate's row of the whole value, which nothing recorded tells apart from
    // it) proves nothing, nor does a fixed row without a procurement value (the document
    // screen's, the pricing run's, the opening balance's, fixed later). Named too and left to a
    // finance user: documents held back with a proven double, a document row with two fixed
    // write rows of one Ref_Code (or two write rows beside its fixed one), write rows beside a
    // fixed row a user made, and an unfixed row beside a fixed row of its Ref_Code or one
    // without maker or cost kind (the pricing run's). Run once a folder (mendMoneyRows): the
    // write this program has leaves the same shapes beside a fixed row of its own making.
    QList<MoneyMendLine> mendDoubledMoneyRows(sqlite3 *db)
    {
        for (const char *table : {"aRialeSanad", "aNoeHazine", "aRadifeSanad", "aSanad", "aVemak"})
            if (!tableExists(db, QString::fromLatin1(table)))
                return {};
        const bool sends = tableExists(db, QStringLiteral("aErsalAsnadMaliSanad")) && tableExists(db, QStringLiteral("aErsalAsnadMali"));
        const QByteArray claimed = sends ? QByteArray("EXISTS (SELECT 1 FROM aErsalAsnadMaliSanad k INNER JOIN aErsalAsnadMali e "
                                                      "ON e.SendKey = k.SendKey WHERE k.SanadID = s.SanadSN AND e.State = 1)")
                                         : QByteArray("0");
        const QByteArray writeRow = "coalesce(m.isfix, 0) = 0 AND m.IUserId IS NULL AND m.UUserId IS NULL AND h.Ref_Code IN (1, 2, 3) "
                                    "AND m.GheymateVaredeh IS NOT NULL AND m.GheymateDededizer = m.GheymateVaredeh";
        const QByteArray fixedWriteRow = "coalesce(m.isfix, 0) <> 0 AND m.IUserId IS NULL AND m.UUserId IS NOT NULL "
                                         "AND m.GheymateDededizer IS NOT NULL";
        exec(db, "DROP TABLE IF EXISTS temp._vemak_kinds");
        // Each kind of the document rows that have a fixed row (0: none of the write's): its
        // fixed write rows, write rows, fixed rows a user made, fixed rows, unfixed rows and
        // unfixed rows without a maker. Typed as the keys they hold, so that indexes serve the
        // lookups by key.
        exec(db, "CREATE TEMP TABLE _vemak_kinds (radif REAL, code INTEGER, fixed INTEGER, written INTEGER, target REAL, sn REAL, value REAL, "
                 "users INTEGER, fixedRows INTEGER, unfixed INTEGER, loose INTEGER)");
        exec(db, "INSERT INTO _vemak_kinds SELECT m.RadifeSanadID, CASE WHEN h.Ref_Code IN (1, 2, 3) THEN h.Ref_Code ELSE 0 END, "
                 "sum(CASE WHEN " + fixedWriteRow + " THEN 1 ELSE 0 END), sum(CASE WHEN " + writeRow + " THEN 1 ELSE 0 END), "
                 "max(CASE WHEN " + fixedWriteRow + " THEN m.RialeSanadSN END), max(CASE WHEN " + writeRow + " THEN m.RialeSanadSN END), "
                 "max(CASE WHEN " + writeRow + " THEN m.GheymateDededizer END), "
                 "sum(CASE WHEN coalesce(m.isfix, 0) <> 0 AND m.IUserId IS NOT NULL THEN 1 ELSE 0 END), "
                 "sum(CASE WHEN coalesce(m.isfix, 0) <> 0 THEN 1 ELSE 0 END), sum(CASE WHEN coalesce(m.isfix, 0) = 0 THEN 1 ELSE 0 END), "
                 "sum(CASE WHEN coalesce(m.isfix, 0) = 0 AND m.IUserId IS NULL THEN 1 ELSE 0 END) "
                 "FROM aRialeSanad m LEFT JOIN aNoeHazine h ON h.NoeHazine_Sn = m.aNoehazineID "
                 "WHERE m.RadifeSanadID IN (SELECT RadifeSanadID FROM aRialeSanad WHERE coalesce(isfix, 0) <> 0) GROUP BY 1, 2");
        exec(db, "CREATE INDEX temp._vemak_kinds_radif ON _vemak_kinds (radif)");
        const QByteArray unclear = "SELECT radif FROM _vemak_kinds WHERE code > 0 AND (fixed > 1 OR (fixed = 1 AND written > 1))";
        exec(db, "DROP TABLE IF EXISTS temp._vemak_doubles");
        // Each pair of the shape: held (1 handed to accounting, 2 held by a send) and proof (0
        // proven, else the first proof it fails: 1 a stamp missing, 2 the write row not written
        // after the fix, 3 the fixed row's figure not the write's for that kind, 4 that figure
        // the write's only as a unit price where the money was changed at the fix, 5 that
        // figure the write's for another kind too, 6 another kind with more write rows than one),
        // read from the fixed row (f, its UDate kept as stored, to be put back) and the write
        // row (w).
        // The fixed row's figure read as a figure the older write gave: the whole figure, or the
        // unit price (the figure over the row's quantity, at three places); `other`: 2 where the
        // reading fits the write row of another cost kind of the document row too, 1 where that
        // kind has more write rows than the one the write leaves (only its largest figure is at
        // hand, so the reading is not tried against them all).
        const auto whole = [](const QByteArray &figure) -> QByteArray { return "f.GheymateDededizer = " + figure; };
        const auto unit = [](const QByteArray &figure) -> QByteArray {
            return "round(f.GheymateDededizer, 3) = round(" + figure + " / nullif(r.MeghdareVaredeh, 0), 3)";
        };
        const auto other = [](const QByteArray &reading) -> QByteArray {
            return "(SELECT max(CASE WHEN " + reading + " THEN 2 WHEN o.written > 1 THEN 1 ELSE 0 END) FROM _vemak_kinds o "
                   "WHERE o.radif = k.radif AND o.code > 0 AND o.code <> k.code AND o.written > 0)";
        };
        // `unitOnly`: the reading that names the pair rather than proving it.
        const auto settled = [](const QByteArray &proof, const QByteArray &ambiguous, const QByteArray &unitOnly = {}) -> QByteArray {
            return "CASE WHEN " + proof + " THEN CASE " + ambiguous + " WHEN 2 THEN 5 WHEN 1 THEN 6 ELSE 0 END " +
                   (unitOnly.isEmpty() ? QByteArray() : "WHEN " + unitOnly + " THEN 4 ") + "ELSE 3 END";
        };
        exec(db, "CREATE TEMP TABLE _vemak_doubles (sn REAL, radif REAL, code INTEGER, sanad REAL, target REAL, value REAL, held INTEGER, "
                 "proof INTEGER, fixedAt)");
        exec(db, "INSERT INTO _vemak_doubles SELECT k.sn, k.radif, k.code, s.SanadSN, k.target, k.value, "
                 "CASE WHEN coalesce(s.VaziyateMali, 0) >= 4 THEN 1 WHEN " + claimed + " THEN 2 ELSE 0 END, "
                 "CASE WHEN julianday(f.UDate) IS NULL OR julianday(w.IDate) IS NULL THEN 1 "
                 "WHEN julianday(w.IDate) <= julianday(f.UDate) THEN 2 "
                 "WHEN f.GheymateDededizer = f.GheymateVaredeh THEN " + settled(whole("k.value"), other(whole("o.value"))) + " "
                 "WHEN " + unit("f.GheymateVaredeh") + " THEN " + settled(unit("k.value"), other(unit("o.value"))) + " "
                 "ELSE " + settled(whole("k.value"), other(whole("o.value") + " OR " + unit("o.value")), unit("k.value")) + " END, f.UDate "
                 "FROM _vemak_kinds k INNER JOIN aRialeSanad f ON f.RialeSanadSN = k.target INNER JOIN aRialeSanad w ON w.RialeSanadSN = k.sn "
                 "INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = k.radif INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                 "WHERE k.code > 0 AND k.fixed = 1 AND k.written = 1 AND k.radif NOT IN (" + unclear + ")");
        exec(db, "CREATE INDEX temp._vemak_doubles_sanad ON _vemak_doubles (sanad)");
        exec(db, "CREATE INDEX temp._vemak_doubles_target ON _vemak_doubles (target)");
        exec(db, "CREATE INDEX temp._vemak_doubles_radif ON _vemak_doubles (radif, code)");
        const QByteArray named = "SELECT DISTINCT s.SanadSN, s.Shomareh, coalesce(v.Dsc, ''), %1 FROM %2 INNER JOIN aSanad s ON s.SanadSN = %3 "
                                 "LEFT JOIN aVemak v ON v.VemakSN = s.VemakID ORDER BY v.Dsc, s.Shomareh";
        const auto documents = [&](const QByteArray &column, const QByteArray &from, const QByteArray &key) {
            QByteArray sql = named;
            return textRows(db, sql.replace("%1", column).replace("%2", from).replace("%3", key));
        };
        const QList<QStringList> mended = documents(
            "(SELECT group_concat(x.sn || ': ' || CASE WHEN x.value = cast(x.value AS INTEGER) THEN cast(x.value AS INTEGER) ELSE x.value END, "
            "', ') FROM (SELECT d.sn, d.value FROM _vemak_doubles d WHERE d.sanad = s.SanadSN AND d.held = 0 AND d.proof = 0 ORDER BY d.sn) x)",
            "(SELECT DISTINCT sanad FROM _vemak_doubles WHERE held = 0 AND proof = 0) c", "c.sanad");
        // Documents left as they were with a pair: held back with a proven double (1, 2), and
        // with a pair not proven (the first proof it fails), 0 where none.
        const QList<QStringList> left = documents(
            "d.held, d.proof",
            "(SELECT sanad, max(CASE WHEN proof = 0 THEN held ELSE 0 END) AS held, coalesce(min(CASE WHEN proof > 0 THEN proof END), 0) AS proof "
            "FROM _vemak_doubles WHERE held <> 0 OR proof > 0 GROUP BY sanad) d",
            "d.sanad");

        const QByteArray proven = "SELECT %1 FROM _vemak_doubles WHERE held = 0 AND proof = 0";
        exec(db, "DELETE FROM aRialeSanad WHERE RialeSanadSN IN (" + QByteArray(proven).replace("%1", "sn") + ")", kMoneyMendContext);
        // The fixed row keeps the stamps of the finance user's fix: the update passes the stamp
        // trigger by its mark, then puts back the UDate the row had.
        exec(db, "UPDATE aRialeSanad SET GheymateDededizer = (SELECT d.value FROM _vemak_doubles d WHERE d.target = aRialeSanad.RialeSanadSN), "
                 "UDate = " + unstampedUpdateMark() + " WHERE RialeSanadSN IN (" + QByteArray(proven).replace("%1", "target") + ")",
             kMoneyMendContext);
        exec(db, "UPDATE aRialeSanad SET UDate = (SELECT d.fixedAt FROM _vemak_doubles d WHERE d.target = aRialeSanad.RialeSanadSN) "
                 "WHERE RialeSanadSN IN (" + QByteArray(proven).replace("%1", "target") + ")",
             kMoneyMendContext);

        // What stays beside a fixed row, by the document: 1 two fixed write rows of one kind,
        // 2 write rows beside a user's fixed row, 3 another unfixed row that may be a double
        // (of the fixed row's kind, or without maker and kind of the write's).
        const QByteArray removed = "(SELECT count(*) FROM _vemak_doubles d WHERE d.radif = k.radif %1 AND d.held = 0 AND d.proof = 0)";
        const QList<QStringList> kept = documents(
            "k.shape",
            "(SELECT r.SanadID AS sanad, min(CASE WHEN k.unclear > 0 THEN 1 WHEN k.users > 0 AND k.written > 0 THEN 2 ELSE 3 END) AS shape "
            "FROM (SELECT k.radif, max(CASE WHEN k.code > 0 AND (k.fixed > 1 OR (k.fixed = 1 AND k.written > 1)) THEN 1 ELSE 0 END) AS unclear, "
            "sum(k.users) AS users, sum(k.written) - " + QByteArray(removed).replace("%1", "") + " AS written, "
            "max(CASE WHEN k.code > 0 AND k.fixedRows > 0 AND k.unfixed > " + QByteArray(removed).replace("%1", "AND d.code = k.code") +
            " THEN 1 WHEN k.code = 0 AND k.loose > 0 THEN 1 ELSE 0 END) AS beside FROM _vemak_kinds k GROUP BY k.radif) k "
            "INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = k.radif "
            "WHERE k.unclear > 0 OR (k.users > 0 AND k.written > 0) "
            "OR (k.beside > 0 AND NOT EXISTS (SELECT 1 FROM _vemak_doubles d WHERE d.sanad = r.SanadID)) GROUP BY r.SanadID) k",
            "k.sanad");
        exec(db, "DROP TABLE temp._vemak_doubles");
        exec(db, "DROP TABLE temp._vemak_kinds");

        // A row of `documents`: the document's key, number, warehouse, then its column.
        const auto line = [](const QStringList &row, bool mendedHere, const QString &text) {
            return MoneyMendLine{row.value(0), mendedHere, text.arg(QStringLiteral("سند شماره %1 %2").arg(row.value(1), row.value(2)))};
        };
        QList<MoneyMendLine> lines;
        for (const QStringList &row : mended)
            lines << line(row, true, QString::fromUtf16(kMoneyMended).arg(QStringLiteral("%1"), row.value(3)));
        for (const QStringList &row : left)
            if (const int held = row.value(3).toInt())
                lines << line(row, false, QString::fromUtf16(held == 1 ? kMoneyKeptHanded : kMoneyKeptSending));
        for (const QStringList &row : left)
            if (const int proof = row.value(4).toInt())
                lines << line(row, false,
                              QString::fromUtf16(kMoneyKeptUnproved).arg(QStringLiteral("%1"), QString::fromUtf16(kMoneyUnprovedBecause[qBound(1, proof, int(std::size(kMoneyUnprovedBecause))) - 1])));
        const char16_t *const keptBy[] = {kMoneyKeptTwo, kMoneyKeptUser, kMoneyKeptBeside};  // by shape, from 1
        for (int shape = 1; shape <= 3; ++shape)
            for (const QStringList &row : kept)
                if (row.value(3).toInt() == shape)
                    lines << line(row, false, QString::fromUtf16(keptBy[shape - 1]));
        return lines;
    }

    // The lines stored in the mend's transaction, in their order, and the key that says they
    // wait for the program's log.
    void storeMoneyMendLines(sqlite3 *db, const QList<MoneyMendLine> &lines)
    {
        if (lines.isEmpty())
            return;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT INTO main._vemak_money_mend (SanadID, Mended, Line) VALUES (?, ?, ?)", -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(db, kMoneyMendContext);
        }
        for (const MoneyMendLine &l : lines) {
            const QByteArray sanad = l.sanad.toUtf8(), text = l.text.toUtf8();
            sqlite3_bind_text(stmt, 1, sanad.constData(), int(sanad.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(stmt, 2, l.mended ? 1 : 0);
            sqlite3_bind_text(stmt, 3, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) {
                sqlite3_finalize(stmt);
                fail(db, kMoneyMendContext);
            }
        }
        sqlite3_finalize(stmt);
        exec(db, QByteArray("INSERT OR REPLACE INTO main._vemak_meta (key, value) VALUES ('") + kMoneyMendUntold + "', 'lines wait for the log')",
             kMoneyMendContext);
    }

    bool moneyRowsLookedAt(sqlite3 *db)
    {
        return tableExists(db, QStringLiteral("_vemak_meta"))
            && !textRows(db, QByteArray("SELECT 1 FROM main._vemak_meta WHERE key = '") + kMoneyMendMark + "'").isEmpty();
    }

    void markMoneyRowsLookedAt(sqlite3 *db)
    {
        exec(db, "CREATE TABLE IF NOT EXISTS main._vemak_meta (key TEXT PRIMARY KEY, value TEXT)");
        exec(db, QByteArray("INSERT OR REPLACE INTO main._vemak_meta (key, value) VALUES ('") + kMoneyMendMark + "', 'looked at once')",
             kMoneyMendContext);
    }

    void exec(sqlite3 *db, const QByteArray &sql, const QString &context = {})
    {
        char *err = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString message = QString::fromUtf8(err);
            sqlite3_free(err);
            throw error(db, context, message);
        }
    }

    // A write the disk refused is told in Persian naming the file: the one that could grow no
    // more under the file-size limit, else the database's own file (as the folder names it,
    // under its final name), on a full disk or a disk's error.
    DbError error(sqlite3 *db, const QString &context, const QString &message) const
    {
        // A file the upgrade found damaged (its first read of a table may be the money mend's).
        if (std::optional<DbError> damaged = damagedDatabaseError(db))
            return *damaged;
        const int code = sqlite3_errcode(db);
        if (code == SQLITE_IOERR || code == SQLITE_FULL) {
            if (const QStringList grown = filesAtSizeLimit(db); !grown.isEmpty())
                return DbError(QStringLiteral("فايل پايگاه داده %1: ").arg(os::shownPaths(asGiven(db, grown))) + os::fileSizeLimitReason());
            const QString key = m_connections.key(db);
            const QString path = m_pending.contains(key) ? m_pending.value(key).finalPath : m_files.value(key);
            if (code == SQLITE_FULL || diskFull(db, QFileInfo(path).absolutePath()))
                return DbError(QStringLiteral("فايل پايگاه داده %1: ").arg(os::shownPath(path)) + os::fullDiskReason(),
                               sqlite3_extended_errcode(db));
            return DbError(fileError(folderText::kDiskErrorFile, path).message(), sqlite3_extended_errcode(db));
        }
        return DbError(context.isEmpty() ? message : context + QStringLiteral(": ") + message);
    }

    void run(const Script &script, bool schema)
    {
        tsql::Options options;
        options.schemaMode = schema;
        m_current.clear();
        const QStringList batches = tsql::splitOnGo(script.text);
        for (const QString &text : batches) {
            if (text.trimmed().isEmpty())
                continue;
            tsql::Batch batch;
            try {
                batch = tsql::translate(text, options);
            } catch (const tsql::TranslateError &e) {
                throw DbError(QStringLiteral("%1: %2").arg(script.name, e.message()));
            }
            for (const tsql::Stmt &s : batch.statements)
                runStatement(script, s, schema);
        }
    }

    void runStatement(const Script &script, const tsql::Stmt &s, bool schema)
    {
        if (s.kind == tsql::StmtKind::Use) {
            connection(s.database, schema);
            m_current = s.database;
            return;
        }
        if (s.kind == tsql::StmtKind::NoOp)
            return;
        if (s.kind != tsql::StmtKind::Sql)
            throw DbError(QStringLiteral("%1: only plain statements belong in a script").arg(script.name));
        if (m_current.isEmpty())
            throw DbError(QStringLiteral("%1: a statement comes before USE").arg(script.name));
        sqlite3 *db = connection(m_current, false);
        const QString context = QStringLiteral("%1 (%2)").arg(script.name, m_current);

        std::string sql = s.sql.sql;
        QStringList others;
        for (const QString &name : s.sql.databases) {
            if (name.compare(m_current, Qt::CaseInsensitive) == 0)
                sql = requalifyDatabase(sql, name, "main");
            else
                others << name;
        }

        if (s.sql.creates == tsql::ObjectKind::View && !others.isEmpty()) {
            saveSessionView(db, s.sql.createdName, others, sql, context);
            return;
        }
        // On upgrade only the schema's definitions run; its data belongs to creation. Skipped
        // before any attaching, which inside the upgrade's transaction would let go of locks.
        if (schema && !m_creating && s.sql.creates == tsql::ObjectKind::None && s.sql.drops == tsql::ObjectKind::None)
            return;
        for (const QString &name : others)
            attach(db, name, context);

        if (schema && s.sql.creates == tsql::ObjectKind::Table && tableExists(db, s.sql.createdName)) {
            addMissingColumns(db, s.sql, context);
            if (!m_creating)
                requireDeclaredValues(db, s.sql, sql);
            return;
        }
        if (s.sql.creates == tsql::ObjectKind::View)
            exec(db, "DROP VIEW IF EXISTS main." + quotedIdentifier(s.sql.createdName).toUtf8(), context);
        if (s.sql.creates == tsql::ObjectKind::Trigger)
            exec(db, "DROP TRIGGER IF EXISTS main." + quotedIdentifier(s.sql.createdName).toUtf8(), context);
        execStatement(db, sql, context);
    }

    void execStatement(sqlite3 *db, const std::string &sql, const QString &context)
    {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = sql.c_str();
        while (tail && *tail) {
            if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK)
                fail(db, context);
            if (!stmt)
                break;
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE)
                fail(db, context);
        }
    }

    void attach(sqlite3 *db, const QString &name, const QString &context)
    {
        const QString key = QString::number(reinterpret_cast<quintptr>(db)) + u'/' + name.toLower();
        if (m_attached.contains(key))
            return;
        const QString file = m_files.value(name.toLower(), databaseFile(m_folder, name));
        if (file.isEmpty())
            throw DbError(QStringLiteral("%1: database '%2' does not exist").arg(context, name));
        const bool wasInTransaction = !sqlite3_get_autocommit(db);
        if (wasInTransaction)
            exec(db, "COMMIT", context);
        exec(db, "ATTACH DATABASE '" + file.toUtf8().replace('\'', "''") + "' AS " + quotedIdentifier(name).toUtf8(), context);
        if (wasInTransaction)
            exec(db, "BEGIN IMMEDIATE", context);
        m_attached.insert(key);
    }

    static bool tableExists(sqlite3 *db, const QString &name)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", -1,
                           &stmt, nullptr);
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    void addMissingColumns(sqlite3 *db, const tsql::SqlText &create, const QString &context)
    {
        QSet<QString> present;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?, 'main')", -1, &stmt, nullptr);
        const QByteArray n = create.createdName.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            present.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower());
        sqlite3_finalize(stmt);
        for (const auto &[column, definition] : create.columns) {
            if (present.contains(column.toLower()))
                continue;
            const QByteArray sql = "ALTER TABLE main." + quotedIdentifier(create.createdName).toUtf8() + " ADD COLUMN " +
                                   quotedIdentifier(column).toUtf8() + ' ' + QByteArray::fromStdString(definition);
            exec(db, sql, context);
        }
    }

    // Whether a column definition as the translator writes it says NOT NULL (it comes right
    // after the type, before any DEFAULT, CHECK or REFERENCES that could hold the words).
    static bool declaresNotNull(const std::string &definition)
    {
        const QByteArray d = QByteArray::fromStdString(definition).toUpper();
        qsizetype end = d.size();
        for (const char *clause : {" DEFAULT ", " CHECK ", " REFERENCES "}) {
            const qsizetype at = d.indexOf(clause);
            if (at >= 0)
                end = std::min(end, at);
        }
        const qsizetype notNull = d.indexOf(" NOT NULL");
        return notNull >= 0 && notNull < end;
    }

    // A column the script now declares NOT NULL that the file keeps nullable. SQLite cannot
    // alter a column, so the table is made anew from the script's definition and its rows are
    // copied over, with its indexes and triggers, under a savepoint. That happens only when
    // every row has a value in those columns and the file has no column the script lacks;
    // otherwise, or when the copy fails, the table stays as it was: the folder keeps working,
    // its rows without a value wait for the user, and a later upgrade tries again.
    void requireDeclaredValues(sqlite3 *db, const tsql::SqlText &create, const std::string &createSql)
    {
        const QString table = create.createdName;
        QHash<QString, bool> nullable;  // lower-case name
        QStringList present;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, \"notnull\" FROM pragma_table_info(?, 'main')", -1, &stmt, nullptr);
        const QByteArray n = table.toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            present << name;
            nullable.insert(name.toLower(), sqlite3_column_int(stmt, 1) == 0);
        }
        sqlite3_finalize(stmt);
        QSet<QString> declared;
        QStringList tightened;
        for (const auto &[column, definition] : create.columns) {
            declared.insert(column.toLower());
            if (nullable.value(column.toLower(), false) && declaresNotNull(definition))
                tightened << column;
        }
        if (tightened.isEmpty())
            return;
        QStringList columns;
        for (const QString &c : std::as_const(present)) {
            if (!declared.contains(c.toLower()))
                return;  // made anew it would lose that column's data
            columns << quotedIdentifier(c);
        }
        const QByteArray target = "main." + quotedIdentifier(table).toUtf8();
        QStringList empty;
        for (const QString &c : std::as_const(tightened))
            empty << quotedIdentifier(c) + QStringLiteral(" IS NULL");
        if (rowExists(db, "SELECT 1 FROM " + target + " WHERE " + empty.join(QStringLiteral(" OR ")).toUtf8() + " LIMIT 1"))
            return;

        // Indexes and triggers go with the old table; their texts name the table, not its rows.
        QList<QByteArray> dependants;
        sqlite3_prepare_v2(db,
                           "SELECT sql FROM main.sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
                           "AND tbl_name = ? COLLATE NOCASE",
                           -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            dependants << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);

        const QByteArray aside = "main." + quotedIdentifier(QStringLiteral("_vemak_old_") + table).toUtf8();
        const QByteArray list = columns.join(QStringLiteral(", ")).toUtf8();
        exec(db, "SAVEPOINT vemak_require");
        try {
            // The legacy rename leaves the views, triggers and keys that name the table alone.
            exec(db, "PRAGMA legacy_alter_table = ON");
            exec(db, "ALTER TABLE " + target + " RENAME TO " + quotedIdentifier(QStringLiteral("_vemak_old_") + table).toUtf8());
            execStatement(db, createSql, table);
            exec(db, "INSERT INTO " + target + " (" + list + ") SELECT " + list + " FROM " + aside);
            exec(db, "DROP TABLE " + aside);
            for (const QByteArray &sql : std::as_const(dependants))
                exec(db, sql);
            exec(db, "PRAGMA legacy_alter_table = OFF");
            exec(db, "RELEASE vemak_require");
        } catch (const DbError &) {
            exec(db, "ROLLBACK TO vemak_require");
            exec(db, "RELEASE vemak_require");
            exec(db, "PRAGMA legacy_alter_table = OFF");
        }
    }

    bool rowExists(sqlite3 *db, const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            fail(db, QStringLiteral("schema upgrade"));
        }
        const bool found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return found;
    }

    void saveSessionView(sqlite3 *db, const QString &name, const QStringList &databases, std::string sql,
                                const QString &context)
    {
        // CREATE VIEW ... -> CREATE TEMP VIEW ...: made anew on every session.
        const auto at = QByteArray::fromStdString(sql).toUpper().indexOf("VIEW");
        if (at < 0)
            throw DbError(context + QStringLiteral(": cannot read the view %1").arg(name));
        sql = "CREATE TEMP " + sql.substr(std::size_t(at));
        exec(db,
             "CREATE TABLE IF NOT EXISTS main._vemak_session_views (seq INTEGER PRIMARY KEY, name TEXT UNIQUE "
             "COLLATE NOCASE, databases TEXT, sql TEXT)",
             context);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO main._vemak_session_views (name, databases, sql) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(name) DO UPDATE SET databases = ?2, sql = ?3",
                           -1, &stmt, nullptr);
        const QByteArray n = name.toUtf8();
        const QByteArray d = databases.join(u',').toUtf8();
        sqlite3_bind_text(stmt, 1, n.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, sql.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(db, context);
    }

    QString m_folder;
    bool m_creating;
    bool m_inTransaction = false;
    QString m_current;
    QMap<QString, sqlite3 *> m_connections;  // by lower-case database name: the order of the locks
    QMap<QString, QString> m_files;
    QMap<QString, PendingFile> m_pending;  // by lower-case database name: files this upgrade made
    QSet<QString> m_attached;
};

struct StoredVersion {
    int version = 0;
    QString hash;
    QStringList databases;  // empty in files stamped before the list was kept
    bool moneyMendLinesWait = false;  // the warehouse database's: the mend's lines wait for the log
};

// The first bytes of a database file, refusing a file that is empty or no SQLite file;
// read on every check, where reading the stamp would cost a connection and the parsing of
// the file's whole schema.
// The first bytes of a database file, read through SQLite's own file layer. A file this
// process has open in a session carries the session's POSIX locks, and closing any other
// descriptor of that file (a QFile) would drop them all: another program could then write
// under a transaction that believes it holds the file. SQLite's layer keeps such a
// descriptor open until the locks are gone.
QByteArray checkedHeader(const QString &file)
{
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    std::vector<char> storage(size_t(vfs->szOsFile));
    auto *handle = reinterpret_cast<sqlite3_file *>(storage.data());
    // The layer opens no file that is a link (a folder's Vemak.sqlite may be one, to a larger
    // disk): such a path is opened the way SQLite's own open takes it, every link followed
    // first (asked only then: following them costs a stat of each folder on the way). The
    // layer keeps the name it opened until it closes.
    const QByteArray given = QFile::encodeName(file);
    std::vector<char> path(given.constBegin(), given.constEnd() + 1);
    const auto open = [&] {
        int flags = 0;
        if (vfs->xOpen(vfs, path.data(), handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags) == SQLITE_OK)
            return true;
        // A failed open may leave the methods unset; when set, they must still close.
        if (handle->pMethods)
            handle->pMethods->xClose(handle);
        handle->pMethods = nullptr;
        return false;
    };
    if (!open()) {
        path.assign(size_t(vfs->mxPathname) + 1, '\0');
        // A link followed is told as SQLITE_OK_SYMLINK.
        if ((vfs->xFullPathname(vfs, given.constData(), int(path.size()), path.data()) & 0xff) != SQLITE_OK || !open()) {
            // Gone since the folder was read, or a link whose file is gone.
            if (!QFileInfo::exists(file))
                throw fileError(folderText::kMissingFile, file);
            // A file whose mode keeps this program's user out (another user's, or one no one
            // may read); else the disk failed to open it.
            if (::access(given.constData(), R_OK) != 0)
                throw fileError(folderText::kUnreadableFile, file);
            throw fileError(folderText::kDiskErrorFile, file);
        }
    }
    struct Closer {
        sqlite3_file *f;
        ~Closer() { f->pMethods->xClose(f); }
    } closer{handle};
    sqlite3_int64 size = 0;
    if (handle->pMethods->xFileSize(handle, &size) != SQLITE_OK)
        throw fileError(folderText::kDiskErrorFile, file);
    if (size == 0)
        throw fileError(folderText::kEmptyFile, file);
    static const QByteArray kMagic("SQLite format 3", 16);  // with its closing zero byte
    QByteArray header(100, '\0');
    if (size < header.size() || handle->pMethods->xRead(handle, header.data(), int(header.size()), 0) != SQLITE_OK ||
        !header.startsWith(kMagic))
        throw fileError(folderText::kDamagedFile, file);
    // Shorter than the pages its header counts (cut by a copy, a full disk under a copy): SQLite
    // calls that damaged itself, but only at the first read, in whatever words the read meets it.
    // The count holds only when the header's two change counters agree (SQLite's own rule). A
    // checkpoint writes the first page before the ones past the file's end, so while the -wal
    // holds commits a short file is left to SQLite, which reads it through the -wal.
    const auto withoutLog = [&file] {
        struct stat wal {};
        const QByteArray walPath = QFile::encodeName(QFileInfo(file).canonicalFilePath() + QStringLiteral("-wal"));
        return ::stat(walPath.constData(), &wal) != 0 || wal.st_size == 0;
    };
    const auto shorterThanCounted = [](const QByteArray &read, sqlite3_int64 bytes) {
        const quint16 pageSizeField = qFromBigEndian<quint16>(read.constData() + 16);
        const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
        const quint32 pages = qFromBigEndian<quint32>(read.constData() + 28);
        return pages > 0 && pageSize >= 512 && std::memcmp(read.constData() + 24, read.constData() + 92, 4) == 0 &&
            (bytes + pageSize - 1) / pageSize < qint64(pages);
    };
    if (shorterThanCounted(header, size) && withoutLog()) {
        // Read before the header, the size may be of the file before another program's
        // checkpoint (the one that closes the folder's last connection) wrote the first page and
        // the pages past the end, and its -wal gone by the time it is looked for: a whole file
        // read as short. Read again before it is told damaged, in the order that checkpoint
        // cannot come between: the -wal looked for first (gone, no checkpoint is under way),
        // then the header, then the size.
        if (!withoutLog())
            return header;
        if (handle->pMethods->xRead(handle, header.data(), int(header.size()), 0) != SQLITE_OK || !header.startsWith(kMagic) ||
            handle->pMethods->xFileSize(handle, &size) != SQLITE_OK || shorterThanCounted(header, size))
            throw fileError(folderText::kDamagedFile, file);
    }
    return header;
}

// A connection that only reads. It is opened for writing all the same: a read-only
// connection would leave -wal and -shm files behind, which the last connection to close
// otherwise removes.
class StampReader {
public:
    explicit StampReader(const QString &file) : m_file(file)
    {
        const QByteArray uri = databaseUri(file);
        if (sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            throw failure();
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    }
    ~StampReader() { sqlite3_close_v2(m_db); }
    StampReader(const StampReader &) = delete;
    StampReader &operator=(const StampReader &) = delete;

    sqlite3 *db() const { return m_db; }

    int userVersion() const
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA main.user_version", -1, &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            sqlite3_finalize(stmt);
            throw failure();
        }
        const int version = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

    // "no such table" (SQLITE_ERROR) reads as damaged too: the stamp is missing. A folder or
    // file the user may not write, and a full disk, are told as the sessions tell them: a
    // file of the folder in write-ahead mode is read only by a connection that may make its
    // -wal and -shm beside it.
    DbError failure() const
    {
        const int code = sqlite3_extended_errcode(m_db) & 0xff;
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_ERROR)
            return damagedFileError({m_file}, sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        const QString folder = QFileInfo(m_file).absolutePath();
        const QString file = os::shownPath(m_file);
        if (code == SQLITE_CANTOPEN && pastEngineLimit(m_file))
            return folderPathError(folder, false);
        if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR) {
            if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
                return DbError(QStringLiteral("پوشه داده ها %1 فقط خواندني است و برنامه پرونده %2 را نمي تواند بخواند: براي خواندن آن "
                                              "بايد پرونده هاي -wal و -shm را كنار آن بسازد. اجازه نوشتن روي پوشه را بدهيد يا با مسئول "
                                              "سيستم تماس بگيريد و سپس برنامه را دوباره باز كنيد.")
                                   .arg(os::shownPath(folder), file),
                               sqlite3_extended_errcode(m_db));
            if (code == SQLITE_READONLY)
                return DbError(QStringLiteral("پرونده %1 يا پرونده هاي -wal و -shm كنار آن فقط خواندني است و برنامه آن را نمي تواند "
                                              "بخواند. اجازه نوشتن روي آنها را بدهيد يا با مسئول سيستم تماس بگيريد و سپس برنامه را "
                                              "دوباره باز كنيد.")
                                   .arg(file),
                               sqlite3_extended_errcode(m_db));
            if (code == SQLITE_IOERR)
                return DbError(fileError(folderText::kDiskErrorFile, m_file).message(), sqlite3_extended_errcode(m_db));
        }
        return DbError(QStringLiteral("Cannot read %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

private:
    QString m_file;
    sqlite3 *m_db = nullptr;
};

// The version a file carries: the header's, unless its -wal file holds commits not yet
// copied into the file, one of which may have changed it.
int versionOf(const QString &file, const QByteArray &header)
{
    struct stat wal {};
    if (::stat(QFile::encodeName(file + QStringLiteral("-wal")).constData(), &wal) == 0 && wal.st_size > 0)
        return StampReader(file).userVersion();
    return int(qFromBigEndian<quint32>(header.constData() + 60));
}

// The databases each folder's stamps list, as last read or written (by folder): what a
// session checks before it reaches all of them.
struct ListedDatabases {
    std::mutex lock;
    QHash<QString, QStringList> byFolder;
};

ListedDatabases &listedDatabases()
{
    static ListedDatabases listed;
    return listed;
}

QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

void rememberDatabases(const QString &folder, const QStringList &names)
{
    ListedDatabases &listed = listedDatabases();
    std::lock_guard guard(listed.lock);
    listed.byFolder.insert(folderKey(folder), names);
}

std::optional<QStringList> rememberedDatabases(const QString &folder)
{
    ListedDatabases &listed = listedDatabases();
    std::lock_guard guard(listed.lock);
    const auto it = listed.byFolder.constFind(folderKey(folder));
    if (it == listed.byFolder.constEnd())
        return std::nullopt;
    return *it;
}

// Reads a database file's stamp, refusing a file that is empty, no SQLite file, unstamped
// or newer.
StoredVersion readVersion(const QString &file)
{
    checkedHeader(file);
    StampReader reader(file);
    StoredVersion v;
    v.version = reader.userVersion();
    if (v.version > kSchemaVersion)
        throw fileError(folderText::kNewerFile, file);
    sqlite3 *db = reader.db();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM main._vemak_meta", -1, &stmt, nullptr) != SQLITE_OK)
        throw reader.failure();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        if (key == QLatin1String("schema_hash"))
            v.hash = value;
        else if (key == QLatin1String("databases"))
            v.databases = value.split(u',', Qt::SkipEmptyParts);
        else if (key == QLatin1String(kMoneyMendUntold))
            v.moneyMendLinesWait = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw reader.failure();
    if (v.hash.isEmpty())
        throw fileError(folderText::kDamagedFile, file);
    rememberDatabases(QFileInfo(file).absolutePath(), v.databases);
    return v;
}

const QString &currentSchemaHash()
{
    static const QString hash = hashOf(schemaScripts());
    return hash;
}

}  // namespace

std::string requalifyDatabase(const std::string &sql, const QString &from, const char *to)
{
    const QByteArray needle = ('"' + from.toUtf8() + "\".").toLower();
    std::string out;
    out.reserve(sql.size());
    bool inLiteral = false;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            inLiteral = !inLiteral;
            out += c;
            ++i;
            continue;
        }
        if (!inLiteral && c == '"' && i + std::size_t(needle.size()) <= sql.size()) {
            bool match = true;
            for (int k = 0; k < needle.size() && match; ++k) {
                char s = sql[i + std::size_t(k)];
                if (s >= 'A' && s <= 'Z')
                    s = char(s - 'A' + 'a');
                match = s == needle[k];
            }
            if (match) {
                out += '"';
                out += to;
                out += "\".";
                i += std::size_t(needle.size());
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString databaseFile(const QString &folder, const QString &database)
{
    if (database.isEmpty() || database.contains(u'/') || database.contains(u'\\') || database.startsWith(u'.'))
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(database + kExtension);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList({QStringLiteral("*") + kExtension}, QDir::Files);
    for (const QString &entry : entries)
        if (entry.compare(database + kExtension, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QStringList databaseNames(const QString &folder)
{
    QStringList out;
    for (const QString &entry : QDir(folder).entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name))
        out << entry.left(entry.size() - kExtension.size());
    return out;
}

DbError missingDatabase(const QString &folder, const QString &database)
{
    return fileError(folderText::kMissingFile, QDir(folder).filePath(database + kExtension));
}

void checkDatabaseFile(const QString &file)
{
    const QByteArray header = checkedHeader(file);
    if (versionOf(file, header) > kSchemaVersion)
        throw fileError(folderText::kNewerFile, file);
}

namespace {

// Every database of the folder usable, and none that its stamps list gone; `stamps` is the
// list just read, else the one remembered, else read from the folder's files.
void checkFolder(const QString &folder, std::optional<QStringList> stamps)
{
    const QStringList present = databaseNames(folder);
    for (const QString &name : present)
        checkDatabaseFile(QDir(folder).filePath(name + kExtension));
    if (!stamps)
        stamps = rememberedDatabases(folder);
    for (qsizetype i = 0; !stamps && i < present.size(); ++i) {
        const StoredVersion v = readVersion(QDir(folder).filePath(present[i] + kExtension));
        if (!v.databases.isEmpty())
            stamps = v.databases;
    }
    // Stamps older than their list: the databases of the first folders.
    const QStringList expected = stamps && !stamps->isEmpty() ? *stamps : kFirstDatabases;
    for (const QString &name : expected)
        if (databaseFile(folder, name).isEmpty())
            throw missingDatabase(folder, name);
}

// What the program's opening reads of a folder before it works in it: the folder check, and
// every file's stamp, read through SQLite as a session reads its database's when it opens (an
// attached one's schema is read as it is attached). Pages are not read: damage inside them is
// met by the statement that reads them.
void checkFolderAsOpened(const QString &folder)
{
    checkFolder(folder, std::nullopt);
    for (const QString &name : databaseNames(folder))
        readVersion(QDir(folder).filePath(name + kExtension));
}

}  // namespace

void checkDataFolder(const QString &folder)
{
    checkFolder(folder, std::nullopt);
}

qsizetype longestFolderPath()
{
    // Room for the longest name the schema gives a database's file, and for the name an upgrade
    // makes a new one by.
    static const qsizetype longest = [] {
        static const QRegularExpression use(QStringLiteral("^\\s*USE\\s+\\[?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        qsizetype name = 0;
        for (const Script &script : schemaScripts())
            for (auto it = use.globalMatch(script.text); it.hasNext();)
                name = std::max(name, QFile::encodeName(it.next().captured(1) + kExtension).size());
        return longestFilePath() - 1 - name - kUpgradeMark.size() - kProcessIdDigits;
    }();
    return longest;
}

bool createPrivateFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // A umask cannot widen the mode but may narrow it below what the owner needs.
    const bool set = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return set;
}

namespace {

// A pragma's number for one database of the connection; `fallback` when it cannot be read.
qint64 pragmaNumber(sqlite3 *db, const char *name, const char *pragma, qint64 fallback)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA \"" + QByteArray(name).replace('"', "\"\"") + "\"." + pragma;
    qint64 value = fallback;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

QByteArray journalMode(sqlite3 *db, const char *name)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA \"" + QByteArray(name).replace('"', "\"\"") + "\".journal_mode";
    QByteArray mode;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        mode = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower();
    sqlite3_finalize(stmt);
    return mode;
}

// The key of the URI parameter that carries the path a database's file was given by.
constexpr char kGivenPathKey[] = "vemakpath";

}  // namespace

QByteArray indexHeader(sqlite3_file *file)
{
    constexpr int kHeader = 48;
    volatile void *mapped = nullptr;
    if (file->pMethods->iVersion < 2 || file->pMethods->xShmMap(file, 0, kIndexRegion, 0, &mapped) != SQLITE_OK || !mapped)
        return {};
    QByteArray out(kHeader, Qt::Uninitialized);
    for (int i = 0; i < kHeader; ++i)
        out[i] = static_cast<const volatile char *>(mapped)[i];
    return out;
}

quint32 indexedFrames(const QByteArray &header)
{
    quint32 frames = 0;
    std::memcpy(&frames, header.constData() + 16, sizeof frames);
    return frames;
}

quint32 indexedPages(const QByteArray &header)
{
    quint32 pages = 0;
    std::memcpy(&pages, header.constData() + 20, sizeof pages);
    return pages;
}

// Files grow a page at a time (a -wal's page with its frame header).
QStringList filesAtSizeLimit(sqlite3 *db, const QList<QByteArray> &databases)
{
    QStringList out;
    if (!os::fileSizeLimit())
        return out;
    QStringList others;  // of the databases not asked for
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
        const char *opened = sqlite3_db_filename(db, name);
        if (!opened || !*opened)
            continue;
        QStringList &into = databases.isEmpty() || databases.contains(QByteArray(name)) ? out : others;
        const QString file = QString::fromUtf8(opened);
        const qint64 pageSize = pragmaNumber(db, name, "page_size", 65536);
        if (journalMode(db, name) == "wal") {
            if (os::atFileSizeLimit(file + QStringLiteral("-wal"), pageSize + 24))
                into << file + QStringLiteral("-wal");
            // A checkpoint grows the file to the size of the database the -wal's last commit
            // left (a save under way is not in it), and cannot past the limit: the -wal then
            // keeps every page and grows at each save.
            sqlite3_file *handle = nullptr;
            QByteArray header;
            if (sqlite3_file_control(db, name, SQLITE_FCNTL_FILE_POINTER, &handle) == SQLITE_OK && handle && handle->pMethods)
                header = indexHeader(handle);
            const qint64 checkpointed = header.isEmpty() ? 0 : qint64(indexedPages(header)) * pageSize;
            if (checkpointed > QFileInfo(file).size() && os::pastFileSizeLimit(checkpointed))
                into << file;
            continue;
        }
        for (const QString &path : QStringList{file, file + QStringLiteral("-journal")})
            if (os::atFileSizeLimit(path, pageSize + 24))
                into << path;
    }
    // The save's own databases unknown for certain (SQLite told a write it refused after its
    // transaction ended): what it could not write is among the rest.
    return out.isEmpty() ? others : out;
}

bool diskFull(sqlite3 *db, const QString &folder)
{
    return sqlite3_system_errno(db) == ENOSPC || (!folder.isEmpty() && os::lacksRoomFor(folder, 1));
}

QByteArray databaseUri(const QString &file)
{
    const QByteArray path = QUrl::toPercentEncoding(file, "/");
    return "file:" + path + "?mode=rw&" + kGivenPathKey + '=' + QUrl::toPercentEncoding(file);
}

QStringList asGiven(sqlite3 *db, const QStringList &files)
{
    QStringList out;
    for (const QString &file : files) {
        QString shown = file;
        for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
            const char *opened = sqlite3_db_filename(db, name);
            const char *given = opened && *opened ? sqlite3_uri_parameter(opened, kGivenPathKey) : nullptr;
            if (!given || !*given)
                continue;
            const QString real = QString::fromUtf8(opened);
            const QString path = QString::fromUtf8(given);
            if (file == real) {
                shown = path;
                break;
            }
            if (file.size() > real.size() && file.startsWith(real) && file.at(real.size()) == u'-') {
                if (!QFileInfo(path).isSymLink())
                    shown = path + file.mid(real.size());
                break;
            }
        }
        out << shown;
    }
    return out;
}

namespace {

// The damage SQLite's words tell, for an error that kept no code: its code, else 0.
int damageCode(const QString &words)
{
    if (words == QLatin1String(sqlite3_errstr(SQLITE_CORRUPT)) || words.startsWith(QLatin1String("malformed database schema")))
        return SQLITE_CORRUPT;
    if (words == QLatin1String(sqlite3_errstr(SQLITE_NOTADB)))
        return SQLITE_NOTADB;
    return words.contains(QLatin1String("no such table: ")) ? SQLITE_ERROR : 0;
}

QByteArray quotedSchema(const char *schema)
{
    return '"' + QByteArray(schema).replace('"', "\"\"") + '"';
}

// The databases of the connection (the temporary store left out) with their files as SQLite
// names them.
QList<std::pair<QByteArray, QString>> connectionDatabases(sqlite3 *db)
{
    QList<std::pair<QByteArray, QString>> out;
    for (int i = 0; const char *name = sqlite3_db_name(db, i); ++i) {
        const char *file = sqlite3_db_filename(db, name);
        if (i != 1 && file && *file)
            out.append({QByteArray(name), QString::fromUtf8(file)});
    }
    return out;
}

// The tables the schema scripts make, by database (names in lower case): what each file holds
// while its stamp is current. Read once, when a table is first found missing.
const QHash<QString, QSet<QString>> &schemaScriptTables()
{
    static const QHash<QString, QSet<QString>> tables = [] {
        QHash<QString, QSet<QString>> out;
        tsql::Options options;
        options.schemaMode = true;
        for (const Script &script : schemaScripts()) {
            QString current;
            for (const QString &text : tsql::splitOnGo(script.text)) {
                tsql::Batch batch;
                try {
                    batch = tsql::translate(text, options);
                } catch (const tsql::TranslateError &) {
                    continue;  // the upgrade refuses such a script before any file is stamped with it
                }
                for (const tsql::Stmt &st : batch.statements) {
                    if (st.kind == tsql::StmtKind::Use)
                        current = st.database;
                    else if (st.kind == tsql::StmtKind::Sql && st.sql.creates == tsql::ObjectKind::Table)
                        out[(st.sql.createdDatabase.isEmpty() ? current : st.sql.createdDatabase).toLower()].insert(
                            st.sql.createdName.toLower());
                }
            }
        }
        return out;
    }();
    return tables;
}

// Whether one database of the connection carries this program's current stamp.
bool stampIsCurrent(sqlite3 *db, const char *schema)
{
    if (pragmaNumber(db, schema, "user_version", -1) != kSchemaVersion)
        return false;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "SELECT value FROM " + quotedSchema(schema) + "._vemak_meta WHERE key = 'schema_hash'";
    bool current = false;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        current = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))) == currentSchemaHash();
    sqlite3_finalize(stmt);
    return current;
}

// The file of the connection that lacks a table SQLite's "no such table" names, where the
// schema scripts make it in that file's database and the file's stamp is current; empty when
// none does (a table no script makes, a session's "#" table, a database not attached, or an
// older file that the next upgrade makes the table in).
QString fileMissingScriptTable(sqlite3 *db, const QString &words)
{
    static const QLatin1String kNoSuchTable("no such table: ");
    QString named = words.mid(words.indexOf(kNoSuchTable) + kNoSuchTable.size()).trimmed();
    QString qualifier;
    if (const qsizetype dot = named.indexOf(u'.'); dot > 0) {
        qualifier = named.left(dot);
        named = named.mid(dot + 1);
    }
    if (named.isEmpty() || named.startsWith(u'#') || qualifier.compare(u"temp", Qt::CaseInsensitive) == 0)
        return {};
    for (const auto &[schema, file] : connectionDatabases(db)) {
        if (!qualifier.isEmpty() && qualifier.compare(QString::fromUtf8(schema), Qt::CaseInsensitive) != 0)
            continue;
        // The database as the folder names it: its file's name as the program gave it.
        const QString database = QFileInfo(asGiven(db, {file}).constFirst()).completeBaseName();
        if (!schemaScriptTables().value(database.toLower()).contains(named.toLower()))
            continue;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = "SELECT 1 FROM " + quotedSchema(schema) + ".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE";
        bool present = true;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            const QByteArray n = named.toUtf8();
            sqlite3_bind_text(stmt, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            present = sqlite3_step(stmt) == SQLITE_ROW;
        }
        sqlite3_finalize(stmt);
        if (!present && stampIsCurrent(db, schema))
            return file;
    }
    return {};
}

// Whether SQLite's check of one database of the connection passes it; a check that cannot run
// for another reason (a lock) proves nothing.
bool passesSqliteCheck(sqlite3 *db, const char *schema, const char *check)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = "PRAGMA " + quotedSchema(schema) + '.' + check + "(1)";
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    bool passes = true;
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        passes = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    else if (rc != SQLITE_OK && rc != SQLITE_DONE)
        passes = (sqlite3_extended_errcode(db) & 0xff) != SQLITE_CORRUPT && (sqlite3_extended_errcode(db) & 0xff) != SQLITE_NOTADB;
    sqlite3_finalize(stmt);
    return passes;
}

// The damaged file among the connection's: SQLite does not say which file a damaged page is
// of. The folder check's reading of each header first, then SQLite's quick check of each
// database and, when it finds nothing, its full check (an index that no longer matches its
// table). Each file only when the one before it passed; every file when none is found.
QStringList damagedFilesOf(sqlite3 *db)
{
    const auto databases = connectionDatabases(db);
    for (const auto &[schema, file] : databases) {
        try {
            checkedHeader(file);
        } catch (const DbError &) {
            return {file};
        }
    }
    for (const char *check : {"quick_check", "integrity_check"})
        for (const auto &[schema, file] : databases)
            if (!passesSqliteCheck(db, schema.constData(), check))
                return {file};
    QStringList all;
    for (const auto &entry : databases)
        all << entry.second;
    return all;
}

}  // namespace

std::optional<DbError> damagedDatabaseError(sqlite3 *db, const QString &file)
{
    return damagedDatabaseError(db, sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), file);
}

std::optional<DbError> damagedDatabaseError(sqlite3 *db, int code, const QString &words, const QString &file)
{
    const int primary = code ? code & 0xff : damageCode(words);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        if (!file.isEmpty())
            return damagedFileError({file}, code ? code : primary, words);
        if (!db)
            return std::nullopt;
        return damagedFileError(asGiven(db, damagedFilesOf(db)), code ? code : primary, words);
    }
    if (primary != SQLITE_ERROR || !db || !words.contains(QLatin1String("no such table: ")))
        return std::nullopt;
    const QString missing = fileMissingScriptTable(db, words);
    if (missing.isEmpty())
        return std::nullopt;
    return damagedFileError(asGiven(db, {missing}), code ? code : primary, words);
}

QList<Script> schemaScripts()
{
    return scriptsUnder(QStringLiteral(":/vemak/schema"));
}

QList<Script> demoScripts()
{
    return scriptsUnder(QStringLiteral(":/vemak/demo"));
}

QList<Script> demoProcedureScripts()
{
    return scriptsUnder(QStringLiteral(":/vemak/demo/procedures"));
}

void runDemoProcedureScripts(const QString &folder, const QList<Script> &scripts)
{
    const std::unique_ptr<Session> session = Session::open(folder, QStringLiteral("Vemak"));
    for (const Script &script : scripts) {
        for (const QString &batch : tsql::splitOnGo(script.text)) {
            if (batch.trimmed().isEmpty())
                continue;
            BatchResult result;
            try {
                result = session->execute(batch);
            } catch (const DbError &e) {
                throw DbError(QStringLiteral("%1: %2").arg(script.name, e.message()));
            }
            // A step's procedures give rows back only to say why they did nothing (a refusal's
            // message, the documents that hold an issue back).
            for (const ResultSet &rows : std::as_const(result.resultSets))
                if (rows.rowCount() > 0)
                    throw DbError(QStringLiteral("%1: %2").arg(script.name, rows.value(0, 0).toString()));
        }
    }
}

bool creationUnfinished(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QLatin1String(kCreationMark))).isFile();
}

Creation creationState(const QString &folder)
{
    const bool marked = creationUnfinished(folder);
    // A whole folder's lock is held for a moment too: by a creation asked for it, which finds
    // it whole.
    if (!marked && !databaseNames(folder).isEmpty())
        return Creation::None;
    bool held = false;
    if (const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
    }
    if (held)
        return Creation::UnderWay;
    return marked ? Creation::CutShort : Creation::None;
}

namespace {

// Puts what a creation did to a folder's entries on the disk: the mark before the first
// database, its removal after the last write, whatever order the file system keeps.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString markPart(const QString &mark)
{
    return mark + QStringLiteral(".part");
}

// Why the system refused to make or write a folder (`error` its error number), in the words of
// a user, naming `where` it refused.
QString folderFailure(int error, const QString &where)
{
    const auto told = [&where](const char16_t *text) { return QString::fromUtf16(text).arg(os::shownPath(where)); };
    switch (error) {
    case ELOOP:
        return told(folderText::kLinkLoop);
    case ENOENT:
        return told(folderText::kDanglingLink);
    case ENOTDIR:
        return told(folderText::kFileOnPath);
    case EACCES:
    case EPERM:
        return told(folderText::kNoRightToWrite);
    case EROFS:
        return told(folderText::kReadOnlyDisk);
    case ENOSPC:
    case EDQUOT:
        return told(folderText::kFullDisk);
    case ENAMETOOLONG:
        return told(folderText::kPathTooLong);
    case EIO:
        return told(folderText::kDiskError);
    default:
        return QString::fromUtf16(folderText::kRefusedBySystem).arg(os::shownPath(where), QString::number(error));
    }
}

// The system's refusal met while making a folder: its error number and where it met it.
struct FolderRefusal {
    int error = 0;
    QString where;
};

// Makes the folder and each folder above it that is not there (as mkdir -p does), keeping the
// system's own error: Qt's mkpath says only that it failed. `made`: the folder itself was made.
FolderRefusal makeFolders(const QString &folder, bool &made)
{
    made = false;
    QByteArray path = QFile::encodeName(QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if ((end < path.size() && path.at(end) != '/') || path.at(end - 1) == '/')
            continue;
        const QByteArray prefix = path.left(end);
        if (::mkdir(prefix.constData(), S_IRWXU | S_IRWXG | S_IRWXO) == 0) {
            made = end == path.size();
            continue;
        }
        const int error = errno;
        const QString at = QFile::decodeName(prefix);
        if (error != EEXIST)
            return {error, error == ELOOP || error == ENAMETOOLONG ? at : QFileInfo(at).path()};
        // There: a folder, or a link that leads to one; else what stands in the way.
        struct stat st {};
        if (::stat(prefix.constData(), &st) != 0)
            return {errno, at};
        if (!S_ISDIR(st.st_mode))
            return {ENOTDIR, at};
    }
    return {};
}

// The creation's lock on a folder (creationState), let go of when this goes (or when the process
// ends, however it ends).
class CreationLock {
public:
    CreationLock() = default;
    CreationLock(const CreationLock &) = delete;
    CreationLock &operator=(const CreationLock &) = delete;
    ~CreationLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Makes the folder when it is not there and takes its lock, waiting while another process
    // holds it (`waiting` told first, when that process is making the folder rather than finding
    // it whole). A folder taken away while this one waited (a failed creation takes away the
    // folder it made) is made again. Throws the creation's refusal.
    void take(const QString &folder, const std::function<void(const QString &)> &waiting)
    {
        const QByteArray path = QFile::encodeName(folder);
        const QString notMade = QString::fromUtf16(folderText::kFolderNotMade).arg(os::shownPath(folder));
        bool told = false;
        for (;;) {
            if (const FolderRefusal refused = makeFolders(folder, m_made); refused.error != 0)
                throw DbError(notMade + folderFailure(refused.error, refused.where));
            m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (m_fd < 0) {
                if (errno == ENOENT)
                    continue;
                throw DbError(notMade + folderFailure(errno, folder));
            }
            if (!tryLock()) {
                if (errno != EWOULDBLOCK)
                    throw DbError(notMade + folderFailure(errno, folder));
                if (!told && waiting && (creationUnfinished(folder) || databaseNames(folder).isEmpty())) {
                    waiting(QString::fromUtf16(folderText::kWaitingForCreation).arg(os::shownPath(folder)));
                    told = true;
                }
                int locked;
                while ((locked = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
                }
                if (locked != 0)
                    throw DbError(notMade + folderFailure(errno, folder));
            }
            struct stat held {}, named {};
            if (::fstat(m_fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
                && held.st_ino == named.st_ino)
                return;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    // Whether this process made the folder itself.
    bool made() const { return m_made; }

private:
    // The lock at once, or within a moment: a start asking whether the folder is being made
    // (creationState) holds it for an instant, and is no creation to wait for or to tell of.
    bool tryLock()
    {
        for (int tries = 0;; ++tries) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK || tries == 10)
                return false;
            ::usleep(2000);
        }
    }

    int m_fd = -1;
    bool m_made = false;
};

// The mark names what the folder held before the creation, one name a line: written whole
// under a name of its own first, so a mark is never found cut short.
void markCreation(const QString &folder, const QString &mark, const QStringList &before)
{
    QFile part(markPart(mark));
    const QByteArray text = before.join(u'\n').toUtf8();
    const bool written = part.open(QIODevice::WriteOnly | QIODevice::Truncate) && part.write(text) == text.size() && part.flush()
        && ::fsync(part.handle()) == 0;
    if (!written || !part.rename(mark)) {
        const QString why = os::writeFailure(part, text.size());
        part.remove();
        throw DbError(QString::fromUtf16(folderText::kFolderNotMade).arg(os::shownPath(folder)) + why);
    }
    syncFolder(folder);
}

QStringList folderEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Takes away every file a creation made: those the folder did not hold before it (a creation
// makes no folders). The mark goes last, and only when asked. Only under the creation's lock:
// what it takes away is never the files of a creation under way.
void removeCreated(const QString &folder, const QString &mark, const QStringList &before, bool withMark)
{
    const QString markName = QFileInfo(mark).fileName();
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entry.fileName() != markName && !before.contains(entry.fileName()))
            QFile::remove(entry.filePath());
    if (withMark) {
        syncFolder(folder);
        QFile::remove(mark);
    }
}

// The money mend's lines that wait for the program's log, on a connection of the warehouse
// database (`known`: the lines the mend just stored, else read from the folder): written there
// and synced, and only then the key that says they wait deleted, all under the database's
// write lock, so that a second program opening the folder meanwhile finds them told. A line is
// told twice when the program ends after the log's write began and before that commit: within
// the write (the lines it had put in the file, the last perhaps cut short), before the sync or
// after it. A log that
// cannot take them (none set, a file that cannot be written: its writer tells why) and a folder
// busy past the wait leave them to the next opening; the opening itself goes on.
void tellMoneyMendLines(sqlite3 *db, const QStringList &known = {})
{
    if (!os::logWriter())
        return;
    const auto run = [db](const QByteArray &sql) { return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK; };
    if (!run("BEGIN IMMEDIATE"))
        return;
    QStringList lines = known;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray waiting = QByteArray("SELECT 1 FROM main._vemak_meta WHERE key = '") + kMoneyMendUntold + "'";
    bool wait = sqlite3_prepare_v2(db, waiting.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (wait && lines.isEmpty()) {
        int rc = sqlite3_prepare_v2(db, "SELECT Line FROM main._vemak_money_mend ORDER BY Seq", -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        wait = rc == SQLITE_DONE;
    }
    if (wait && (lines.isEmpty() || os::logLinesSynced(lines)) &&
        run(QByteArray("DELETE FROM main._vemak_meta WHERE key = '") + kMoneyMendUntold + "'"))
        run("COMMIT");
    if (!sqlite3_get_autocommit(db))
        run("ROLLBACK");
}

// The same at a later opening, on a connection of its own. It waits only a moment for the write
// lock: an opening never waits behind another program's save for lines that are safe in the
// folder and are told at a later opening.
void tellMoneyMendLines(const QString &folder)
{
    const QString file = databaseFile(folder, QStringLiteral("Vemak"));
    if (file.isEmpty() || !os::logWriter())
        return;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 200);
        tellMoneyMendLines(db);
    }
    sqlite3_close_v2(db);
}

}  // namespace

void createDataFolder(const QString &folder, bool withDemo, const std::function<void(const QString &)> &waiting)
{
    QDir dir(folder);
    const QString shown = os::shownPath(folder);
    const QString notMade = QString::fromUtf16(folderText::kFolderNotMade).arg(shown);
    if (enginePath(folder).size() > longestFolderPath())
        throw folderPathError(folder, true);
    // Held to the end: a second creation waits here, and then finds the folder whole (or cut
    // short, when this one's process was ended).
    CreationLock lock;
    lock.take(folder, waiting);
    const bool made = lock.made();
    const QString mark = dir.filePath(QLatin1String(kCreationMark));
    QStringList before;
    if (creationUnfinished(folder)) {
        // A creation cut short (a kill, a crash, the machine's end): it held the lock this one
        // now holds. What it made goes, and the folder is made again under the same mark.
        QFile read(mark);
        if (read.open(QIODevice::ReadOnly))
            before = QString::fromUtf8(read.readAll()).split(u'\n', Qt::SkipEmptyParts);
        removeCreated(folder, mark, before, false);
    } else {
        // Databases without the mark are a folder someone uses, or one an older program began;
        // neither is ever replaced.
        if (!databaseNames(folder).isEmpty()) {
            try {
                checkFolderAsOpened(folder);
            } catch (const DbError &e) {
                throw DbError(QString::fromUtf16(folderText::kFolderNotWhole).arg(shown, e.message()), e.code());
            }
            throw DbError(QString::fromUtf16(folderText::kFolderMade).arg(shown), kFolderMadeCode);
        }
        QFile::remove(markPart(mark));  // a mark cut while written: nothing was made after it
        before = folderEntries(folder);
        try {
            markCreation(folder, mark, before);
        } catch (const DbError &) {
            if (made)
                QDir().rmdir(folder);
            throw;
        }
    }
    // A creation stopped half-way (a full disk, the file-size limit) takes away what it made:
    // a folder left with part of its databases would be taken for a whole one at the next start.
    try {
        if (::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
            throw DbError(notMade + (errno == EPERM ? QString::fromUtf16(folderText::kOthersFolder) : folderFailure(errno, folder)));
        installScripts(folder, schemaScripts(), withDemo ? demoScripts() : QList<Script>(), true);
        if (withDemo)
            runDemoProcedureScripts(folder, demoProcedureScripts());
    } catch (const DbError &e) {
        removeCreated(folder, mark, before, true);
        if (made)
            QDir().rmdir(folder);
        throw DbError(QStringLiteral("پوشه داده ها %1 ساخته نشد و آنچه از آن ساخته شده بود پاك شد: ").arg(shown) + e.message(),
                      e.code());
    }
    // Whole: its last write on the disk before the mark goes.
    syncFolder(folder);
    if (::unlink(QFile::encodeName(mark).constData()) != 0)
        throw DbError(notMade + folderFailure(errno, folder));
    syncFolder(folder);
}

void installScripts(const QString &folder, const QList<Script> &schema, const QList<Script> &data, bool creating)
{
    const QString hash = hashOf(schema);
    Installer installer(folder, creating);
    if (!creating) {
        // Every existing database first, so the upgrade holds all their write locks at once.
        for (const QString &name : databaseNames(folder))
            installer.connection(name, false);
        installer.begin();
        installer.setInTransaction(true);
    }
    for (const Script &s : schema)
        installer.runSchema(s);
    // Before any data: the demo's rows are stamped, numbered and copied like every other.
    installer.installTriggers();
    if (creating)
        installer.markNewFolderMoneyRows();
    const std::optional<QStringList> linesWait = creating ? std::nullopt : installer.mendMoneyRows();
    if (creating)
        for (const Script &s : data)
            installer.runData(s);
    installer.finish(hash);
    if (linesWait) {
        // The upgrade's own connection where it is still open (no database was made).
        if (sqlite3 *warehouse = installer.warehouse())
            tellMoneyMendLines(warehouse, *linesWait);
        else
            tellMoneyMendLines(folder);
    }
}

void upgradeIfOlder(const QString &folder, const QString &file)
{
    const StoredVersion stored = readVersion(file);
    checkFolder(folder, stored.databases);
    if (stored.version == kSchemaVersion && stored.hash == currentSchemaHash()) {
        if (stored.moneyMendLinesWait)
            tellMoneyMendLines(folder);
        return;
    }
    // Two programs may upgrade at once: every step is idempotent and each runs under the
    // write locks of all the folder's databases (taken in one order), so the second finds
    // nothing left to do.
    installScripts(folder, schemaScripts(), {}, false);
}

}  // namespace vemak::server
