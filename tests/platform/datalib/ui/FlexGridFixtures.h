/*
 * Test doubles for FlexGrid. MemorySource serves rows held in memory and HugeSource makes rows up
 * when asked; both record which rows the grid reads, which is how tests check what the grid
 * fetched. FakeHandler gives scripted answers to the grid's editing calls and logs each call in
 * public fields that tests read after driving the grid. Its allow and accept flags are read on
 * every call, so a test may flip them partway through to change the next answer. testModel
 * attaches Qt's model tester to the grid's model.
 */
#pragma once
// Sources and handlers the grid's tests drive it with.

#include "platform/datalib/ui/FlexGrid.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>

namespace vemak::test {

// Rows held in memory; counts what the grid asks for.
class MemorySource : public datalib::GridSource {
public:
    // Each inner list is one source row and its entries are the columns in order; a row may be
    // shorter than the column count.
    explicit MemorySource(QVector<QStringList> rows = {}) : rows(std::move(rows)) {}

    qint64 sourceRowCount() override { return rows.size(); }
    // Each value read goes through sourceText, so it raises both valueCalls and textCalls.
    QVariant sourceValue(qint64 row, int column) override
    {
        ++valueCalls;
        touched.insert(row);
        return sourceText(row, column);
    }
    QString sourceText(qint64 row, int column) override
    {
        ++textCalls;
        touched.insert(row);
        const QStringList &r = rows.at(int(row));
        // A column past the end of a short row reads as an empty string, not an error.
        return column < r.size() ? r.at(column) : QString();
    }

    QVector<QStringList> rows;
    qint64 valueCalls = 0;
    qint64 textCalls = 0;
    // Records every row index read through either method, so tests can see which rows the grid
    // fetched.
    QSet<qint64> touched;
};

// A million rows made up on demand: row i holds "r<i>" and i.
class HugeSource : public datalib::GridSource {
public:
    qint64 sourceRowCount() override { return 1000000; }
    QVariant sourceValue(qint64 row, int column) override
    {
        touched.insert(row);
        // Column 0 gives the text "r<row>" and every other column gives the row number itself,
        // e.g. row 42 gives "r42" and 42.
        return column == 0 ? QVariant(QStringLiteral("r%1").arg(row)) : QVariant(row);
    }
    // Goes through sourceValue, so text reads also land in touched.
    QString sourceText(qint64 row, int column) override { return sourceValue(row, column).toString(); }

    QSet<qint64> touched;
};

// A handler that lets columns in `editable` edit, records what it is asked and refuses what
// it is told to refuse.
class FakeHandler : public datalib::CellEditHandler {
public:
    // The row is ignored: a column is editable in every row or in none.
    bool cellEditable(int row, int col) override { return editable.contains(col); }
    // Only counts the request and returns nullptr; the edit tests still expect a line editor to
    // open after this.
    QWidget *createCellEditor(QWidget *parent, int row, int col) override
    {
        ++created;
        return nullptr;
    }
    void setCellEditorData(QWidget *editor, int row, int col) override { ++filled; }
    bool commitCellEditor(QWidget *editor, int row, int col) override
    {
        const auto *edit = qobject_cast<QLineEdit *>(editor);
        // Logs "row,col=text", e.g. "2,2=ab". The text is empty when the editor is not a
        // QLineEdit.
        commits.append(QStringLiteral("%1,%2=%3").arg(row).arg(col).arg(edit ? edit->text() : QString()));
        // The edit tests expect a false answer to leave the editor open.
        return acceptCommit;
    }
    bool rowLeaving(int oldRow, int newRow) override
    {
        leaving.append({oldRow, newRow});
        // Every asked move is logged as (old, new), whether or not it is allowed.
        return allowLeave;
    }
    void escapePressed(int row) override { escapes.append(row); }
    bool enterPastLastColumn(int row) override
    {
        pastLast.append(row);
        return allowPastLast;
    }

    // Column indexes that cellEditable accepts; left empty, nothing edits.
    QSet<int> editable;
    bool acceptCommit = true;
    bool allowLeave = true;
    bool allowPastLast = true;
    int created = 0;
    int filled = 0;
    QStringList commits;
    QVector<QPair<int, int>> leaving;
    QVector<int> escapes;
    QVector<int> pastLast;
};

// Fatal mode stops at the first model inconsistency. Callers keep the returned pointer for the
// whole test, because the tester checks the model only while it exists.
inline std::unique_ptr<QAbstractItemModelTester> testModel(datalib::FlexGrid &grid)
{
    return std::make_unique<QAbstractItemModelTester>(grid.gridModel(),
                                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
}

}  // namespace vemak::test
