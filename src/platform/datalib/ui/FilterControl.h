#pragma once
// The data library's filter control: the filter of one data view, edited by the user in an
// editor the control draws into a box of the program (FilterPictureBox), kept as the text
// FilterClip (FilterCondition.h), applied by DoFilter and removed by UnFilter.
//
// The editor shows one row per condition, right to left: "و"/"يا" joining it to the row
// above (not on the first row), opening parentheses, the column (the view's filter columns
// by caption), the operator (those the column's kind offers), the value, closing
// parentheses and a remove button; under the rows a button adds one. A row left with no
// value and no parentheses is one the user has not filled in: it is not part of the filter.
// With no condition the editor shows one such row. A column the grid hides is listed only
// in a row whose condition names it.
//
// The control's filter is the truth; the editor shows it and writes every change back, so
// FilterClip, DoFilter and UnFilter work as well with no box, or with the form not shown.
// DoFilter checks the filter against the view's columns: a fault is shown (the message box
// door) and nothing is applied; else the condition goes to the view apart from its SQLWhere
// and the rows are read again. The clip a view has applied stays with that view: pointing
// the control at a view shows the filter it carries.
//
// The system object owns the program's control (SystemObject::FilterCtrl); every view's
// Filter command points it at the view and shows its FilterForm modally, when the program
// registered one. A view's own control (DataView::FilterCtrl) acts on that view only.

#include "platform/datalib/FilterCondition.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QComboBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vemak::datalib {

class DataViewEngine;

class FilterControl : public QObject {
    Q_OBJECT
public:
    explicit FilterControl(QObject *parent = nullptr);
    ~FilterControl() override;

    // The view being filtered; nullptr when none (or when it is gone).
    DataViewEngine *DataView() const { return m_view; }
    // Shows the filter the view carries now (empty when it has none).
    void setDataView(DataViewEngine *view);

    // The current filter as text; empty when there is none.
    QString FilterClip() const { return m_filter.print(); }
    // Puts a clip into the editor (not applied yet). A text that is not a clip is shown as
    // a message and leaves the filter as it was: false. name: the saved filter it comes
    // from, which DoFilter names when a condition's column is not the view's.
    bool setFilterClip(const QString &clip, const QString &name = QString());
    const Filter &filter() const { return m_filter; }

    // Applies the current filter to the view and reads its rows again; false (after a
    // message) when it does not fit the view, or when there is no view.
    bool DoFilter();
    // Clears the filter and, when the view had one applied, reads its rows again.
    void UnFilter();

    QWidget *FilterPictureBox() const { return m_box; }
    // Draws the editor into the box (replacing one drawn there before); nullptr: no editor.
    void setFilterPictureBox(QWidget *box);
    QWidget *FilterForm() const { return m_form; }
    void setFilterForm(QWidget *form) { m_form = form; }

    // The Filter command of a view: the control points at the view and the form is shown
    // modally; returns when the form is closed. Without a form nothing is shown.
    void showFilterForm(DataViewEngine &view);

    // The clip the view has applied now; empty when none.
    static QString appliedClip(const DataViewEngine &view);

    // The control of the system object, the one every view's Filter command uses; nullptr
    // when no system object is made. The system object sets it.
    static FilterControl *programControl();
    static void setProgramControl(FilterControl *control);

Q_SIGNALS:
    // The current filter changed (typed, set, applied or cleared).
    void filterChanged();

private:
    struct Row {
        QWidget *widget = nullptr;
        QComboBox *join = nullptr;
        QComboBox *open = nullptr;
        QComboBox *column = nullptr;
        QComboBox *op = nullptr;
        QLineEdit *value = nullptr;
        QComboBox *close = nullptr;
        QToolButton *remove = nullptr;
    };

    void rebuildEditor();
    void clearRows();
    void addRow(const FilterTerm &term);
    void fillOperators(Row &row, FilterOperator wanted);
    void removeRow(QWidget *rowWidget);
    void syncFromEditor();
    void columnsMayHaveChanged();
    void showMessage(const QString &message) const;
    void closeForm();

    QPointer<DataViewEngine> m_view;
    QMetaObject::Connection m_viewConnection;
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_form;
    QVBoxLayout *m_rowsLayout = nullptr;
    std::vector<Row> m_rows;
    std::vector<int> m_rowOfTerm;  // the editor row of each condition of m_filter
    QList<FilterColumn> m_columns;
    // Columns of the view's applied filter its rows lack, or show under another caption
    // (DataViewEngine::filterColumnsAway): the editor shows their conditions as it shows a
    // column the list lacks, and DoFilter refuses them until another column is chosen.
    QStringList m_away;
    Filter m_filter;
    QString m_savedName;  // the saved filter m_filter came from; empty when typed or built
    bool m_building = false;
};

}  // namespace vemak::datalib
