#pragma once
// The purchase price breakdown's two print-outs, A4 landscape, right to left, grouped by
// warehouse and warehouse type with the sums of quantity, purchase, materials, freight and
// total after each type and each warehouse (each footer the total of its own group):
//  - ARpt_TafkikBaha, the summary: one line per goods item, the column titles in the type
//    header;
//  - ARpt_TafkikBahaDetail, the detail: one line per receipt row with its document number and
//    date (yy/mm/dd), the column titles under every type header.
// A recordset without rows says "گزارشي موجود نيست" and shows no preview.

#include "platform/reportman/Report.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace vemak::reports {

class TafkikBahaReport : public reportman::Report {
    Q_OBJECT
public:
    static constexpr int kPrintWidth = 15638;

    // The dates as the screen's boxes show them; an empty box prints nothing.
    void setRange(const QString &from, const QString &to);
    // The print-out of `slot` (made by `make` when its preview is not open) takes the rows and
    // the dates; the report-header check: with rows, it runs and shows in its preview; without,
    // the message and no new preview.
    static void present(QPointer<reportman::Report> &slot, const std::function<std::unique_ptr<TafkikBahaReport>()> &make,
                        const datalib::Recordset &rows, const QString &from, const QString &to);

protected:
    struct Column {
        const char16_t *title;
        const char *field;
        int width;
    };
    TafkikBahaReport(const char *name, const char16_t *title, bool perRow, std::initializer_list<Column> columns);

private:
    void ReportHeader_Format();
};

class ARpt_TafkikBaha : public TafkikBahaReport {
    Q_OBJECT
public:
    ARpt_TafkikBaha();
};

class ARpt_TafkikBahaDetail : public TafkikBahaReport {
    Q_OBJECT
public:
    ARpt_TafkikBahaDetail();
};

}  // namespace vemak::reports
