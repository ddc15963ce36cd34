#pragma once
// The money document print-out: one warehouse document with its money values as "sp_srr"
// gives them (one line per goods row, or per money row with its cost kind), the header once
// and a total line over every line. The caller hands it the record set; the only code of its
// own prints the date and time of printing in the group header. The date is today's stored
// six-digit form as yy/mm/dd (05/09/22 on 1405/09/22): pieces of the calendar's short text
// would mix a four-digit year into the fields from 1400 on.

#include "platform/reportman/Report.h"

#include <QVariant>
#include <memory>

namespace vemak::valuation {

class Rpt_printRial : public reportman::Report {
    Q_OBJECT
public:
    explicit Rpt_printRial(QObject *parent = nullptr);

private:
    void GroupHeader1_Format();
};

// The print-out of a document with its record set read, not yet run or shown: the document
// key and the flag (1: the money values by cost kind) reach "sp_srr" bound.
std::unique_ptr<Rpt_printRial> rialReport(const QVariant &sanadSN, bool byCostKind);

// Shows the print-out in the report engine's own preview, the one the rial document screen
// prints with; a failure of the procedure is shown in a message box.
void printRialDocument(const QVariant &sanadSN, bool byCostKind);

}  // namespace vemak::valuation
