#pragma once
// Runs the registered benchmarks, prints them as usual, then prints "ratio <what>: X" for each
// pair of (measured, baseline) benchmark names, so a run shows how far we are from the plain way.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct RatioPair {
  std::string measured;
  std::string baseline;
  std::string description;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred && run.iterations > 0) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> times;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const RatioPair& pair : pairs) {
    const auto measured = reporter.times.find(pair.measured);
    const auto baseline = reporter.times.find(pair.baseline);
    if (measured != reporter.times.end() && baseline != reporter.times.end() && baseline->second > 0) {
      std::printf("ratio %s: %.2f\n", pair.description.c_str(), measured->second / baseline->second);
    }
  }
  return 0;
}

}  // namespace bench
