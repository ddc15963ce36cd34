/*
 * Turns laid-out pages into tab-separated text: each line that pageLines yields becomes one row of
 * trimmed cells, and a form feed separates pages. Export writes the result as UTF-8 through a
 * QSaveFile.
 */
#include "platform/reportman/Exports.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"

#include <QSaveFile>

namespace vemak::reportman {

namespace {

// Tabs and line breaks inside a text become spaces, so a cell cannot split its row or its column:
// "a\tb\n" gives "a b".
QString cellText(const QString &text)
{
    QString t = text;
    t.replace(u'\n', u' ').replace(u'\t', u' ');
    return t.trimmed();
}

}  // namespace

QString TextExport::toText(const Pages &pages)
{
    QString out;
    for (int p = 0; p < pages.count(); ++p) {
        const Page &page = pages.page(p);
        if (p > 0)
            out += u'\f';
        for (const QList<int> &line : pageLines(page, true)) {
            QStringList cells;
            for (int index : line)
                cells << cellText(page.items[index].text);
            out += cells.join(u'\t');
            out += u'\n';
        }
    }
    return out;
}

void TextExport::Export(const Pages &pages)
{
    const QByteArray bytes = toText(pages).toUtf8();
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !os::commitWhole(file))
        throw ReportError(QStringLiteral("فايل متني گزارش نوشته نشد: ") + os::shownPath(m_fileName) + u'\n' + os::writeFailure(file, bytes.size()));
}

}  // namespace vemak::reportman
