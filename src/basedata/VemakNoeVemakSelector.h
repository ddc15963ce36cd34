#pragma once
// The warehouse and type selector of the goods and the transactions per warehouse screens
// (frmaKalaVemak, FrmaVemakTarakonesh): a read-only grid of the pairs a server view lists,
// whose current row chooses the pair the screen's assignment view shows, new rows take, the
// combos leave out and the bulk buttons act on.
//
// What it keeps:
//  - the row last applied: the grid row whose pair the assignment view shows (0 before the
//    first); moving to another cell of that row, or a repeated event for it, reads nothing;
//  - the pair is read from the current row's HiddenVemakSN and HiddenNoeVemakSN cells (keys
//    found without regard to letter case) whenever it is needed. A cell that does not read as
//    a key (a grid without data rows) gives no pair: the filter is then " 1 = 2 " and the
//    screens refuse New and the bulk buttons.
//  - The keys go into the filter as the text of the key they read as (never the cell's raw
//    text), so nothing but a number reaches the statement.
//  - While the assignment view enters or edits a row the selector is disabled: a re-filter
//    would drop the unsaved row and give it another pair.

#include "dataview/CXViewer.h"
#include "platform/base/Decimal.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace vemak::datalib {
class FlexGrid;
}
namespace vemak::dataview {
class CXDataView;
}

namespace vemak::basedata {

class VemakNoeVemakSelector : public QObject {
    Q_OBJECT
public:
    // The filter that shows nothing.
    static const QString kNoRows;

    // The pieces of the assignment table's filter: the first before the warehouse key, the
    // second (ending in two blanks) before the type key.
    VemakNoeVemakSelector(const QString &firstPiece, const QString &secondPiece, QObject *parent = nullptr);
    ~VemakNoeVemakSelector() override;

    // Fills the grid box with the view's pairs and gives the assignment view's first filter.
    QString SetUp(QWidget *picGrd_aVemak, const QString &viewName);
    // The view the row changes re-filter (and whose editing locks the selector).
    void setAssignmentView(dataview::CXDataView *view);
    void Done();

    dataview::CXViewer *viewer() const { return m_viewer.get(); }
    datalib::FlexGrid *FLX_aVemakaNoeVemak() const { return m_grid; }
    int lastAppliedRow() const { return m_lastRow; }

    // The pair of the current row; nullopt when the grid holds no data row or the row's
    // cells are not keys.
    std::optional<Decimal> currentVemak() const;
    std::optional<Decimal> currentNoeVemak() const;
    bool hasPair() const { return currentVemak() && currentNoeVemak(); }
    // The filter of the current row, " 1 = 2 " without a pair.
    QString currentFilter() const;

    // The grid's row-or-column change.
    void FLX_aVemakaNoeVemak_RowColChange();

private:
    std::optional<Decimal> keyOf(const QString &column) const;

    QString m_first;
    QString m_second;
    std::unique_ptr<dataview::CXViewer> m_viewer;
    datalib::FlexGrid *m_grid = nullptr;
    dataview::CXDataView *m_view = nullptr;
    int m_lastRow = 0;
};

}  // namespace vemak::basedata
