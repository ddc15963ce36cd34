/*
 * Lists a grid's columns in a three-column dialog grid (hidden key, title, tick), writes the ticks
 * back to the grid, and stores and restores each column's visibility in the per-user settings.
 * ShowCols fills the dialog and remembers the target grid; the confirm button applies the ticks,
 * then accepts; done forgets the target whichever way the dialog closes. roleOf decides for every
 * path which columns are listed, stored or forced hidden, so listing, saving and loading agree.
 * chooseColumns runs the whole round: list, modal run, focus back to the screen, then save.
 */
#include "dataview/frmShowHideCols.h"

#include "core/SessionState.h"
#include "core/ui/FormHelpers.h"
#include "dataview/ViewRows.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/UserSettings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace vemak::dataview {

using datalib::FlexGrid;

namespace {

// Row 0 of the dialog grid is its header; ticks start at row 1.
constexpr int kHeaderRows = 1;

QString trueText()
{
    return QStringLiteral("True");
}

QString falseText()
{
    return QStringLiteral("False");
}

// The first six letters are compared in capitals, so "Hidden", "hIdDeN" and "HIDDEN_x" all
// mark a column the screen keeps to itself.
bool isHiddenTitle(const QString &trimmedTitle)
{
    return trimmedTitle.left(6).toUpper() == QLatin1String("HIDDEN");
}

// nullopt for text that is neither a truth value nor a number: such a value is treated as
// never stored (NaN and infinities are not numbers a truth value could come from).
std::optional<bool> readTruth(const QString &value)
{
    // Examples: " TRUE " gives true, "0" false, "-2.5" true, "yes" nullopt.
    const QString text = value.trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number))
        return number != 0;
    return std::nullopt;
}

QString settingsSection(const QString &screen)
{
    return os::viewerSettingsSection(core::session().gUserID, screen);
}

// One column's place in listing and storage, worked out by roleOf so every path uses the same
// rules.
struct ColumnRole {
    QString title;  // without surrounding blanks
    bool hiddenTitle = false;
    bool stored = false;  // takes part in the memory
};

ColumnRole roleOf(const FlexGrid &grid, int col)
{
    ColumnRole role;
    role.title = grid.TextMatrix(0, col).trimmed();
    role.hiddenTitle = isHiddenTitle(role.title);
    // A column with a key but no title is still stored, though never listed; on load it is the
    // default that hides it.
    role.stored = !role.hiddenTitle && !grid.ColKey(col).trimmed().isEmpty();
    return role;
}

}  // namespace

frmShowHideCols::frmShowHideCols(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowHideCols"));
    setWindowTitle(QStringLiteral("نمايش ستونها"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdCols"));

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_cmdSelectAll = button("cmdSelectAll", QStringLiteral("همه"));
    m_cmdDeselectAll = button("cmdDeselectAll", QStringLiteral("هيچ كدام"));
    m_cmdTaeed = button("cmdTaeed", QStringLiteral("تاييد"));
    m_cmdExit = button("cmdExit", QStringLiteral("انصراف"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdSelectAll);
    buttons->addWidget(m_cmdDeselectAll);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdTaeed);
    buttons->addWidget(m_cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(m_cmdTaeed, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdSelectAll, &QPushButton::clicked, this, [this] { setAllShown(true); });
    connect(m_cmdDeselectAll, &QPushButton::clicked, this, [this] { setAllShown(false); });
}

frmShowHideCols::~frmShowHideCols() = default;

void frmShowHideCols::ShowCols(FlexGrid &vFlexGrid)
{
    m_target = &vFlexGrid;

    FlexGrid &g = *m_grid;
    // Rows go to zero first so nothing from an earlier listing survives the change of columns.
    g.setRows(0);
    g.setCols(3);
    g.setFixedCols(0);
    g.setRows(kHeaderRows);
    g.setTextMatrix(0, KeyCol, QStringLiteral("كد ستون"));
    g.setTextMatrix(0, TitleCol, QStringLiteral("عنوان ستون"));
    g.setTextMatrix(0, ShownCol, QStringLiteral("نمايش"));
    g.setFixedRows(kHeaderRows);

    for (int col = vFlexGrid.FixedCols(); col < vFlexGrid.Cols(); ++col) {
        const ColumnRole role = roleOf(vFlexGrid, col);
        if (role.title.isEmpty() || role.hiddenTitle)
            continue;
        // Each kept column appends one row; a target whose columns all lack titles leaves only the
        // header.
        const int row = g.Rows();
        g.setRows(row + 1);
        g.setTextMatrix(row, KeyCol, vFlexGrid.ColKey(col));
        g.setTextMatrix(row, TitleCol, vFlexGrid.TextMatrix(0, col));
        // The tick shows the column's current state, not the stored one.
        g.setTextMatrix(row, ShownCol, vFlexGrid.ColHidden(col) ? falseText() : trueText());
        // The key is the link back to the column; the position also serves the columns that
        // have no key (or share one), which the key alone could not find again.
        g.setRowData(row, col);
    }

    // The key stays in the grid for targetColumn but is never seen.
    g.setColHidden(KeyCol, true);
    g.setColAlignment(TitleCol, FlexGrid::AlignRightCenter);
    g.setColDataType(ShownCol, FlexGrid::DataTypeBoolean);
    g.setColAlignment(ShownCol, 4);  // centre
    g.setColWidth(TitleCol, 3600);
    g.setColWidth(ShownCol, 900);
    g.setExtendLastCol(true);
    g.setEditable(2);
    // The cursor moves to the first data row only when one exists.
    if (g.Rows() > kHeaderRows)
        g.setRow(kHeaderRows);
}

int frmShowHideCols::targetColumn(int row) const
{
    // Reached only through apply, which returns first when the target is gone.
    const FlexGrid &target = *m_target;
    const QString key = m_grid->TextMatrix(row, KeyCol);
    const QVariant listed = m_grid->RowData(row);
    // The remembered position wins when it still holds the same key; otherwise the first column
    // carrying that key is taken. Example: listed at 5, but column 5 now has key "B" and the row's
    // key "A" sits at 7, so the answer is 7.
    if (listed.isValid()) {
        const int col = listed.toInt();
        if (col >= target.FixedCols() && col < target.Cols() && target.ColKey(col) == key)
            return col;
    }
    // Without a key there is nothing to search by, so a moved keyless column is left alone.
    if (key.trimmed().isEmpty())
        return -1;
    for (int col = target.FixedCols(); col < target.Cols(); ++col) {
        if (target.ColKey(col) == key)
            return col;
    }
    return -1;
}

void frmShowHideCols::apply()
{
    if (!m_target)
        return;
    for (int row = kHeaderRows; row < m_grid->Rows(); ++row) {
        const std::optional<bool> shown = readTruth(m_grid->TextMatrix(row, ShownCol));
        const int col = targetColumn(row);
        // A row whose tick cannot be read or whose column is gone changes nothing.
        if (shown && col >= 0)
            m_target->setColHidden(col, !*shown);
    }
}

void frmShowHideCols::setAllShown(bool shown)
{
    for (int row = kHeaderRows; row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, ShownCol, shown ? trueText() : falseText());
}

void frmShowHideCols::done(int result)
{
    // Clearing here covers accept, reject and closing the window alike, so the dialog never holds
    // a grid between runs.
    m_target.clear();
    QDialog::done(result);
}

void frmShowHideCols::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring happens on the first show only; later shows keep wherever the user put the dialog.
    if (!m_centred) {
        m_centred = true;
        core::CenterForm(this);
    }
}

bool frmShowHideCols::SaveColsSetting(const FlexGrid &vFlexGrid, const QString &vForm_OptionName)
{
    const QString app = core::exeSettingsApp();
    const QString section = settingsSection(vForm_OptionName);
    bool written = true;
    for (int col = vFlexGrid.FixedCols(); col < vFlexGrid.Cols(); ++col) {
        if (!roleOf(vFlexGrid, col).stored)
            continue;
        const QString value = vFlexGrid.ColHidden(col) ? falseText() : trueText();
        // SaveSetting comes first in the expression so one failure does not skip writing the later
        // columns.
        written = os::SaveSetting(app, section, vFlexGrid.ColKey(col), value) && written;
    }
    return written;
}

void frmShowHideCols::LoadColsSetting(FlexGrid &vFlexGrid, const QString &vForm_OptionName)
{
    const QString app = core::exeSettingsApp();
    const QString section = settingsSection(vForm_OptionName);
    for (int col = vFlexGrid.FixedCols(); col < vFlexGrid.Cols(); ++col) {
        const ColumnRole role = roleOf(vFlexGrid, col);
        std::optional<bool> shown;
        if (role.stored)
            shown = readTruth(os::GetSetting(app, section, vFlexGrid.ColKey(col)));
        // Without a readable stored value, a column is shown exactly when it has a title that is
        // not a HIDDEN one. Example: a "HIDDEN_id" column is never read, so it is hidden; a titled
        // column stored as "0" is hidden; an untitled one with nothing stored is hidden.
        vFlexGrid.setColHidden(col, !shown.value_or(!role.title.isEmpty() && !role.hiddenTitle));
    }
}

void frmShowHideCols::chooseColumns(FlexGrid &grid, const QString &screenName, QWidget *screen)
{
    // No statement yet (the screen has not shown its result): nothing to choose.
    if (!gridHasSource(grid))
        return;
    {
        // The dialog lives in its own scope, so it is destroyed before the grid's columns are
        // saved.
        frmShowHideCols dialog(screen);
        dialog.ShowCols(grid);
        dialog.exec();
    }
    if (screen) {
        screen->activateWindow();
        // The control that had the focus on the screen gets it again, as a form's SetFocus does.
        if (QWidget *control = screen->focusWidget())
            control->setFocus(Qt::OtherFocusReason);
        else
            screen->setFocus(Qt::OtherFocusReason);
    }
    // Saved however the dialog closed; after a cancel this writes the grid's unchanged state.
    SaveColsSetting(grid, screenName);
}

}  // namespace vemak::dataview
