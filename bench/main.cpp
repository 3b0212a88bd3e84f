// Times each case and its baseline in one run, and prints the ratios as one table.

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "comparison.h"
#include "windows.h"

namespace kavolt::bench {
namespace {

constexpr int kRounds = 5;
constexpr double kSecondsEach = 0.2;
constexpr double kMillisecondsPerSecond = 1000;
// A round's name is the row's with this and the round's number after it.
constexpr std::string_view kRoundMark = " #";
constexpr char kPeerCounter[] = "peer_cpu";

struct Row {
  std::string name;
  std::string baselineName;
  double target;
  Held held;

  std::string BaselineKey() const { return name + " (baseline)"; }
};

std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

void Register(const std::string& name, int round, const Measurement& measurement, Held held) {
  benchmark::internal::Benchmark* registered =
      benchmark::RegisterBenchmark((name + std::string(kRoundMark) + std::to_string(round)).c_str(),
                                   measurement)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime()
          ->MinTime(kSecondsEach);
  if (held == Held::ManualTime) {
    registered->UseManualTime();
  } else {
    registered->UseRealTime();
  }
}

std::string_view WithoutRound(std::string_view name) {
  const std::size_t mark = name.rfind(kRoundMark);
  return mark == std::string_view::npos ? name : name.substr(0, mark);
}

// The median of each measurement's rounds, which a disturbed round does not move.
double Median(std::vector<double> times) {
  std::ranges::sort(times);
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 != 0 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

struct Times {
  std::vector<double> wall;
  std::vector<double> processor;
};

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name(WithoutRound(run.run_name.function_name));
      if (run.error_occurred) {
        problems_[name] = run.error_message;
      } else if (run.run_type == Run::RT_Iteration) {
        Times& times = times_[name];
        times.wall.push_back(run.GetAdjustedRealTime());
        const auto peer = run.counters.find(kPeerCounter);
        const double peerTime =
            peer != run.counters.end() ? peer->second.value * kMillisecondsPerSecond : 0;
        times.processor.push_back(run.GetAdjustedCPUTime() + peerTime);
      }
    }
  }

  void Finalize() override {
    std::size_t nameWidth = std::string_view("case").size();
    std::size_t baselineWidth = std::string_view("baseline").size();
    for (const Row& row : Rows()) {
      nameWidth = std::max(nameWidth, row.name.size());
      baselineWidth = std::max(baselineWidth, row.baselineName.size());
    }
    fmt::print("{:<{}}{:>10}  {:<{}}{:>7}{:>11}{:>8}\n", "case", nameWidth, "ms", "baseline",
               baselineWidth, "ratio", "cpu ratio", "target");
    int measured = 0;
    int missed = 0;
    for (const Row& row : Rows()) {
      if (!times_.contains(row.name) || !times_.contains(row.BaselineKey())) continue;
      const Times& subject = times_[row.name];
      const Times& baseline = times_[row.BaselineKey()];
      const double time = Median(subject.wall);
      const double ratio = time / Median(baseline.wall);
      const double processorRatio = Median(subject.processor) / Median(baseline.processor);
      const bool isMet = (row.held == Held::ProcessorTime ? processorRatio : ratio) <= row.target;
      ++measured;
      missed += isMet ? 0 : 1;
      // Only this process's threads and what a peer reports are counted, so the processor
      // time is shown only where the target is held against it.
      const std::string processor =
          row.held == Held::ProcessorTime ? fmt::format("{:.2f}", processorRatio) : "";
      fmt::print("{:<{}}{:>10.2f}  {:<{}}{:>7.2f}{:>11}{:>8.2f}  {}\n", row.name, nameWidth, time,
                 row.baselineName, baselineWidth, ratio, processor, row.target,
                 isMet ? "met" : "MISSED");
    }
    for (const auto& [name, problem] : problems_) fmt::print("{}: not run, {}\n", name, problem);
    const auto notRun = std::ranges::count_if(Rows(), [&](const Row& row) {
      return problems_.contains(row.name) || problems_.contains(row.BaselineKey());
    });
    fmt::print("{} of {} targets missed; {} not run\n", missed, measured, notRun);
  }

 private:
  std::map<std::string, Times> times_;
  std::map<std::string, std::string> problems_;
};

}  // namespace

Comparison::Comparison(std::string name, Measurement subject, std::string baselineName,
                       Measurement baseline, double target, Held held) {
  const Row& row = Rows().emplace_back(Row{std::move(name), std::move(baselineName), target, held});
  for (int round = 1; round <= kRounds; ++round) {
    Register(row.name, round, subject, row.held);
    Register(row.BaselineKey(), round, baseline, row.held);
  }
}

void AddPeerProcessorTime(benchmark::State& state, double seconds) {
  benchmark::Counter& counter = state.counters[kPeerCounter];
  counter.value += seconds;
  counter.flags = benchmark::Counter::kAvgIterations;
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
