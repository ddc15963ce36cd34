// Table-valued functions as eponymous virtual tables: "FROM ator(?)" is SQLite's
// table-valued function syntax, which binds the arguments to the table's hidden columns.
// The plan must constrain every hidden column by equality (the arguments); a plan that
// leaves one free costs so much that SQLite never picks it while another exists. Each
// xFilter calls the C++ function once and serves the rows it returned.

#include "platform/base/DbTypes.h"
#include "server/engine/FunctionsSupport.h"
#include "server/engine/SqliteValue.h"

#include <QByteArray>
#include <cstring>

namespace vemak::server::fn {

namespace {

// Arguments beyond 30 are clamped away everywhere, so such an argument never gets a hidden column.
constexpr int kMaxArguments = 30;  // idxNum holds one bit per argument

// Derives from sqlite3_vtab, so the pointer SQLite hands back to every callback can be cast back
// to this table.
struct FunctionTable : sqlite3_vtab {
    std::shared_ptr<const TableFunction> function;
    sqlite3 *db = nullptr;
    // Also the index of the first hidden column: argument i is column columnCount + i.
    int columnCount = 0;
};

struct FunctionCursor : sqlite3_vtab_cursor {
    // The whole result of one function call; row is the cursor's position in it.
    QVector<QVector<QVariant>> rows;
    QVariantList arguments;
    qsizetype row = 0;
};

// Doubles embedded quotes, so the name a"b becomes "a""b".
QByteArray quotedName(const QString &name)
{
    QByteArray q = name.toUtf8();
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// A column is "name" or "name declared-type", e.g. "col1 varchar(8000) COLLATE TSQL".
QByteArray columnDefinition(const QString &column)
{
    const QString c = column.trimmed();
    const qsizetype blank = c.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return quotedName(c);
    // Only the name is quoted; the rest goes into the declaration unchanged.
    return quotedName(c.left(blank)) + ' ' + c.mid(blank + 1).trimmed().toUtf8();
}

int xConnect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **vtab, char **error)
{
    // aux is the heap shared_ptr made at registration, alive until destroyAux deletes it.
    const auto &function = *static_cast<std::shared_ptr<const TableFunction> *>(aux);
    const int argumentCount = std::clamp(function->argumentCount, 0, kMaxArguments);
    QByteArray sql = "CREATE TABLE x(";
    for (qsizetype i = 0; i < function->columns.size(); ++i)
        sql += (i ? ", " : "") + columnDefinition(function->columns.at(i));
    for (int i = 0; i < argumentCount; ++i)
        sql += (function->columns.isEmpty() && i == 0 ? "" : ", ") + QByteArray("\"argument") +
               QByteArray::number(i + 1) + "\" HIDDEN";
    sql += ')';
    const int rc = sqlite3_declare_vtab(db, sql.constData());
    if (rc != SQLITE_OK) {
        *error = sqlite3_mprintf("%s: %s", sql.constData(), sqlite3_errmsg(db));
        return rc;
    }
    // Freed by xDisconnect, which also serves as xDestroy.
    auto *table = new FunctionTable;
    table->function = function;
    table->db = db;
    table->columnCount = int(function->columns.size());
    *vtab = table;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab *vtab)
{
    delete static_cast<FunctionTable *>(vtab);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    const auto *table = static_cast<FunctionTable *>(vtab);
    const int argumentCount = std::clamp(table->function->argumentCount, 0, kMaxArguments);
    int constraintOf[kMaxArguments];
    std::fill(constraintOf, constraintOf + kMaxArguments, -1);
    // Takes the first usable equality for each argument; later duplicates, other operators and
    // constraints on result columns are ignored.
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        const int argument = c.iColumn - table->columnCount;
        if (c.usable && c.op == SQLITE_INDEX_CONSTRAINT_EQ && argument >= 0 && argument < argumentCount &&
            constraintOf[argument] < 0)
            constraintOf[argument] = i;
    }
    int mask = 0;
    int next = 1;
    for (int argument = 0; argument < argumentCount; ++argument) {
        if (constraintOf[argument] < 0)
            continue;
        // argvIndex runs in argument order, so xFilter reads argv in ascending argument order and
        // uses idxNum's bits to skip the absent ones. With arguments 0 and 2 of 3 constrained,
        // argv holds them as 1 and 2, the mask is 5 and the plan is incomplete.
        info->aConstraintUsage[constraintOf[argument]].argvIndex = next++;
        // SQLite does not re-check the omitted equality; xColumn reports the hidden columns as the
        // arguments, so the equality would hold anyway.
        info->aConstraintUsage[constraintOf[argument]].omit = 1;
        mask |= 1 << argument;
    }
    info->idxNum = mask;
    const bool complete = next - 1 == argumentCount;
    info->estimatedCost = complete ? 10.0 : 1e300;
    info->estimatedRows = complete ? 10 : 1000000000;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab *, sqlite3_vtab_cursor **cursor)
{
    *cursor = new FunctionCursor;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<FunctionCursor *>(cursor);
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor *base, int idxNum, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<FunctionCursor *>(base);
    auto *table = static_cast<FunctionTable *>(base->pVtab);
    const int argumentCount = std::clamp(table->function->argumentCount, 0, kMaxArguments);
    // The cursor can be filtered again, once for each outer row of a join, so every earlier result
    // and argument is dropped first.
    cursor->arguments.clear();
    cursor->rows.clear();
    cursor->row = 0;
    int next = 0;
    for (int argument = 0; argument < argumentCount; ++argument)
        cursor->arguments.append((idxNum & (1 << argument)) && next < argc ? fromSqlite(argv[next++]) : QVariant());
    try {
        // A query body takes precedence over a rows callback.
        if (!table->function->query.isEmpty())
            cursor->rows = functionQueryRows(table->db, table->function->query, cursor->arguments);
        else if (!table->function->rows)
            throw DbError(QStringLiteral("Function %1 has no body.").arg(table->function->name));
        else
            cursor->rows = table->function->rows(cursor->arguments);
    } catch (const std::exception &e) {
        // Frees any earlier message before setting a new one; SQLite reports zErrMsg as the
        // statement's error.
        sqlite3_free(table->zErrMsg);
        table->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor *cursor)
{
    ++static_cast<FunctionCursor *>(cursor)->row;
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = static_cast<FunctionCursor *>(base);
    // An empty result is at its end straight away.
    return cursor->row >= cursor->rows.size();
}

int xColumn(sqlite3_vtab_cursor *base, sqlite3_context *context, int column)
{
    const auto *cursor = static_cast<FunctionCursor *>(base);
    const auto *table = static_cast<FunctionTable *>(base->pVtab);
    // Short rows are padded with NULL; hidden columns read back the arguments of this filter.
    if (column < table->columnCount) {
        const QVector<QVariant> &row = cursor->rows.at(cursor->row);
        resultToSqlite(context, column < row.size() ? row.at(column) : QVariant());
    } else {
        const qsizetype argument = column - table->columnCount;
        resultToSqlite(context, argument < cursor->arguments.size() ? cursor->arguments.at(argument) : QVariant());
    }
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid)
{
    *rowid = static_cast<FunctionCursor *>(cursor)->row + 1;
    return SQLITE_OK;
}

// xCreate left null: the table exists only eponymously, as a function.
const sqlite3_module kModule = {
    /* iVersion */ 0,
    /* xCreate */ nullptr,
    xConnect,
    xBestIndex,
    xDisconnect,
    /* xDestroy */ xDisconnect,
    xOpen,
    xClose,
    xFilter,
    xNext,
    xEof,
    xColumn,
    xRowid,
    /* xUpdate */ nullptr,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

void destroyAux(void *p)
{
    // Deletes only the registration's reference; the function lives on while any connected table
    // still holds one.
    delete static_cast<std::shared_ptr<const TableFunction> *>(p);
}

}  // namespace

void registerTableFunction(sqlite3 *db, std::shared_ptr<const TableFunction> function)
{
    // The module name is the function's name, so "FROM name(...)" finds it as an eponymous table.
    const QByteArray name = function->name.toUtf8();
    // SQLite calls destroyAux itself when registration fails.
    checkRegistered(db,
                    sqlite3_create_module_v2(db, name.constData(), &kModule,
                                             new std::shared_ptr<const TableFunction>(std::move(function)),
                                             destroyAux),
                    name.constData());
}

}  // namespace vemak::server::fn
