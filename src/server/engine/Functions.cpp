/*
 * Keeps a process-wide registry of scalar and table functions, fed by addScalarFunction and
 * addTableFunction, and installs it on a connection in registerFunctions, after the built-in
 * families and host_name, newid and object_id. registerFunctions copies the registry under its
 * mutex and registers the copies afterwards, so a function added later reaches only connections
 * that open later. Each scalar goes to SQLite as a heap copy of its shared_ptr: callScalar reads
 * it through the user data, and destroyScalar deletes it when SQLite drops the function. An entry
 * replaced in the registry stays alive for every connection still holding it.
 */
#include "server/engine/Functions.h"

#include "platform/base/DbTypes.h"
#include "server/engine/FunctionsSupport.h"
#include "server/engine/SqliteValue.h"
#include "server/engine/ServerTriggers.h"

#include <QByteArray>
#include <QSysInfo>
#include <QUuid>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vemak::server {

using namespace fn;

namespace {

// Process-wide: procedures and screens add their functions once, every connection
// registers what is there when it opens. Keys are lower-case: SQLite's names are not
// case-sensitive, so "FDate" and "fdate" are one function.
struct FunctionRegistry {
    // Guards both maps and the two host-name fields, and is held only while they are read or
    // written, never while SQLite runs a function.
    std::mutex mutex;
    std::map<QString, std::shared_ptr<const ScalarFunction>> scalars;
    std::map<QString, std::shared_ptr<const TableFunction>> tables;
    // False until host_name() first reads the machine's name or a test sets a non-empty one;
    // hostName means nothing while this is false.
    bool hostNameKnown = false;
    std::string hostName;
};

FunctionRegistry &functionRegistry()
{
    // A function-local static, built on first use; C++ makes that first construction thread-safe.
    static FunctionRegistry r;
    return r;
}

void callScalar(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // The user data is the shared_ptr copy allocated in registerScalar, which lives as long as the
    // registration.
    const auto &function = *static_cast<std::shared_ptr<const ScalarFunction> *>(sqlite3_user_data(context));
    QVariantList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(fromSqlite(argv[i]));
    try {
        // A query takes precedence over call: the first column of its first row is the result, and
        // no row or no column gives NULL.
        if (!function->query.isEmpty()) {
            const QVector<QVector<QVariant>> rows =
                functionQueryRows(sqlite3_context_db_handle(context), function->query, arguments);
            resultToSqlite(context, rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first());
            return;
        }
        if (!function->call)
            throw DbError(QStringLiteral("Function %1 has no body.").arg(function->name));
        resultToSqlite(context, function->call(arguments));
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(context, "Unknown error in a server function.", -1);
    }
}

void destroyScalar(void *p)
{
    delete static_cast<std::shared_ptr<const ScalarFunction> *>(p);
}

void registerScalar(sqlite3 *db, const std::shared_ptr<const ScalarFunction> &function)
{
    const QByteArray name = function->name.toUtf8();
    // Only a deterministic function without a query gets the pure flags, since a query reads
    // tables whose contents may change between calls.
    const int flags = function->deterministic && function->query.isEmpty() ? kPureFlags : kVolatileFlags;
    // SQLite calls destroyScalar itself when registration fails.
    checkRegistered(db,
                    sqlite3_create_function_v2(db, name.constData(), function->argumentCount, flags,
                                               new std::shared_ptr<const ScalarFunction>(function), callScalar,
                                               nullptr, nullptr, destroyScalar),
                    name.constData());
}

// ---- host_name(), newid(), object_id() ------------------------------------------------------

void hostNameFunction(sqlite3_context *context, int, sqlite3_value **)
{
    FunctionRegistry &r = functionRegistry();
    // The lock also covers the lazy fill, so connections calling at once read the machine's name
    // once. SQLITE_TRANSIENT copies the text, so it may change after the lock is released.
    std::lock_guard lock(r.mutex);
    if (!r.hostNameKnown) {
        r.hostName = QSysInfo::machineHostName().toStdString();
        r.hostNameKnown = true;
    }
    sqlite3_result_text(context, r.hostName.data(), int(r.hostName.size()), SQLITE_TRANSIENT);
}

void newIdFunction(sqlite3_context *context, int, sqlite3_value **)
{
    // For example, a 36-character upper-case form with four hyphens and no braces.
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
    sqlite3_result_text(context, id.constData(), int(id.size()), SQLITE_TRANSIENT);
}

// "db.owner.name", "db..name", "owner.name", "[name]": the parts, without brackets or
// quotes, trailing blanks dropped as the server drops them in names.
std::vector<std::string> splitObjectName(std::string_view text)
{
    // Starting with one empty part gives a dotless name one part, and "db..name" gives three parts
    // with an empty middle.
    std::vector<std::string> parts(1);
    char close = 0;
    for (const char c : trimBlanks(text)) {
        // Inside brackets or quotes a dot stays in the name instead of starting a new part.
        if (close) {
            if (c == close)
                close = 0;
            else
                parts.back().push_back(c);
        } else if (c == '[') {
            close = ']';
        } else if (c == '"') {
            close = '"';
        } else if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    for (std::string &p : parts)
        p = std::string(trimBlanks(p));
    return parts;
}

// The rowid of the object's row in the schema table, or 0.
sqlite3_int64 findObject(sqlite3 *db, const std::string &schema, const std::string &name, std::string_view types)
{
    // The schema is double-quoted with each quote doubled. The types text is spliced as is, and
    // objectIdFunction passes only its fixed literal lists.
    std::string quoted = "\"";
    for (const char c : schema) {
        quoted.push_back(c);
        if (c == '"')
            quoted.push_back('"');
    }
    quoted.push_back('"');
    const std::string sql = "SELECT rowid FROM " + quoted + ".sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN (" +
                            std::string(types) + ") LIMIT 1";
    sqlite3_stmt *stmt = nullptr;
    // An unknown database is simply "no such object", as on the server.
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return 0;
    }
    // SQLITE_STATIC holds because name outlives stmt, which is finalized before return.
    sqlite3_bind_text(stmt, 1, name.data(), int(name.size()), SQLITE_STATIC);
    sqlite3_int64 id = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        id = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return id;
}

void objectIdFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const TextArg nameArg(argv[0]);
    if (nameArg.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    // With no type, or a NULL type, a table, view or trigger of that name matches.
    std::string_view types = "'table','view','trigger'";
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const TextArg type(argv[1]);
        const std::string_view t = trimBlanks(type.view());
        if (equalsAsciiNoCase(t, "U"))
            types = "'table'";
        else if (equalsAsciiNoCase(t, "V"))
            types = "'view'";
        else if (equalsAsciiNoCase(t, "TR"))
            types = "'trigger'";
        else {
            sqlite3_result_null(context);  // procedures and functions are not schema objects here
            return;
        }
    }
    std::vector<std::string> parts = splitObjectName(nameArg.view());
    // Only the last three parts count: "srv.db.owner.t" keeps db, owner and t.
    if (parts.size() > 3)
        parts.erase(parts.begin(), parts.end() - 3);
    const std::string &name = parts.back();
    // The owner part is never used, so "owner.t" and "t" look in the same places.
    const std::string database = parts.size() == 3 ? parts.front() : std::string();
    if (name.empty()) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(context);
    // "#t" or "tempdb..t" is sought in SQLite's temp schema. For example, object_id('#t') whose
    // temp row has rowid 3 returns -3, while "otherdb..#t" returns NULL.
    const bool temporary = name.front() == '#' || equalsAsciiNoCase(database, "tempdb");
    if (temporary) {
        if (!database.empty() && !equalsAsciiNoCase(database, "tempdb")) {
            sqlite3_result_null(context);
            return;
        }
        // Negative, as the server's temporary objects are, and never equal to a table's id.
        const sqlite3_int64 id = findObject(db, "temp", name, types);
        if (id)
            sqlite3_result_int64(context, -id);
        else
            sqlite3_result_null(context);
        return;
    }
    sqlite3_int64 id = 0;
    if (!database.empty()) {
        id = findObject(db, database, name, types);
    } else {
        // Without a database, main is searched first and temp second, and ids found in temp are
        // negated as temporary objects are.
        id = findObject(db, "main", name, types);
        // The stand-in views over other databases are temporary views of the connection.
        if (!id && (id = findObject(db, "temp", name, types)) != 0)
            id = -id;
    }
    if (id)
        sqlite3_result_int64(context, id);
    else
        sqlite3_result_null(context);
}

}  // namespace

void addScalarFunction(ScalarFunction function)
{
    FunctionRegistry &r = functionRegistry();
    auto entry = std::make_shared<const ScalarFunction>(std::move(function));
    std::lock_guard lock(r.mutex);
    // A later add of the same name in any case replaces the earlier one; connections already open
    // keep the one they registered.
    r.scalars[entry->name.toLower()] = std::move(entry);
}

void addTableFunction(TableFunction function)
{
    FunctionRegistry &r = functionRegistry();
    auto entry = std::make_shared<const TableFunction>(std::move(function));
    std::lock_guard lock(r.mutex);
    r.tables[entry->name.toLower()] = std::move(entry);
}

void setHostNameForTests(const QString &name)
{
    FunctionRegistry &r = functionRegistry();
    std::lock_guard lock(r.mutex);
    // An empty name gives the machine's name back.
    r.hostName = name.toStdString();
    // With hostNameKnown false, the next host_name() call reads the machine's name again.
    r.hostNameKnown = !name.isEmpty();
}

void registerFunctions(sqlite3 *db)
{
    if (!db)
        throw DbError(QStringLiteral("No database connection to register the server functions on."));
    registerTextFunctions(db);
    registerNumericFunctions(db);
    registerConvertFunctions(db);
    registerDateFunctions(db);
    createFunction(db, "host_name", 0, kVolatileFlags, hostNameFunction);
    createFunction(db, "newid", 0, kVolatileFlags, newIdFunction);
    // SQLite binds a fixed argument count per registration, so the one- and two-argument forms are
    // registered separately.
    createFunction(db, "object_id", 1, kVolatileFlags, objectIdFunction);
    createFunction(db, "object_id", 2, kVolatileFlags, objectIdFunction);
    registerTriggerFunctions(db);

    // The entries are copied under the lock and registered after it is released, so SQLite's
    // registration calls never run while the mutex is held.
    std::vector<std::shared_ptr<const ScalarFunction>> scalars;
    std::vector<std::shared_ptr<const TableFunction>> tables;
    {
        FunctionRegistry &r = functionRegistry();
        std::lock_guard lock(r.mutex);
        for (const auto &[key, f] : r.scalars)
            scalars.push_back(f);
        for (const auto &[key, f] : r.tables)
            tables.push_back(f);
    }
    for (const auto &f : scalars)
        registerScalar(db, f);
    for (const auto &f : tables)
        registerTableFunction(db, f);
}

}  // namespace vemak::server
