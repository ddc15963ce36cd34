#include "dataview/Frm_ExportToExcel.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/GridWorkbook.h"
#include "dataview/MdlFlexGridHtml.h"
#include "dataview/ViewRows.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/DesktopOpener.h"
#include "platform/os/FileDialog.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vemak::dataview {

using datalib::FlexGrid;

namespace {

const char *const kFormatNames[4] = {"فرمت I", "فرمت II", "فرمت III", "فرمت IV"};
// What each format writes, beside its option: the four names alone told a user nothing.
const char *const kFormatDescriptions[4] = {
    "متن جدول، ستونها جدا شده با Tab، در فايل xls",
    "جدول HTML در فايل xls؛ پس از ذخيره باز مي شود",
    "همان جدول HTML در فايل xls، باز شده با برنامه پيش فرض",
    "كاربرگ اكسل (xlsx) با اعداد قابل محاسبه و عنوانهاي پررنگ",
};

QString askExcelFileName()
{
    return os::getSaveFileName(QString(), QStringLiteral("Excel Format (*.xls)|*.xls"), QString(),
                               QStringLiteral(".xls"));
}

// The counts arrive in 16 bits, and every screen passes its grid's own: a grid of more rows
// than 16 bits hold arrives wrapped, and its own count is the one meant.
int countMeant(qint16 passed, int gridCount)
{
    return quint16(passed) == quint16(gridCount) ? gridCount : std::max(0, int(passed));
}

}  // namespace

Frm_ExportToExcel::Frm_ExportToExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_ExportToExcel"));
    setWindowTitle(QStringLiteral("ارسال به اكسل"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_fraExport = new QGroupBox(this);
    m_fraExport->setObjectName(QStringLiteral("fraExport"));
    auto *options = new QGridLayout(m_fraExport);
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(kFormatNames[i]), m_fraExport);
        option->setObjectName(QStringLiteral("Opt_export_%1").arg(i));
        auto *description = new QLabel(QString::fromUtf8(kFormatDescriptions[i]), m_fraExport);
        description->setObjectName(QStringLiteral("lblExport_%1").arg(i));
        description->setBuddy(option);
        option->setToolTip(description->text());
        options->addWidget(option, i, 0);
        options->addWidget(description, i, 1);
        m_optExport[i] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { m_format = qint16(i); });
    }
    m_optExport[0]->setChecked(true);

    m_cmdReportToExcel = new QPushButton(QStringLiteral("Export"), this);
    m_cmdReportToExcel->setObjectName(QStringLiteral("cmdReportToExcel"));
    m_cmdReportToExcel->setDefault(true);
    connect(m_cmdReportToExcel, &QPushButton::clicked, this, &Frm_ExportToExcel::cmdReportToExcel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdReportToExcel);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fraExport);
    layout->addLayout(buttons);
}

Frm_ExportToExcel::~Frm_ExportToExcel()
{
    Unload();
}

QRadioButton *Frm_ExportToExcel::Opt_export(int index) const
{
    return index >= 0 && index < 4 ? m_optExport[index] : nullptr;
}

void Frm_ExportToExcel::inti(QWidget *Owner_, FlexGrid *TheFlexgrid_, qint16 TheRows_, qint16 TheCols_,
                             qint16 GridStyle_, const QString &WorkSheetName_)
{
    Q_UNUSED(Owner_);
    m_grid = TheFlexgrid_;
    m_rows = TheRows_;
    m_cols = TheCols_;
    m_style = GridStyle_;
    m_sheetName = WorkSheetName_;
}

int Frm_ExportToExcel::exec()
{
    if (!m_loaded)
        Load();
    return QDialog::exec();
}

void Frm_ExportToExcel::setVisible(bool visible)
{
    if (visible && !m_loaded)
        Load();
    QDialog::setVisible(visible);
}

void Frm_ExportToExcel::done(int result)
{
    QDialog::done(result);
    Unload();
    m_grid.clear();
}

void Frm_ExportToExcel::Load()
{
    m_loaded = true;
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    m_manifest.ChangeCtlContainer(this, true);
    adjustSize();
    core::CenterForm(this);
}

void Frm_ExportToExcel::Unload()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    m_manifest.RollbackTuning(this);
}

void Frm_ExportToExcel::cmdReportToExcel_Click()
{
    {
        core::Hourglass hourglass;  // the normal pointer comes back however the format ends
        // A failing format must not keep the dialog open: the screen behind it waits.
        try {
            switch (m_format) {
            case 0:
                ExportSaveGrid();
                break;
            case 1:
                ExportHtmlExplorer();
                break;
            case 2:
                ExportHtmlShell();
                break;
            case 3:
                ExportExcelAutomation();
                break;
            default:
                break;
            }
        } catch (...) {
        }
    }
    accept();
}

void Frm_ExportToExcel::reportNotSaved(const QString &file, const QString &why)
{
    QString text = QStringLiteral("فايل ذخيره نشد");
    if (!why.isEmpty())
        text += QLatin1Char('\n') + os::shownPath(file) + QLatin1Char('\n') + why;
    core::TemplateMsgBox(text, os::MbCritical | os::MbRtlReading, QStringLiteral("EXCEL"));
}

void Frm_ExportToExcel::ExportSaveGrid()
{
    if (!m_grid || m_grid->Rows() <= 1)
        return;
    const QString file = askExcelFileName();
    if (file.isEmpty() || !m_grid)
        return;
    if (!m_grid->SaveGrid(file, FlexGrid::FileTabText, true)) {
        reportNotSaved();
        return;
    }
    core::TemplateMsgBox(QStringLiteral("فايل ذخيره شد"), os::MbInformation | os::MbRtlReading,
                         QStringLiteral("EXCEL"));
}

void Frm_ExportToExcel::ExportHtmlExplorer()
{
    exportHtml();
}

void Frm_ExportToExcel::ExportHtmlShell()
{
    exportHtml();
}

void Frm_ExportToExcel::exportHtml()
{
    if (!m_grid)
        return;
    const QString file = askExcelFileName();
    if (file.isEmpty() || !m_grid)
        return;
    if (!WriteGridHtml(*m_grid, file)) {
        reportNotSaved();
        return;
    }
    os::openWithDesktop(file);
}

void Frm_ExportToExcel::ExportExcelAutomation()
{
    if (!m_grid)
        return;
    const QString file = os::getSaveFileName(QString(), QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx"), QString(),
                                             QStringLiteral(".xlsx"));
    if (file.isEmpty() || !m_grid)
        return;
    // The style named an automatic format of the spreadsheet program; the workbook has one
    // look of its own (bold titles), whatever the style.
    const int rows = countMeant(m_rows, m_grid->Rows());
    const int cols = countMeant(m_cols, m_grid->Cols());
    if (const QString why = WriteGridWorkbook(*m_grid, file, rows, cols, m_sheetName); !why.isEmpty()) {
        reportNotSaved(file, why);
        return;
    }
    // The workbook is written without the spreadsheet program; without a program to open it
    // the user is told where it is, as format I does.
    if (!os::openWithDesktop(file))
        core::TemplateMsgBox(QStringLiteral("فايل ذخيره شد"), os::MbInformation | os::MbRtlReading, QStringLiteral("EXCEL"));
}

void ExportGridToExcel(QWidget *form, FlexGrid *grid, qint16 rows, qint16 cols, qint16 style,
                       const QString &sheetName)
{
    // A view whose statement its screen has not given yet has nothing to export: the dialog
    // is not offered.
    if (!grid || !gridHasSource(*grid))
        return;
    Frm_ExportToExcel dialog;
    dialog.inti(form, grid, rows, cols, style, sheetName);
    dialog.exec();
}

void installGridExportDialog()
{
    core::setGridExportDialog([](const core::GridExportRequest &request) {
        // Screens hand over the grid's table view; the grid is the widget that holds it.
        FlexGrid *grid = nullptr;
        for (QWidget *w = request.grid; w && !grid; w = w->parentWidget())
            grid = qobject_cast<FlexGrid *>(w);
        if (grid)
            ExportGridToExcel(request.form, grid, request.rows, request.cols, request.style, request.sheetName);
    });
}

}  // namespace vemak::dataview
