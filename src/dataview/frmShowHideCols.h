#pragma once
// The column chooser of the report screens: a modal list of a grid's columns with a tick for
// each, and the per-user, per-screen memory of which columns are shown.
//
// Which columns take part: only those after the grid's fixed columns (fixed columns are never
// listed, stored or changed). With the title the row-0 text and the key ColKey, both without
// surrounding blanks:
//  - a title whose first six letters are "HIDDEN" in any letter case marks a column the screen
//    keeps for itself: never listed, never stored or read, always hidden on load;
//  - the list shows every other column that has a title;
//  - the memory holds every other column that has a key.
// A column without a stored choice is shown when it has a title, hidden when it has none.
//
// Storage: the program's per-user settings (os::GetSetting / os::SaveSetting) under the
// executable's base name (core::exeSettingsApp()), section "ViewerSettings\<user id>\<screen name>", one value per
// column named by the key exactly as the grid holds it, "True" or "False". Keys may hold "\",
// "/", blanks, "%", "=" or Persian letters: the settings layer writes "%", "/" and "\" of a
// name as %25, %2F and %5C, and the INI writer under it writes every other character outside
// [A-Za-z0-9_.-] as %XX (up to U+00FF) or %UXXXX, so the file is plain ASCII and a name reads
// back exactly as it was written, surrounding blanks included ("ViewerSettings\12\frmX" with
// the key " كد/1" is the line "12\frmX\%20%U0643%U062F%252F1=True" of [ViewerSettings]).
//
// A stored value is read as the program's truth values read: "True"/"False" in any letter case
// or a number (zero false, anything else true), surrounding blanks ignored. Anything else is
// taken as no stored value at all, so a damaged settings file never stops a report screen.

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

class frmShowHideCols : public QDialog {
    Q_OBJECT

public:
    explicit frmShowHideCols(QWidget *parent = nullptr);
    ~frmShowHideCols() override;

    // Remembers the grid (until the dialog closes) and lists its columns with their
    // visibility; does not show the dialog.
    void ShowCols(datalib::FlexGrid &vFlexGrid);

    // Stores whether each column of the memory is shown, for the session's user and the
    // screen. False when a value could not be written.
    static bool SaveColsSetting(const datalib::FlexGrid &vFlexGrid, const QString &vForm_OptionName);
    // Shows or hides every column after the fixed ones from the stored choices of the
    // session's user and the screen. Called after each fill of the grid.
    static void LoadColsSetting(datalib::FlexGrid &vFlexGrid, const QString &vForm_OptionName);

    // What a screen's column-chooser button does: lists the grid's columns, shows the dialog
    // modally over the screen, gives the screen back its focus and stores the grid's columns
    // (also after "انصراف", with the grid as it was). A grid whose view has no statement yet:
    // nothing.
    static void chooseColumns(datalib::FlexGrid &grid, const QString &screenName, QWidget *screen);

    datalib::FlexGrid &grid() const { return *m_grid; }
    QPushButton *cmdTaeed() const { return m_cmdTaeed; }
    QPushButton *cmdExit() const { return m_cmdExit; }
    QPushButton *cmdSelectAll() const { return m_cmdSelectAll; }
    QPushButton *cmdDeselectAll() const { return m_cmdDeselectAll; }

    // The dialog grid's columns.
    enum { KeyCol = 0, TitleCol = 1, ShownCol = 2 };

    // Forgets the grid: the dialog holds it only while it is open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void apply();
    void setAllShown(bool shown);
    int targetColumn(int row) const;

    QPointer<datalib::FlexGrid> m_target;
    datalib::FlexGrid *m_grid = nullptr;
    QPushButton *m_cmdTaeed = nullptr;
    QPushButton *m_cmdExit = nullptr;
    QPushButton *m_cmdSelectAll = nullptr;
    QPushButton *m_cmdDeselectAll = nullptr;
    bool m_centred = false;
};

}  // namespace vemak::dataview
