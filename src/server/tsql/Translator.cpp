/*
 * The T-SQL to SQLite translator.
 *
 * The client's SQL was written for SQL Server; the embedded server runs SQLite. A batch
 * goes through three steps: Lexer (tokens with their offsets; it lives in src/platform/sqltext,
 * since the connection layer reads composed SQL by the same tokens), Parser (a tree that
 * records only what the text says) and Emitter (SQLite text and the typed statements that
 * the engine's executor runs). Nothing is rewritten with patterns on text, so a literal is
 * never taken for SQL and an error names the token and the offset where reading stopped.
 *
 * Invariants the emitter keeps, beyond those of Translator.h:
 *  - T-SQL's value semantics live in the engine's run-time functions: arithmetic and "+"
 *    on text go through tsql_add and its kin, CAST/CONVERT through tsql_convert, SUM/AVG
 *    through tsql_sum/tsql_avg.
 *  - Text compares as on the server (case and trailing blanks ignored): columns carry
 *    COLLATE TSQL from the schema; a comparison, ORDER BY or GROUP BY term with no column
 *    to lend it a collation gets COLLATE TSQL; a bare number compared with a non-literal
 *    gets NUMERIC affinity, so a text column compares with it as a number.
 *  - The "?" of a statement appear in SQLite's text in the order the client wrote them;
 *    a construct that would reorder them is refused rather than bound wrongly.
 *  - Any input ends in a result or a TranslateError: nesting is bounded, every loop
 *    consumes a token or stops.
 */

#include "server/tsql/Translator.h"

#include "server/tsql/Emitter.h"
#include "server/tsql/Parser.h"

#include <QRegularExpression>

namespace vemak::tsql {

Batch translate(const QString &tsql, const Options &options)
{
    Parser parser(tsql, options.schemaMode);
    const std::vector<ast::Statement> statements = parser.parseBatch();
    Emitter emitter(options);
    Batch batch;
    batch.statements = emitter.statements(statements);
    batch.positionalCount = parser.positionalCount();
    return batch;
}

QStringList splitOnGo(const QString &text)
{
    static const QRegularExpression goLine(QStringLiteral("^[ \\t]*go[ \\t]*\\r?$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::MultilineOption);
    QStringList batches;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        const QString batch = text.mid(start, end - start);
        if (!batch.trimmed().isEmpty())
            batches.append(batch);
    };
    QRegularExpressionMatchIterator it = goLine.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        take(m.capturedStart());
        start = m.capturedEnd();
    }
    take(text.size());
    return batches;
}

std::string translateCondition(const QString &condition)
{
    Parser parser(condition, false);
    std::vector<ast::OrderItem> orderBy;
    const ast::ExprPtr e = parser.parseWholeCondition(&orderBy);
    Options options;
    Emitter emitter(options);
    QString sql = emitter.expression(*e);
    if (!orderBy.empty())
        sql += QStringLiteral(" ORDER BY ") + emitter.orderBy(orderBy);
    return sql.toStdString();
}

std::string translateOrderBy(const QString &orderBy)
{
    Parser parser(orderBy, false);
    const std::vector<ast::OrderItem> items = parser.parseWholeOrderBy();
    Options options;
    return Emitter(options).orderBy(items).toStdString();
}

std::string translateExpression(const QString &expression)
{
    Parser parser(expression, false);
    const ast::ExprPtr e = parser.parseWholeExpression();
    Options options;
    return Emitter(options).expression(*e).toStdString();
}

}  // namespace vemak::tsql
