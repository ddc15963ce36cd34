/*
 * Reads .xls files through the FreeXL library for XlsWorkbook. Each public call opens the file in
 * an OpenWorkbook, reads what it needs, and lets the destructor close it. tables lists the sheet
 * names with "$" added. select accepts one statement form only, maps the bracketed name back to a
 * sheet index, and copies that sheet into a ResultSet. Every reader failure becomes a DbError
 * carrying the message from readerError, so callers handle one exception type.
 */
#include "reports/management/XlsWorkbook.h"

#include "platform/base/DbTypes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <freexl.h>

namespace vemak::reports {

namespace {

QString readerError(int code, const QString &path)
{
    // Messages show only the file name, not the whole path.
    const QString name = QFileInfo(path).fileName();
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("فايل اكسل «%1» پيدا نشد يا خوانا نيست").arg(name);
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("حافظه براي خواندن فايل اكسل «%1» كافي نيست").arg(name);
    // A file too short or of another kind fails at its first read.
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("فايل «%1» فايل اكسل 97-2003 (xls) نيست").arg(name);
    default:
        // The reader's code is added so that unexpected failures can still be told apart.
        return QStringLiteral("فايل اكسل «%1» خوانده نشد؛ فايل آسيب ديده است (خطاي %2)").arg(name).arg(code);
    }
}

// The workbook open for one read; closed however the read ends.
class OpenWorkbook {
public:
    explicit OpenWorkbook(const QString &path)
    {
        // Checked before the library is called, so an unchosen workbook gets its own message.
        if (path.isEmpty())
            throw DbError(QStringLiteral("ابتدا فايل اكسل را انتخاب نماييد"));
        // encodeName gives the path in the local file system's encoding, which the C library
        // expects.
        const int opened = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (opened != FREEXL_OK)
            throw DbError(readerError(opened, path));
        unsigned int protectedFile = 0;
        if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &protectedFile) == FREEXL_OK && protectedFile == FREEXL_BIFF_OBFUSCATED)
            throw DbError(QStringLiteral("فايل اكسل «%1» رمز دارد و خوانده نمي شود").arg(QFileInfo(path).fileName()));
        // Set after every check passes; check uses it for its messages.
        m_path = path;
    }
    ~OpenWorkbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    // Not copyable, so one handle is closed by one destructor.
    OpenWorkbook(const OpenWorkbook &) = delete;
    OpenWorkbook &operator=(const OpenWorkbook &) = delete;

    void check(int code) const
    {
        if (code != FREEXL_OK)
            throw DbError(readerError(code, m_path));
    }

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        check(freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count));
        QStringList names;
        // A sheet with no name lists as an empty text, which keeps the indexes in step with the
        // library's.
        for (unsigned short i = 0; i < count; ++i) {
            const char *name = nullptr;
            check(freexl_get_worksheet_name(m_handle, i, &name));
            names << QString::fromUtf8(name ? name : "");
        }
        return names;
    }

    QVariant cell(unsigned int row, unsigned short col) const
    {
        FreeXL_CellValue value;
        // A failing read throws instead of returning a half-filled value.
        check(freexl_get_cell_value(m_handle, row, col, &value));
        switch (value.type) {
        // Whole numbers stay 64-bit integers, so a code such as 1200 is not read back as 1200.0.
        case FREEXL_CELL_INT:
            return qint64(value.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return value.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        // Dates and times come back as the library's text, not as date values.
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
        default:
            // Empty cells and any other kind become a null value.
            return {};
        }
    }

    ResultSet sheet(unsigned short index) const
    {
        // The sheet must be active before its dimensions and cells can be read.
        check(freexl_select_active_worksheet(m_handle, index));
        unsigned int rows = 0;
        unsigned short cols = 0;
        check(freexl_worksheet_dimensions(m_handle, &rows, &cols));
        ResultSet result;
        // As a spreadsheet provider names them: the first row's texts, a column without one
        // taking "F" and its number.
        for (unsigned short c = 0; c < cols; ++c) {
            // For example, a header row of "Code", empty, "Price" gives columns Code, F2 and
            // Price. A sheet with no rows names every column F1, F2 and so on.
            const QString name = rows > 0 ? dbvalue::toText(cell(0, c)) : QString();
            result.columns.append(ColumnInfo{name.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : name, DbType::Null, {}});
        }
        // Row 0 is the header, so a sheet with only a header gives columns and no rows.
        for (unsigned int r = 1; r < rows; ++r) {
            QVector<QVariant> line;
            line.reserve(cols);
            for (unsigned short c = 0; c < cols; ++c)
                line.append(cell(r, c));
            result.rows.append(std::move(line));
        }
        return result;
    }

private:
    const void *m_handle = nullptr;
    QString m_path;
};

}  // namespace

datalib::Recordset XlsWorkbook::tables() const
{
    // Opened for this call alone, and closed when it returns or throws.
    const OpenWorkbook book(m_path);
    ResultSet result;
    result.columns = {ColumnInfo{QStringLiteral("TABLE_NAME"), DbType::Text, {}},
                      ColumnInfo{QStringLiteral("TABLE_TYPE"), DbType::Text, {}}};
    for (const QString &name : book.sheetNames())
        result.rows.append(QVector<QVariant>{QString(name + u'$'), QStringLiteral("TABLE")});
    return datalib::Recordset(std::move(result));
}

datalib::Recordset XlsWorkbook::select(const QString &statement) const
{
    // The whole statement must match, case aside. For example, "select * from [Sheet1$]" captures
    // "Sheet1$", while any WHERE or column list is refused before the file is opened.
    static const QRegularExpression form(QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+\[([^\]]*)\]\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(statement);
    if (!match.hasMatch())
        throw DbError(QStringLiteral("از فايل اكسل فقط «SELECT * FROM [نام Sheet]» خوانده مي شود"));
    QString table = match.captured(1);
    const OpenWorkbook book(m_path);
    // The provider names a sheet with a "$" after it; a name without one is a sheet too.
    if (table.endsWith(u'$'))
        table.chop(1);
    const QStringList names = book.sheetNames();
    // Exact match; the first sheet with that name wins.
    const qsizetype index = names.indexOf(table);
    if (index < 0)
        throw DbError(QStringLiteral("Sheet «%1» در فايل اكسل «%2» نيست").arg(match.captured(1), QFileInfo(m_path).fileName()));
    return datalib::Recordset(book.sheet(static_cast<unsigned short>(index)));
}

}  // namespace vemak::reports
