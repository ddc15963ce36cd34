#include "platform/reportman/Exports.h"

#include "platform/reportman/Render.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vemak::reportman {

void PdfExport::Export(const Pages &pages)
{
    const auto fail = [&](const QString &why) {
        return ReportError(QStringLiteral("فايل PDF گزارش نوشته نشد: ") + m_fileName + u'\n' + why);
    };
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    {
        QPdfWriter writer(&file);
        // Painter units are then twips, the page model's own.
        writer.setResolution(kTwipsPerInch);
        writer.setTitle(pages.title());
        writer.setCreator(QStringLiteral("Vemak"));
        if (!pages.isEmpty())
            writer.setPageLayout(pageLayoutOf(pages.page(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            throw fail(QString());
        for (int i = 0; i < pages.count(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayoutOf(pages.page(i)));
                writer.newPage();
            }
            renderPage(painter, pages.page(i));
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw fail(file.errorString());
}

}  // namespace vemak::reportman
