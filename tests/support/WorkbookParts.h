#pragma once
// The parts of a workbook's package (.xlsx) as another program gives them: unzip lists and
// unpacks each, Qt's XML reader reads it to its end. A part cut short is not well-formed.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace vemak::test {

struct WorkbookPart {
    QString name;
    qint64 size = 0;  // unpacked
    bool wellFormed = false;
};

// Each part of the package at `path`; nullopt when unzip is not installed or cannot read it.
inline std::optional<std::vector<WorkbookPart>> workbookParts(const QString &path)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        return std::nullopt;
    const auto run = [&](const QStringList &arguments) -> std::optional<QByteArray> {
        QProcess p;
        p.start(unzip, arguments);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    };
    const std::optional<QByteArray> names = run({QStringLiteral("-Z1"), path});
    if (!names)
        return std::nullopt;
    std::vector<WorkbookPart> parts;
    for (const QByteArray &name : names->split('\n')) {
        if (name.isEmpty())
            continue;
        // unzip reads its names as patterns; the package's "[Content_Types].xml" is given escaped.
        QString pattern = QString::fromUtf8(name);
        pattern.replace(u'[', QStringLiteral("[[]"));
        const std::optional<QByteArray> bytes = run({QStringLiteral("-p"), path, pattern});
        if (!bytes)
            return std::nullopt;
        QXmlStreamReader xml(*bytes);
        while (!xml.atEnd())
            xml.readNext();
        parts.push_back({QString::fromUtf8(name), bytes->size(), !xml.hasError()});
    }
    return parts;
}

}  // namespace vemak::test
