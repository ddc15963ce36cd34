#pragma once
// The grid export dialog: four formats of sending a grid to the spreadsheet program, the
// chosen one written when "Export" is pressed.
//  - format I: the grid's own tab-separated save, in a ".xls" file, confirmed by a message;
//  - formats II and III: the grid as an HTML table (MdlFlexGridHtml) in a ".xls" file, opened
//    with the desktop's program;
//  - format IV: a real workbook (.xlsx, GridWorkbook) opened with the desktop's program, in
//    place of a workbook filled by automation; without such a program the saved file is
//    confirmed as in format I (the workbook never needed the spreadsheet program).
// Hidden columns are left out of every format.
// Every format asks for its file first; a cancel writes nothing. A file that could not be
// written is reported and nothing is opened. Whatever happens, the dialog closes afterwards.

#include "dataview/ClsManiFest.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class FlexGrid;
}

namespace vemak::dataview {

class Frm_ExportToExcel : public QDialog {
    Q_OBJECT

public:
    explicit Frm_ExportToExcel(QWidget *parent = nullptr);
    ~Frm_ExportToExcel() override;

    // The grid to export with its row and column counts, the style and the sheet name of
    // format IV; kept until the dialog closes. The owner is accepted and not kept.
    void inti(QWidget *Owner_, datalib::FlexGrid *TheFlexgrid_, qint16 TheRows_, qint16 TheCols_, qint16 GridStyle_,
              const QString &WorkSheetName_);

    // Loads on first show.
    int exec() override;
    void setVisible(bool visible) override;
    void done(int result) override;

    // The format last chosen: 0 to 3, the index of the option button last clicked.
    qint16 chosenFormat() const { return m_format; }

    QRadioButton *Opt_export(int index) const;
    QPushButton *cmdReportToExcel() const { return m_cmdReportToExcel; }
    QGroupBox *fraExport() const { return m_fraExport; }

    // The formats, as "Export" runs them.
    void ExportSaveGrid();
    void ExportHtmlExplorer();
    void ExportHtmlShell();
    void ExportExcelAutomation();

private:
    void Load();
    void Unload();
    void cmdReportToExcel_Click();
    // Formats II and III differ only in how the original system opened the file.
    void exportHtml();
    // «فايل ذخيره نشد», with the file and why when the format knows why.
    void reportNotSaved(const QString &file = {}, const QString &why = {});

    QPointer<datalib::FlexGrid> m_grid;
    qint16 m_rows = 0;
    qint16 m_cols = 0;
    qint16 m_style = 0;
    QString m_sheetName;
    qint16 m_format = 0;

    QGroupBox *m_fraExport = nullptr;
    QRadioButton *m_optExport[4] = {};
    QPushButton *m_cmdReportToExcel = nullptr;
    bool m_loaded = false;
    ClsManiFest m_manifest;
};

// Hands the screen, its grid, the row and column counts, the style and the sheet name to the
// export dialog and shows it modally, without an owner window; a grid whose view has no
// statement yet has nothing to export, and nothing is shown.
void ExportGridToExcel(QWidget *form, datalib::FlexGrid *grid, qint16 rows, qint16 cols, qint16 style,
                       const QString &sheetName);

// Makes core::ExportGridToExcel (which knows the grid by its table view) show this dialog.
// Called once at start-up.
void installGridExportDialog();

}  // namespace vemak::dataview
