#pragma once
// The report's data control (`DataControl1`): where the rows come from.
//
//  - a connection and a SQL text: the text runs on that connection each time the report
//    runs, so the session's "#" temporary tables made through the same connection are seen;
//    the text's "?" marks take the values given with it, bound, never pasted in;
//  - a ready recordset: its rows from the first, whatever its current position;
//  - nothing: the report raises FetchData for its rows.
//
// A recordset given last wins over a SQL text given before, and the other way round.

#include "platform/base/ResultSet.h"
#include "platform/datalib/Recordset.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace vemak::datalib {
class Connection;
}

namespace vemak::reportman {

class DataControl {
public:
    explicit DataControl(QString name = QStringLiteral("DataControl1")) : m_name(std::move(name)) {}

    const QString &name() const { return m_name; }

    // Not owned; the caller keeps the connection open while the report runs.
    datalib::Connection *connection() const { return m_connection; }
    void setConnection(datalib::Connection *connection) { m_connection = connection; }
    // The statement (the platform's Source); clears a recordset given before. Its "?" marks
    // take `params` in order (a print-out's key, bound rather than written into the text).
    QString source() const { return m_source; }
    const QVariantList &sourceParams() const { return m_params; }
    void setSource(const QString &sql, const QVariantList &params = {});
    // Rows ready-made; clears a statement given before.
    void setRecordset(const datalib::Recordset &recordset);
    void setRows(const ResultSet &rows);
    bool hasRecordset() const { return m_rows.has_value(); }
    // Nothing to read: the report is fed through FetchData.
    bool isEmpty() const { return !m_rows && m_source.trimmed().isEmpty(); }
    void clear();

    // The rows for a run: the recordset's, or the statement's on the connection (a
    // statement without a connection is a ReportError; database errors pass as DbError).
    ResultSet read() const;

private:
    QString m_name;
    datalib::Connection *m_connection = nullptr;
    QString m_source;
    QVariantList m_params;
    std::optional<ResultSet> m_rows;
};

}  // namespace vemak::reportman
