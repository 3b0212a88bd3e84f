// Times each case and its baseline in one run, and prints the ratios as one table.

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <vector>

#include "comparison.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

constexpr int kRepetitions = 5;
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

// The median of each measurement's repetitions, which a disturbed repetition does not move.
double Median(std::vector<double> times) {
  std::ranges::sort(times);
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 != 0 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        problems_[name] = run.error_message;
      } else if (run.run_type == Run::RT_Iteration) {
        times_[name].push_back(run.GetAdjustedRealTime());
      }
    }
  }

  void Finalize() override {
    fmt::print("{:<46}{:>9}  {:<38}{:>7}{:>8}\n", "case", "ms", "baseline", "ratio", "target");
    int measured = 0;
    int missed = 0;
    for (const Row& row : Rows()) {
      if (!times_.contains(row.name) || !times_.contains(row.BaselineKey())) continue;
      const double time = Median(times_[row.name]);
      const double ratio = time / Median(times_[row.BaselineKey()]);
      const bool isMet = ratio <= row.target;
      ++measured;
      missed += isMet ? 0 : 1;
      fmt::print("{:<46}{:>9.2f}  {:<38}{:>7.2f}{:>8.2f}  {}\n", row.name, time, row.baselineName,
                 ratio, row.target, isMet ? "met" : "MISSED");
    }
    for (const auto& [name, problem] : problems_) fmt::print("{}: not run, {}\n", name, problem);
    const auto notRun = std::ranges::count_if(Rows(), [&](const Row& row) {
      return problems_.contains(row.name) || problems_.contains(row.BaselineKey());
    });
    fmt::print("{} of {} targets missed; {} not run\n", missed, measured, notRun);
  }

 private:
  std::map<std::string, std::vector<double>> times_;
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
  kavolt::bench::EndApplication();
}
