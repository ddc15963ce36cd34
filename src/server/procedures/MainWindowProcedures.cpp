// The procedure of the main window's notice timer: "sp_MSG_5" gives a user, at most once,
// each notice of a category that is valid now for the user's warehouse, the user and the
// program's version (tables aMessage and aMessageUser of the warehouse database).
//
// Every value goes to the statements as a bound parameter. The procedure writes only to the
// warehouse database.

#include "server/procedures/ServerObjects.h"

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"
#include "server/procedures/ProcedureHelpers.h"

namespace vemak::server {

namespace {

// What a notice must match besides its category: valid now, for the warehouse (or all), for
// the user (or all).
const QString kValidForUser = QStringLiteral(
    "m.StartDate <= GETDATE() AND m.EndDate >= GETDATE() AND (m.VemakID IS NULL OR m.VemakID = ?) "
    "AND (m.UserID IS NULL OR m.UserID = ?)");

// The notice of the category that the user has not been given yet, oldest first; its text
// goes out with the category key, or "END" when the notice closes the program. Without one
// the key and the text go back as they came. N: the smallest asking interval of the notices
// valid now for the user in any category, 1 (every minute) when there is none. The notice
// given is also the procedure's row set.
int msg5(ProcContext &c)
{
    const QVariant vemak = c.decimal(0) ? dbvalue::fromDecimal(*c.decimal(0)) : QVariant();
    const QVariant user = c.arg(1);
    const QVariant version = c.arg(2);
    const QString key = c.text(3);
    const QString text = c.text(4);

    const ResultSet notice = c.query(
        QStringLiteral("SELECT TOP 1 m.MessageSN, m.Category, m.MessageText, m.CloseProgram FROM Vemak..aMessage m "
                       "WHERE m.Category = ? AND ") +
            kValidForUser +
            QStringLiteral(" AND (m.MaxVersion IS NULL OR m.MaxVersion >= ?) AND NOT EXISTS (SELECT 1 FROM "
                           "aMessageUser u WHERE u.MessageID = m.MessageSN AND u.UserID = ?) "
                           "ORDER BY m.StartDate, m.MessageSN"),
        {key, vemak, user, version, user});
    if (notice.rowCount() && !c.isNull(1)) {
        c.exec(QStringLiteral("INSERT INTO Vemak..aMessageUser (MessageID, UserID, DeliveredDate) VALUES (?, ?, GETDATE())"),
               {notice.value(0, 0), user});
        const bool closes = dbvalue::coerce(notice.value(0, 3), DbType::Bool).toBool();
        c.setOut(3, closes ? QStringLiteral("END") : key);
        c.setOut(4, dbvalue::toText(notice.value(0, 2)));
        ResultSet given;
        given.columns = notice.columns.mid(0, 3);
        given.rows.append(notice.rows.at(0).mid(0, 3));
        c.addResult(given);
    } else {
        c.setOut(3, key);
        c.setOut(4, text);
        ResultSet none;
        none.columns = notice.columns.mid(0, 3);
        c.addResult(none);
    }

    const QVariant interval = c.scalar(
        QStringLiteral("SELECT MIN(m.IntervalMinutes) FROM Vemak..aMessage m WHERE ") + kValidForUser, {vemak, user});
    c.setOut(5, dbvalue::isNull(interval) ? QVariant(qint16(1)) : interval);
    return 0;
}

}  // namespace

void registerMainWindowProcedures()
{
    registerProcedure({QStringLiteral("sp_MSG_5"), QStringLiteral("Vemak"),
                       {in("@VemakSN", DbType::Decimal), in("@UserID", DbType::Int32), in("@Version", DbType::Double),
                        inOut("@Key", DbType::Text), inOut("@Text", DbType::Text), out("@N", DbType::Int16)},
                       msg5});
}

}  // namespace vemak::server
