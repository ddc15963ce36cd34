#pragma once
// A second clerk on the test's data folder: a session of its own, as another program on the
// same folder has, to change rows between what a screen read and what it saves. With it a
// test drives "A reads, B changes, A saves":
//
//     SecondClerk b(folder.server());
//     aReads();                       // A's screen shows the row, presses Edit
//     b.execute("UPDATE ...", {...}); // B changes the row and commits
//     aSaves();                       // A's save meets B's row
//
// readChangeSave runs the three steps in that order, B's change inside its own transaction.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

namespace vemak::test {

class SecondClerk {
public:
    explicit SecondClerk(const QString &server, const QString &database = QStringLiteral("Vemak"),
                         const QString &user = QStringLiteral("kuzprogrammer"))
        : m_connection(datalib::NewConnection(server, database, user, QString()))
    {
        m_connection->OpenConnection();
    }

    datalib::Connection &connection() { return *m_connection; }
    void execute(const QString &sql, const QVariantList &params = {}) { m_connection->Execute(sql, params); }
    QVariant scalar(const QString &sql, const QVariantList &params = {}) { return m_connection->scalar(sql, params); }
    // Every row `sql` gives, its cells joined by "|" (NULL as "-"): what this session reads now.
    QStringList rows(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        for (datalib::Recordset rs = m_connection->Execute(sql, params); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << (dbvalue::isNull(rs.value(c)) ? QStringLiteral("-") : dbvalue::toText(rs.value(c)));
            out << cells.join(u'|');
        }
        return out;
    }

private:
    std::unique_ptr<datalib::Connection> m_connection;
};

// A reads, B changes (in one transaction of B's own, committed before A goes on), A saves;
// returns what A's save returns.
template <class Read, class Change, class Save>
auto readChangeSave(SecondClerk &b, Read &&aReads, Change &&bChanges, Save &&aSaves)
{
    std::forward<Read>(aReads)();
    {
        datalib::TransactionGuard transaction(b.connection());
        std::forward<Change>(bChanges)(b.connection());
        transaction.commit();
    }
    return std::forward<Save>(aSaves)();
}

}  // namespace vemak::test
