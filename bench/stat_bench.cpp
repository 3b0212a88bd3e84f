#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "comparison.h"
#include "python_peer.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 1'000'000;
constexpr int kFewerRows = 100'000;

std::vector<double> Noise(unsigned seed, int rows = kRows) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal;
  std::vector<double> values(rows);
  for (double& value : values) value = normal(random);
  return values;
}

Measurement Script(const char* statement, int rows = kRows) {
  return [=](benchmark::State& state) {
    test::Session session;
    session.SetColumn("S_X", Noise(1, rows));
    session.SetColumn("S_Y", Noise(2, rows));
    session.Run("stat.data$ = S_Y; stat.ds.data$ = S_Y");
    for (auto _ : state) session.Run(statement);
  };
}

void TwoPassLoop(benchmark::State& state) {
  const auto x = Noise(1), y = Noise(2);
  for (auto _ : state) {
    double xSum = 0, ySum = 0, xx = 0, yy = 0, xy = 0;
    for (int i = 0; i < kRows; ++i) {
      xSum += x[i];
      ySum += y[i];
    }
    const double xMean = xSum / kRows, yMean = ySum / kRows;
    for (int i = 0; i < kRows; ++i) {
      xx += (x[i] - xMean) * (x[i] - xMean);
      yy += (y[i] - yMean) * (y[i] - yMean);
      xy += (x[i] - xMean) * (y[i] - yMean);
    }
    benchmark::DoNotOptimize(xy / xx + xy / yy);
  }
}

void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(values.data()),
             static_cast<std::streamsize>(values.size() * sizeof(double)));
}

void SciPyLine(benchmark::State& state) {
  const test::Sandbox sandbox;
  WriteDoubles("x.bin", Noise(1));
  WriteDoubles("y.bin", Noise(2));
  MeasurePeer(state, R"(
import sys
import time
try:
    import numpy
    from scipy import stats
except ImportError as error:
    print(f"SciPy is not installed: {error}")
    sys.exit()
x = numpy.fromfile("x.bin")
y = numpy.fromfile("y.bin")
print("ready")
for line in sys.stdin:
    start = time.process_time()
    stats.linregress(x, y)
    print(time.process_time() - start)
)");
}

Measurement Sort(int rows) {
  return [=](benchmark::State& state) {
    const auto values = Noise(2, rows);
    for (auto _ : state) {
      auto copy = values;
      std::ranges::sort(copy);
      benchmark::DoNotOptimize(copy.data());
    }
  };
}

// The aim is 15 ns a row where the plain loop takes 2 on one thread; the line's sums are carried
// in pairs of doubles, and shared out to up to eight threads, where SciPy's take one. Beside SciPy
// the threads may cost no more processor time than its one thread does.
const Comparison kLine("stat: line through 1M points", Script("stat.lr()"), "two-pass loop",
                       TwoPassLoop, 15, Held::ProcessorTime);
const Comparison kLineAgainstSciPy("stat: line through 1M points, beside SciPy",
                                   Script("stat.lr()"), "scipy.stats.linregress", SciPyLine, 1,
                                   Held::ProcessorTime);
// The same ratio at both sizes shows that the statistics grow as the sort does, as n log n.
const Comparison kDescribeFewer("stat: describe 100k values", Script("stat.ds()", kFewerRows),
                                "std::sort", Sort(kFewerRows), 2);
const Comparison kDescribe("stat: describe 1M values", Script("stat.ds()"), "std::sort",
                           Sort(kRows), 2);

}  // namespace
}  // namespace kavolt::bench
