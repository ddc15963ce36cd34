#pragma once
// A data folder of the embedded server: one SQLite file per database ("Vemak.sqlite",
// "Common.sqlite", "TorveloSecurity.sqlite" and the sibling databases the SQL names),
// made from the schema scripts of src/server/schema and, for the demo, filled by the
// scripts of src/server/demo.
//
// Schema scripts are T-SQL: "USE <database>" chooses (and, when new, creates) the file
// the following statements go to; "GO" separates batches. A view that reads another
// database cannot live in a SQLite file, so it is kept in the table _vemak_session_views
// of its database and made as a TEMP view on every session that opens that database.
//
// Versions: every file records the schema version and a hash of the scripts. A folder of
// an older version (or of the same version with other scripts) is upgraded in place:
// missing tables, columns, indexes and databases are added and views remade; data stays, but
// for the mend of the money rows an older procurement write provably doubled (removed; what it
// did and the documents it leaves to a finance user kept in the folder and named in the
// program's log; docs/decisions.md "Money rows the procurement write doubled").
// A column the scripts now declare NOT NULL is made so by making its table anew and copying
// the rows, when every row has a value there; otherwise the table is left as it was.
// A folder made by a newer program is refused.
//
// Checks before use. A folder is checked before a session opens on it and again before a
// session first reaches all its databases: a database file that is empty (zero bytes), is
// no SQLite file, is shorter than its header says, carries no stamp of this program or was
// made by a newer program, and a database that the folder had when it was last stamped but
// whose file is gone, stop the work with a Persian message naming the file. Nothing is
// written before these checks pass, so a damaged folder is never "repaired" into empty
// databases. The checks read headers and stamps, not pages: a page damaged inside a file, or
// a table gone from it, is told with the same message when a statement meets it
// (damagedDatabaseError). A folder whose path leaves no room for its files' paths within the
// database engine's limit (longestFolderPath) is refused at its making and at its opening, before
// anything is written.
//
// Locks. The upgrade takes the write lock of every database file in one order, by name
// without letter case, so two programs upgrading one folder cannot wait on each other.
//
// Privacy. The security database holds credential hashes: the folder is made 0700 and
// every database file 0600 whatever the umask; SQLite gives the -wal, -shm and -journal
// files it makes beside a database the database's own mode.

#include "platform/base/DbTypes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_file;

namespace vemak::server {

// Raised where a build before would do harm on a folder this one has upgraded: every build
// refuses a file of a higher version before it writes anything (kNewerFile). 2: the builds of
// version 1 ran their own broader mend of money rows at an upgrade.
inline constexpr int kSchemaVersion = 2;

// The messages of a folder that cannot be used; %1 is the file's path.
namespace folderText {
inline constexpr char16_t kEmptyFile[] =
    u"پرونده داده‌هاي %1 خالي است (صفر بايت). برنامه با آن كار نمي‌كند؛ آن را از نسخه پشتيبان برگردانيد.";
inline constexpr char16_t kMissingFile[] =
    u"پرونده داده‌هاي %1 پيدا نشد. برنامه بدون آن كار نمي‌كند؛ آن را از نسخه پشتيبان برگردانيد.";
inline constexpr char16_t kDamagedFile[] =
    u"پرونده %1 آسيب ديده است يا پرونده داده‌هاي اين برنامه نيست. برنامه با آن كار نمي‌كند؛ همه برنامه‌هايي را كه با اين "
    u"پوشه داده‌ها كار مي‌كنند ببنديد و آن را از نسخه پشتيبان برگردانيد.";
inline constexpr char16_t kNewerFile[] =
    u"پرونده داده‌هاي %1 با نسخه تازه‌تري از برنامه ساخته شده است؛ برنامه را به‌روز كنيد.";
inline constexpr char16_t kUnreadableFile[] =
    u"برنامه اجازه خواندن پرونده داده‌هاي %1 را ندارد. اجازه خواندن و نوشتن آن را به كاربر برنامه بدهيد يا با مسئول سيستم "
    u"تماس بگيريد و سپس برنامه را دوباره باز كنيد.";
inline constexpr char16_t kDiskErrorFile[] =
    u"خواندن پرونده %1 با خطاي ديسك روبرو شد (ديسك پوشه داده ها پر است يا خطا دارد). ديسك را بررسي كنيد يا با مسئول "
    u"سيستم تماس بگيريد و سپس برنامه را دوباره باز كنيد.";
// The refusals of the folder's creation and of the embedded server's start; %1 is the folder's
// path (the server's address where it names no folder).
inline constexpr char16_t kUnfinishedFolder[] =
    u"ساخت پوشه داده‌هاي %1 تمام نشده است (برنامه‌اي كه آن را مي‌ساخت پيش از پايان بسته شد). برنامه با آن كار "
    u"نمي‌كند؛ scripts/run يا «Vemak --create-demo» آن را دوباره مي‌سازد.";
inline constexpr char16_t kMissingFolder[] =
    u"پوشه داده‌هاي %1 پيدا نشد. اگر روي ديسك يا پوشه اشتراكي ديگري است، آن را در دسترس بگذاريد و سپس برنامه را "
    u"دوباره باز كنيد.";
inline constexpr char16_t kNoFolderNamed[] =
    u"نشاني سرور «%1» پوشه داده‌اي را نام نمي‌برد. پس از «embedded:» راه پوشه داده‌ها را بنويسيد.";
// A folder the opening check passes: its files are there and open, their pages unread.
inline constexpr char16_t kFolderMade[] =
    u"پوشه داده‌هاي %1 از پيش ساخته شده است و دوباره ساخته نمي‌شود؛ داده‌هاي آن همان مي‌ماند. همه پرونده‌هاي داده آن "
    u"هست و باز مي‌شود؛ درستي داده‌هاي درون آنها اينجا بررسي نشده است.";
inline constexpr char16_t kFolderNotWhole[] =
    u"پوشه %1 پرونده داده دارد ولي برنامه با آن كار نمي‌كند، و دوباره ساخته نمي‌شود:\n%2\nاگر اين پوشه داده‌هاي "
    u"يك محل است، همان كه در بالا آمده را انجام دهيد؛ اگر مانده ساختني است كه تمام نشد (برنامه‌اي كه آن را "
    u"مي‌ساخت پيش از پايان بسته شد)، مي‌توان آن را پاك كرد تا دوباره ساخته شود.";
inline constexpr char16_t kFolderNotMade[] = u"پوشه داده‌هاي %1 ساخته نشد: ";
inline constexpr char16_t kFolderBeingMade[] =
    u"پوشه داده‌هاي %1 را برنامه ديگري همين حالا مي‌سازد. صبر كنيد تا ساخت آن تمام شود و سپس برنامه را دوباره باز كنيد.";
inline constexpr char16_t kWaitingForCreation[] =
    u"پوشه داده‌هاي %1 را برنامه ديگري همين حالا مي‌سازد؛ تا ساخت آن تمام شود صبر مي‌شود.";
inline constexpr char16_t kDemoFolderMade[] = u"پوشه داده‌هاي نمونه در %1 ساخته شد.";
// Why the system refused to make or write the folder (after kFolderNotMade); %1 is what refused
// it: the folder it could not write in, or what stands in the folder's way on its path.
inline constexpr char16_t kLinkLoop[] =
    u"راه %1 از پيوندهايي مي‌گذرد كه به يكديگر برمي‌گردند و به هيچ پوشه‌اي نمي‌رسند. پيوند را درست كنيد يا پوشه ديگري را نام "
    u"ببريد.";
inline constexpr char16_t kDanglingLink[] =
    u"%1 پيوندي است به جايي كه وجود ندارد. پيوند را درست كنيد يا پوشه ديگري را نام ببريد.";
inline constexpr char16_t kFileOnPath[] = u"%1 پرونده است، نه پوشه. پوشه ديگري را نام ببريد.";
inline constexpr char16_t kNoRightToWrite[] =
    u"كاربر اين برنامه اجازه نوشتن در %1 را ندارد. پوشه ديگري را نام ببريد يا با مسئول سيستم تماس بگيريد.";
inline constexpr char16_t kOthersFolder[] =
    u"اين پوشه از آن كاربر ديگري است و برنامه نمي تواند آن را فقط براي كاربر خود كند.";
inline constexpr char16_t kReadOnlyDisk[] =
    u"%1 روي ديسكي است كه فقط خواندني است. پوشه ديگري را نام ببريد يا با مسئول سيستم تماس بگيريد.";
inline constexpr char16_t kFullDisk[] =
    u"ديسك %1 پر است. فضاي ديسك را آزاد كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.";
inline constexpr char16_t kPathTooLong[] =
    u"راه %1 بلندتر از آن است كه سيستم مي‌پذيرد. پوشه‌اي با راه كوتاه‌تر را نام ببريد.";
// The refusal of a folder's opening, as kFolderNotMade is of its making; %1 is the folder's path.
inline constexpr char16_t kFolderNotOpened[] = u"پوشه داده‌هاي %1 باز نشد: ";
// Why (after kFolderNotMade or kFolderNotOpened) a folder's path is longer than the database
// engine works in: %1 how long it is and %2 the longest it may be, in Persian letters, %3 that
// limit in Latin letters; then what to do about it at the making (kNameAShorterPath) or at the
// opening (kMoveTheFolder).
inline constexpr char16_t kPathPastEngineLimit[] =
    u"راه آن، با نام همه پوشه‌هاي بالاي آن، به اندازه %1 حرف فارسي است و پايگاه داده در پوشه‌اي كه راهش بيش از %2 حرف "
    u"فارسي (يا %3 حرف و رقم لاتين؛ هر حرف فارسي جاي دو حرف لاتين را مي‌گيرد) باشد كار نمي‌كند. ";
inline constexpr char16_t kNameAShorterPath[] = u"پوشه‌اي با راه كوتاه‌تر را نام ببريد.";
inline constexpr char16_t kMoveTheFolder[] =
    u"پوشه داده‌ها را به پوشه‌اي با راه كوتاه‌تر ببريد و راه تازه را به برنامه بدهيد، يا با مسئول سيستم تماس بگيريد.";
inline constexpr char16_t kDiskError[] = u"ديسك %1 خطا دارد. ديسك را بررسي كنيد يا با مسئول سيستم تماس بگيريد.";
inline constexpr char16_t kRefusedBySystem[] =
    u"سيستم نوشتن در %1 را نپذيرفت (خطاي شماره %2). با مسئول سيستم تماس بگيريد.";
}  // namespace folderText

// The longest path, in bytes as the file system names it (links followed), of a folder the
// program makes or opens as a data folder: the database engine takes a file's path only within
// a limit of its own, and each database's file, under its name or the name an upgrade makes it
// by, must fit within it.
qsizetype longestFolderPath();

// The file a creation writes into its folder before anything else and removes after
// everything else: a folder that holds it was made by a creation that has not finished.
inline constexpr char kCreationMark[] = "Creation.unfinished";
// Whether the folder carries that mark.
bool creationUnfinished(const QString &folder);

// The creation's lock: an exclusive lock (flock) on the folder itself, which the process that
// makes the folder holds from before it looks at what the folder holds until after the mark is
// gone, and which the system lets go of when that process ends, however it ends. A marked
// folder whose lock nobody holds was left by a creation cut short; one whose lock is held is
// being made (as is a folder without databases whose lock is held: its mark is not yet written).
enum class Creation { None, UnderWay, CutShort };
Creation creationState(const QString &folder);
// The code of the refusal to make a folder that is already a data folder the program's
// opening check passes (outside SQLite's codes).
inline constexpr int kFolderMadeCode = 9100;

// The file of a database in the folder (its name matched without regard to letter case);
// empty when there is none.
QString databaseFile(const QString &folder, const QString &database);
// The databases present in the folder.
QStringList databaseNames(const QString &folder);

// The error of a database that has no file in the folder (its expected path named).
DbError missingDatabase(const QString &folder, const QString &database);
// Throws DbError when the file of a database cannot be used as it is (see above).
void checkDatabaseFile(const QString &file);
// Checks every database file of the folder, and that none it should hold is gone.
void checkDataFolder(const QString &folder);

// A database of the folder found damaged by an error SQLite gave on `db`: its pages
// (SQLITE_CORRUPT), a file that is no database (SQLITE_NOTADB), or a table the folder's schema
// scripts make missing from a file whose stamp is current ("no such table"). The folder check's
// message naming the file (kDamagedFile), with SQLite's code; SQLite's own words go to the
// program's log. Nullopt for any other error: a table no script makes, a session's table, a
// file whose stamp an upgrade will bring up to date. `file`: the file the error is of when known
// (one the connection failed to open or attach); else the files the connection has open are
// examined (the folder check's reading of each header, then SQLite's quick check and its full
// one), which is paid only when damage is met. `code` 0: read from SQLite's words (a procedure's
// error that kept no code).
std::optional<DbError> damagedDatabaseError(sqlite3 *db, const QString &file = {});
std::optional<DbError> damagedDatabaseError(sqlite3 *db, int code, const QString &words, const QString &file = {});

// Makes `path` as an empty file that only its owner reads and writes (0600, whatever the
// umask). False when it exists already or cannot be made.
bool createPrivateFile(const QString &path);

// The files of the connection's databases that a save cannot write under the file-size limit
// (ulimit -f): a write past it is refused by the system (EFBIG), and SQLite tells that as a
// full disk or as a disk's I/O error. In write-ahead mode a save writes only a database's
// -wal, which must take one more page; its file is written by a checkpoint, and is named only
// when the checkpoint cannot move the -wal's pages into it. A database in another mode writes
// its file and its -journal.
// `databases`: only the files of those databases (the ones a refused save writes), when one of
// them is at the limit; empty: every database of the connection.
QStringList filesAtSizeLimit(sqlite3 *db, const QList<QByteArray> &databases = {});

// Whether the disk of `folder` has no room: the system said so of the connection's write that
// failed (SQLite grows a -shm by writing to it, and tells that as an I/O error), or its file
// system has no block left for the user.
bool diskFull(sqlite3 *db, const QString &folder);

// The bytes of one region of a database's -shm index.
inline constexpr int kIndexRegion = 32768;
// The header of a database's -shm index (its first copy), which every commit into the file
// changes: how far its log goes, with the log's salts and the size of the database it holds.
// Empty when it cannot be read. `file` is SQLite's handle of the database file.
QByteArray indexHeader(sqlite3_file *file);
// The frames of the log an index header counts.
quint32 indexedFrames(const QByteArray &header);
// The pages of the database as its last commit left it, by an index header.
quint32 indexedPages(const QByteArray &header);

// The URI a session opens or attaches a database's file by (only an existing file, never made
// as an empty database). It carries the path as the program gave it: SQLite names an opened
// file by where every link on its way leads.
QByteArray databaseUri(const QString &file);
// Files of the connection (a database's, or its -wal, -shm or -journal) as SQLite names them,
// each named as the program gave its database: the user finds the file by the path the folder
// was given, links and all. A database file that is itself a link keeps the files SQLite puts
// beside it beside the file the link leads to: those keep SQLite's name.
QStringList asGiven(sqlite3 *db, const QStringList &files);

// Makes a new data folder from the schema scripts, and fills it with the demo data when
// asked (then also the demo's procedure steps, so the server objects must be registered).
// All or nothing: the folder carries the creation's mark from before its first database to
// after the demo's last step, and a marked folder whose creation was cut short is made again
// (what the cut creation made taken away first). The whole of it runs under the creation's
// lock: while another process holds it, this one waits (`waiting` is told once, in Persian,
// when that process is making the folder) and then goes on from what that one left, so two
// creations at once make the folder once. Throws DbError in Persian, naming the folder, when it
// already holds databases without the mark (kFolderMadeCode when the opening check passes them;
// neither is ever replaced) or cannot be written; what a failed creation made is taken away
// again.
void createDataFolder(const QString &folder, bool withDemo, const std::function<void(const QString &)> &waiting = {});

// Checks the folder, then upgrades it when `file` is older; throws DbError when the check
// fails or a database of the folder is newer.
void upgradeIfOlder(const QString &folder, const QString &file);

// The scripts the program carries, in the order they run.
struct Script {
    QString name;
    QString text;
};
QList<Script> schemaScripts();
QList<Script> demoScripts();
// The demo's steps that issue documents as a user's call does (the server's procedures, so
// the program's own rules number, stock and value them): run through a session on Vemak once
// the demo's rows are in, batch by batch; each procedure must be registered by then. A batch
// that gives rows back is a refusal: DbError with its first value.
QList<Script> demoProcedureScripts();
void runDemoProcedureScripts(const QString &folder, const QList<Script> &scripts);

// Runs schema scripts (and, when making a folder, data scripts) on a folder: the
// mechanism under createDataFolder and the upgrade, open to tests with scripts of their own.
// With `creating` false, existing tables get their missing columns and the scripts' data
// statements are skipped.
void installScripts(const QString &folder, const QList<Script> &schema, const QList<Script> &data, bool creating);

// Rewrites the quoted database qualifier "from". as "to". outside text literals.
std::string requalifyDatabase(const std::string &sql, const QString &from, const char *to);

}  // namespace vemak::server
