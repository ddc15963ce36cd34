#include "core/ui/DateRangeReport.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vemak::core {

DateRangeBox makeDateRangeBox(QWidget *parent)
{
    DateRangeBox range;
    range.frame = named<QGroupBox>(parent, "Frame2", QStringLiteral("محدوده تاريخي"));
    range.from = named<ShamsiD>(range.frame, "TxtFdate");
    range.to = named<ShamsiD>(range.frame, "TxtTdate");
    auto *row = new QHBoxLayout(range.frame);
    row->addWidget(new QLabel(QStringLiteral("از :"), range.frame));
    row->addWidget(range.from);
    row->addWidget(new QLabel(QStringLiteral("تا :"), range.frame));
    row->addWidget(range.to);
    row->addStretch(1);
    return range;
}

void showThisMonth(ShamsiD *from, ShamsiD *to)
{
    const QString today = TodayShamsi();
    from->setDateString(today.left(today.size() - 2) + QStringLiteral("01"));
    to->setDateString(today);
}

void layOutFiltersOverGrid(QWidget *screen, QWidget *filters, QWidget *grid, QWidget *commands, QWidget *navigation)
{
    auto *bar = new QHBoxLayout;
    bar->addWidget(commands, 1);
    bar->addWidget(navigation);
    auto *layout = new QVBoxLayout(screen);
    layout->addWidget(filters);
    layout->addLayout(bar);
    layout->addWidget(grid, 1);
}

void exportWholeGrid(QWidget *form, datalib::FlexGrid &grid)
{
    Hourglass hourglass;
    ExportGridToExcel(form, grid.tableView(), qint16(grid.Rows()), qint16(grid.Cols()), 1, QString());
}

}  // namespace vemak::core
