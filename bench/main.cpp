// Times each case and its baseline in one run, and prints the ratios as one table.

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <vector>

#include "comparison.h"

namespace kavolt::bench {
namespace {

constexpr int kRepetitions = 3;
constexpr double kSecondsEach = 0.2;

struct Row {
  std::string name;
  std::string baselineName;
  double target;

  std::string BaselineKey() const { return name + " (baseline)"; }
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void Register(const std::string& name, const Measurement& measurement) {
  benchmark::RegisterBenchmark(name.c_str(), measurement)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(kSecondsEach)
      ->Repetitions(kRepetitions);
}

// Keeps the best time of each measurement, since disturbances only ever add time.
class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        problems_[name] = run.error_message;
      } else if (run.run_type == Run::RT_Iteration) {
        double& best = best_.try_emplace(name, run.GetAdjustedRealTime()).first->second;
        best = std::min(best, run.GetAdjustedRealTime());
      }
    }
  }

  void Finalize() override {
    fmt::print("{:<46}{:>9}  {:<38}{:>7}{:>8}\n", "case", "ms", "baseline", "ratio", "target");
    for (const Row& row : Rows()) {
      if (!best_.contains(row.name) || !best_.contains(row.BaselineKey())) continue;
      const double ratio = best_[row.name] / best_[row.BaselineKey()];
      fmt::print("{:<46}{:>9.2f}  {:<38}{:>7.2f}{:>8.2f}  {}\n", row.name, best_[row.name],
                 row.baselineName, ratio, row.target, ratio <= row.target ? "met" : "MISSED");
    }
    for (const auto& [name, problem] : problems_) fmt::print("{}: not run, {}\n", name, problem);
  }

 private:
  std::map<std::string, double> best_;
  std::map<std::string, std::string> problems_;
};

}  // namespace

Comparison::Comparison(std::string name, Measurement subject, std::string baselineName,
                       Measurement baseline, double target) {
  const Row& row = Rows().emplace_back(Row{std::move(name), std::move(baselineName), target});
  Register(row.name, subject);
  Register(row.BaselineKey(), baseline);
}

}  // namespace kavolt::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  kavolt::bench::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
