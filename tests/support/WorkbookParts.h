#pragma once
// The parts of a workbook's package (.xlsx) as another program gives them: unzip lists and
// unpacks each, Qt's XML reader reads it to its end. A part cut short is not well-formed.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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

// File-size limits that the sheet of the whole workbook at `whole` passes while the package
// and every other part of it stay under each: just under the sheet, between the two, and
// just over the rest (the library writes the sheet to a temporary file before it packs it).
// Every part must read to its end. nullopt when unzip is not installed; empty, with the
// failure told, when the sheet is not the largest by enough.
inline std::optional<std::vector<qint64>> limitsCuttingTheSheet(const QString &whole)
{
    const auto parts = workbookParts(whole);
    if (!parts)
        return std::nullopt;
    qint64 sheet = 0;
    qint64 otherParts = 0;
    for (const WorkbookPart &part : *parts) {
        EXPECT_TRUE(part.wellFormed) << part.name.toStdString();
        if (part.name == QStringLiteral("xl/worksheets/sheet1.xml"))
            sheet = part.size;
        else
            otherParts = qMax(otherParts, part.size);
    }
    const qint64 package = QFileInfo(whole).size();
    if (qMax(package, otherParts) + 1 >= sheet - 1) {
        ADD_FAILURE() << "the sheet is not larger than the rest";
        return std::vector<qint64>{};
    }
    return std::vector<qint64>{sheet - 1, (package + sheet) / 2, qMax(package, otherParts) + 1};
}

}  // namespace vemak::test
