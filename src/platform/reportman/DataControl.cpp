#include "platform/reportman/DataControl.h"

#include "platform/datalib/Connection.h"
#include "platform/reportman/ReportTypes.h"

namespace vemak::reportman {

void DataControl::setSource(const QString &sql, const QVariantList &parameters)
{
    m_source = sql;
    m_parameters = parameters;
    m_rows.reset();
}

void DataControl::setRecordset(const datalib::Recordset &recordset)
{
    setRows(recordset.rows());
}

void DataControl::setRows(const ResultSet &rows)
{
    m_rows = rows;
    m_source.clear();
    m_parameters.clear();
}

void DataControl::clear()
{
    m_rows.reset();
    m_source.clear();
    m_parameters.clear();
}

ResultSet DataControl::read() const
{
    if (m_rows)
        return *m_rows;
    if (m_source.trimmed().isEmpty())
        return {};
    if (!m_connection)
        throw ReportError(QStringLiteral("منبع داده گزارش به اتصالي وصل نيست."));
    return m_connection->Execute(m_source, m_parameters).rows();
}

}  // namespace vemak::reportman
