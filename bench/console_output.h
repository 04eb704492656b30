// Console output of the benchmark programs: colours only on a terminal, so
// that output written to a file or a pipe is a clean table.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace kyt::bench {

// Options for a ConsoleReporter a program makes itself (Google Benchmark's
// own reporter decides this by itself; one handed to RunSpecifiedBenchmarks
// does not).
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions() {
  const bool terminal = ::isatty(STDOUT_FILENO) == 1;
  return terminal ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace kyt::bench
