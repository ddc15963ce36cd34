#include "mainwindow/CatalogueReports.h"

#include "core/ReportManager.h"
#include "core/SessionState.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"
#include "session/Connections.h"
#include "session/Login.h"

namespace vemak::mainwindow {

namespace {

ReportDefinitionCheck &installedCheck()
{
    static ReportDefinitionCheck check;
    return check;
}

ReportDefinitionCache *&currentCache()
{
    static ReportDefinitionCache *cache = nullptr;
    return cache;
}

// The names of the enabled catalogue reports that have a source to read their rows from.
QSet<QString> definedCatalogueNames()
{
    QSet<QString> names;
    const auto &connection = core::session().gConnection;
    if (!connection || connection->state() != datalib::Connection::Open)
        return names;
    try {
        const ResultSet rows =
            connection
                ->Execute(QStringLiteral("SELECT Name FROM aReports WHERE (Disabled IS NULL OR Disabled = 0) "
                                         "AND SourceText IS NOT NULL AND LTRIM(RTRIM(SourceText)) <> ''"))
                .rows();
        for (int r = 0; r < rows.rowCount(); ++r)
            names.insert(dbvalue::toText(rows.value(r, 0)).trimmed().toUpper());
    } catch (const DbError &) {
        // A database without the catalogue defines no report.
    }
    return names;
}

bool defaultCheck(const QString &key, const QString &procedure)
{
    const std::shared_ptr<core::ReportManager> &manager = core::session().gReportMan;
    if (!manager)
        return false;
    if (!procedure.isEmpty())
        return manager->hasPrintOut(key);
    if (ReportDefinitionCache *cache = currentCache()) {
        if (!cache->names)
            cache->names = definedCatalogueNames();
        return cache->names->contains(key.toUpper());
    }
    return definedCatalogueNames().contains(key.toUpper());
}

}  // namespace

QString noReportManagerMessage()
{
    return QStringLiteral("گزارش در اين برنامه در دسترس نيست: مدير گزارشات ساخته نشده است");
}

ReportDefinitionCache::ReportDefinitionCache() : m_previous(currentCache())
{
    currentCache() = this;
}

ReportDefinitionCache::~ReportDefinitionCache()
{
    currentCache() = m_previous;
}

ReportDefinitionCheck setReportDefinitionCheck(ReportDefinitionCheck check)
{
    ReportDefinitionCheck previous = std::move(installedCheck());
    installedCheck() = std::move(check);
    return previous;
}

bool reportDefinitionExists(const QString &key, const QString &procedure)
{
    if (const ReportDefinitionCheck &check = installedCheck())
        return check(key, procedure);
    return defaultCheck(key, procedure);
}

bool RunCatalogueReport(const QString &key, const QString &procedure, const QString &logText)
{
    core::SessionState &s = core::session();
    if (!s.gReportMan) {
        os::messageBox(noReportManagerMessage(), os::MbExclamation | os::MbRightAlign | os::MbRtlReading,
                       QString::fromUtf16(session::loginText::kSystemTitle));
        return false;
    }
    // The base data go first, so the report runs for the year and warehouse in force now.
    session::InitReportBaseData();
    // The manager may be replaced while its report runs (a new warehouse connection): the
    // one asked is kept alive until it returns.
    const std::shared_ptr<core::ReportManager> manager = s.gReportMan;
    if (procedure.isEmpty())
        manager->GetReport(QVariant(0.0), key, QString());
    else
        manager->ShowReport(key, procedure);
    session::InsertLog(QStringLiteral("Form"), Decimal(), -1, logText, QString(), QString());
    return true;
}

}  // namespace vemak::mainwindow
