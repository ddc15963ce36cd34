#pragma once
// The grid-to-HTML writer: the visible contents of a grid as one HTML table, with the grid's
// colours, fonts, alignment, merged cells and outline indentation, laid out right to left, in
// the windows-1256 code page the document declares. The grid export dialog writes it under
// ".xls" so that the spreadsheet program opens it.
//
// The output's form is fixed line by line (the spreadsheet program and the users' own
// macros read it): every piece is followed by CR LF, widths are pixels at 15 twips a pixel
// scaled by 1.3, colours are "#RRGGBB" between double quotes. Letters without a windows-1256
// byte (the Persian yeh U+06CC among them) are written as numeric character references
// "&#NNNN;", never as "?".

#include <QByteArray>
#include <QString>

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

// Writes the grid to the file, created or overwritten whole (a failed write leaves what was
// there). False when the file cannot be written; nothing is then created.
bool WriteGridHtml(const datalib::FlexGrid &grid, const QString &path);

// The document WriteGridHtml writes, as text (before the code page is applied).
QString GridHtml(const datalib::FlexGrid &grid);

// "&" as "&amp;", then "<" as "&lt;", then ">" as "&gt;"; an empty text is "&nbsp;".
QString HtmlEncode(const QString &text);

// True when the text, without surrounding blanks, is empty or holds only digits, commas and
// at most one point, with a minus sign allowed as its first character.
bool IsNumericText(const QString &text);

// Replaces every occurrence of search, searching on from the character after the start of
// each replaced occurrence (so a replacement's own text is searched from its second
// character). An empty search changes nothing.
void ReplaceAll(QString &text, const QString &search, const QString &replacement);

// --- the code page
// The text in windows-1256; a character without a byte there becomes "&#NNNN;" (its code
// point in decimal).
QByteArray toWindows1256Html(const QString &text);
// The character a byte of windows-1256 stands for.
char16_t windows1256Char(unsigned char byte);

}  // namespace vemak::dataview
