#pragma once
// Finds the table a key column refers to, so a data view can show the referred row's text
// ("VemakID->Dsc" shows aVemak.Dsc of the row whose VemakSN is the key).
//
// Order, first answer wins:
//  1. the program's own registry (registerLookup and the built-in list), which holds on
//     every back end;
//  2. the schema's declared foreign key of the column (single-column keys only);
//  3. the naming convention of the screens: "<Name>ID" (any letter case, also "...Id")
//     refers to "a<Name>", else "<Name>", whichever exists; its key is the table's
//     primary key, else "<Name>SN", else a column named like the key ("TarakoneshID").
// A key that none of them resolves is a LookupError naming the field; never an empty
// column.
//
// Answers (and the tables found missing) are cached for the life of the resolver, which
// serves one connection; clear() forgets them after the schema changed.

#include "platform/datalib/Backend.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace vemak::datalib {

class Connection;

// A data view configured in a way that cannot be composed or resolved: the message names
// the field, table or text at fault (in English: it describes a screen's configuration).
class ConfigurationError : public std::runtime_error {
public:
    explicit ConfigurationError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// What a user is told of a ConfigurationError that reaches a box: in Persian, that the window
// could not do what was asked; the error's own words belong in the program's log alone.
QString configurationErrorNotice();
// Writes the error's words, after `where` (the screen or item), to the program's log and
// gives the notice to show.
QString loggedConfigurationError(const QString &technical, const QString &where);

class LookupError : public ConfigurationError {
public:
    using ConfigurationError::ConfigurationError;
};

struct LookupTarget {
    enum class Source { Registry, ForeignKey, Name };
    QString table;  // the referred table as the registry or schema spells it
    QString key;    // its key column
    Source source = Source::Name;

    friend bool operator==(const LookupTarget &, const LookupTarget &) = default;
    friend void PrintTo(const LookupTarget &t, std::ostream *os)
    {
        *os << t.table.toStdString() << "." << t.key.toStdString() << " from " << int(t.source);
    }
};

// Fills type, baseType, maxLength, precision and scale of `column` from a declared type
// text ("nvarchar(10)", "DECIMAL_REAL(18,3)", "varchar(max)", "money").
void applyDeclaredType(ColumnSchema &column, const QString &declaredType);

// "[name]" with "]" doubled: for names the program itself configured, where a statement
// cannot bind them (tables and columns); values are always bound.
QString bracketedName(const QString &name);

// Adds (or replaces) the program's answer for `table`.`column`; letter case is ignored.
void registerLookup(const QString &table, const QString &column, const QString &refTable, const QString &refKey);
// Removes an answer added by registerLookup (tests; a base-data screen that drops one).
void unregisterLookup(const QString &table, const QString &column);

class LookupResolver {
public:
    explicit LookupResolver(Connection &connection);

    Connection &connection() const { return m_connection; }

    // The referred table and key of `table`.`column`. Throws LookupError naming the field.
    LookupTarget resolve(const QString &table, const QString &column);
    std::optional<LookupTarget> tryResolve(const QString &table, const QString &column);

    // The key column by which a look-up reaches `table`: its primary key, else "<base>SN"
    // ("Vw_Branch" has no key of its own: the key column's base decides, "VemakID_Interface"
    // is not one; "DepID" gives "DepSN"), else a column named like `keyColumn`. Empty when
    // none exists.
    QString keyOf(const QString &table, const QString &keyColumn = {});

    // The column a combo over a plain key shows of the referred table: "Dsc", else the first
    // column ending in "Dsc", else in "Name", else the first column that is neither the key
    // nor another key ("...SN", "...ID"). Empty when the table has none.
    QString displayColumnOf(const QString &table, const QString &key);

    // Whether a table or view of that name exists on the connection (database prefixes set
    // with DefineDatabaseOfTables applied).
    bool tableExists(const QString &table);
    // The name as the schema spells it ("aVemak" for "avemak"); empty when it does not exist.
    QString schemaName(const QString &table);
    // The columns of a table or view, in table order; empty when it does not exist.
    QStringList columnsOf(const QString &table);
    // The table's primary key when it is one column; empty otherwise.
    QString primaryKey(const QString &table);
    // Every column of a table or view with its declared type, in table order; empty when
    // it does not exist.
    QList<ColumnSchema> columnSchema(const QString &table);

    void clear();

    // The statements the SQL Server back end uses (kept here so they can be reviewed beside
    // the embedded path). Parameters: the table name, then the column name.
    static QString sqlServerForeignKeyQuery();
    static QString sqlServerPrimaryKeyQuery();
    // The columns of a table for columnSchema. `database` names the database whose
    // catalogue is read (empty: the connection's own); parameters: the table's name with
    // its database prefix, then the database name (or an empty text).
    static QString sqlServerColumnsQuery(const QString &database);

private:
    using ForeignKey = ForeignKeyColumn;
    template <class T, class Read>
    std::optional<T> fromBackend(Read &&read) const;
    const QList<ForeignKey> &foreignKeys(const QString &table);
    std::optional<LookupTarget> byForeignKey(const QString &table, const QString &column);
    std::optional<LookupTarget> byName(const QString &column);
    bool isEmbedded() const;

    Connection &m_connection;
    QHash<QString, QString> m_names;  // lower-case name -> the schema's spelling, empty: missing
    QHash<QString, QStringList> m_columns;
    QHash<QString, QString> m_primaryKeys;
    QHash<QString, QList<ColumnSchema>> m_columnSchemas;
    QHash<QString, QList<ForeignKey>> m_foreignKeys;
    QHash<QString, std::optional<LookupTarget>> m_answers;
};

// The part of a key column's name that names its table: "KalaID" -> "Kala",
// "NoeVemakId" -> "NoeVemak"; empty when the name does not end in ID (any case).
QString lookupBaseName(const QString &keyColumn);

}  // namespace vemak::datalib
