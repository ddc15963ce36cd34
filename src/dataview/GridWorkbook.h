#pragma once
// The grid as a workbook of the spreadsheet program (.xlsx), in place of filling a workbook
// by automation: one sheet, right to left, the titles in the first row in bold, the cells
// below as the grid holds them (numbers as numbers, with the grid's decimals and thousands
// separators), each column as wide as in the grid and hidden where the grid hides it.

#include <QString>

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

// Writes the grid's last fixed row (the titles) and the rows below it up to row rows - 1,
// columns 0 to cols - 1 (both clipped to the grid): grid row FixedRows - 1 becomes the
// sheet's first row and grid column c the sheet's column c (column 0 is "A"). The sheet is
// named sheetName when that is a name the spreadsheet program accepts, else it keeps the
// program's default name. The file is created or replaced whole: empty when written, else why
// it could not be, and then nothing is left under the name.
QString WriteGridWorkbook(const datalib::FlexGrid &grid, const QString &path, int rows, int cols,
                          const QString &sheetName);

}  // namespace vemak::dataview
