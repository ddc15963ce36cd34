#pragma once
// The approved-permits report: the rows of vw_RptMojavez chosen by warehouse, warehouse type,
// transaction, dates, goods group, goods and permit number, printed as ARpt_Mojavez grouped by
// warehouse, type and transaction, or shown in the grid and saved as tab-separated text.
//
// The filter is built before each print and export, its clauses in the order and words the
// screen has always sent, every value bound: the warehouse and type keys (none ticked: every
// listed one; a list without entries matches nothing), the date range on the stored column (a
// range across 1399/1400 as two text ranges), group and goods codes and permit numbers
// compared as numbers, the transactions only when one is ticked. The export lists distinct
// rows: two equal permit rows are one line there and two in the print. A user without a
// warehouse is refused the export too, with the load's message.

#include "dataview/FilterStatementScreen.h"
#include "platform/reportman/Report.h"

#include <QPointer>
#include <QVariantList>

class QLineEdit;

namespace vemak::reportman {
class Report;
}

namespace vemak::monitoring {

class FrmRptMojavez : public dataview::FilterStatementScreen {
    Q_OBJECT
public:
    static constexpr const char16_t *kNoRows = u"گزارشي موجود نيست";

    // The filter as the statements take it: " where " and the clauses, or empty; a "?" per value.
    struct Filter {
        QString where;
        QVariantList params;
    };

    FrmRptMojavez();
    ~FrmRptMojavez() override;

    void cmdTaeed_Click() override;
    void cmdExcel_Click() override;

    // Built from the controls as they stand; throws shamsi::DateError for a date that is none.
    Filter buildFilter() const;
    QString printStatement(const Filter &filter) const;
    QString exportStatement(const Filter &filter) const;

    // The print-out shown last, while its preview is open.
    reportman::Report *report() const { return m_report.data(); }

    QLineEdit *txtFSanad = nullptr;
    QLineEdit *txtTSanad = nullptr;

protected:
    void loadOwnFilters(datalib::Connection &connection) override;
    void unloadMore() override;

private:
    QPointer<reportman::Report> m_report;
};

}  // namespace vemak::monitoring
