#pragma once
// Runs (measured, baseline) benchmark pairs side by side and prints, for each pair, the median
// and the range of the per-pair ratio measured / baseline:
//
//   ratio <what>: median 1.07 (1.03 to 1.12) over 21 pairs
//
// The two sides of a pair run one right after the other, in turn (measured first in even
// rounds, baseline first in odd ones), so a machine that drifts in speed moves both sides of
// each pair alike; one number from one run would say more about the machine than the code.
//
// Flags of our own, besides Google Benchmark's (--benchmark_min_time=S sets how long each side
// of a pair runs, 0.1 s unless given; --benchmark_filter=REGEX keeps the pairs whose measured
// or baseline name it matches):
//   --pairs=N   rounds of pairs (default 21); the test presets pass 1 as a smoke check.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace bench {

struct RatioPair {
  std::string measured;
  // Empty where no honest baseline exists: the measured side runs alone and only its time is
  // printed.
  std::string baseline;
  std::string description;
};

// Keeps the last time of each run, prints nothing: the pairs are printed at the end.
class PairReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& /*context*/) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        errors[run.benchmark_name()] = run.error_message;
      } else if (run.iterations > 0) {
        last[run.benchmark_name()] = run.GetAdjustedRealTime();
        unit[run.benchmark_name()] = run.time_unit;
      }
    }
  }
  std::map<std::string, double> last;
  std::map<std::string, benchmark::TimeUnit> unit;
  std::map<std::string, std::string> errors;
};

struct Spread {
  double median = 0;
  double low = 0;
  double high = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) {
    return spread;
  }
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  spread.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  spread.low = values.front();
  spread.high = values.back();
  return spread;
}

inline const char* UnitName(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return "ns";
    case benchmark::kMicrosecond:
      return "us";
    case benchmark::kMillisecond:
      return "ms";
    case benchmark::kSecond:
      return "s";
  }
  return "";
}

inline int RunWithRatios(int argc, char** argv, const std::vector<RatioPair>& pairs) {
  int rounds = 21;
  bool min_time_given = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 8));
      continue;
    }
    min_time_given = min_time_given || std::strncmp(argv[i], "--benchmark_min_time", 20) == 0;
    args.push_back(argv[i]);
  }
  std::string default_min_time = "--benchmark_min_time=0.1";
  if (!min_time_given) {
    args.push_back(default_min_time.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  const std::string filter = benchmark::GetBenchmarkFilter();
  const bool all = filter.empty() || filter == "." || filter == "all";
  const std::regex keep(all ? "." : filter);
  std::vector<RatioPair> chosen;
  for (const RatioPair& pair : pairs) {
    if (all || std::regex_search(pair.measured, keep) ||
        (!pair.baseline.empty() && std::regex_search(pair.baseline, keep))) {
      chosen.push_back(pair);
    }
  }

  PairReporter reporter;
  std::vector<std::vector<double>> ratios(chosen.size());
  std::map<std::string, std::vector<double>> times;
  auto run = [&reporter, &times](const std::string& name) -> double {
    reporter.last.erase(name);
    benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "$");
    const auto found = reporter.last.find(name);
    if (found == reporter.last.end()) {
      return -1;
    }
    times[name].push_back(found->second);
    return found->second;
  };
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      double measured = 0;
      double baseline = 0;
      if (chosen[i].baseline.empty()) {
        run(chosen[i].measured);
        continue;
      }
      if (round % 2 == 0) {
        measured = run(chosen[i].measured);
        baseline = run(chosen[i].baseline);
      } else {
        baseline = run(chosen[i].baseline);
        measured = run(chosen[i].measured);
      }
      if (measured > 0 && baseline > 0) {
        ratios[i].push_back(measured / baseline);
      }
    }
  }
  benchmark::Shutdown();

  int status = 0;
  for (const auto& [name, message] : reporter.errors) {
    std::printf("error %s: %s\n", name.c_str(), message.c_str());
    status = 1;
  }
  for (const auto& [name, values] : times) {
    const Spread spread = SpreadOf(values);
    const char* unit = UnitName(reporter.unit[name]);
    std::printf("time %s: median %.4g %s (%.4g to %.4g) over %zu runs\n", name.c_str(), spread.median, unit,
                spread.low, spread.high, values.size());
  }
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (chosen[i].baseline.empty()) {
      if (times.find(chosen[i].measured) == times.end()) {
        std::printf("time %s: no run finished\n", chosen[i].description.c_str());
        status = 1;
      }
      continue;
    }
    if (ratios[i].empty()) {
      std::printf("ratio %s: no pair finished\n", chosen[i].description.c_str());
      status = 1;
      continue;
    }
    const Spread spread = SpreadOf(ratios[i]);
    std::printf("ratio %s: median %.2f (%.2f to %.2f) over %zu pairs\n", chosen[i].description.c_str(),
                spread.median, spread.low, spread.high, ratios[i].size());
  }
  return status;
}

}  // namespace bench
