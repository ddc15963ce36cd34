#pragma once
// The triggers the embedded server keeps inside the data files, in place of what a SQL
// Server does in its own triggers: the insert and update stamps, the copies of a document
// header's fields on its rows, the number of a document stored without one, and the
// highest serial of each table's deleted keys (SerialKeyStore.h).
//
// They live in the database file itself (not in a session), so they fire for every writer:
// the data view's own statements, the procedures, a session whose main database is another
// one that reached the warehouse database by attach, a demo script. The installer makes
// them anew on every creation and upgrade of a folder (from the tables' columns as they are
// then), and their text is part of the schema hash, so a folder whose triggers are older is
// upgraded. Nothing else makes or drops them.
//
// Invariants:
//  - IDate is the program clock (GETDATE()) at the insert, UDate empty until the first
//    update and the program clock at every update after it, whatever the statement wrote.
//    A row's own insert work, the copies kept by the server, the mark of a row being
//    corrected (ESVaziyat) and a write of the server's under unstampedUpdateMark are no
//    update of it.
//  - A document row's Sanad* fields equal its header's (SanadMoaserDate: the effective date,
//    else the date; SanadVaredeh 1 for a type below 101; SanadNahaee 1 for a final header).
//  - A header inserted without a number (NULL or 0) gets the next of its series inside the
//    inserting statement, under the write lock that statement holds.
//  - A document's revision (aSanadRevision) grows at every insert, update and delete of its
//    header, rows, money rows and finance part but those of the stamps and the server's own
//    columns, in the writing statement, whatever values it stores.
//  - While a send to accounting has claimed a document (aErsalAsnadMaliSanad), whether its
//    session is alive or known to be closed, every such write of it fails, naming the
//    document (and, for a closed session, how the cut-off send is finished), and its
//    statement leaves nothing written; the send's completion or release, by its own session
//    or by the settlement of another, takes its claims away before it marks the documents.
//  - A reference row is marked as being corrected exactly while a correction's row names it;
//    the mark is never released so that the receipt's rows take a notice row beyond its
//    quantity (the releasing delete fails instead).
//
// Every connection that writes these tables needs the functions registerTriggerFunctions
// makes (registerFunctions makes them on every connection of the program).

#include <QByteArray>
#include <QString>
#include <functional>
#include <sqlite3.h>

namespace vemak::server {

// Makes anew the triggers of the tables that the connection's main database holds.
// Throws DbError when SQLite refuses one.
void installServerTriggers(sqlite3 *db);

// Changes whenever a trigger's definition does.
QByteArray serverTriggersRevision();

// What a statement of the server's own that is no update of a row (a mend of the installer's)
// sets UDate to, beside what it changes, so that the update trigger leaves the row's stamp; a
// second statement then puts back the UDate the row had, which the trigger lets pass too.
QByteArray unstampedUpdateMark();

// An SQLite identifier in double quotes, a quote inside it doubled.
QString quotedIdentifier(const QString &name);

// One statement of the installer's; DbError naming `what` when SQLite refuses it.
void runTriggerStatement(sqlite3 *db, const QString &sql, const QString &what);

// The functions the triggers call besides the T-SQL ones:
//   vemak_sanad_prefix(date, VemakCode, LenVemakCode)
//       the number's head for a header dated `date` (yymmdd) in a warehouse with that code:
//       year code (Shamsi year - 1380, two digits) then the code zero-padded to the length
//       (2 when NULL); an error in Persian when the date is missing or malformed, or the
//       year or the code does not fit;
//   vemak_sanad_next(prefix, last)
//       the number after `last` (NULL: the first) in the series of `prefix`, six serial
//       digits; an error in Persian when the series is full;
//   vemak_withdrawal_refused(number)
//       always an error: the withdrawal of a receipt correction would give its receipt's
//       rows back to a notice row that the receipt numbered `number` has taken meanwhile;
//   vemak_send_refused(number, key, spid)
//       always an error: the document numbered `number` (NULL: its key) is claimed by a
//       send of session `spid`; cut off when the register of open sessions knows that
//       session of the connection's folder to be closed (setClaimingSessionClosed), else in
//       progress.
void registerTriggerFunctions(sqlite3 *db);

// How vemak_send_refused asks the register of open sessions (kept above this layer) whether a
// session of a folder is closed; until it is set, every send is in progress.
void setClaimingSessionClosed(std::function<bool(const QString &folder, qint64 spid)> closed);

// What a write of a document a send in progress holds is refused with ("%1" the document).
inline constexpr char16_t kSentDocumentHeld[] =
    u"سند شماره %1 در حال ارسال به مالي است و تا پايان ارسال تغيير نمي كند؛ چيزي ذخيره نشد.";
// What a write of a document a cut-off send still holds is refused with ("%1" the document):
// the claim is settled at a login or opening of a send window that reaches the accounting it
// was sent to.
inline constexpr char16_t kSendCutOffHeld[] =
    u"ارسال سند شماره %1 به مالي نيمه تمام قطع شده است و سند تا پايان آن تغيير نمي كند؛ هرگاه آن مالي در دسترس باشد، با ورود دوباره به سيستم يا باز كردن صفحه ارسال اسناد به مالي، ارسال تمام مي شود. چيزي ذخيره نشد.";

// What the receipt rows naming the arrival-notice row `noticeRow` (an expression) hold of it:
// every receipt row but one a correction is correcting. Tables in `database` ("Vemak.." from
// a procedure, empty inside the data file); the text reads the same in T-SQL and SQLite.
QString noticeRowTakenSql(const QString &database, const QString &noticeRow);

// What the withdrawal of a receipt correction refuses ("%1" the receipt that took the notice).
inline constexpr char16_t kWithdrawalOverTakesNotice[] =
    u"مانده اطلاعيه ورود اين رسيد را رسيد شماره %1 گرفته است؛ با حذف اصلاحيه، رسيدها از مقدار اطلاعيه بيشتر مي شوند و اصلاحيه حذف نمي شود.";

// What the number functions refuse.
namespace documentNumberText {
inline constexpr char16_t kNoDate[] = u"تاريخ سند خالي است؛ سند بدون تاريخ شماره نمي گيرد.";
inline constexpr char16_t kBadDate[] = u"تاريخ سند «%1» درست نيست؛ سند با اين تاريخ شماره نمي گيرد.";
inline constexpr char16_t kYearOutside[] =
    u"سال %1 در شماره سند جا نمي گيرد: شماره سند براي سال هاي 1390 تا 1479 ساخته مي شود.";
inline constexpr char16_t kNoWarehouse[] = u"انبار سند پيدا نشد؛ سند بدون انبار شماره نمي گيرد.";
inline constexpr char16_t kCodeOutside[] = u"كد انبار %1 در %2 رقم شماره سند (LenVemakCode) جا نمي گيرد.";
inline constexpr char16_t kSeriesFull[] =
    u"شماره هاي سند اين انبار و نوع تراكنش در اين سال تمام شده است (آخرين شماره %1).";
}  // namespace documentNumberText

}  // namespace vemak::server
