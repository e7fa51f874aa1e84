#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ShortRun.h"

// The main of a program of benchmarks of the benchmark library: a short run measures each
// benchmark once, and a benchmark that reports an error fails the program.
inline int RunBenchmarks(int argc, char** argv) {
  class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
      for (const Run& run : runs) failed = failed || run.error_occurred;
      ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
  };
  std::vector<char*> args(argv, argv + argc);
  std::string once = "--benchmark_min_time=0.000001";
  if (ShortRun()) args.insert(args.begin() + 1, once.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
