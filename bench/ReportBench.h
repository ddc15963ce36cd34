#pragma once
// What the report benchmarks of vemak_bench_reports share: the money values added once to the
// stocktaking benchmark's files, and the entries of the program's other benchmarks.

#include "BenchSupport.h"

namespace vemak::reportbench {

// Production issues (106) and returns (6) with money values, once per folder.
bool withProductionFamily(bench::BenchDatabase &db, const QString &folder);
// Every receipt of type 1 sent to finance and valued, once per folder.
bool withReceiptRates(bench::BenchDatabase &db, const QString &folder);

// Production receipts (10), structures of the first twenty goods, a year of daily sales and
// the months' wages and overhead, once per folder (CostComputationBench.cpp).
bool withCostData(bench::BenchDatabase &db, const QString &folder);
// On those files at 100k and 1M rows: the median of `once` (its milliseconds) against the raw
// statements' total, the ratio and the resident memory the runs added, printed under `name`.
int costFileBench(bench::BenchProgram &program, const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare,
                  const char *name, const std::function<double(datalib::Connection &c)> &once, const std::vector<const char *> &raw);

// "--price-comparison": the two-period price comparison (PriceComparisonBench.cpp).
int benchPriceComparison(int argc, char **argv);

}  // namespace vemak::reportbench
