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

#include "dataview/FilterStatementScreen.h"

#include <QPointer>
#include <QVariantList>

class QRadioButton;

namespace vemak::reportman {
class Report;
}

namespace vemak::reports {

class FrmTafkikBaha : public dataview::FilterStatementScreen {
    Q_OBJECT
public:
    // The statement of the chosen report kind with a "?" per value, and the values in order.
    struct Query {
        QString text;
        QVariantList params;
    };

    FrmTafkikBaha();
    ~FrmTafkikBaha() override;

    void cmdTaeed_Click() override;
    void cmdExcel_Click() override;

    // From the controls as they stand; throws shamsi::DateError for a date that is none.
    Query BuildQuery() const;
    bool detailChosen() const;

    // The print-out of each kind while its preview is open.
    reportman::Report *detailReport() const { return m_detail.data(); }
    reportman::Report *summaryReport() const { return m_summary.data(); }

    datalib::DataCombo *dbcTarafeSanad = nullptr;
    QRadioButton *optSummary = nullptr;  // optReportType(0)
    QRadioButton *optDetail = nullptr;   // optReportType(1)

protected:
    void loadOwnFilters(datalib::Connection &connection) override;
    void unloadMore() override;

private:
    // Runs the query; false when it failed (the message shown).
    bool fetch(datalib::Recordset &rows);

    QPointer<reportman::Report> m_detail;
    QPointer<reportman::Report> m_summary;
};

}  // namespace vemak::reports
