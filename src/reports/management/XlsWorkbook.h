#pragma once
// An Excel 97-2003 workbook (".xls") read the way the fixed-price import reads it: the list
// of its sheets in the form a spreadsheet provider gives them ("Sheet1$" under TABLE_NAME),
// and a sheet as a table whose first row names the columns and whose other rows are the data.
// Reading is all at once and read-only: the file is closed again before a call returns, so a
// workbook is never held open between the user's steps.

#include "platform/datalib/Recordset.h"

#include <QString>

namespace vemak::reports {

class XlsWorkbook {
public:
    // Empty: no workbook chosen yet; every read then fails with a message that says so.
    XlsWorkbook() = default;
    explicit XlsWorkbook(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    bool isChosen() const { return !m_path.isEmpty(); }

    // The sheets, one row each: TABLE_NAME ("name$"), TABLE_TYPE ("TABLE"). Throws DbError
    // with the reader's reason when the file cannot be read as a workbook.
    datalib::Recordset tables() const;
    // "SELECT * FROM [name$]" (the only statement a sheet answers): every column the first
    // row names, in its order, and every further row. A cell holds its number (a whole number
    // as an integer) or its text; an empty cell is null. Throws DbError for a statement of
    // another form, a sheet the workbook does not have, or a file that does not read.
    datalib::Recordset select(const QString &statement) const;

private:
    QString m_path;
};

}  // namespace vemak::reports
