#pragma once
// The purchase price breakdown's benchmark, a part of vemak_bench_reports (--tafkik).

#include "BenchSupport.h"

#include <functional>

// Makes the report benchmark's files ready (production family, money values); false on failure.
using TafkikBenchPrepare = std::function<bool(vemak::bench::BenchDatabase &db, const QString &folder)>;

int runTafkikBahaBench(vemak::bench::BenchProgram &program, const TafkikBenchPrepare &prepare);
