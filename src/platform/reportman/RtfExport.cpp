// Our own RTF writer (Qt has none): enough of RTF 1.9 for report pages: a font table, a
// colour table, paper and margins, one paragraph per line of a page with tab stops at its
// texts' positions, \rtlpar paragraphs on right-to-left pages, \page between pages. Every
// character outside printable ASCII is a \uN? escape (N the signed 16-bit UTF-16 unit),
// so no code page is needed to read the text back.

#include "platform/reportman/Exports.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"

#include <QSaveFile>

namespace vemak::reportman {

namespace {

QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

class RtfWriter {
public:
    int fontIndex(const QString &name)
    {
        int i = int(m_fonts.indexOf(name));
        if (i < 0) {
            m_fonts.append(name);
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    int colorIndex(const QColor &c)
    {
        const QColor color = c.isValid() ? c : QColor(Qt::black);
        int i = int(m_colors.indexOf(color.rgb()));
        if (i < 0) {
            m_colors.append(color.rgb());
            i = int(m_colors.size()) - 1;
        }
        return i + 1;  // 0 is the automatic colour
    }

    QByteArray header(const Page *first) const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset178 " + escaped(m_fonts[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QRgb rgb : m_colors) {
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
                + QByteArray::number(qBlue(rgb)) + ';';
        }
        out += "}\n";
        if (first) {
            out += "\\paperw" + QByteArray::number(first->size.width()) + "\\paperh"
                + QByteArray::number(first->size.height()) + "\\margl" + QByteArray::number(first->leftMargin)
                + "\\margr" + QByteArray::number(first->rightMargin) + "\\margt" + QByteArray::number(first->topMargin)
                + "\\margb" + QByteArray::number(first->bottomMargin);
            if (first->size.width() > first->size.height())
                out += "\\landscape";
            out += '\n';
        }
        return out;
    }

private:
    QStringList m_fonts;
    QList<QRgb> m_colors;
};

}  // namespace

QByteArray RtfExport::toRtf(const Pages &pages)
{
    RtfWriter writer;
    QByteArray body;
    for (int p = 0; p < pages.count(); ++p) {
        const Page &page = pages.page(p);
        if (p > 0)
            body += "\\page\n";
        const int areaRight = page.size.width() - page.rightMargin;
        for (const QList<int> &line : pageLines(page)) {
            body += "\\pard\\plain";
            body += page.rightToLeft ? "\\rtlpar\\qr" : "\\ltrpar\\ql";
            // A tab stop where each text after the first begins, measured from the edge
            // the paragraph reads from.
            int last = -1;
            QList<int> stops;
            for (int k = 1; k < line.size(); ++k) {
                const QRect r = page.items[line[k]].rect;
                const int pos = qMax(0, page.rightToLeft ? areaRight - (r.x() + r.width()) : r.x() - page.leftMargin);
                if (pos > last) {
                    stops.append(pos);
                    last = pos;
                }
            }
            for (int pos : stops)
                body += "\\tx" + QByteArray::number(pos);
            body += ' ';
            for (int k = 0; k < line.size(); ++k) {
                const DrawItem &item = page.items[line[k]];
                if (k > 0)
                    body += "\\tab ";
                body += "{\\f" + QByteArray::number(writer.fontIndex(item.font.name));
                body += "\\fs" + QByteArray::number(qRound(item.font.size * 2));
                if (item.font.bold)
                    body += "\\b";
                body += "\\cf" + QByteArray::number(writer.colorIndex(item.foreColor));
                body += item.rightToLeft ? "\\rtlch " : "\\ltrch ";
                QString text = item.text;
                body += escaped(text.replace(u'\t', u' '));
                body += '}';
            }
            body += "\\par\n";
        }
    }
    return writer.header(pages.isEmpty() ? nullptr : &pages.page(0)) + body + "}\n";
}

void RtfExport::Export(const Pages &pages)
{
    const QByteArray bytes = toRtf(pages);
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !os::commitWhole(file))
        throw ReportError(QStringLiteral("فايل RTF گزارش نوشته نشد: ") + os::shownPath(m_fileName) + u'\n' + os::writeFailure(file, bytes.size()));
}

}  // namespace vemak::reportman
