#pragma once
// What the report benchmarks of vemak_bench_reports share: the money values added once to their
// files (filled as the stocktaking benchmark's), and the entries of the program's other benchmarks.

#include "BenchSupport.h"

#include <optional>
#include <functional>

namespace vemak::reportbench {

// Production issues (106) and returns (6) with money values, once per folder.
bool withProductionFamily(bench::BenchDatabase &db, const QString &folder);
// Every receipt of type 1 sent to finance and valued, once per folder.
bool withReceiptRates(bench::BenchDatabase &db, const QString &folder);

// Every key the query lists, as a report screen sends a list with none marked.
QString allEntries(datalib::Connection &c, const QString &select);
using FolderPreparation = std::function<bool(bench::BenchDatabase &db, const QString &folder)>;

// A report as its screen runs it against the raw aggregate it needs, on the files of
// `overReportFiles` named `files`; `screen` gives the lines the report read, which must be the
// raw side's lines (and some), else the run did not do its work. Printed: the ratio at each
// size (goal: within 2x) and the resident memory the runs added at each size (goal: flat).
using ScreenRun = std::function<int(datalib::Connection &c)>;
int compareWithRaw(int argc, char **argv, const char *name, const QString &files, const FolderPreparation &prepare,
                   const ScreenRun &screen, const char *rawSql);

// The report period's first day as the benchmarks send it, or with "--refused" a day no
// calendar has (month 99), which every report procedure refuses.
QString periodStart();

// Production receipts (10), structures of the first twenty goods, a year of daily sales and
// the months' wages and overhead, once per folder (CostComputationBench.cpp).
bool withCostData(bench::BenchDatabase &db, const QString &folder);
// On those files at 100k and 1M rows: the median of `once` (its milliseconds) against the raw
// statements' total, the ratio and the resident memory the runs added, printed under `name`.
int costFileBench(bench::BenchProgram &program, const std::function<bool(bench::BenchDatabase &db, const QString &folder)> &prepare,
                  const char *name, const std::function<double(datalib::Connection &c)> &once, const std::vector<const char *> &raw);

// "--price-comparison": the two-period price comparison (PriceComparisonBench.cpp).
int benchPriceComparison(int argc, char **argv);
// "--turnover": the materials turnover period (TurnoverBench.cpp).
int benchTurnover(int argc, char **argv);
// "--turnover-with-saves": the same report while another connection saves goods rows.
int benchTurnoverWithSaves(int argc, char **argv);
// "--money": the turnover of a user's warehouses (MoneyReportBench.cpp).
int benchMoneyReports(int argc, char **argv);
// "--consumption": the net consumption and the consumption percentage of a month against the
// raw statements and against a year (ConsumptionBench.cpp).
int benchConsumption(bench::BenchProgram &program);

// The files of 100,000 and 1,000,000 document rows of the stocktaking benchmark's kind, kept
// under `files` (a benchmark's own: each extends them in its own way), made when missing and
// extended once by `prepare`; `measure` runs a report on each and gives the resident memory its
// runs added (none: it failed). Prints that memory at both sizes last, with its goal (flat)
// under the name `what`. 0, 1 on a failure, or 2 when a run did not do its work.
int overReportFiles(bench::BenchProgram &program, const QString &what, const QString &files, const FolderPreparation &prepare,
                    const std::function<std::optional<qint64>(bench::BenchDatabase &db, int rows)> &measure);

}  // namespace vemak::reportbench
