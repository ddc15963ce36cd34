#pragma once
// The grid control of the data view, the viewer and the screens' standalone grids: a widget
// that answers the members of the VSFlexGrid 7 grid the screens were written for, under the
// same names, over a QTableView and a model of its own.
//
// Coordinates are the grid's: rows 0 .. Rows-1 and columns 0 .. Cols-1, the first FixedRows
// rows and FixedCols columns fixed (row 0 the title row, column 0 a fixed column without
// data). The model under the table view holds every column and the rows below the fixed ones,
// at most kWindowRows of them: a grid with more rows shows a window of kWindowRows rows
// (model row = grid row - FixedRows - the window's first row), so what the view keeps per row
// does not grow with the rows. The grid's own vertical scroll bar spans every row and moves
// the window; setting Row, the keyboard and the wheel move it too. The last fixed row is
// drawn as the header.
//
// Where the cells live:
//  - Attached to a GridSource, the data rows are read through the source one cell at a time
//    and never copied: opening and scrolling a million rows costs what the visible page
//    costs. A written cell (text or look) on such a row is a sparse override.
//  - Members that change the row structure (Sort, Subtotal, AddItem, RemoveItem, LoadArray,
//    Rows) first materialize: every source row is copied into the grid's own cells, the grid
//    detaches from the source and says so through materialized().
//  - An optional entry row (the empty last row of a grid edited in place) follows the data
//    rows in either case and is counted in Rows.
//
// A member given a row or column outside the grid (-1 included) does nothing and returns an
// empty value. Colours are the platform's 32-bit values 0x00BBGGRR, 0x80000000 | index for a
// system colour; 0 on a cell means "no colour of its own". Widths and heights are in twips
// (15 to a pixel).

#include "platform/datalib/ui/GridSource.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QModelIndex;
class QScrollBar;
class QTableView;

namespace vemak::datalib {

class FlexGridModel;
class FlexGridView;
struct FlexGridMade;
class FlexGridDelegate;

class FlexGrid : public QWidget {
    Q_OBJECT

public:
    using OleColor = quint32;

    // Cell(setting, ...) numbers, as the grid control numbers them.
    enum CellSetting {
        CellText = 0,
        CellAlignment = 2,
        CellChecked = 5,
        CellBackColor = 6,
        CellForeColor = 7,
        CellFontName = 11,
        CellFontSize = 12,
        CellFontBold = 13,
        CellFontItalic = 14,
        CellFontUnderline = 15,
        CellValue = 18,
        CellTextDisplay = 19,
    };
    enum SortSetting {
        SortNone = 0,
        SortGenericAscending = 1,
        SortGenericDescending = 2,
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8,
    };
    enum SubtotalSetting {
        SubtotalNone = 0,
        SubtotalClear = 1,
        SubtotalSum = 2,
        SubtotalPercent = 3,
        SubtotalCount = 4,
        SubtotalAverage = 5,
        SubtotalMax = 6,
        SubtotalMin = 7,
    };
    enum MergeSetting { MergeNever = 0, MergeFree = 1, MergeRestrictRows = 2, MergeRestrictColumns = 3, MergeRestrictAll = 4 };
    enum MergeCompareSetting { MergeCompareExact = 0, MergeCompareNoCase = 1, MergeCompareTrimNoCase = 2 };
    enum OutlineState { OutlineExpanded = 0, OutlineSubtotals = 1, OutlineCollapsed = 2 };
    enum AlignmentSetting { AlignLeftTop = 0, AlignRightCenter = 7, AlignGeneral = 9 };
    enum DataTypeSetting { DataTypeEmpty = 0, DataTypeDate = 7, DataTypeBoolean = 11 };
    enum SaveGridFormat { FileTabText = 4 };
    enum ClearWhere { ClearEverywhere = 0, ClearScrollable = 1, ClearSelection = 2 };
    enum ClearWhat { ClearEverything = 0, ClearText = 1, ClearFormatting = 2 };

    // The grid's Font object: grid.Font().setName("Tahoma").
    class FontRef {
    public:
        QString Name() const;
        void setName(const QString &name);
        double Size() const;
        void setSize(double points);
        bool Bold() const;
        void setBold(bool bold);

    private:
        friend class FlexGrid;
        explicit FontRef(FlexGrid &grid) : m_grid(grid) {}
        FlexGrid &m_grid;
    };

    // The most rows the model holds; a grid with more shows a window of this many.
    static constexpr int kWindowRows = 20000;

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // The rows a grid keeps room for when its window is short of room: the current row with
    // two above and two below, so a list or a document's rows still show the work around the
    // row in hand (a screen's form scrolls where the window is shorter than that).
    static constexpr int kFewestShownRows = 5;
    // Room for the heading and kFewestShownRows rows at the least, so a layout short of room
    // never squeezes a list to a row or less.
    QSize minimumSizeHint() const override;

    // Screens write FlexGrid.Grid and FlexGrid alike.
    FlexGrid &Grid() { return *this; }
    QTableView *tableView() const;
    QAbstractItemModel *gridModel() const;
    // The vertical scroll bar the user sees: its range covers every row (the table view's own
    // covers the window only and stays hidden).
    QScrollBar *rowScrollBar() const;
    // The scroll position of the view's first shown row, and the same position set again once
    // the rows were read anew, so that every row the user saw keeps its place on the screen
    // (a reset alone scrolls to the top); the window moves to a position outside it.
    int scrolledTop() const;
    void keepTopRow(int top);
    // Scrolls the fewest rows that bring `row` into view (none when it is in view), also
    // while the current column is a hidden one.
    void showRowOnScreen(int row);
    // Grid coordinates of a model index and back (an invalid index for a fixed row and for a
    // row outside the window).
    int gridRow(const QModelIndex &index) const;
    int gridCol(const QModelIndex &index) const;
    QModelIndex modelIndex(int row, int col) const;

    // --- rows from a source ------------------------------------------------------------------
    // Lays the grid out afresh: Cols = FixedCols + keys, Rows = FixedRows + source rows (+ the
    // entry row); drops cell overrides, subtotals, merges and column settings of the previous
    // layout, keeps the grid-wide look and behaviour. A null source gives no data rows.
    void setSource(GridSource *source, const QStringList &keys, const QStringList &captions,
                   const QList<bool> &hidden);
    GridSource *source() const { return m_source; }
    // Source row numbers (from 0). Inserted rows keep the current row where it was.
    void sourceRowsInserted(qint64 first, qint64 last);
    void sourceRowsRemoved(qint64 first, qint64 last);
    void sourceRowChanged(qint64 row);
    // Same columns, new rows: keeps the layout, drops cell and row overrides.
    void sourceReset();
    // Copies every source row into the grid's own cells and detaches from the source.
    void materialize();

    void setEntryRow(bool on);
    bool entryRow() const { return m_hasEntryRow; }

    void setCellEditHandler(CellEditHandler *handler);
    CellEditHandler *cellEditHandler() const { return m_handler; }
    // The open cell editor; nullptr when no cell is being edited.
    QWidget *cellEditor() const;
    // Commits the open editor as Enter would (false: the handler refused the value, the
    // editor stays open); cancelCellEdit() drops it without committing.
    bool commitCellEdit();
    void cancelCellEdit();

    // --- geometry ------------------------------------------------------------------------------
    // Every row, the source counted first when it has not yet; knownRows() the rows the grid
    // holds now (what drawing and bounds checks use).
    int Rows() const;
    int knownRows() const;
    void setRows(int rows);
    int Cols() const { return int(m_columns.size()); }
    void setCols(int cols);
    int FixedRows() const { return int(m_fixed.size()); }
    void setFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);
    // The current cell; Row is -1 when there is no data row.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // The selected range, first and last row and column in order.
    void GetSelection(int &row1, int &col1, int &row2, int &col2) const;

    // --- cells ---------------------------------------------------------------------------------
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QString Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString &text) { setTextMatrix(m_row, m_col, text); }
    // Reads the setting of the first cell of the range; writes it over the whole range.
    QVariant Cell(int setting) const { return Cell(setting, m_row, m_col, m_row, m_col); }
    QVariant Cell(int setting, int row, int col) const { return Cell(setting, row, col, row, col); }
    QVariant Cell(int setting, int row1, int col1, int row2, int col2) const;
    void setCell(int setting, const QVariant &value) { setCell(setting, m_row, m_col, m_row, m_col, value); }
    void setCell(int setting, int row, int col, const QVariant &value) { setCell(setting, row, col, row, col, value); }
    void setCell(int setting, int row1, int col1, int row2, int col2, const QVariant &value);

    // --- columns -------------------------------------------------------------------------------
    QString ColKey(int col) const;
    void setColKey(int col, const QString &key);
    // The column of a key regardless of letter case; -1 when none.
    int ColIndex(const QString &key) const;
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString &format);  // -1: every column
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int ColDataType(int col) const;
    void setColDataType(int col, int type);
    // "#value;text|#value;text" (or plain "a|b|c"): the cell stores the value, shows the text.
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString &list);
    bool MergeCol(int col) const;
    void setMergeCol(int col, bool merge);

    // --- rows ----------------------------------------------------------------------------------
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool MergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant &value);
    bool IsSubtotal(int row) const;
    void setIsSubtotal(int row, bool subtotal);
    int RowOutlineLevel(int row) const;
    void setRowOutlineLevel(int row, int level);
    // OutlineState of a node row (a subtotal row); setting it raises BeforeCollapse/AfterCollapse.
    int IsCollapsed(int row) const;
    void setIsCollapsed(int row, int state);

    // --- layout and behaviour ------------------------------------------------------------------
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    int FrozenCols() const { return m_frozenCols; }
    void setFrozenCols(int cols);
    void AutoSize(int firstCol, int lastCol);
    // Gives every shown column that has no width of its own one from its texts: its title
    // whole, and the usual length of its first `sampleRows` data rows (rows the grid holds
    // already; a long text beyond kUsualTextChars characters shows its start). Columns with a
    // width set keep it.
    void fitColumnWidths(int sampleRows);
    static constexpr int kUsualTextChars = 40;
    int AutoSizeMode() const { return m_autoSizeMode; }
    void setAutoSizeMode(int mode) { m_autoSizeMode = mode; }
    bool AutoResize() const { return m_autoResize; }
    void setAutoResize(bool on) { m_autoResize = on; }
    bool ExtendLastCol() const { return m_extendLastCol; }
    void setExtendLastCol(bool on);
    int Ellipsis() const { return m_ellipsis; }
    void setEllipsis(int mode);
    int Redraw() const { return m_redraw; }
    void setRedraw(int redraw);
    bool AllowSelection() const { return m_allowSelection; }
    void setAllowSelection(bool on);
    int SelectionMode() const { return m_selectionMode; }
    void setSelectionMode(int mode);
    int FocusRect() const { return m_focusRect; }
    void setFocusRect(int mode) { m_focusRect = mode; }
    int AllowUserResizing() const { return m_allowUserResizing; }
    void setAllowUserResizing(int mode);
    int AllowUserFreezing() const { return m_allowUserFreezing; }
    void setAllowUserFreezing(int mode) { m_allowUserFreezing = mode; }
    // 1 sort on a header click, 2 move columns, 4 show the sort mark (5, 7 as the screens use).
    int ExplorerBar() const { return m_explorerBar; }
    void setExplorerBar(int mode);
    // 0 none, 1 or 2 the user may type in cells (raw editing: the value stays in the grid).
    int Editable() const { return m_editable; }
    void setEditable(int mode);
    bool CellTextInTooltip() const { return m_cellTextInTooltip; }
    void setCellTextInTooltip(bool on) { m_cellTextInTooltip = on; }
    // Sorts the data rows on the current Col (a SortSetting); stable.
    void setSort(int setting) { sortByColumn(m_col, setting); }
    void sortByColumn(int col, int setting);
    // Marks a column as sorted when the owner sorted the rows itself (BeforeSort taken over),
    // so the next header click sorts it the other way.
    void setSortIndicator(int col, bool ascending);
    void SetFocus();
    void Clear(int where = ClearEverywhere, int what = ClearEverything);
    void Refresh();

    // --- look ----------------------------------------------------------------------------------
    FontRef Font() { return FontRef(*this); }
    QString FontName() const;
    void setFontName(const QString &name);
    double FontSize() const;
    void setFontSize(double points);
    bool FontBold() const;
    void setFontBold(bool bold);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color) { setLookColor(m_backColor, color); }
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color) { setLookColor(m_foreColor, color); }
    OleColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(OleColor color) { setLookColor(m_backColorFixed, color); }
    OleColor ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(OleColor color) { setLookColor(m_foreColorFixed, color); }
    OleColor BackColorFrozen() const { return m_backColorFrozen; }
    void setBackColorFrozen(OleColor color);
    OleColor GridColor() const { return m_gridColor; }
    void setGridColor(OleColor color) { setLookColor(m_gridColor, color); }
    OleColor GridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(OleColor color) { setLookColor(m_gridColorFixed, color); }
    // Titles separated by tabs, the first for column 0; a title's length sets its column's width.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    // A colour value as Qt draws it (system colours through the palette); invalid for 0 when
    // `zeroIsNone`.
    static QColor toQColor(OleColor color, bool zeroIsNone = false);
    static OleColor fromQColor(const QColor &color);

    // --- merging, outline, totals --------------------------------------------------------------
    int MergeCells() const { return m_mergeCells; }
    void setMergeCells(int mode);
    int MergeCompare() const { return m_mergeCompare; }
    void setMergeCompare(int mode);
    // The range drawn as one with the cell (the cell itself when none).
    void GetMergedRange(int row, int col, int &row1, int &col1, int &row2, int &col2) const;
    int OutlineCol() const { return m_outlineCol; }
    void setOutlineCol(int col);
    int OutlineBar() const { return m_outlineBar; }
    void setOutlineBar(int mode);
    // 0 totals above their group, 1 below; a grand total (groupOn -1) always goes below.
    int SubtotalPosition() const { return m_subtotalPosition; }
    void setSubtotalPosition(int position) { m_subtotalPosition = position == 0 ? 0 : 1; }
    // Adds (or, called again for the same groupOn, fills) total rows: one per group of
    // consecutive data rows equal in the columns FixedCols .. groupOn, or one grand total
    // when groupOn is -1. SubtotalClear removes every total row.
    void Subtotal(int function, int groupOn = -1, int totalOn = -1, const QString &format = {},
                  OleColor backColor = 0, OleColor foreColor = 0, bool fontBold = false,
                  const QString &caption = {});
    // Over the range: numeric cells only (text cells count nothing); 0 when none.
    double Aggregate(int function, int row1, int col1, int row2, int col2) const;
    // The first row at or after startRow (FixedRows when negative) whose cell in col equals
    // (or with wholeCell false, contains) the value; -1 when none. Without caseSensitive the
    // two forms of yeh and kaf are one letter too.
    int FindRow(const QVariant &value, int startRow, int col, bool caseSensitive = true,
                bool wholeCell = true) const;
    int FindRow(const QVariant &value, int col) const { return FindRow(value, -1, col); }

    // --- rows of the grid's own ----------------------------------------------------------------
    // Replaces the data rows by the array (rows of cells from column FixedCols).
    void LoadArray(const QVector<QVector<QVariant>> &values);
    // Tab-separated cells from column 0, appended (before the entry row) or put at `row`.
    void AddItem(const QString &item);
    void AddItem(const QString &item, int row);
    void RemoveItem(int row);
    // Format 4: tab-separated text (UTF-8 with BOM, CR LF) of the columns the user sees (hidden
    // ones left out), written whole or not at all.
    bool SaveGrid(const QString &file, int format, bool fixedCells = true) const;
    // Prints the grid through the program's print form and shows the preview (the library's
    // report control, GridReportCtrl.h). The first argument is accepted and not used; with
    // withParent the master's current row of the grid's view prints above the rows.
    void PrintGrid(const QVariant &unused = {}, bool withParent = false);

    // --- what a screen made of the grid ---------------------------------------------------------
    // The view marks the grid as it laid it out for its rows; what is changed afterwards (a
    // screen's titles and the look and height of the title rows, a column's format, width,
    // alignment, type, list, merging or hiding, the totals asked of Subtotal with what was
    // written on their rows) is the screen's. When the view lays the same columns out again
    // for the same rows read anew (a refresh, a filter), it takes that and puts it back: the
    // columns by their keys (fixed columns by place), the totals made again from the rows
    // read, each total row with the texts and looks written on the row of its level and group
    // before that are not its figures (a group new to the read takes what its level's rows
    // had in common). Each total is asked once however often a screen asks it again.
    class ScreenMade {
    public:
        bool isEmpty() const { return !m_data; }

    private:
        friend class FlexGrid;
        std::shared_ptr<const FlexGridMade> m_data;
    };
    enum class MadePart { Shape, Totals };
    ScreenMade screenMade() const;
    // The grid as laid out now is the view's: titles, columns and title rows (widths only by
    // markLaidOutWidths); the totals asked so far are forgotten.
    void markLaidOut();
    // The widths now are the view's, but those that restoreScreenMade just put back.
    void markLaidOutWidths();
    // Shape: titles, title rows and column settings, widths included; Totals: the total rows.
    void restoreScreenMade(const ScreenMade &made, MadePart part);
    // How many totals the next layout of the same rows asks again.
    int keptTotals() const { return int(m_totalSteps.size()); }

Q_SIGNALS:
    void RowColChange();
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void rowChanged(int oldRow, int newRow);
    void Click();
    void DblClick();
    // A key typed into a cell editor; set keyAscii to another character or 0 to drop it.
    void KeyPressEdit(int row, int col, int &keyAscii);
    void BeforeCollapse(int row, int state, bool &cancel);
    void AfterCollapse(int row, int state);
    // Before a sort (header click or member); setting order to 0 cancels it.
    void BeforeSort(int col, int &order);
    void AfterSort(int col, int order);
    // The grid copied the source's rows and no longer reads the source.
    void materialized();
    // The user changed a column's width on the header (dragging or double-clicking its edge);
    // row is -1.
    void AfterUserResize(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FlexGridModel;
    friend class FlexGridView;
    friend class FlexGridDelegate;

    struct CellLook {
        OleColor back = 0;
        OleColor fore = 0;
        QString fontName;
        double fontSize = 0;
        qint8 bold = -1;
        qint8 italic = -1;
        qint8 underline = -1;
        qint8 alignment = -1;
    };
    struct CellData {
        QString text;
        std::shared_ptr<CellLook> look;
        bool hasText = false;  // over a source row: the text overrides the source
    };
    struct RowInfo {
        QVector<CellData> cells;
        QVariant data;
        int heightPx = -1;
        int level = 0;
        int outlineState = OutlineExpanded;
        bool subtotal = false;
        bool hidden = false;
        bool mergeRow = false;
        bool collapsedAway = false;  // hidden because a node above it is collapsed
    };
    struct ColumnInfo {
        QString key;
        QString format;
        QString comboList;
        QVector<QPair<QString, QString>> combo;  // value, text
        int widthPx = -1;
        int alignment = AlignGeneral;
        int dataType = DataTypeEmpty;
        bool hidden = false;
        bool merge = false;
    };
    struct CellPos {
        int row;
        int col;
    };
    // A total asked of Subtotal, its columns by identity (columnId).
    struct TotalStep {
        int function = SubtotalNone;
        QString groupOn;  // empty: a grand total
        QString totalOn;
        QString format;
        OleColor backColor = 0;
        OleColor foreColor = 0;
        bool fontBold = false;
        QString caption;
    };
    friend struct FlexGridMade;

    // storage
    int bodyCount() const;
    void ensureExactRows() const;
    bool validRow(int row) const { return row >= 0 && row < knownRows(); }
    bool validCol(int col) const { return col >= 0 && col < Cols(); }
    bool validCell(int row, int col) const { return validRow(row) && validCol(col); }
    bool isBodyRow(int row) const { return row >= FixedRows() && row < FixedRows() + bodyCount(); }
    bool isEntryRow(int row) const { return m_hasEntryRow && row == knownRows() - 1; }
    bool readsSource(int row, int col) const;
    const RowInfo *rowInfo(int row) const;
    RowInfo *rowInfoForWrite(int row);
    const CellData *cellData(int row, int col) const;
    CellData *cellForWrite(int row, int col);
    CellLook *lookForWrite(int row, int col);
    const CellLook *look(int row, int col) const;
    QString cellText(int row, int col) const;
    QString displayText(int row, int col) const;
    void writeText(int row, int col, const QString &text);
    void detachSource();

    // the window: body rows numbered from 0 below the fixed rows (the entry row counted)
    int bodyRowsWithEntry() const { return knownRows() - FixedRows(); }
    bool inWindow(int row) const
    {
        return row >= FixedRows() + m_winFirst && row < FixedRows() + m_winFirst + m_winCount;
    }
    void placeWindow(int aroundRow);
    void insertBodyRows(int first, int count, const std::function<void()> &change);
    void removeBodyRows(int first, int count, const std::function<void()> &change);
    void fillWindow();
    void showEnteringRows(int first, int last);
    bool moveWindow(int first, bool fromCode, int showRow = -1);
    int visibleIndexOf(int modelRow) const;
    bool bringIntoWindow(int row, bool fromCode);
    void scrollCellIntoView(int row, int col);
    bool nearWindowEdge(int modelRow) const;
    bool reachRow(int row);
    void showCurrentRow();
    void placeViewCurrent();
    void applyWindowLayout();
    void updateRowScrollBar();
    void rowScrollBarMoved(int value);
    void viewScrolled();
    int shownRowFrom(int row, int step) const;

    // model plumbing
    int modelRowOf(int row) const { return row - FixedRows() - m_winFirst; }
    QVariant modelData(int row, int col, int role) const;
    QVariant headerCell(int col, int role) const;
    bool cellEditable(int row, int col) const;
    bool handlerEditable(int row, int col) const;
    bool isBoolean(int col) const;
    static bool isTicked(const QString &text);
    void cellsChanged(int row1, int col1, int row2, int col2);
    void headerChanged(int col1, int col2);
    void allCellsChanged();

    // view plumbing
    void applyColumnLayout(int col);
    void applyRowLayout(int row);
    void applyAllLayout();
    void applyLook();
    void applyEditTriggers();
    void applySelection();
    void scheduleSpans();
    void updateSpans();
    void refreshOutline();
    void currentMoved(int row, int col);
    void settleCurrent(int preferredRow);
    void syncCurrent(bool currentRowGone);
    void reportMove(int oldRow, int oldCol, bool force = false);
    bool userMayLeaveRow(int newRow);
    void headerClicked(int col);
    void headerDoubleClicked(int col);
    QFont gridFont() const;
    void setGridFont(const QFont &font);
    void setLookColor(OleColor &slot, OleColor color);
    void setColumnShape(int col, int ColumnInfo::*field, int value);
    QFont cellFont(int row, int col) const;
    int defaultWidthPx(int col) const;

    // merges and totals
    bool mergeEqual(const QString &a, const QString &b) const;
    bool verticallyMerged(int row1, int row2, int col) const;
    std::pair<int, int> horizontalRun(int row, int col) const;
    void mergedRange(int row, int col, int firstRow, int lastRow, int &row1, int &col1, int &row2, int &col2) const;
    void insertOwnRow(int at, RowInfo row);
    void removeOwnRows(int first, int count);

    FlexGridModel *m_model = nullptr;
    FlexGridView *m_view = nullptr;
    FlexGridDelegate *m_delegate = nullptr;
    QScrollBar *m_rowBar = nullptr;

    // The rows the model holds: body rows m_winFirst .. m_winFirst + m_winCount - 1.
    int m_winFirst = 0;
    int m_winCount = 0;
    bool m_recenterPending = false;

    GridSource *m_source = nullptr;
    qint64 m_sourceRows = 0;
    int m_sourceCols = 0;
    int m_sourceColOffset = 1;
    QHash<qint64, RowInfo> m_overrides;  // body rows over the source, by body index
    QVector<RowInfo> m_fixed;            // the fixed rows
    QVector<RowInfo> m_body;             // the grid's own rows (no source)
    RowInfo m_entry;
    bool m_hasEntryRow = false;
    QVector<ColumnInfo> m_columns;
    int m_fixedCols = 1;
    CellEditHandler *m_handler = nullptr;

    int m_row = -1;
    int m_col = 1;
    bool m_settling = false;

    bool m_wordWrap = false;
    int m_frozenCols = 0;
    int m_autoSizeMode = 0;
    bool m_autoResize = false;
    bool m_extendLastCol = false;
    int m_ellipsis = 0;
    int m_redraw = 1;
    bool m_allowSelection = true;
    int m_selectionMode = 0;
    int m_focusRect = 1;
    int m_allowUserResizing = 0;
    int m_allowUserFreezing = 0;
    int m_explorerBar = 0;
    int m_editable = 0;
    bool m_cellTextInTooltip = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_headerPressed = false;   // a mouse button is down on the header
    QList<int> m_userResized;       // columns the user resized while it was down

    OleColor m_backColor = 0x80000005;       // window
    OleColor m_foreColor = 0x80000008;       // window text
    OleColor m_backColorFixed = 0x8000000F;  // button face
    OleColor m_foreColorFixed = 0x80000012;  // button text
    OleColor m_backColorFrozen = 0;
    OleColor m_gridColor = 0x00C0C0C0;
    OleColor m_gridColorFixed = 0x00808080;
    QString m_formatString;

    int m_mergeCells = MergeNever;
    int m_mergeCompare = MergeCompareExact;
    bool m_spansPending = false;
    int m_outlineCol = 0;
    int m_outlineBar = 0;
    int m_subtotalPosition = 1;

    // what a screen made (FlexGridMade.cpp)
    QString columnId(int col) const;
    int columnOfId(const QString &id) const;
    QString levelId(int level) const;  // a total row's level by the column it groups on
    bool m_laidOut = false;
    QStringList m_laidOutIds;
    QVector<ColumnInfo> m_laidOutColumns;
    QVector<RowInfo> m_laidOutFixed;
    QVector<TotalStep> m_totalSteps;
    QStringList m_restoredWidths;  // column ids whose width restoreScreenMade put back
};

}  // namespace vemak::datalib
