#pragma once
// The transfer error report "ليست اشكالات فايل سند": the importer's reasons (column
// `message`), one numbered ruled line each, right to left, portrait on paper 1. One instance
// serves the run and shows the latest list; the row and page counters start again at each
// run, so a second send's errors are numbered from 1.

#include "platform/datalib/Recordset.h"
#include "platform/reportman/Report.h"

namespace vemak::accounting {

class importerror : public reportman::Report {
    Q_OBJECT
public:
    explicit importerror(QObject *parent = nullptr);

    // The run's one instance, made on first use.
    static importerror &instance();
    // Hands the list to the instance and shows it (not modal).
    static void showErrors(const datalib::Recordset &errors);

private:
    void PageHeader_Format();
    void Detail_Format();

    int m_rowCounter = 0;
    int m_pageCounter = 0;
};

}  // namespace vemak::accounting
