// The workbook export. libxlsxwriter writes a file of its own by name, so the workbook is
// made in a private temporary folder and its bytes, once read back whole, go to the real
// name through QSaveFile.
//
// Cells: each line of a page is a row (pages follow one another); a text's column is the
// cluster of texts whose reading-side edge (the right edge on a right-to-left page, the
// left edge otherwise) lies within kColumnTolerance of its own, over all pages, so a column
// of a table stays one column of the sheet.

#include "platform/reportman/Exports.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>

namespace vemak::reportman {

namespace {

constexpr int kColumnTolerance = 120;  // twips

int anchorOf(const Page &page, const DrawItem &item)
{
    return page.rightToLeft ? page.size.width() - (item.rect.x() + item.rect.width()) : item.rect.x();
}

struct Cell {
    int row;
    int column;
    const DrawItem *item;
    QString text;
};

// The little-endian number of `size` bytes at `at` (the package's own byte order).
quint32 readLe(const QByteArray &bytes, qint64 at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// What the check needs of a part of the package: its first bytes (the root element's name),
// its last, and how many in all.
struct Unpacked {
    QByteArray head;
    QByteArray tail;
    qint64 size = 0;
};

// The part's bytes as stored (0) or deflated (8); nullopt when they do not unpack.
std::optional<Unpacked> unpack(const char *data, qint64 packedSize, quint32 method)
{
    constexpr qsizetype kKept = 512;
    Unpacked part;
    const auto take = [&](const char *bytes, qsizetype count) {
        if (part.head.size() < kKept)
            part.head.append(bytes, qMin(count, kKept - part.head.size()));
        const qsizetype last = qMin(count, kKept);
        part.tail.append(bytes + count - last, last);
        part.tail = part.tail.right(kKept);
        part.size += count;
    };
    if (method == 0) {
        take(data, packedSize);
        return part;
    }
    if (method != Z_DEFLATED || packedSize > qint64(std::numeric_limits<uInt>::max()))
        return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream.avail_in = uInt(packedSize);
    QByteArray out(64 * 1024, Qt::Uninitialized);
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_OK || result == Z_STREAM_END)
            take(out.constData(), out.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return part;
}

// Whether an XML part ends where its document ends: with its root element's end tag, or
// with the root's own tag when that is empty ("<a/>"). A part cut short is a beginning of
// the document, which ends neither way.
bool endsItsDocument(const Unpacked &part)
{
    // The root: the first element after the declaration and any comment.
    qsizetype at = 0;
    while ((at = part.head.indexOf('<', at)) >= 0 && at + 1 < part.head.size()
           && (part.head[at + 1] == '?' || part.head[at + 1] == '!'))
        ++at;
    if (at < 0)
        return false;
    qsizetype nameEnd = at + 1;
    while (nameEnd < part.head.size() && !QChar::isSpace(uchar(part.head[nameEnd])) && part.head[nameEnd] != '>'
           && part.head[nameEnd] != '/')
        ++nameEnd;
    if (nameEnd == part.head.size())
        return false;
    const QByteArray root = part.head.mid(at + 1, nameEnd - at - 1);
    QByteArray tail = part.tail;
    while (!tail.isEmpty() && QChar::isSpace(uchar(tail.back())))
        tail.chop(1);
    if (tail.endsWith(QByteArray("</" + root + '>')))
        return true;
    const qsizetype rootEnd = part.head.indexOf('>', nameEnd);
    const qint64 documentEnd = part.size - (part.tail.size() - tail.size());
    return rootEnd > 0 && part.head[rootEnd - 1] == '/' && documentEnd == rootEnd + 1;
}

// Why the package `zip` is not whole, empty when every XML part of it ends its document.
QString notWholeReason(const QByteArray &zip)
{
    const QString cut = QStringLiteral("بخشي از اين فايل كامل نوشته نشد (ديسك پوشه موقت پر است يا خطا دارد). "
                                       "ديسك را بررسي كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.");
    // The directory's end record: the last 22 bytes, or fewer than 64 KiB before them with a comment.
    qint64 end = zip.size() - 22;
    const qint64 lowest = qMax<qint64>(0, end - 0xFFFF);
    while (end >= lowest && readLe(zip, end, 4) != 0x06054b50)
        --end;
    if (end < lowest)
        return cut;
    const quint32 count = readLe(zip, end + 10, 2);
    qint64 at = readLe(zip, end + 16, 4);
    const std::optional<qint64> limit = os::fileSizeLimit();
    for (quint32 i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || readLe(zip, at, 4) != 0x02014b50)
            return cut;
        const quint32 method = readLe(zip, at + 10, 2);
        const qint64 packed = readLe(zip, at + 20, 4);
        const qint64 size = readLe(zip, at + 24, 4);
        const qint64 nameLength = readLe(zip, at + 28, 2);
        const qint64 local = readLe(zip, at + 42, 4);
        const QByteArray name = zip.mid(at + 46, nameLength);
        at += 46 + nameLength + readLe(zip, at + 30, 2) + readLe(zip, at + 32, 2);
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        if (local + 30 > zip.size() || readLe(zip, local, 4) != 0x04034b50)
            return cut;
        const qint64 data = local + 30 + readLe(zip, local + 26, 2) + readLe(zip, local + 28, 2);
        if (data + packed > zip.size())
            return cut;
        const std::optional<Unpacked> part = unpack(zip.constData() + data, packed, method);
        if (!part || part->size != size || !endsItsDocument(*part))
            return limit && size >= *limit ? os::fileSizeLimitReason() : cut;
    }
    return QString();
}

}  // namespace

QString putWorkbookInPlace(const QString &built, QSaveFile &target)
{
    QFile made(built);
    if (!made.open(QIODevice::ReadOnly))
        return made.errorString();
    const QByteArray bytes = made.readAll();
    if (const QString why = notWholeReason(bytes); !why.isEmpty())
        return why;
    if (target.write(bytes) != bytes.size() || !os::commitWhole(target))
        return os::writeFailure(target, bytes.size());
    return QString();
}

QString closeWorkbook(lxw_workbook *book)
{
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed == LXW_NO_ERROR)
        return QString();
    const int error = errno;
    if (error == EFBIG)
        return os::fileSizeLimitReason();
    // The library packs into the temporary folder and tells a full disk there only in its own
    // English («Zip generic error»); the disk, still holding what it packed, says it too.
    if (error == ENOSPC || error == EDQUOT || os::lacksRoomFor(QDir::tempPath(), 1))
        return os::fullTemporaryDiskReason();
    return QString::fromUtf8(lxw_strerror(closed));
}

QString temporaryFolderFailure(const QTemporaryDir &folder)
{
    return os::lacksRoomFor(QDir::tempPath(), 1) ? os::fullTemporaryDiskReason() : folder.errorString();
}

void ExcelExport::Export(const Pages &pages)
{
    const auto fail = [&](const QString &why) {
        return ReportError(QStringLiteral("فايل اكسل گزارش نوشته نشد: ") + os::shownPath(m_fileName) + u'\n' + why);
    };
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw fail(os::writeFailure(file, 0));

    // Columns over every page.
    QList<int> anchors;
    bool rightToLeft = false;
    for (const Page &page : pages.pages()) {
        rightToLeft = rightToLeft || page.rightToLeft;
        for (const QList<int> &line : pageLines(page)) {
            for (int index : line)
                anchors.append(anchorOf(page, page.items[index]));
        }
    }
    std::sort(anchors.begin(), anchors.end());
    QList<int> columnStarts;  // the first anchor of each column
    for (int a : anchors) {
        if (columnStarts.isEmpty() || a - columnStarts.last() > kColumnTolerance)
            columnStarts.append(a);
    }
    const auto columnOf = [&](int anchor) {
        const auto it = std::upper_bound(columnStarts.begin(), columnStarts.end(), anchor);
        return int(it - columnStarts.begin()) - 1;
    };

    QList<Cell> cells;
    QHash<int, int> columnWidths;  // twips
    int row = 0;
    for (const Page &page : pages.pages()) {
        for (const QList<int> &line : pageLines(page)) {
            QHash<int, int> cellOfColumn;
            for (int index : line) {
                const DrawItem &item = page.items[index];
                const int column = qMax(0, columnOf(anchorOf(page, item)));
                QString text = item.text;
                text.replace(u'\n', u' ');
                if (const auto it = cellOfColumn.constFind(column); it != cellOfColumn.constEnd()) {
                    cells[*it].text += u' ' + text.trimmed();
                    continue;
                }
                cellOfColumn.insert(column, int(cells.size()));
                cells.append(Cell{row, column, &item, text.trimmed()});
                columnWidths[column] = qMax(columnWidths.value(column), item.rect.width());
            }
            ++row;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        throw fail(temporaryFolderFailure(dir));
    const QString temp = dir.filePath(QStringLiteral("report.xlsx"));
    const QByteArray tempPath = QFile::encodeName(temp);
    const QByteArray tempDir = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tempDir.constData());
    lxw_workbook *book = workbook_new_opt(tempPath.constData(), &options);
    if (!book)
        throw fail(QString());
    const QByteArray sheetName = (m_sheet.isEmpty() ? QStringLiteral("Sheet1") : m_sheet).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.constData());
    if (!sheet) {
        workbook_close(book);
        throw fail(QStringLiteral("نام برگه نادرست است: ") + m_sheet);
    }
    const QByteArray title = pages.title().toUtf8();
    lxw_doc_properties properties{};
    properties.title = const_cast<char *>(title.constData());
    workbook_set_properties(book, &properties);
    if (rightToLeft)
        worksheet_right_to_left(sheet);
    for (auto it = columnWidths.constBegin(); it != columnWidths.constEnd(); ++it) {
        // A character of the default font is about 7 pixels (105 twips) wide.
        worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), qMax(4.0, it.value() / 105.0), nullptr);
    }

    QHash<QString, lxw_format *> formats;
    QList<QByteArray> keep;  // libxlsxwriter keeps pointers to format strings until closed
    static const QRegularExpression number(QStringLiteral("^-?(?:[1-9]\\d{0,2}(?:,\\d{3})+|[1-9]\\d*|0)(\\.\\d+)?$"));
    for (const Cell &cell : cells) {
        const DrawItem &item = *cell.item;
        const QRegularExpressionMatch m = number.match(cell.text);
        const bool isNumber = m.hasMatch() && cell.text.size() <= 16;
        QString numFormat;
        if (isNumber && cell.text.contains(u',')) {
            const int decimals = int(m.capturedLength(1)) - (m.capturedLength(1) > 0 ? 1 : 0);
            numFormat = QStringLiteral("#,##0") + (decimals > 0 ? u'.' + QString(decimals, u'0') : QString());
        }
        const QString key = item.font.name + u'|' + QString::number(item.font.size) + u'|' + QString::number(item.font.bold)
            + u'|' + QString::number(int(item.align)) + u'|' + QString::number(item.rightToLeft) + u'|' + numFormat;
        lxw_format *format = formats.value(key);
        if (!format) {
            format = workbook_add_format(book);
            keep.append(item.font.name.toUtf8());
            format_set_font_name(format, keep.last().constData());
            format_set_font_size(format, item.font.size);
            if (item.font.bold)
                format_set_bold(format);
            format_set_align(format, item.align == Align::Right    ? LXW_ALIGN_RIGHT
                                         : item.align == Align::Center ? LXW_ALIGN_CENTER
                                                                       : LXW_ALIGN_LEFT);
            format_set_reading_order(format, item.rightToLeft ? 2 : 1);
            if (!numFormat.isEmpty()) {
                keep.append(numFormat.toUtf8());
                format_set_num_format(format, keep.last().constData());
            }
            formats.insert(key, format);
        }
        lxw_error e;
        if (isNumber) {
            e = worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                       QString(cell.text).remove(u',').toDouble(), format);
        } else {
            const QByteArray utf8 = cell.text.toUtf8();
            e = worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), utf8.constData(), format);
        }
        if (e != LXW_NO_ERROR) {
            workbook_close(book);
            throw fail(QString::fromUtf8(lxw_strerror(e)));
        }
    }
    if (const QString why = closeWorkbook(book); !why.isEmpty())
        throw fail(why);
    if (const QString why = putWorkbookInPlace(temp, file); !why.isEmpty())
        throw fail(why);
}

}  // namespace vemak::reportman
