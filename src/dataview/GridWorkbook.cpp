#include "dataview/GridWorkbook.h"

#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/FileSizeLimit.h"
#include "platform/reportman/Exports.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <optional>

namespace vemak::dataview {

using datalib::FlexGrid;

namespace {

// A cell text the sheet holds as a number, with what its display needs.
struct SheetNumber {
    double value = 0;
    int decimals = 0;
    bool grouped = false;
};

// Only texts that a number reads back to unchanged: codes with leading zeros ("0012") and
// digit strings longer than a double holds (bar codes, national numbers) stay texts, and so
// do commas that do not group thousands.
std::optional<SheetNumber> sheetNumber(const QString &cellText)
{
    static const QRegularExpression kNumber(
        QStringLiteral("^-?(?<int>\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(?<frac>\\d+))?$"));
    const QString text = cellText.trimmed();
    const QRegularExpressionMatch m = kNumber.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(u"int");
    const bool grouped = digits.contains(u',');
    digits.remove(u',');
    if (digits.size() > 1 && digits.front() == u'0')
        return std::nullopt;
    const QString fraction = m.captured(u"frac");
    QString significant = digits + fraction;
    while (significant.size() > 1 && significant.front() == u'0')
        significant.remove(0, 1);
    if (significant.size() > 15)
        return std::nullopt;
    QString plain = text;
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return SheetNumber{value, int(fraction.size()), grouped};
}

// The sheet's column width (characters of the default font) for a grid width in pixels:
// the inverse of the program's own pixels = width * 7 + 5.
double sheetWidth(int pixels)
{
    if (pixels <= 0)
        return 0;
    return pixels < 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
}

class WorkbookBuilder {
public:
    explicit WorkbookBuilder(lxw_workbook *book) : m_book(book) {}

    lxw_format *titleFormat()
    {
        if (!m_title) {
            m_title = workbook_add_format(m_book);
            format_set_bold(m_title);
        }
        return m_title;
    }

    // Nothing for a whole number without separators: the sheet's general format shows it as
    // the grid does.
    lxw_format *numberFormat(const SheetNumber &n)
    {
        if (n.decimals == 0 && !n.grouped)
            return nullptr;
        const int key = n.decimals * 2 + (n.grouped ? 1 : 0);
        if (lxw_format *f = m_numbers.value(key))
            return f;
        QString picture = n.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (n.decimals > 0)
            picture += QLatin1Char('.') + QString(n.decimals, u'0');
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, picture.toUtf8().constData());
        m_numbers.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    lxw_format *m_title = nullptr;
    QHash<int, lxw_format *> m_numbers;
};

// Writes the workbook to a file of its own; false when the library could not.
// Empty when the workbook was written to `file`, else why not.
QString buildWorkbook(const FlexGrid &grid, const QString &file, int rows, int cols, const QString &sheetName)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
    // Made only in memory until closed: it fails for want of memory alone.
    const QString noMemory = QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED));
    if (!book)
        return noMemory;
    const QByteArray name = sheetName.toUtf8();
    // A name the program would refuse leaves the sheet its default name rather than fail.
    const bool named = !sheetName.isEmpty() && workbook_validate_sheet_name(book, name.constData()) == LXW_NO_ERROR;
    lxw_worksheet *sheet = workbook_add_worksheet(book, named ? name.constData() : nullptr);
    if (!sheet) {
        workbook_close(book);
        return noMemory;
    }
    worksheet_right_to_left(sheet);
    WorkbookBuilder formats(book);

    const int titleRow = std::max(0, grid.FixedRows() - 1);
    const int lastRow = std::min(rows, grid.Rows()) - 1;
    const int lastCol = std::min(cols, grid.Cols()) - 1;
    // The sheet holds the columns the user sees, side by side: a hidden column (a key, a
    // value shown through its text) is left out, and so is a fixed column with nothing in it
    // (the data view's row marker), which made the sheet start with an empty column.
    const auto emptyFixed = [&](int col) {
        if (col >= grid.FixedCols())
            return false;
        for (int row = titleRow; row <= lastRow; ++row)
            if (!grid.TextMatrix(row, col).isEmpty())
                return false;
        return true;
    };
    QList<int> shown;
    for (int col = 0; col <= lastCol; ++col) {
        const int pixels = grid.ColWidth(col) / 15;
        if (grid.ColHidden(col) || pixels == 0 || emptyFixed(col))
            continue;
        worksheet_set_column(sheet, lxw_col_t(shown.size()), lxw_col_t(shown.size()), sheetWidth(pixels), nullptr);
        shown.append(col);
    }
    for (int row = titleRow; row <= lastRow; ++row) {
        const auto sheetRow = lxw_row_t(row - titleRow);
        for (qsizetype at = 0; at < shown.size(); ++at) {
            const int col = shown[at];
            const QString text = grid.TextMatrix(row, col);
            if (text.isEmpty())
                continue;
            // A cell that cannot be written (too long a text, past the sheet's last row) is
            // left out; the rest of the sheet is still worth having.
            const auto sheetCol = lxw_col_t(at);
            if (row == titleRow) {
                worksheet_write_string(sheet, sheetRow, sheetCol, text.toUtf8().constData(), formats.titleFormat());
            } else if (const auto n = sheetNumber(text)) {
                worksheet_write_number(sheet, sheetRow, sheetCol, n->value, formats.numberFormat(*n));
            } else {
                worksheet_write_string(sheet, sheetRow, sheetCol, text.toUtf8().constData(), nullptr);
            }
        }
    }
    return reportman::closeWorkbook(book);
}

}  // namespace

QString WriteGridWorkbook(const FlexGrid &grid, const QString &path, int rows, int cols, const QString &sheetName)
{
    // The library writes straight to a name; it writes into a folder of its own first, and
    // the finished file replaces the target in one step.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return os::writeFailure(out, 0);
    QTemporaryDir work;
    if (!work.isValid())
        return reportman::temporaryFolderFailure(work);
    const QString built = work.filePath(QStringLiteral("book.xlsx"));
    if (const QString why = buildWorkbook(grid, built, rows, cols, sheetName); !why.isEmpty())
        return why;
    return reportman::putWorkbookInPlace(built, out);
}

}  // namespace vemak::dataview
