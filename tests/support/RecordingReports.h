#pragma once
// A report manager that shows nothing and records what a screen asked of it: each print-out
// with its source and arguments, and how often the base data was set up. Tests install it as
// the session's gReportMan.

#include "core/ReportManager.h"
#include "platform/base/DbTypes.h"

#include <QStringList>

namespace vemak::test {

class RecordingReports final : public core::ReportManager {
public:
    void setTemplate(std::shared_ptr<datalib::SystemObject>) override {}
    void SetUserID(qint32, bool, const QString &, const QString &, const QString &) override {}
    void DefineConnection(std::shared_ptr<datalib::Connection>) override {}
    void InitBaseData(qint16, const Decimal &) override { ++inits; }
    void GetReport(const QVariant &, const QString &, const QString &) override {}
    void ShowReport(const QString &name, const QString &source, const QVariantList &arguments) override
    {
        QStringList line{name, source};
        for (const QVariant &a : arguments)
            line << (a.isValid() ? dbvalue::toText(a) : QStringLiteral("<omitted>"));
        shown << line.join(u'|');
        names << name;
        sources << source;
        parameters << arguments;
    }
    bool hasPrintOut(const QString &) const override { return true; }
    void setRpUserName(const QString &) override {}
    QString rpUserName() const override { return {}; }
    void Done() override {}

    int inits = 0;
    QStringList shown;  // "name|source|argument|...", an argument not given as "<omitted>"
    QStringList names;
    QStringList sources;
    QList<QVariantList> parameters;
};

}  // namespace vemak::test
