// The workbook export. libxlsxwriter writes a file of its own by name, so the workbook is
// made in a private temporary folder and its bytes go to the real name through QSaveFile.
//
// Cells: each line of a page is a row (pages follow one another); a text's column is the
// cluster of texts whose reading-side edge (the right edge on a right-to-left page, the
// left edge otherwise) lies within kColumnTolerance of its own, over all pages, so a column
// of a table stays one column of the sheet.

#include "platform/reportman/Exports.h"

#include "platform/os/FileSizeLimit.h"
#include "platform/os/ShownPath.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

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

}  // namespace

void ExcelExport::Export(const Pages &pages)
{
    const auto fail = [&](const QString &why) {
        return ReportError(QStringLiteral("فايل اكسل گزارش نوشته نشد: ") + os::shownPath(m_fileName) + u'\n' + why);
    };
    QSaveFile file(m_fileName);
    if (m_fileName.isEmpty() || !file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());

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
        throw fail(dir.errorString());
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
    // The library tells a refused write only as its own error; the system's is in errno.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw fail(errno == EFBIG ? os::fileSizeLimitReason() : QString::fromUtf8(lxw_strerror(closed)));

    QFile made(temp);
    if (!made.open(QIODevice::ReadOnly))
        throw fail(made.errorString());
    const QByteArray bytes = made.readAll();
    if (file.write(bytes) != bytes.size() || !os::commitWhole(file))
        throw fail(os::writeFailure(file, bytes.size()));
}

}  // namespace vemak::reportman
