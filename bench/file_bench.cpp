#include <fmt/format.h>
#include <malloc.h>

#include <charconv>
#include <fstream>
#include <random>
#include <vector>

#include "comparison.h"
#include "python_peer.h"
#include "support/session.h"

namespace kavolt::bench {
namespace {

constexpr int kRows = 1'000'000;

void WriteTable(int rows) {
  std::mt19937_64 random(1);
  std::normal_distribution<double> noise;
  std::string text;
  for (int row = 0; row < rows; ++row) {
    fmt::format_to(std::back_inserter(text), "{:.3f},{:.12f}\n", row * 0.001, noise(random));
  }
  test::WriteFile("table.csv", text);
}

// Reads kRows rows in all, as `blocks` blocks into a new worksheet each.
Measurement ReadBlocks(int blocks) {
  return [blocks](benchmark::State& state) {
    test::Session session;
    WriteTable(kRows / blocks);
    session.Run("file.newactions = 1; file.open(table.csv,0)");
    core::Project& project = session.core.GetProject();
    for (auto _ : state) {
      for (int i = 0; i < blocks; ++i) {
        session.Run(fmt::format("newsheet S{0} A B; file.rewind(); file.wksblock(S{0},1,2,1,{1})",
                                i, kRows / blocks));
      }
      for (int i = 0; i < blocks; ++i) {
        project.RemoveWindow(*project.FindWorksheet(fmt::format("S{}", i)));
      }
      malloc_trim(0);  // Or small columns would be spared the cost of touching fresh memory.
    }
  };
}

void PlainLoop(benchmark::State& state) {
  const test::Sandbox sandbox;
  WriteTable(kRows);
  for (auto _ : state) {
    std::ifstream file("table.csv");
    std::vector<double> x;
    std::vector<double> y;
    for (std::string line; std::getline(file, line);) {
      const char* end = line.data() + line.size();
      const char* comma = std::from_chars(line.data(), end, x.emplace_back()).ptr;
      std::from_chars(comma + 1, end, y.emplace_back());
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
}

void PandasReader(benchmark::State& state) {
  const test::Sandbox sandbox;
  WriteTable(kRows);
  MeasurePeer(state, R"(
import sys
import time
try:
    import pandas
except ImportError as error:
    print(f"pandas is not installed: {error}")
    sys.exit()
print("ready")
for line in sys.stdin:
    start = time.process_time()
    pandas.read_csv("table.csv", header=None)
    print(time.process_time() - start)
)");
}

const Comparison kBlock("file.wksblock, 1,000,000 x 2", ReadBlocks(1), "buffered from_chars loop",
                        PlainLoop, 3);
// Both read on one thread, so the processor time of each is what is set side by side.
const Comparison kBlockAgainstPandas("file.wksblock, 1,000,000 x 2, beside pandas", ReadBlocks(1),
                                     "pandas.read_csv", PandasReader, 0.6, Held::ProcessorTime);

// Linear growth gives about 1, and quadratic growth 10.
const Comparison kGrowth("file.wksblock, 1,000,000 rows at once", ReadBlocks(1),
                         "10 times 100,000 rows", ReadBlocks(10), 2);

constexpr int kLists = 100'000;

// A list of kLists lists of two numbers in all, as `files` imports into a new worksheet each.
Measurement ImportLists(int files) {
  return [files](benchmark::State& state) {
    test::Session session;
    std::string text = "{{1,2}";
    for (int i = 1; i < kLists / files; ++i) text += ",{1,2}";
    test::WriteFile("lists.m", text + "}");
    session.Run("file.open(lists.m,0)");
    core::Project& project = session.core.GetProject();
    for (auto _ : state) {
      for (int i = 0; i < files; ++i) {
        session.Run(fmt::format("newsheet L{0} A; file.rewind(); file.mathematica(L{0})", i));
      }
      for (int i = 0; i < files; ++i) {
        project.RemoveWindow(*project.FindWorksheet(fmt::format("L{}", i)));
      }
    }
  };
}

// Each inner list takes a column of its own.
const Comparison kColumns("file.mathematica, 100,000 columns at once", ImportLists(1),
                          "10 times 10,000 columns", ImportLists(10), 2);

}  // namespace
}  // namespace kavolt::bench
