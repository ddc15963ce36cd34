#pragma once
// Shared helpers of the report engine's tests: rows made in code, the items a run drew,
// and the programs that read exported files back.

#include "platform/base/Decimal.h"
#include "platform/base/ResultSet.h"
#include "platform/reportman/Pages.h"
#include "support/Values.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

namespace vemak::reportman::test {

inline ResultSet rowsOf(const QStringList &columns, const QList<QVariantList> &rows)
{
    ResultSet rs;
    for (const QString &c : columns) {
        ColumnInfo info;
        info.name = c;
        rs.columns.append(info);
    }
    for (const QVariantList &row : rows)
        rs.rows.append(QVector<QVariant>(row.begin(), row.end()));
    return rs;
}

struct Found {
    int page;
    const DrawItem *item;
};

// Every item drawn for the control, in page order and top to bottom as drawn.
inline QList<Found> itemsNamed(const Pages &pages, const QString &name)
{
    QList<Found> out;
    for (int p = 0; p < pages.count(); ++p) {
        for (const DrawItem &item : pages.page(p).items) {
            if (item.name == name)
                out.append({p, &item});
        }
    }
    return out;
}

inline QStringList textsNamed(const Pages &pages, const QString &name)
{
    QStringList out;
    for (const Found &f : itemsNamed(pages, name))
        out << f.item->text;
    return out;
}

// Runs a program to its end; its standard output (UTF-8).
inline QString runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a reader of an exported file compares: compatibility forms folded (Arabic
// presentation forms back to letters) and direction marks removed.
inline QString readable(const QString &text)
{
    QString t = text.normalized(QString::NormalizationForm_KC);
    QString out;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            continue;
        out += c;
    }
    return out;
}

// The words of a PDF as `pdftotext -bbox` places them (points from the top left corner).
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
    int page;
};

inline QList<Word> pdfWords(const QString &pdf)
{
    const QString html = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> out;
    int pageNo = -1;
    const QStringList parts = html.split(page);
    for (const QString &part : parts) {
        auto it = word.globalMatch(part);
        while (it.hasNext()) {
            const auto m = it.next();
            out.append({readable(m.captured(5)), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble(), pageNo});
        }
        ++pageNo;
    }
    return out;
}

}  // namespace vemak::reportman::test
