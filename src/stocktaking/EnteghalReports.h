#pragma once
// The multi-warehouse transfer report's two print-outs, A4 landscape, right to left:
//  - Rpt_Enteghal, the summary: per goods and warehouse pair the quantity received, issued
//    and their difference; the company under the title and the reporter in the footer;
//  - Rpt_EnteghalTafzili, the detail: per issue row its receipt's number, date and quantity.
// Both show the print date (yy/mm/dd of today), the time, the range asked and the page
// number in the page header, and hand every toolbar tool to the program's handler.

#include "platform/reportman/Report.h"

namespace vemak::stocktaking {

// A date of the range as the header prints it: the last four digits in two pairs after
// slashes, the rest before them ("030101" 03/01/01, "14030101" 1403/01/01).
QString slashedDate(const QString &date);

class EnteghalReport : public reportman::Report {
    Q_OBJECT
public:
    // The range the header shows, as the date boxes hold it.
    void setRange(const QString &from, const QString &to);

protected:
    struct Column {
        const char *title;
        const char *field;
        int width;  // twips
        bool number;
    };
    EnteghalReport(const QString &title, bool summary, std::initializer_list<Column> columns);

private:
    void ActiveReport_Initialize();
    void PageHeader_Format();

    bool m_summary;
};

class Rpt_Enteghal : public EnteghalReport {
    Q_OBJECT
public:
    Rpt_Enteghal();
};

class Rpt_EnteghalTafzili : public EnteghalReport {
    Q_OBJECT
public:
    Rpt_EnteghalTafzili();
};

}  // namespace vemak::stocktaking
