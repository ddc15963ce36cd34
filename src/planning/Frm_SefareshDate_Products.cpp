/*
 * Runs a fixed stored procedure into a grid that cannot be edited and exports that grid. The
 * constructor stacks the button frame, the report grid and a right-aligned navigator bar.
 * Form_Load creates the view on the grid; the view has no table of its own. CmdRun_Click makes the
 * procedure call the view's whole select, reads it, and then lays out and captions the grid.
 * CmdExcell_Click hands the whole grid to the export screen. Both handlers use m_report, so they
 * depend on Form_Load having run.
 */
#include "planning/Frm_SefareshDate_Products.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/ReportGrid.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::planning {

const QString Frm_SefareshDate_Products::kCaption = QStringLiteral("نمايش کالاهايي که به نقطه سفارش رسيده اند");

namespace {

// This is the view's entire select, and the procedure is called with no arguments.
const QString kReorderCall = QStringLiteral(" exec SP_SefareshTime_Products ");

// Columns are captioned by their returned names; other columns keep the captions they have.
const dataview::ReportTitle kReorderTitles[] = {
    {"KalaCode", "کد کالا"},
    {"KalaDsc", "عنوان کالا"},
    {"StockAmount", "موجودي"},
    {"SefareshPoint", "نقطه سفارش دهي"},
};

}  // namespace

Frm_SefareshDate_Products::Frm_SefareshDate_Products() : ScreenBase("Frm_SefareshDate_Products", kCaption)
{
    FraInformation = core::named<QGroupBox>(this, "FraInformation", QString());
    CmdRun = core::named<QPushButton>(FraInformation, "CmdRun", QStringLiteral("اجرا"));
    CmdExcell = core::named<QPushButton>(FraInformation, "CmdExcell", QStringLiteral("اکسل"));
    CmdExit = core::named<QPushButton>(FraInformation, "CmdExit", QStringLiteral("انصراف"));
    PicReport = box("PicReport");
    PicNavigator = box("PicNavigator");

    auto *buttons = new QHBoxLayout(FraInformation);
    for (QPushButton *b : {CmdRun, CmdExcell, CmdExit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(PicNavigator);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FraInformation);
    layout->addWidget(PicReport, 1);
    layout->addLayout(bar);
    resize(760, 520);

    connect(CmdRun, &QPushButton::clicked, this, [this] { CmdRun_Click(); });
    connect(CmdExcell, &QPushButton::clicked, this, [this] { CmdExcell_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_SefareshDate_Products::~Frm_SefareshDate_Products()
{
    Form_Unload();
}

void Frm_SefareshDate_Products::Form_Load()
{
    tuneFrames();
    dataview::CXDataView &v = newView();
    m_report = &v;
    v.setAccessRight(8);
    v.setEditInGrid(false);
    v.Init(PicReport, nullptr, nullptr, PicNavigator, 127);
}

void Frm_SefareshDate_Products::CmdRun_Click()
{
    {
        // The inner block ends the hourglass before the buttons are re-enabled and the grid is
        // laid out.
        core::Hourglass hourglass;
        // Exit and export stay disabled while the procedure runs.
        CmdExit->setEnabled(false);
        CmdExcell->setEnabled(false);
        m_report->setSQLSelect(kReorderCall);
        m_report->Refresh(false, false);
    }
    CmdExit->setEnabled(true);
    CmdExcell->setEnabled(true);
    // Layout and captions are applied after every run, from the columns that run returned.
    dataview::layoutReportGrid(*m_report->FlexGrid(), {});
    dataview::captionReportGrid(*m_report->FlexGrid(), kReorderTitles);
}

void Frm_SefareshDate_Products::CmdExcell_Click()
{
    datalib::FlexGrid *grid = m_report->FlexGrid();
    core::Hourglass hourglass;
    // The grid's full row and column counts are passed, so the export takes the whole grid, header
    // included.
    dataview::ExportGridToExcel(this, grid, qint16(grid->Rows()), qint16(grid->Cols()), 1, QString());
}

}  // namespace vemak::planning
