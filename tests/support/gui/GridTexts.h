#pragma once
// What a user reads on the grids of a screen: each shown column's title, checked for the
// faults a first-day user met (a program's name for a title, two columns of one title, a
// serial key shown while the key option hides keys, a title cut because its column is
// narrower than it). Shared by the screens' tests.

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataView.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>
#include <QWidget>

namespace vemak::test {

struct GridTextRules {
    bool programNamesAllowed = false;  // a screen whose labels are English by design
    bool keysHidden = true;            // the key option (gSNOption) is 1
    bool sameTitlesAllowed = false;    // a screen whose text gives two columns one caption
};

// One line per fault: "<grid>:<column key> <what>"; empty when the screen reads well.
inline QStringList gridTextFaults(QWidget &screen, const GridTextRules &rules = {})
{
    static const QRegularExpression programName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList faults;
    int number = 0;
    for (datalib::FlexGrid *grid : screen.findChildren<datalib::FlexGrid *>()) {
        ++number;
        if (!grid->isVisibleTo(&screen) || grid->FixedRows() == 0)
            continue;
        const datalib::DataView *view = datalib::DataView::ofGrid(grid);
        QHeaderView *header = grid->tableView()->horizontalHeader();
        const QFontMetrics metrics(header->font());
        QHash<QString, QString> titled;  // title -> the first column that carries it
        for (int col = grid->FixedCols(); col < grid->Cols(); ++col) {
            if (grid->ColHidden(col) || grid->ColWidth(col) == 0)
                continue;
            const QString where = QStringLiteral("grid %1:%2 ").arg(number).arg(grid->ColKey(col));
            const QString title = grid->TextMatrix(grid->FixedRows() - 1, col).trimmed();
            if (!rules.sameTitlesAllowed && !title.isEmpty() && titled.contains(title))
                faults << where + QStringLiteral("titled \"%1\" as %2 is").arg(title, titled.value(title));
            titled.insert(title, grid->ColKey(col));
            if (!rules.programNamesAllowed && programName.match(title).hasMatch())
                faults << where + QStringLiteral("titled with a program name \"%1\"").arg(title);
            if (metrics.horizontalAdvance(title) > header->sectionSize(col))
                faults << where + QStringLiteral("title \"%1\" wider than its column").arg(title);
            if (!view || !rules.keysHidden)
                continue;
            const datalib::DataViewEngine &e = view->engine();
            const int c = col - grid->FixedCols();
            const datalib::DvField *f = e.fieldOfColumn(c);
            // A key the screen shows on purpose has an editor kind or is marked keyShown.
            const bool meant = f && (f->keyShown() || f->kind().kind != datalib::ControlKind::None);
            const bool serial = e.model().columnType(c) == DbType::Decimal;
            if (serial && e.columnKey(c).compare(e.storedKeyColumn(), Qt::CaseInsensitive) == 0 && !meant)
                faults << where + QStringLiteral("the table's serial key shown");
        }
    }
    return faults;
}

}  // namespace vemak::test
