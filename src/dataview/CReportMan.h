#pragma once
// The report manager of the program (gReportMan): the catalogue reports, laid out from their
// definitions in the warehouse database, and the print-outs of documents, notices, permits
// and counts, whose layouts the screens' libraries register by name.
//
// Catalogue. `aReports` lists the reports (ReportSN, GroupNo, Name, Dsc, Disabled; the report
// list reads it through "_sp_Reports") with what a layout needs: Title, SourceText and
// SourceParams, Landscape; `aReportColumns` the columns in order (field, caption, width in
// twips, output format (none: numbers by the program's number rule), alignment, a total per
// group and for the report, a running sum) and
// `aReportGroups` the groups, outer first. The source is a procedure name (called with the
// parameters) or a SELECT whose `?` marks take the parameters in order; the parameters are
// named in SourceParams, comma separated, from Year (the working year), VemakSN (the
// warehouse), UserID (the user). Nothing a user types reaches the statement.
//
// Printing. The print flag of SetUserID means the user may only look at reports: the preview
// then offers neither printing nor export nor saving its pages.
//
// Every report shows modeless in its preview window and is let go when that closes; Done
// closes those still open. A name without a definition or layout gives a message and shows
// nothing.

#include "core/ReportManager.h"
#include "dataview/ReportParams.h"
#include "platform/base/ResultSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace vemak::reportman {
class Report;
}

namespace vemak::dataview {

// A print-out's layout; ShowReport points its data control at the source it is given.
using PrintOutFactory = std::function<std::unique_ptr<reportman::Report>()>;
// Registers the layout of a print-out under its name (letter case ignored); a later
// registration of the same name replaces the earlier.
void registerPrintOut(const QString &name, PrintOutFactory factory);
// A layout that reads what it prints from the arguments ShowReport is given with no source
// (a period key, texts for its headings); registered and replaced as above. A layout that
// sets its data control's rows or statement itself keeps them when ShowReport also gets a
// source (the SQL a screen passes for the record, whose key the layout binds).
using PrintOutWithArguments = std::function<std::unique_ptr<reportman::Report>(const QVariantList &arguments)>;
void registerPrintOutWithArguments(const QString &name, PrintOutWithArguments factory);

class CReportMan final : public core::ReportManager {
public:
    CReportMan();
    ~CReportMan() override;

    void setTemplate(std::shared_ptr<datalib::SystemObject> systemObject) override;
    void SetUserID(qint32 userId, bool printFlag, const QString &companyId, const QString &companyName,
                   const QString &serverAddress) override;
    void DefineConnection(std::shared_ptr<datalib::Connection> connection) override;
    void InitBaseData(qint16 year, const Decimal &warehouse) override;
    void GetReport(const QVariant &key, const QString &name, const QString &description) override;
    void ShowReport(const QString &name, const QString &source, const QVariantList &arguments = {}) override;
    bool hasPrintOut(const QString &name) const override;
    void setRpUserName(const QString &userName) override { m_userName = userName; }
    QString rpUserName() const override { return m_userName; }
    void Done() override;

    bool printFlag() const { return m_printFlag; }
    // The catalogue report as its definition lays it out, not yet run; null when the
    // catalogue has no enabled report of that key or name. Database errors pass as DbError.
    std::unique_ptr<reportman::Report> catalogueReport(const QVariant &key, const QString &name,
                                                       const QString &description);
    // The same with the values its parameter dialog gave: SourceParams names them beside
    // Year, VemakSN and UserID, and the page header prints them.
    std::unique_ptr<reportman::Report> catalogueReport(const QVariant &key, const QString &name,
                                                       const QString &description,
                                                       const QList<ReportParamValue> &chosen);
    // The reports whose preview is open, oldest first.
    QList<reportman::Report *> openReports() const;

private:
    void show(std::unique_ptr<reportman::Report> report, bool catalogue);
    QVariantList parameters(const QString &names) const;
    QVariantList parameters(const QString &names, const QList<ReportParamValue> &chosen) const;
    // The enabled definition of a key (non-zero) or else a name: ReportSN, Name, Dsc, Title,
    // SourceText, SourceParams, Landscape.
    ResultSet definition(const QVariant &key, const QString &name) const;
    void reportProblem(const QString &message) const;

    std::shared_ptr<datalib::SystemObject> m_template;
    std::shared_ptr<datalib::Connection> m_connection;
    qint32 m_userId = 0;
    bool m_printFlag = false;
    QString m_companyId;
    QString m_companyName;
    QString m_server;
    QString m_userName;
    qint16 m_year = 0;
    Decimal m_warehouse;
    std::vector<std::unique_ptr<reportman::Report>> m_open;
};

// Installs the factory that makes a CReportMan for each new warehouse connection.
void installReportManager();

}  // namespace vemak::dataview
