#pragma once
// The purchase price breakdown report: the rows of vw_TafkikBaha chosen by warehouse,
// warehouse type, purchase transaction, effective dates, counterparty, goods group and
// goods, printed row by row (ARpt_TafkikBahaDetail) or summed per warehouse, type and goods
// (ARpt_TafkikBaha), or shown in the grid and saved as tab-separated text.
//
// BuildQuery composes the statement with its clauses in a fixed order, every value bound:
// the warehouse and type keys (none selected: every listed one), the transactions only when
// one is selected, final documents, each date that is not empty (through the stored-date
// rule, so a range across 1399/1400 holds), and the counterparty, groups and goods only for
// a combo holding an entry of its list (codes compared as numbers). Mended: a user without a
// warehouse is refused the export with the load's message, where the statement got an empty
// key list.

#include "dataview/ReportViewerKit.h"
#include "session/ScreenBase.h"

#include <QPointer>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vemak::datalib {
class DataCombo;
}

namespace vemak::dataview {
class KeyList;
}

namespace vemak::reportman {
class Report;
}

namespace vemak::reports {

class FrmTafkikBaha : public session::ScreenBase, public dataview::ReportViewerKit {
    Q_OBJECT
public:
    static constexpr const char16_t *kNoWarehouse =
        u" دسترسي به وماک براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد.";

    // The statement of the chosen report kind with a "?" per value, and the values in order.
    struct Query {
        QString text;
        QVariantList params;
    };

    FrmTafkikBaha();
    ~FrmTafkikBaha() override;

    void Form_Load() override;
    void cmdTaeed_Click();
    void cmdExcel_Click();

    // From the controls as they stand; throws shamsi::DateError for a date that is none.
    Query BuildQuery() const;
    bool detailChosen() const;

    // The print-out of each kind while its preview is open.
    reportman::Report *detailReport() const { return m_detail.data(); }
    reportman::Report *summaryReport() const { return m_summary.data(); }

    dataview::KeyList *lstVemak = nullptr;
    dataview::KeyList *lstVemakType = nullptr;
    dataview::KeyList *lstTarakonesh1 = nullptr;
    QLineEdit *txtFDate = nullptr;
    QLineEdit *txtTDate = nullptr;
    datalib::DataCombo *dbcTarafeSanad = nullptr;
    datalib::DataCombo *dcmbFGKala = nullptr;
    datalib::DataCombo *dcmbTGKala = nullptr;
    datalib::DataCombo *dcmbFKala = nullptr;
    datalib::DataCombo *dcmbTKala = nullptr;
    QRadioButton *optSummary = nullptr;  // optReportType(0)
    QRadioButton *optDetail = nullptr;   // optReportType(1)
    QPushButton *cmdTaeed = nullptr;
    QPushButton *cmdClose = nullptr;
    QPushButton *cmdExcel = nullptr;
    QLabel *lblReportVersion = nullptr;
    QWidget *picGridRpt = nullptr;

protected:
    void unloadMore() override;

private:
    bool refuseWithoutWarehouse();
    // Runs the query; false when it failed (the message shown).
    bool fetch(datalib::Recordset &rows);

    QPointer<reportman::Report> m_detail;
    QPointer<reportman::Report> m_summary;
    bool m_hasWarehouse = false;
};

}  // namespace vemak::reports
