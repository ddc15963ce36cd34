#pragma once
// The parts the period report screens share: the "محدوده تاريخي" frame with its from and to
// dates (TxtFdate, TxtTdate, opening on this month so far), the filters laid over the grid's
// command bar and the grid, and the grid sent to the spreadsheet as it stands.

class QGroupBox;
class QWidget;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::core {

class ShamsiD;

struct DateRangeBox {
    QGroupBox *frame = nullptr;  // "Frame2"
    ShamsiD *from = nullptr;     // "TxtFdate"
    ShamsiD *to = nullptr;       // "TxtTdate"
};

DateRangeBox makeDateRangeBox(QWidget *parent);
// From the first day of today's month to today.
void showThisMonth(ShamsiD *from, ShamsiD *to);
// The filters on top, the command bar and the navigation under them, the grid filling the rest.
void layOutFiltersOverGrid(QWidget *screen, QWidget *filters, QWidget *grid, QWidget *commands, QWidget *navigation);
// The grid's rows and columns to the spreadsheet, under the hourglass.
void exportWholeGrid(QWidget *form, datalib::FlexGrid &grid);

}  // namespace vemak::core
