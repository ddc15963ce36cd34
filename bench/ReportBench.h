#pragma once
// What the report benchmarks of vemak_bench_reports share: the money values added once to the
// stocktaking benchmark's files, and the entries of the program's other benchmarks.

#include "BenchSupport.h"

namespace vemak::reportbench {

// Production issues (106) and returns (6) with money values, once per folder.
bool withProductionFamily(bench::BenchDatabase &db, const QString &folder);
// Every receipt of type 1 sent to finance and valued, once per folder.
bool withReceiptRates(bench::BenchDatabase &db, const QString &folder);

// Every key the query lists, as a report screen sends a list with none marked.
QString allEntries(datalib::Connection &c, const QString &select);

// "--price-comparison": the two-period price comparison (PriceComparisonBench.cpp).
int benchPriceComparison(int argc, char **argv);

}  // namespace vemak::reportbench
