#pragma once
// The report manager the session holds in gReportMan: it prints and shows the catalogue
// reports and the print-outs of documents, arrival notices, exit permits and counts.
// The session sets it up once per warehouse connection (Template, SetUserID,
// DefineConnection, in that order) and every screen reaches it through gReportMan.
//
// The program installs the factory that makes the real one; until a factory is installed
// (a program without reports, most tests) no report manager is made and gReportMan stays
// empty, which every caller of a report treats as "no report to show".

#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace vemak::datalib {
class Connection;
class SystemObject;
}  // namespace vemak::datalib

namespace vemak::core {

class ReportManager {
public:
    virtual ~ReportManager() = default;

    // --- set-up
    virtual void setTemplate(std::shared_ptr<datalib::SystemObject> systemObject) = 0;
    // printFlag: the user holds only the view right on printing (mask 8 on "AccessPrint").
    virtual void SetUserID(qint32 userId, bool printFlag, const QString &companyId, const QString &companyName,
                           const QString &serverAddress) = 0;
    virtual void DefineConnection(std::shared_ptr<datalib::Connection> connection) = 0;

    // --- use
    virtual void InitBaseData(qint16 year, const Decimal &warehouse) = 0;
    // A catalogue report by name; the report list passes its row's key and description.
    virtual void GetReport(const QVariant &key, const QString &name, const QString &description) = 0;
    // A print-out: `source` is a SQL text whose "?" marks take the arguments in order, or a
    // procedure name followed by its arguments.
    virtual void ShowReport(const QString &name, const QString &source, const QVariantList &arguments = {}) = 0;
    // Whether ShowReport has a layout for a print-out of that name (letter case ignored).
    virtual bool hasPrintOut(const QString &name) const = 0;
    virtual void setRpUserName(const QString &userName) = 0;
    virtual QString rpUserName() const = 0;
    virtual void Done() = 0;
};

using ReportManagerFactory = std::function<std::shared_ptr<ReportManager>()>;

// Installs the factory CreateReportManager uses; an empty one removes it. Returns the
// factory it replaces.
ReportManagerFactory setReportManagerFactory(ReportManagerFactory factory);
// A new report manager from the installed factory, or none without one.
std::shared_ptr<ReportManager> newReportManager();

}  // namespace vemak::core
