#pragma once
// Money values from the procurement system (caption "دريافت ريال از سيستم تداركات"): the
// receipt rows of the chosen warehouses, types, document type, dates, goods and number
// lists with the value the warehouse holds beside the value procurement gives them
// (spm_ViewRialeDededizer_Divided, which fills two session tables), the write of those
// values into the documents (spm_SabtRialeVemakFromDededizer_Divided), the invoices of a
// line, the summary print-out, the export and the column chooser.
//
// Safe forms: every value reaches the server bound; a document number must be a whole
// number; the write and the print work on the last preview, so the write is refused when
// the filters changed since, both say so before any preview, and the write runs the preview
// again. The active period is compared as dates (a 1399 start sorts after a 1405 date as
// yy/mm/dd text).

#include "dataview/NumberListCells.h"
#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <QStringList>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QGroupBox;

namespace vemak::datalib {
class DataCombo;
class FlexGrid;
}  // namespace vemak::datalib
namespace vemak::dataview {
class KeyList;
}

namespace vemak::valuation {

class Rpt_ResidVemak_GheymatVahedDededizer;

class frmGetRialeDededizer : public session::ScreenBase, public dataview::ReportViewerKit, public dataview::NumberLists {
    Q_OBJECT
public:
    static const QString kCaption;
    // Entry rows of the two number lists and the most document numbers one preview takes.
    static constexpr int kInvoiceEntries = 999;
    static constexpr int kDocumentEntries = 2999;
    static constexpr int kPreviewDocuments = 529;

    // The two statements that drop and make the session tables, as each preview runs them.
    static QStringList sessionTableStatements();

    frmGetRialeDededizer();
    ~frmGetRialeDededizer() override;

    void Form_Load() override;

    void cmdOK_Click();
    void cmdInsRialDededizer_Click();
    void CmdInsertFactorNo_Click();
    void cmdFactor_Click();
    void cmdPrint_Click();
    void Command1_Click();
    void Command2_Click();

    // The print-out the last print showed; null before.
    Rpt_ResidVemak_GheymatVahedDededizer *shownReport() const { return m_report.get(); }

    dataview::KeyList *lstVemak = nullptr;
    dataview::KeyList *lstNoeVemak = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    datalib::DataCombo *dbcFKala = nullptr;
    datalib::DataCombo *dbcTKala = nullptr;
    datalib::DataCombo *dcbTarakonesh = nullptr;
    datalib::DataCombo *DcbTarafesanad = nullptr;
    QLineEdit *TxtOrderNO = nullptr;
    QPushButton *CmdInsertFactorNo = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdInsRialDededizer = nullptr;
    QPushButton *cmdFactor = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdShowHideCols = nullptr;
    QPushButton *cmdExit = nullptr;
    QWidget *picMrpGrid = nullptr;
    QWidget *picN = nullptr;

protected:
    void unloadMore() override;

private:
    // The ten texts of the preview for the screen's controls; the collected input errors
    // in `errors` (a refused document number ends the collection).
    QStringList previewArguments(QString &errors) const;
    // The texts of the empty date boxes, each after a carriage return.
    QString dateErrors() const;
    // The active-period test on both date boxes; false after its message.
    bool insideActivePeriod();
    // Drops and makes the two session tables, runs the preview with `args` and shows its
    // rows; false after the failure's message.
    bool runPreview(const QStringList &args);
    void hideKeyColumns();
    void setTitles();
    void dropSessionTables();
    // Non-blank entries of a number list as typed, with their grid rows.
    static QList<std::pair<int, QString>> entries(const datalib::FlexGrid &grid);

    std::unique_ptr<Rpt_ResidVemak_GheymatVahedDededizer> m_report;
    std::optional<QStringList> m_lastArguments;
};

}  // namespace vemak::valuation
