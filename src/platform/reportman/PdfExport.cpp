// The PDF export, and the letters of its text layer.
//
// Qt's PDF writer draws a text glyph by glyph and gives each font a ToUnicode map from glyph
// to text, taking for a glyph the first character the font's own table leads to it from. A
// shaped Arabic letter (initial, medial, final form, the lam-alef ligature) is reached only
// from its presentation form (U+FB50-U+FDFF, U+FE70-U+FEFF), so a reader that copies or
// searches the page got those forms, not the letters of the U+0600 block that the text was
// typed in and that a search types. After Qt has written the file, each ToUnicode map is
// rewritten so a glyph gives the letters its form stands for (its compatibility
// decomposition: U+FEFB gives lam and alef, listed so a reader puts them back in their
// order); the drawing is untouched. The maps Qt writes are
// plain streams with a direct /Length, and the file has one cross-reference table; the
// rewrite moves the objects after a map and writes the table and its offset again. A file
// that does not read that way is written as Qt made it.

#include "platform/reportman/Exports.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Render.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace vemak::reportman {

namespace {

bool isPresentationForm(char32_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// A destination of a map, hexadecimal UTF-16BE, with presentation forms replaced by their
// letters; the text unchanged (and `changed` false) when nothing needed it.
QByteArray plainLetters(const QByteArray &hex, bool &changed)
{
    changed = false;
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() % 2 != 0)
        return hex;
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    QString plain;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (isPresentationForm(c)) {
            // A reader spreads a glyph's letters over its box from the left and then reads
            // the right-to-left word from the right: a ligature (lam-alef) gives its letters
            // in the order that reading turns back into the typed one.
            QString letters = one.normalized(QString::NormalizationForm_KC);
            std::reverse(letters.begin(), letters.end());
            plain += letters;
            changed = true;
        } else {
            plain += one;
        }
    }
    if (!changed)
        return hex;
    QByteArray out;
    for (const QChar ch : std::as_const(plain)) {
        out.append(char(ch.unicode() >> 8));
        out.append(char(ch.unicode() & 0xFF));
    }
    return out.toHex().toUpper();
}

QByteArray hexOf(quint32 code, int digits)
{
    return QByteArray::number(code, 16).toUpper().rightJustified(digits, '0');
}

// One line of a bfrange or bfchar section, its destinations with letters.
QByteArray rewriteMapLine(const QByteArray &line, bool range)
{
    static const QRegularExpression hexToken(QStringLiteral("<([0-9A-Fa-f]*)>"));
    const QString text = QString::fromLatin1(line);
    QList<QRegularExpressionMatch> tokens;
    for (auto it = hexToken.globalMatch(text); it.hasNext();)
        tokens.append(it.next());
    const int sources = range ? 2 : 1;
    if (tokens.size() <= sources)
        return line;
    // "<a> <b> <dst>": the destinations of a..b count up from dst, which a changed letter
    // no longer does; such a range is written as an array.
    if (range && !text.contains(u'[') && tokens.size() == 3) {
        const quint32 first = tokens[0].captured(1).toUInt(nullptr, 16);
        const quint32 last = tokens[1].captured(1).toUInt(nullptr, 16);
        const QByteArray dst = tokens[2].captured(1).toLatin1();
        bool changed = false;
        plainLetters(dst, changed);
        if (!changed || last < first || dst.size() != 4)
            return line;
        const quint32 start = dst.toUInt(nullptr, 16);
        const int width = int(tokens[0].captured(1).size());
        QByteArray out = '<' + hexOf(first, width) + "> <" + hexOf(last, width) + "> [";
        for (quint32 code = first; code <= last; ++code) {
            bool any = false;
            out += '<' + plainLetters(hexOf(start + (code - first), 4), any) + '>';
            if (code < last)
                out += ' ';
        }
        return out + ']';
    }
    QByteArray out;
    qsizetype at = 0;
    for (int i = 0; i < tokens.size(); ++i) {
        const QRegularExpressionMatch &m = tokens[i];
        out += text.mid(at, m.capturedStart() - at).toLatin1();
        bool changed = false;
        out += i < sources ? m.captured(0).toLatin1() : '<' + plainLetters(m.captured(1).toLatin1(), changed) + '>';
        at = m.capturedEnd();
    }
    return out + text.mid(at).toLatin1();
}

QByteArray rewriteCMap(const QByteArray &cmap)
{
    QList<QByteArray> lines = cmap.split('\n');
    enum class Section { None, Range, Char } section = Section::None;
    for (QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        if (t.endsWith("beginbfrange"))
            section = Section::Range;
        else if (t.endsWith("beginbfchar"))
            section = Section::Char;
        else if (t == "endbfrange" || t == "endbfchar")
            section = Section::None;
        else if (section != Section::None)
            line = rewriteMapLine(line, section == Section::Range);
    }
    return lines.join('\n');
}

// The file with its ToUnicode maps rewritten; nullopt when it does not read as Qt writes.
std::optional<QByteArray> withPlainLetters(const QByteArray &pdf)
{
    static const QRegularExpression plainStream(QStringLiteral("\\n(\\d+) 0 obj\\n<< /Length (\\d+) >>\\nstream\\n"));
    QByteArray out;
    qsizetype copied = 0;
    bool rewritten = false;
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = plainStream.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedEnd();
        const qsizetype length = m.captured(2).toLongLong();
        if (start + length > pdf.size())
            return std::nullopt;
        const QByteArray body = pdf.mid(start, length);
        if (!body.contains("begincmap") || !body.contains("/Ordering (UCS)"))
            continue;
        const QByteArray mapped = rewriteCMap(body);
        if (mapped == body)
            continue;
        out += pdf.mid(copied, m.capturedStart(2) - copied);
        out += QByteArray::number(mapped.size()) + " >>\nstream\n" + mapped;
        copied = start + length;
        rewritten = true;
    }
    if (!rewritten)
        return pdf;
    out += pdf.mid(copied);

    // The cross-reference table: each object's new offset.
    const qsizetype xref = out.lastIndexOf("\nxref\n");
    const qsizetype trailer = out.indexOf("trailer", xref);
    if (xref < 0 || trailer < 0)
        return std::nullopt;
    static const QRegularExpression header(QStringLiteral("^0 (\\d+)\\n"));
    const QRegularExpressionMatch h = header.match(QString::fromLatin1(out.mid(xref + 6, 32)));
    if (!h.hasMatch())
        return std::nullopt;
    const int count = h.captured(1).toInt();
    QList<qsizetype> offsets(count, -1);
    static const QRegularExpression object(QStringLiteral("\\n(\\d+) 0 obj\\n"));
    const QString body = QString::fromLatin1(out.left(xref + 1));
    for (auto it = object.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int id = m.captured(1).toInt();
        if (id > 0 && id < count && offsets[id] < 0)
            offsets[id] = m.capturedStart() + 1;
    }
    QByteArray table = "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (int id = 1; id < count; ++id) {
        if (offsets[id] < 0)
            return std::nullopt;
        table += QByteArray::number(offsets[id]).rightJustified(10, '0') + " 00000 n \n";
    }
    const qsizetype startxref = out.indexOf("startxref", trailer);
    if (startxref < 0)
        return std::nullopt;
    QByteArray result = out.left(xref + 1) + table + out.mid(trailer, startxref - trailer);
    result += "startxref\n" + QByteArray::number(xref + 1) + "\n%%EOF\n";
    return result;
}

}  // namespace

void PdfExport::Export(const Pages &pages)
{
    const auto fail = [&](const QString &why) {
        return ReportError(QStringLiteral("فايل PDF گزارش نوشته نشد: ") + os::shownPath(m_fileName) + u'\n' + why);
    };
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw fail(os::writeFailure(file, 0));
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&drawn);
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
    const QByteArray bytes = withPlainLetters(drawn.data()).value_or(drawn.data());
    if (file.write(bytes) != bytes.size() || !os::commitWhole(file))
        throw fail(os::writeFailure(file, bytes.size()));
}

}  // namespace vemak::reportman
