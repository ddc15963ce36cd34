#pragma once
// The report items of the menu: each names a report of the report manager's catalogue. The
// command hands the report manager the working year and the current warehouse, asks for the
// report by its key (serial 0, empty description), or for the one print-out item shows it
// directly with its procedure, and then writes the usage line, only once the report manager
// has returned.
//
// Without a report manager (a program without reports) the command says so and writes
// nothing. Whether a report is defined decides whether its item is enabled: by default a
// catalogue key is defined when the warehouse database's catalogue holds an enabled report
// of that name with a source; a print-out when the report manager has its layout. The
// report manager's library may install a check of its own.

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace vemak::mainwindow {

// The command of a report item: key, the print-out's procedure (empty for a catalogue
// report) and the usage line's text. False, after a message, without a report manager.
bool RunCatalogueReport(const QString &key, const QString &procedure, const QString &logText);

using ReportDefinitionCheck = std::function<bool(const QString &key, const QString &procedure)>;
// Installs a check and returns the one it replaces; an empty one restores the default.
ReportDefinitionCheck setReportDefinitionCheck(ReportDefinitionCheck check);
bool reportDefinitionExists(const QString &key, const QString &procedure = {});

// While one lives, the default check reads the catalogue once (the menu asks for every
// report item at once).
class ReportDefinitionCache {
public:
    ReportDefinitionCache();
    ~ReportDefinitionCache();
    ReportDefinitionCache(const ReportDefinitionCache &) = delete;
    ReportDefinitionCache &operator=(const ReportDefinitionCache &) = delete;

    std::optional<QSet<QString>> names;  // upper-case names of the defined reports, once read

private:
    ReportDefinitionCache *m_previous = nullptr;
};

// The message without a report manager.
QString noReportManagerMessage();

}  // namespace vemak::mainwindow
