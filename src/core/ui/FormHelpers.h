#pragma once
// The small services every screen calls: the uniform fonts and grid colours, placing a
// screen in the middle of the main window, reading a start-up file value, the year and
// month lists of the report screens, amounts with group separators, the digits-only key
// filter, Enter moving on to the next field and the entry to the grid export dialog.
// Free functions without state of their own, run on the user-interface thread.
//
// The Persian month names and ShamsiMonthName come from the calendar (ShamsiCalendar.h).

#include "core/ShamsiCalendar.h"
#include "platform/base/Decimal.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <type_traits>

class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace vemak::core {

// --- fonts
// The family the program uses for a font name: the name itself where the machine has it,
// else a Persian-capable family (Noto Sans Arabic from fonts-noto-core). Chosen once per
// name for the run.
QString uiFontFamily(const QString &requested);

// Gives the screen the font of formFont and its controls 8-point, non-bold fonts by kind:
// text boxes (line and text edits) textBoxFont, labels labelFont, option buttons, grids
// (table views), combos, tab widgets, push buttons and group boxes "Tahoma"; grids also get
// a white background and the alternate-row colour RGB(230, 238, 251). Other kinds, and the
// insides of compound controls, are left as they are.
void SetFormFonts(QWidget *form, const QString &formFont, const QString &textBoxFont, const QString &labelFont);

// --- placing a screen
// The main window whose client area CenterForm centres in and whose icon it gives. Without
// one set, the application's first top-level QMainWindow.
void setMainWindow(QWidget *mainWindow);
QWidget *mainWindow();

// Moves the screen (its sub-window frame when it sits in a QMdiArea) to the middle of the
// main window's client area, whose size is core::session().gMdiWidth/gMdiHeight in twips,
// even when that makes left or top negative, and gives it the main window's icon. A window
// of its own (a dialog) is placed over the client area, at the size it will first show with.
void CenterForm(QWidget *form);

// Selects the whole text of a box.
void SelectAllText(QLineEdit *box);

// --- start-up files
// A value of an INI file as the platform's profile-string call gives it: section and key
// found without regard to case, blanks around the value trimmed and one pair of quotes
// removed; an empty text for a key present without a value; the default (without its
// trailing blanks) for a missing file, section or key. At most 4094 characters.
QString ReadIniString(const QString &file, const QString &section, const QString &key, const QString &defaultValue);

// --- year and month lists of the report screens
// Adds the years from 1350 to the working year + 1 (core::session().gWorkYear), and on to
// the current Shamsi year when that is later, and shows the current Shamsi year.
void FillYearCombo(QComboBox *combo);
// The same from `firstYear` on.
void FillYearCombo(QComboBox *combo, int firstYear);
// The last year those lists offer.
int lastListedYear();
// With a combo: clears it and adds the twelve month names; with selectCurrent non-zero
// selects today's Shamsi month, else leaves no month chosen. Returns the number of the
// name (exact comparison), 0 when it is none of the twelve; 0 at once for a blank name
// without a combo.
qint16 FillMonthCombo(QComboBox *combo, const QString &monthName, qint16 selectCurrent);

// --- amounts
// "0" for a value that equals zero; otherwise the value rounded to a whole number (half
// away from zero) with "," between groups of three digits, as "###,###,###,###,###,###"
// formats it ("-1,235" for -1234.5). A value that rounds to zero also gives "0".
QString FormatAmount(const Decimal &value);
QString FormatAmount(double value);
// A number of any type, or a text that reads as one; throws std::invalid_argument for
// anything else.
QString FormatAmount(const QVariant &value);
// A truth value is not an amount.
QString FormatAmount(bool value) = delete;
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
QString FormatAmount(T value)
{
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t))
        return FormatAmount(QVariant::fromValue(quint64(value)));
    else
        return FormatAmount(Decimal(std::int64_t(value)));
}

// --- keys
// The key code itself for the digits "0" to "9" (48 to 57) and backspace (8); 0 for every
// other key.
qint16 DigitsOnlyKey(qint16 keyAscii);

// Lets only the characters DigitsOnlyKey passes reach the box; keys that are not
// characters (arrows, Delete, Tab, Enter, Escape) go through, and pasting is refused since
// it would bring in what typing cannot. The filter belongs to the box.
void installDigitsOnlyKeys(QWidget *box);

// Enter (Return or the keypad's Enter, without Ctrl, Alt or Shift) in a field of the form
// moves to the next field, as a Tab would; buttons, multi-line text and grids keep their
// own Enter. Fields added to the form later are covered too. The filter belongs to the form.
void installEnterMovesFocus(QWidget *form);

// --- grid export
struct GridExportRequest {
    QWidget *form = nullptr;
    QAbstractItemView *grid = nullptr;
    qint16 rows = 0;
    qint16 cols = 0;
    qint16 style = 0;
    QString sheetName;
};
// The grid export dialog: given the six values, shown modally without an owner window.
using GridExportDialog = std::function<void(const GridExportRequest &)>;
// Installs the dialog (the export dialog's own module does at start-up); an empty
// function removes it.
void setGridExportDialog(GridExportDialog dialog);
// Hands the screen, its grid, the grid's row and column counts, the style and the sheet
// name to the grid export dialog. Without a dialog installed nothing is shown.
void ExportGridToExcel(QWidget *form, QAbstractItemView *grid, qint16 rows, qint16 cols, qint16 style,
                       const QString &sheetName);

}  // namespace vemak::core
